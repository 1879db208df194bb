#pragma once

class QWidget;

namespace vellumo {

// Hides the shell's menu bar (the main screen's soft keys) under a screen that
// wants the whole screen; the input panel button has no counterpart here.
void HideShellBars(bool inputPanelToo);
// Shows the menu bar again (the annotation editor does when it goes away).
void ShowShellMenuBar();

// Places a dialog over the screen: full width, its client height centred, down to
// the screen's bottom.
void FitDialogToScreen(QWidget* dialog);

} // namespace vellumo
