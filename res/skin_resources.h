#pragma once

#include <QImage>

namespace vellumo {

// The skin elements that exist once per size class.
enum class SkinElement {
    BarLeft, BarMiddle, BarRight,
    BlueLeft, BlueMiddle, BlueRight,
    ZoomOut, ZoomOutDown, ZoomOutOff,
    ZoomIn, ZoomInDown, ZoomInOff,
    Note, NoteDown, NoteOff,
    NoteSet, NoteSetDown,
    Delete, DeleteDown, DeleteOff,
    Prev, PrevDown, PrevOff,
    Next, NextDown, NextOff,
    Scan, ScanDown,
    MakePDF, MakePDFDown, MakePDFOff,
};

// Pictures of a fixed size.
enum FixedPictureId : int {
    IDB_CAMERA_96 = 286,
    IDB_CAMERA_64 = 287,
    IDB_CAMERA_32 = 288,
    IDB_HANDSET_TIP = 289,  // 300 x 270
    IDB_LOGO = 2011,        // 117 x 117
};

// The bitmap resource number of an element for a class, named by its icon side
// (20, 28, 32, 44 or 64); 0 for any other side.
int SkinResourceId(int iconSide, SkinElement element);

// Renders a bitmap resource at its exact size as a 24-bit image; a null image
// for an unknown number or missing artwork.
QImage LoadBitmapResource(int id);

} // namespace vellumo
