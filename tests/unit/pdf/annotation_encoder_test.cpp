/*
 * Checks the pieces that decide how PDF notes are encoded. POSIX locale names and the LC_ALL,
 * LC_MESSAGES and LANG variables give a language and a locale id. ChooseAnnotationEncoder turns
 * those ids into a family and two encoding names, and TextCodec converts note text into one code
 * page, counting the characters it cannot hold.
 */
#include "pdf/annotation_encoder.h"
#include "platform/text_codec.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(SystemLanguage, PosixLocaleNamesMapToWindowsIdentifiers)
{
    const struct {
        const char* locale;
        LangId id;
    } cases[] = {
        {"de_DE.UTF-8", 0x0407}, {"de_AT@euro", 0x0407}, {"en_GB.UTF-8", 0x0409}, {"fr_FR", 0x040C},
        {"ja_JP.UTF-8", 0x0411}, {"ko_KR.eucKR", 0x0412}, {"zh_CN.GB18030", 2052}, {"zh_TW.Big5", 1028},
        {"zh_HK.UTF-8", 0x0C04}, {"zh_SG", 0x1004}, {"zh", 2052},
        {"C", 0x0409}, {"C.UTF-8", 0x0409}, {"POSIX", 0x0409}, {"", 0x0409},
        {"xx_YY.UTF-8", 0}, {"fil_PH", 0x0464},
    };
    // In these cases the id follows language and region only: de_AT@euro gives the same id as
    // de_DE, bare "zh" the same as zh_CN, and C, POSIX and the empty name the same as en_GB. An
    // unknown name gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(LangIdFromPosixLocale(QString::fromLatin1(c.locale)), c.id) << c.locale;
}

// LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty one does not count.
TEST(SystemLanguage, ReadFromTheFirstSetLocaleVariable)
{
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // The three variables are saved here and put back at the end because qputenv changes the
    // environment for the rest of the test process.
    QByteArray saved[3];
    for (int i = 0; i < 3; ++i)
        saved[i] = qgetenv(names[i]);

    const struct {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LocaleId locale;
    } cases[] = {
        {"zh_TW.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", 1028},
        {"", "zh_CN.UTF-8", "de_DE.UTF-8", 2052},
        {nullptr, nullptr, "ko_KR.UTF-8", 0x0412},
        {nullptr, nullptr, nullptr, 0x0409},
    };
    for (const auto& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        // A null pointer unsets the variable, while "" sets it to empty. The second case expects
        // an empty LC_ALL to be passed over in favour of LC_MESSAGES.
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                qputenv(names[i], values[i]);
            else
                qunsetenv(names[i]);
        }
        EXPECT_EQ(SystemDefaultLocaleId(), c.locale) << c.lcAll;
        EXPECT_EQ(SystemDefaultLangId(), LangId(c.locale));
    }
    for (int i = 0; i < 3; ++i) {
        // qgetenv gives a null QByteArray for a variable that was not set, so such a variable is
        // unset again rather than left set to empty.
        if (saved[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], saved[i]);
    }
}

TEST(AnnotationEncoder, ChosenByPrimaryLanguageAndForChineseByLocale)
{
    using Family = AnnotationEncoder::Family;
    const struct {
        LangId language;
        LocaleId locale;
        // The second and third fields name the encoding. The third uses the code-page spellings
        // that TextCodec opens in the next test.
        AnnotationEncoder expected;
    } cases[] = {
        {0x0407, 0x0407, {Family::None, "ISO8859-15", "ISO-8859-15"}},
        {0x0409, 0x0409, {Family::None, "ISO8859-15", "ISO-8859-15"}},
        {0x0000, 0x0000, {Family::None, "ISO8859-15", "ISO-8859-15"}},
        {0x0804, 2052, {Family::ChineseSimplified, "GBK-EUC-H", "GBK"}},
        {0x0404, 1028, {Family::ChineseTraditional, "ETen-B5-H", "BIG5"}},
        {0x0C04, 0x0C04, {Family::ChineseTraditional, "ETen-B5-H", "BIG5"}},
        // The locale decides for Chinese, not the sub-language.
        {0x0804, 1028, {Family::ChineseTraditional, "ETen-B5-H", "BIG5"}},
        {0x0411, 0x0411, {Family::Japanese, "90msp-RKSJ-H", "CP932"}},
        {0x0412, 0x0412, {Family::Korean, "KSCms-UHC-HW-H", "CP949"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseAnnotationEncoder(c.language, c.locale), c.expected) << std::hex << c.language;
}

TEST(TextCodec, ConvertsWholeTextAndMarksWhatTheCodePageCannotHold)
{
    const struct {
        const char* codePage;
        QString text;
        QByteArray bytes;
        int replaced;
    } cases[] = {
        // ISO 8859-15 has the euro sign at 0xA4 (code page 1252 at 0x80).
        {"ISO-8859-15", QStringLiteral("5 € Š"), QByteArray("5 \xA4 \xA6"), 0},
        {"ISO-8859-15", QStringLiteral("a日b😀"), QByteArray("a?b?"), 2},
        {"CP932", QStringLiteral("会議"), QByteArray("\x89\xEF\x8B\x63"), 0},
        {"GBK", QStringLiteral("中a"), QByteArray("\xD6\xD0" "a"), 0},
        {"ISO-8859-15", QString(300, u'x'), QByteArray(300, 'x'), 0},
    };
    // The emoji is two UTF-16 units but counts once: "a日b😀" gives two '?' and replaced is 2.
    for (const auto& c : cases) {
        TextCodec codec(c.codePage);
        ASSERT_TRUE(codec.IsValid()) << c.codePage;
        const CodePageText converted = codec.Encode(c.text);
        EXPECT_EQ(converted.bytes, c.bytes) << c.codePage << " " << c.text.toStdString();
        EXPECT_EQ(converted.replaced, c.replaced) << c.codePage;
    }
    EXPECT_FALSE(TextCodec("NO-SUCH-CODE-PAGE").IsValid());
}

} // namespace
