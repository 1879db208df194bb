/*
 * Maps the system language, and for Chinese the locale, onto the libharu encoder name and the
 * matching iconv code page that notes are written with. Equality compares the family and both
 * strings by content, so two encoders whose strings are stored apart but spell the same names
 * compare equal.
 */
#include "pdf/annotation_encoder.h"

#include <cstring>

namespace vellumo {

namespace {
constexpr LangId kChinese = 0x04;
constexpr LangId kJapanese = 0x11;
constexpr LangId kKorean = 0x12;
constexpr LocaleId kChinesePrc = 2052;
} // namespace

bool operator==(const AnnotationEncoder& a, const AnnotationEncoder& b)
{
    return a.family == b.family && std::strcmp(a.name, b.name) == 0 && std::strcmp(a.codePage, b.codePage) == 0;
}

AnnotationEncoder ChooseAnnotationEncoder(LangId language, LocaleId locale)
{
    using Family = AnnotationEncoder::Family;
    // Only PrimaryLanguage(language) chooses the case, so for Chinese it is the locale alone that
    // separates GBK from Big5.
    switch (PrimaryLanguage(language)) {
    case kChinese:
        if (locale == kChinesePrc)
            return {Family::ChineseSimplified, "GBK-EUC-H", "GBK"};
        return {Family::ChineseTraditional, "ETen-B5-H", "BIG5"};
    case kJapanese:
        return {Family::Japanese, "90msp-RKSJ-H", "CP932"};
    case kKorean:
        return {Family::Korean, "KSCms-UHC-HW-H", "CP949"};
    default:
        return {Family::None, "ISO8859-15", "ISO-8859-15"};
    }
}

} // namespace vellumo
