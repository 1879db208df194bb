#pragma once

#include "platform/rect.h"

#include <QString>
#include <vector>

namespace vellumo {

// What recognition found on one photo, in photo pixels (x right, y down) of the
// photo turned upright by its EXIF orientation.
struct OcrWord {
    QString text;
    Rect box;
};

struct OcrLine {
    Rect box;
    std::vector<OcrWord> words;
};

struct PageText {
    QString language;  // the language data it was read with ("eng", "deu+eng")
    bool failed = false;
    QString failure;   // why, when failed
    int orientation = 1;  // the EXIF orientation the boxes are upright for
    std::vector<OcrLine> lines;

    int WordCount() const;
};

// The stored result sits beside the photo: "<photo>.ocr".
QString PageTextPath(const QString& hostPhotoPath);

// False when there is no readable stored result: none, or one that is not
// ours whole (too large, a value of the wrong kind, a box outside the photo),
// which counts as not recognised yet.
bool ReadPageText(const QString& hostPhotoPath, PageText* text);
// Written whole or not at all: a temporary file, synced, then renamed.
bool WritePageText(const QString& hostPhotoPath, const PageText& text, QString* error);
// Removes the stored result; true when none is left.
bool RemovePageText(const QString& hostPhotoPath);

} // namespace vellumo
