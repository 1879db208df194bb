#pragma once

namespace vellumo {

// The five skin sizes, named by their icon side; the side is also every
// screen's layout unit u.
enum ScreenSizeClass : int {
    SizeClass20 = 20,
    SizeClass28 = 28,
    SizeClass32 = 32,
    SizeClass44 = 44,
    SizeClass64 = 64,
};

// The base size: the smaller of W / 8 and ((H / 10) * 4) / 3.
int ScreenBaseSize(int clientWidth, int clientHeight);
// The base size 61 lies between two classes and takes the 44 class.
ScreenSizeClass ClassifyScreenSize(int clientWidth, int clientHeight);

inline int IconSide(ScreenSizeClass sizeClass) { return int(sizeClass); }
// The large camera picture of the main screen's start screen, and the side of
// the square the screen reserves for it.
int StartPictureResource(ScreenSizeClass sizeClass);
int StartPictureSide(ScreenSizeClass sizeClass);

} // namespace vellumo
