#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vellumo {

// Windows language and locale identifiers, which the program's choices are
// written against: primary language in the low 10 bits, sub-language above.
using LangId = std::uint16_t;
using LocaleId = std::uint32_t;

constexpr LangId PrimaryLanguage(LangId id) { return LangId(id & 0x3FF); }

// The system's language and locale from the POSIX locale: the first set one of
// LC_ALL, LC_MESSAGES and LANG. "C", "POSIX" and an unset locale are US English;
// a language we have no identifier for is neutral (0).
LangId SystemDefaultLangId();
// That locale's name, as the environment gives it; empty when none is set.
QString PosixLocale();
LocaleId SystemDefaultLocaleId();

// One POSIX locale name ("zh_TW.UTF-8", "de_DE@euro") as a Windows identifier.
// Chinese keeps its territory (zh_CN 2052, zh_TW 1028, ...); every other
// language gets its default sub-language.
LangId LangIdFromPosixLocale(const QString& locale);

// Wide text in a code page, as iconv names it ("ISO-8859-15", "CP932").
struct CodePageText {
    QByteArray bytes;
    int replaced = 0;  // characters the code page cannot hold, written as "?"
};

class TextCodec {
public:
    explicit TextCodec(const char* codePage);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    // False when iconv does not know the code page.
    bool IsValid() const { return m_cd != kInvalid; }

    // One character; empty when the code page cannot hold it.
    QByteArray Encode(char32_t c);
    // The whole text, nothing cut. The code pages the program uses all keep
    // ASCII as it is, so "?" is one byte in each.
    CodePageText Encode(const QString& text);

private:
    static inline void* const kInvalid = reinterpret_cast<void*>(-1);
    void* m_cd = kInvalid;  // iconv_t
};

} // namespace vellumo
