#pragma once

namespace vellumo {

// Scroll requests of a window scroll bar, numbered as the platform's SB_ codes.
enum ScrollRequest : int {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

// A vertical scroll range in pixels, as the help screens keep it: positions run
// from nMin to nMax - nPage + 1.
struct ScrollState {
    int nMin = 1;
    int nMax = 1;
    int nPage = 1;
    int nPos = 1;

    // The content's extent and the window's height; back to the top.
    static ScrollState ForContent(int max, int clientHeight);

    int HighestPosition() const;
    // Everything is visible: no request moves the content.
    bool Fits() const { return HighestPosition() <= nMin; }
    // Where a request takes the position; requests that end a drag keep it.
    int NextPosition(int request, int trackPosition) const;
};

} // namespace vellumo
