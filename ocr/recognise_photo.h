#pragma once

#include "ocr/page_text.h"

#include <QString>
#include <atomic>

namespace vellumo {

// Reads the words of one JPEG photo with Tesseract in `language` ("eng").
// `cancel`, when set while it runs, ends the work early with a failed result.
// Never throws: a photo that does not decode or a language without data gives
// a failed result that says why.
PageText RecognisePhoto(const QString& hostPhotoPath, const QString& language,
                        const std::atomic_bool* cancel = nullptr);

} // namespace vellumo
