#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace vellumo {

class SoftKeyBar;

// The handset's screen is the main window: its area is what full-screen screens
// cover and what the screen metrics report.
void SetDeviceScreen(QWidget* mainWindow, SoftKeyBar* menuBar);
QWidget* DeviceScreenWindow();
// Global geometry of the screen (the main window's whole area).
QRect DeviceScreenRect();
// The screen metrics: its width and height in pixels.
QSize GetScreenSize();
// The shell's menu bar shown along the screen's bottom (the main screen's soft keys).
SoftKeyBar* ShellMenuBar();

} // namespace vellumo
