#pragma once

#include "ocr/page_text.h"

#include <QString>
#include <atomic>

namespace vellumo {

// Reads the words of one JPEG photo with Tesseract in `language` ("eng"), the
// photo seen upright by its EXIF orientation and then turned `quarterTurns`
// to the right, as its page shows it.
// `cancel`, when set while it runs, ends the work early with a failed result.
// Never throws: a photo that does not decode or a language without data gives
// a failed result that says why.
PageText RecognisePhoto(const QString& hostPhotoPath, const QString& language, int quarterTurns = 0,
                        const std::atomic_bool* cancel = nullptr);

// The text stored beside the photo when it was read in `language` from the
// photo seen as its page shows it now (turned `quarterTurns` to the right);
// false when there is none, or only one read otherwise.
bool ReadCurrentPageText(const QString& hostPhotoPath, const QString& language, int quarterTurns, PageText* text);

} // namespace vellumo
