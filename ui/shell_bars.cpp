/*
 * Hides or shows the shell's soft key bar, lowered beneath other windows, and stretches a dialog
 * across the device screen.
 */
#include "ui/shell_bars.h"

#include "platform/device_screen.h"
#include "platform/soft_key_bar.h"

#include <QWidget>

namespace vellumo {

void HideShellBars(bool)
{
    if (SoftKeyBar* bar = ShellMenuBar()) {
        bar->lower();
        bar->hide();
    }
}

void ShowShellMenuBar()
{
    if (SoftKeyBar* bar = ShellMenuBar()) {
        bar->lower();
        bar->show();
    }
}

void FitDialogToScreen(QWidget* dialog)
{
    const QRect screen = DeviceScreenRect();
    const int h = dialog->height();
    // Example: height 200 on a 320-high screen gives y = 60, so the dialog becomes 260 high and
    // ends at the screen's bottom.
    const int y = (screen.height() - h) / 2;
    dialog->setGeometry(screen.left(), screen.top() + y, screen.width(), screen.height() - y);
    dialog->update();
}

} // namespace vellumo
