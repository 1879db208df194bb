#pragma once

#include "platform/text_codec.h"

namespace vellumo {

// The libharu encoder every note of a PDF is written with, chosen once per build
// from the system language.
struct AnnotationEncoder {
    // The CJK family whose encoders must be registered before the lookup.
    enum class Family { None, ChineseSimplified, ChineseTraditional, Japanese, Korean };

    Family family = Family::None;
    const char* name = "";      // libharu's encoder name
    const char* codePage = "";  // the same character set as iconv names it

    friend bool operator==(const AnnotationEncoder& a, const AnnotationEncoder& b);
};

// Chinese with the PRC locale 2052 is GBK, other Chinese Big5; Japanese and
// Korean their Windows code pages; every other language ISO 8859-15.
AnnotationEncoder ChooseAnnotationEncoder(LangId language, LocaleId locale);

} // namespace vellumo
