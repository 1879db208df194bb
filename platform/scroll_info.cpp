/*
 * Derives a scroll bar's range from content height and moves its position by scroll request,
 * always clamped to nMin..HighestPosition.
 */
#include "platform/scroll_info.h"

#include "platform/scroll_request.h"

#include <algorithm>

namespace vellumo {

ScrollInfo ScrollInfo::ForContent(int max, int clientHeight)
{
    // Example: max 1000 in a client of 300 gives {1, 1000, 300, 1}, highest 701; max 200 in 300
    // gives page 200, highest 1, which Fits.
    return {1, max, std::min(max, clientHeight), 1};
}

int ScrollInfo::HighestPosition() const
{
    // The max keeps the highest position at or above nMin when the page exceeds the range.
    return std::max(nMin, nMax - nPage + 1);
}

int ScrollInfo::NextPosition(int request, int trackPosition, int lineStep) const
{
    const int highest = HighestPosition();
    switch (request) {
    case SB_LINEUP: return std::clamp(nPos - lineStep, nMin, highest);
    case SB_LINEDOWN: return std::clamp(nPos + lineStep, nMin, highest);
    case SB_PAGEUP: return std::clamp(nPos - nPage, nMin, highest);
    case SB_PAGEDOWN: return std::clamp(nPos + nPage, nMin, highest);
    // A real thumb stays on its track; anything else is held to it.
    case SB_THUMBTRACK: return std::clamp(trackPosition, nMin, highest);
    case SB_TOP: return nMin;
    case SB_BOTTOM: return highest;
    default: return nPos;
    }
}

} // namespace vellumo
