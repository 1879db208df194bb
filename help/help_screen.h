#pragma once

#include "platform/dialog_base.h"
#include "platform/scroll_info.h"
#include "platform/scroll_request.h"

class QScrollBar;

namespace vellumo {

// What the help index and the help topic share: a plain window-coloured screen
// whose content is laid out from the client width and scrolled, one pixel per
// line, with the window's own vertical scroll bar. The bar takes its width off
// the client area only while the content is taller than the window.
class CHelpScreen : public CDialogBase {
    Q_OBJECT
public:
    // ScrollContent: a scroll request of the window's bar (an SB_ code) and the
    // thumb's tracking position.
    void OnVScroll(int request, int trackPosition);

    QScrollBar* VScrollBar() const { return m_wndVScroll; }
    const ScrollInfo& VScrollInfo() const { return m_siVert; }

    int m_nScrollPos = 1;

protected:
    CHelpScreen(int templateId, QWidget* parent);

    // Lays the content out for the client width, from the top; returns the
    // scroll maximum (the content's bottom plus a line).
    virtual int LayoutContent(int cx) = 0;
    // Moves every stored rectangle down by delta pixels.
    virtual void OffsetContent(int delta) = 0;
    // Puts the controls on their rectangles.
    virtual void PlaceControls() = 0;

    // A height of the dialog template, in dialog units, in the window's font.
    int TemplateHeight(int dialogUnits) const;

    void OnSize(int cx, int cy) override;
    // The wheel scrolls the content by the desktop's wheel lines; Page Up and
    // Down, Home and End, and the arrows move as the scroll bar would.
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetScrollInfo(const ScrollInfo& state);

    QScrollBar* m_wndVScroll = nullptr;
    ScrollInfo m_siVert;
};

} // namespace vellumo
