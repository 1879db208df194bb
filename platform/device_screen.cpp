#include "platform/device_screen.h"

#include "platform/soft_key_bar.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace vellumo {

namespace {

QPointer<QWidget> g_screen;
QPointer<SoftKeyBar> g_menuBar;
// A portrait handset when no main window exists (screens shown on their own).
const QSize kFallbackScreen(240, 320);

} // namespace

void SetDeviceScreen(QWidget* mainWindow, SoftKeyBar* menuBar)
{
    g_screen = mainWindow;
    g_menuBar = menuBar;
}

QWidget* DeviceScreenWindow() { return g_screen; }

QRect DeviceScreenRect()
{
    if (g_screen)
        return QRect(g_screen->mapToGlobal(QPoint(0, 0)), g_screen->size());
    return QRect(QPoint(0, 0), kFallbackScreen);
}

QSize GetScreenSize() { return DeviceScreenRect().size(); }

SoftKeyBar* ShellMenuBar() { return g_menuBar; }

} // namespace vellumo
