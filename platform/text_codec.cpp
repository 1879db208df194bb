/*
 * Maps a POSIX locale name to a Windows language identifier through a table of ISO 639 codes,
 * giving Chinese a sub-language by territory. TextCodec holds an iconv descriptor from
 * native-order UTF-32 to a code page and encodes one character at a time. A character the code
 * page cannot hold becomes "?" and is counted, without stopping the rest.
 */
#include "platform/text_codec.h"

#include <QList>
#include <QtGlobal>
#include <cstring>
#include <iconv.h>

namespace vellumo {

namespace {

constexpr LangId kEnglishUs = 0x0409;
constexpr LangId kSubLangDefault = 0x01;

// The sub-language goes in bits 10 and up: primary 0x07 with sub 0x01 gives 0x0407.
constexpr LangId MakeLangId(LangId primary, LangId sub) { return LangId((sub << 10) | primary); }

struct LanguageEntry {
    const char* code;  // ISO 639
    LangId primary;
};

// The primary languages Windows names, by their ISO 639 codes.
constexpr LanguageEntry kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C},
    {"he", 0x0D}, {"hu", 0x0E}, {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12},
    {"nl", 0x13}, {"nb", 0x14}, {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"pt", 0x16},
    {"rm", 0x17}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sr", 0x1A}, {"bs", 0x1A},
    {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20},
    {"id", 0x21}, {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26},
    {"lt", 0x27}, {"tg", 0x28}, {"fa", 0x29}, {"vi", 0x2A}, {"hy", 0x2B}, {"az", 0x2C},
    {"eu", 0x2D}, {"mk", 0x2F}, {"tn", 0x32}, {"xh", 0x34}, {"zu", 0x35}, {"af", 0x36},
    {"ka", 0x37}, {"fo", 0x38}, {"hi", 0x39}, {"mt", 0x3A}, {"se", 0x3B}, {"ga", 0x3C},
    {"ms", 0x3E}, {"kk", 0x3F}, {"ky", 0x40}, {"sw", 0x41}, {"tk", 0x42}, {"uz", 0x43},
    {"tt", 0x44}, {"bn", 0x45}, {"pa", 0x46}, {"gu", 0x47}, {"or", 0x48}, {"ta", 0x49},
    {"te", 0x4A}, {"kn", 0x4B}, {"ml", 0x4C}, {"as", 0x4D}, {"mr", 0x4E}, {"sa", 0x4F},
    {"mn", 0x50}, {"bo", 0x51}, {"cy", 0x52}, {"km", 0x53}, {"lo", 0x54}, {"gl", 0x56},
    {"sd", 0x59}, {"si", 0x5B}, {"iu", 0x5D}, {"am", 0x5E}, {"ne", 0x61}, {"fy", 0x62},
    {"ps", 0x63}, {"fil", 0x64}, {"dv", 0x65}, {"ha", 0x68}, {"yo", 0x6A}, {"qu", 0x6B},
    {"lb", 0x6E}, {"kl", 0x6F}, {"ig", 0x70}, {"br", 0x7E}, {"co", 0x83},
};

struct ChineseEntry {
    const char* territory;
    LangId sub;
};

// Chinese sub-languages by territory; a bare "zh" is taken as the PRC.
constexpr ChineseEntry kChinese[] = {
    {"CN", 0x02}, {"TW", 0x01}, {"HK", 0x03}, {"SG", 0x04}, {"MO", 0x05},
};
constexpr LangId kChinesePrcSub = 0x02;

} // namespace

QString PosixLocale()
{
    // The first set variable wins, so LC_ALL overrides LC_MESSAGES, which overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

LangId LangIdFromPosixLocale(const QString& locale)
{
    // language[_territory][.codeset][@modifier]
    QString name = locale.section(u'@', 0, 0).section(u'.', 0, 0);
    if (name.isEmpty() || name == u'C' || name == QStringLiteral("POSIX"))
        return kEnglishUs;
    // "de_DE.UTF-8@euro" has been cut to "de_DE": language "de", territory "DE". The case is
    // evened out so "DE_de" matches too.
    const QString language = name.section(u'_', 0, 0).toLower();
    const QString territory = name.section(u'_', 1, 1).toUpper();
    for (const LanguageEntry& entry : kLanguages) {
        if (language != QLatin1String(entry.code))
            continue;
        // Every language but Chinese (primary 0x04) gets sub-language 0x01.
        if (entry.primary != 0x04)
            return MakeLangId(entry.primary, kSubLangDefault);
        // Traced: "zh_TW" gives sub 0x01, so (1 << 10) | 4 = 1028; a bare "zh" keeps 0x02, giving
        // 2052.
        LangId sub = kChinesePrcSub;
        for (const ChineseEntry& chinese : kChinese) {
            if (territory == QLatin1String(chinese.territory))
                sub = chinese.sub;
        }
        return MakeLangId(entry.primary, sub);
    }
    // An unknown language gives 0, the neutral identifier.
    return 0;
}

LangId SystemDefaultLangId() { return LangIdFromPosixLocale(PosixLocale()); }

// The default sort order adds nothing to the language identifier.
LocaleId SystemDefaultLocaleId() { return LocaleId(SystemDefaultLangId()); }

// The source encoding follows the host's byte order, so copying a char32_t's bytes directly gives
// valid input.
TextCodec::TextCodec(const char* codePage)
    : m_cd(iconv_open(codePage, Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? "UTF-32LE" : "UTF-32BE"))
{
}

TextCodec::~TextCodec()
{
    if (IsValid())
        iconv_close(static_cast<iconv_t>(m_cd));
}

QByteArray TextCodec::Encode(char32_t c)
{
    // Without a descriptor every character comes back empty, so the text version writes "?" for
    // each one.
    if (!IsValid())
        return {};
    auto cd = static_cast<iconv_t>(m_cd);
    char inBuf[sizeof(char32_t)];
    std::memcpy(inBuf, &c, sizeof c);
    char outBuf[16];
    char* in = inBuf;
    char* out = outBuf;
    size_t inLeft = sizeof inBuf;
    size_t outLeft = sizeof outBuf;
    // iconv returns -1 for a character the target cannot hold or for too little output room.
    const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != size_t(-1);
    // Back to the initial shift state, so every character stands on its own.
    if (converted)
        iconv(cd, nullptr, nullptr, &out, &outLeft);
    else
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (!converted)
        return {};
    return QByteArray(outBuf, qsizetype(out - outBuf));
}

CodePageText TextCodec::Encode(const QString& text)
{
    CodePageText result;
    // A byte per character is reserved, the size for text that is all ASCII.
    result.bytes.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character outside the BMP costs one "?" at most, not two.
    for (const char32_t c : text.toUcs4()) {
        const QByteArray bytes = Encode(c);
        if (bytes.isEmpty()) {
            result.bytes += '?';
            ++result.replaced;
        } else {
            result.bytes += bytes;
        }
    }
    return result;
}

} // namespace vellumo
