#pragma once

#include <functional>

class QObject;
class QScrollBar;

namespace vellumo {

// Scroll requests of a scroll bar, numbered as the platform's SB_ codes.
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

// A scroll bar's range, page and position, as the platform keeps them: positions
// run from nMin to nMax - nPage + 1.
struct ScrollInfo {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;
};

// Turns the bar's actions into scroll requests for `handler`, with the slider's
// position (the thumb position for SB_THUMBTRACK).
void ConnectScrollRequests(QScrollBar* bar, QObject* context, std::function<void(int request, int position)> handler);

} // namespace vellumo
