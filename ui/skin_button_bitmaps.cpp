/*
 * Fills a button's six bitmaps from the skin resources of one size class, where the icon side
 * selects the set, and releases all six together.
 */
#include "ui/skin_button_bitmaps.h"

#include "res/skin_resources.h"

namespace vellumo {

void LoadSkinButtonBitmaps(SkinButtonBitmaps& bitmaps, ScreenSizeClass sizeClass)
{
    const int side = IconSide(sizeClass);
    // Each Load releases the piece's old bitmap first, so switching size class on relayout leaves
    // nothing behind.
    bitmaps.normalLeft.Load(SkinResourceId(side, SkinElement::BarLeft));
    bitmaps.normalMiddle.Load(SkinResourceId(side, SkinElement::BarMiddle));
    bitmaps.normalRight.Load(SkinResourceId(side, SkinElement::BarRight));
    bitmaps.pressedLeft.Load(SkinResourceId(side, SkinElement::BlueLeft));
    bitmaps.pressedMiddle.Load(SkinResourceId(side, SkinElement::BlueMiddle));
    bitmaps.pressedRight.Load(SkinResourceId(side, SkinElement::BlueRight));
}

void ReleaseSkinButtonBitmaps(SkinButtonBitmaps& bitmaps)
{
    for (SkinBitmap* piece : {&bitmaps.normalLeft, &bitmaps.normalMiddle, &bitmaps.normalRight, &bitmaps.pressedLeft,
                              &bitmaps.pressedMiddle, &bitmaps.pressedRight})
        piece->Release();
}

} // namespace vellumo
