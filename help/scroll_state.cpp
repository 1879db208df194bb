/*
 * Computes vertical scroll positions. ForContent builds a range at the top, HighestPosition gives
 * the last valid position, and NextPosition maps a scroll request to a position clamped to that
 * range.
 */
#include "help/scroll_state.h"

#include <algorithm>

namespace vellumo {

ScrollState ScrollState::ForContent(int max, int clientHeight)
{
    ScrollState state;
    state.nMin = 1;
    state.nMax = max;
    // For a maximum of 300 and a client height of 200, the highest position is 101. For a maximum
    // of 150, the page shrinks to 150 and the highest position is 1, so the content fits.
    state.nPage = std::min(max, clientHeight);
    state.nPos = 1;
    return state;
}

int ScrollState::HighestPosition() const
{
    return std::max(nMin, nMax - nPage + 1);
}

int ScrollState::NextPosition(int request, int trackPosition) const
{
    switch (request) {
    case SB_LINEUP: return std::max(nPos - 1, nMin);
    case SB_LINEDOWN: return std::min(nPos + 1, HighestPosition());
    // Page requests move by a whole client height.
    case SB_PAGEUP: return std::max(nPos - nPage, nMin);
    case SB_PAGEDOWN: return std::min(nPos + nPage, HighestPosition());
    // A real thumb stays on its track; clamp anything else to it.
    case SB_THUMBTRACK: return std::clamp(trackPosition, nMin, HighestPosition());
    case SB_TOP: return nMin;
    case SB_BOTTOM: return HighestPosition();
    // Unlisted requests, such as the end of a drag, leave the position unchanged.
    default: return nPos;
    }
}

} // namespace vellumo
