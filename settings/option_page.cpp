#include "settings/option_page.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace vellumo {

namespace {

// The screen's horizontal resolution, asked once per process as the handset does.
int ScreenDpiX()
{
    static const int dpi = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? int(std::lround(screen->logicalDotsPerInchX())) : 96;
    }();
    return dpi;
}

} // namespace

COptionPage::COptionPage(int templateId) : CDialogBase(templateId, nullptr)
{
    SetFullScreen(false);
}

bool COptionPage::Create(QWidget* parent)
{
    // A child of the tab control, never a window of its own.
    setParent(parent, Qt::Widget);
    return CDialogBase::Create(parent);
}

Rect COptionPage::TemplateRect(int x, int y, int cx, int cy) const
{
    const QFontMetrics metrics(font());
    const int bx = metrics.averageCharWidth();
    const int by = metrics.height();
    return {x * bx / 4, y * by / 8, (x + cx) * bx / 4, (y + cy) * by / 8};
}

void COptionPage::FocusControl(QWidget* control)
{
    // The platform keeps no focus on a hidden control.
    m_pendingFocus = isVisible() ? nullptr : control;
    control->setFocus();
}

void COptionPage::showEvent(QShowEvent* event)
{
    CDialogBase::showEvent(event);
    if (m_pendingFocus) {
        m_pendingFocus->setFocus();
        m_pendingFocus = nullptr;
    }
}

void COptionPage::OnCommand(int id)
{
    if (id == IDOK || id == IDCANCEL)
        return;
    CDialogBase::OnCommand(id);
}

void COptionPage::keyPressEvent(QKeyEvent* event)
{
    // Unhandled here, the key travels up to the settings screen.
    event->ignore();
}

int StretchMargin(int dpi)
{
    return (7 * dpi + 48) / 96;
}

void StretchControlsToWidth(CDialogBase& page, std::initializer_list<int> controls, int column, int columns)
{
    const int e = StretchMargin(ScreenDpiX());
    const int width = std::max(0, (page.ClientRect().Width() - (columns + 1) * e) / columns);
    for (const int id : controls) {
        QWidget* control = page.GetDlgItem(id);
        if (!control)
            continue;
        control->setGeometry(e + column * (width + e), control->y(), width, control->height());
        control->update();
    }
}

} // namespace vellumo
