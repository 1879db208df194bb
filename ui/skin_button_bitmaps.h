#pragma once

#include "ui/screen_size_class.h"
#include "ui/skin_bitmap.h"

namespace vellumo {

// The six pieces of a drawn button: dark for its normal look, blue when pressed.
struct SkinButtonBitmaps {
    SkinBitmap normalLeft;
    SkinBitmap normalMiddle;
    SkinBitmap normalRight;
    SkinBitmap pressedLeft;
    SkinBitmap pressedMiddle;
    SkinBitmap pressedRight;
};

// Releases the pieces in use and loads the class's set.
void LoadSkinButtonBitmaps(SkinButtonBitmaps& bitmaps, ScreenSizeClass sizeClass);
void ReleaseSkinButtonBitmaps(SkinButtonBitmaps& bitmaps);

} // namespace vellumo
