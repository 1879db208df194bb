#pragma once

#include <functional>

class QObject;
class QScrollBar;

namespace vellumo {

struct ScrollInfo;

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

// Turns the bar's actions into scroll requests for `handler`, with the slider's
// position (the thumb position for SB_THUMBTRACK).
void ConnectScrollRequests(QScrollBar* bar, QObject* context, std::function<void(int request, int position)> handler);

// Puts a scroll range and position on the bar, a line being `lineStep`. No
// request follows: the bar shows our position, not a step Qt would take.
void ShowScrollInfo(QScrollBar* bar, const ScrollInfo& info, int lineStep = 1);
// Moves the thumb to a position the screen has taken, without a request.
void ShowScrollPosition(QScrollBar* bar, int position);

} // namespace vellumo
