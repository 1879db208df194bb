#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vellumo {

// Styles and answers as the handset's message box knows them.
enum MessageBoxStyle : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNO = 0x4,
    MB_OPENFOLDEROK = 0x7,  // a file's box: Open, Show in Folder and OK
    MB_ICONSTOP = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONINFORMATION = 0x40,
};

enum DialogResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDYES = 6,
    IDNO = 7,
    IDOPEN = 100,    // MB_OPENFOLDEROK's Open
    IDFOLDER = 101,  // MB_OPENFOLDEROK's Show in Folder
};

// Shows a modal message box and returns the button pressed (IDOK, IDYES, ...).
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style);

// Tests put a recorder with scripted answers in place of the real box.
using MessageBoxHandler = std::function<int(QWidget* owner, const QString& text, const QString& caption, unsigned style)>;
// Returns the handler that was in place; an empty handler restores the real box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace vellumo
