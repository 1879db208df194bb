#pragma once

#include "platform/scroll_request.h"

namespace vellumo {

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
