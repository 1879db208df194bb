#pragma once

namespace vellumo {

// A scroll bar's range, page and position, as the platform keeps them: positions
// run from nMin to the highest position, nMax - nPage + 1. Every screen scrolls
// by this one rule.
struct ScrollInfo {
    int nMin = 0;
    int nMax = 0;
    int nPage = 0;
    int nPos = 0;

    // Content `max` pixels tall (its bottom and a line) in a client `clientHeight`
    // tall, scrolled a pixel a line, shown from the top.
    static ScrollInfo ForContent(int max, int clientHeight);

    int HighestPosition() const;
    // Everything is visible: no request moves the content, and no bar shows.
    bool Fits() const { return HighestPosition() <= nMin; }
    // Where a request (an SB_ code) takes the position: a line is `lineStep`, a
    // page nPage, the thumb goes where it is dragged, and nothing leaves the
    // range. Requests that end a drag keep the position.
    int NextPosition(int request, int trackPosition, int lineStep = 1) const;

    friend constexpr bool operator==(const ScrollInfo&, const ScrollInfo&) = default;
};

} // namespace vellumo
