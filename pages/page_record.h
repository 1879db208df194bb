#pragma once

#include "platform/bitmap_table.h"

#include <QString>

namespace vellumo {

// One scanned page, known by its bitmap. Copies share the strings and never the
// bitmap, which the page list owns.
struct PageRecord {
    BitmapHandle hBitmap;
    QString strPath;  // device path of the page's JPEG file
    QString strNote;
    int nTurns = 0;   // quarter turns to the right the user gave the page, 0 to 3
    // The photo as taken, while strPath names its straightened copy; empty otherwise.
    QString strOriginalPath = {};

    friend bool operator==(const PageRecord&, const PageRecord&) = default;
};

} // namespace vellumo
