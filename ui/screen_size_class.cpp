/*
 * Maps a client area to one of five skin size classes through a single base size, and picks the
 * start screen's camera picture and its reserved square by class.
 */
#include "ui/screen_size_class.h"

#include "res/skin_resources.h"

#include <algorithm>

namespace vellumo {

int ScreenBaseSize(int clientWidth, int clientHeight)
{
    const int a = clientWidth / 8;
    // Example: 480 x 640 gives a = 60 and b = (64 * 4) / 3 = 85, so the base is 60 and the class
    // is 44.
    const int b = ((clientHeight / 10) * 4) / 3;
    return std::min(a, b);
}

ScreenSizeClass ClassifyScreenSize(int clientWidth, int clientHeight)
{
    const int s = ScreenBaseSize(clientWidth, clientHeight);
    if (s < 24)
        return SizeClass20;
    if (s < 32)
        return SizeClass28;
    if (s < 44)
        return SizeClass32;
    if (s <= 61)
        return SizeClass44;
    return SizeClass64;
}

int StartPictureResource(ScreenSizeClass sizeClass)
{
    switch (sizeClass) {
    case SizeClass20: return IDB_CAMERA_32;
    case SizeClass28:
    case SizeClass32: return IDB_CAMERA_64;
    default: return IDB_CAMERA_96;
    }
}

int StartPictureSide(ScreenSizeClass sizeClass)
{
    switch (sizeClass) {
    case SizeClass20: return 44;
    case SizeClass28:
    case SizeClass32: return 64;
    default: return 96;
    }
}

} // namespace vellumo
