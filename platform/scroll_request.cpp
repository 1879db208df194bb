/*
 * Connects a QScrollBar to the screens' request handling: the bar's actions become SB_ requests,
 * and the screen's position comes back onto the bar with signals blocked.
 */
#include "platform/scroll_request.h"

#include "platform/scroll_info.h"

#include <QHash>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

namespace vellumo {

void ConnectScrollRequests(QScrollBar* bar, QObject* context, std::function<void(int request, int position)> handler)
{
    QObject::connect(bar, &QScrollBar::actionTriggered, context, [bar, handler = std::move(handler)](int action) {
        // Any action not listed, such as SliderNoAction, becomes SB_ENDSCROLL, which NextPosition
        // answers with the current position.
        static const QHash<int, int> requests = {
            {QAbstractSlider::SliderSingleStepSub, SB_LINEUP}, {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN},
            {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},   {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},
            {QAbstractSlider::SliderToMinimum, SB_TOP},        {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
            {QAbstractSlider::SliderMove, SB_THUMBTRACK}};
        // For SliderMove the slider position is where the thumb has been dragged.
        handler(requests.value(action, SB_ENDSCROLL), bar->sliderPosition());
    });
}

void ShowScrollInfo(QScrollBar* bar, const ScrollInfo& info, int lineStep)
{
    // Blocked so that setting range and position reaches no listener and starts no new request.
    const QSignalBlocker block(bar);
    bar->setRange(info.nMin, info.HighestPosition());
    // nPage may be 0, and a page step of at least 1 keeps the bar's paging moving.
    bar->setPageStep(std::max(1, info.nPage));
    bar->setSingleStep(lineStep);
    bar->setSliderPosition(info.nPos);
    bar->setValue(info.nPos);
}

void ShowScrollPosition(QScrollBar* bar, int position)
{
    const QSignalBlocker block(bar);
    bar->setSliderPosition(position);
}

} // namespace vellumo
