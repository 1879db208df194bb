/*
 * Scaffolding shared by the help screens: a hidden vertical scroll bar and the logic that lays
 * out, shows and scrolls subclass content. OnSize asks the subclass to lay out for the width left
 * over, decides whether the bar is needed, then stores the range and places the controls. Wheel,
 * key and bar requests all go through OnVScroll. OnVScroll shifts the subclass's rectangles by the
 * change in position. m_nScrollPos must always match how far the rectangles have been shifted.
 */
#include "help/help_screen.h"

#include "ui/skin_drawing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace vellumo {

CHelpScreen::CHelpScreen(int templateId, QWidget* parent) : CDialogBase(templateId, parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    m_wndVScroll = new QScrollBar(Qt::Vertical, this);
    m_wndVScroll->hide();
    ConnectScrollRequests(m_wndVScroll, this, [this](int request, int position) { OnVScroll(request, position); });
}

int CHelpScreen::TemplateHeight(int dialogUnits) const
{
    // A vertical dialog unit is an eighth of the font's height.
    return dialogUnits * QFontMetrics(font()).height() / 8;
}

void CHelpScreen::OnSize(int cx, int cy)
{
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_wndVScroll);
    bool barShown = !m_wndVScroll->isHidden();
    // The first layout assumes the bar keeps its current visibility.
    ScrollInfo state = ScrollInfo::ForContent(LayoutContent(barShown ? cx - barWidth : cx), cy);
    // The bar shows only while the content is taller than the window, as the
    // platform's window scroll bars do; a narrower client only makes the content
    // taller, so one more layout settles it.
    if (state.Fits() == barShown) {
        barShown = !barShown;
        m_wndVScroll->setVisible(barShown);
        state = ScrollInfo::ForContent(LayoutContent(barShown ? cx - barWidth : cx), cy);
    }
    // The bar's geometry is set at the client's right edge whether or not it is visible.
    m_wndVScroll->setGeometry(ToWindow({cx - barWidth, 0, cx, cy}));
    SetScrollInfo(state);
    // The layout just restarted from the top. The stored position is reset to match, so the next
    // OnVScroll computes its delta from the right place.
    m_nScrollPos = state.nPos;
    PlaceControls();
    update();
}

void CHelpScreen::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units. With 3 wheel lines and a 16-pixel line, one notch forward
    // scrolls up 48 pixels. Integer division drops deltas too small for a whole line.
    const int lines = event->angleDelta().y() * QApplication::wheelScrollLines() / 120;
    OnVScroll(SB_THUMBTRACK, m_nScrollPos - lines * GetLineHeight(this));
    event->accept();
}

void CHelpScreen::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageUp: OnVScroll(SB_PAGEUP, 0); return;
    case Qt::Key_PageDown: OnVScroll(SB_PAGEDOWN, 0); return;
    case Qt::Key_Home: OnVScroll(SB_TOP, 0); return;
    case Qt::Key_End: OnVScroll(SB_BOTTOM, 0); return;
    case Qt::Key_Up: OnVScroll(SB_THUMBTRACK, m_nScrollPos - GetLineHeight(this)); return;
    case Qt::Key_Down: OnVScroll(SB_THUMBTRACK, m_nScrollPos + GetLineHeight(this)); return;
    default: CDialogBase::keyPressEvent(event);
    }
}

void CHelpScreen::SetScrollInfo(const ScrollInfo& state)
{
    m_siVert = state;
    ShowScrollInfo(m_wndVScroll, state);
}

void CHelpScreen::OnVScroll(int request, int trackPosition)
{
    // Every request is clamped into range by the stored scroll state.
    const int next = m_siVert.NextPosition(request, trackPosition);
    m_siVert.nPos = next;
    // The bar is updated before the early return so that it shows the clamped position.
    ShowScrollPosition(m_wndVScroll, next);
    if (next == m_nScrollPos)
        return;
    // Moving down from 1 to 49 gives a delta of -48, which shifts every rectangle up by 48.
    const int delta = m_nScrollPos - next;
    m_nScrollPos = next;
    OffsetContent(delta);
    PlaceControls();
    update();
}

} // namespace vellumo
