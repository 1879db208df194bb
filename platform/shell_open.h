#pragma once

#include <QString>
#include <functional>

namespace vellumo {

// The shell's "open": a document in the desktop's default viewer, a folder in its
// file manager. The request is handed over and not waited for; false when no
// viewer could be started (callers may ignore it).
bool OpenDocument(const QString& hostPath);
bool OpenFolder(const QString& hostPath);

enum class ShellOpenKind { Document, Folder };

// Tests put a recorder in place of the desktop. Returns the handler that was in
// place; an empty handler restores the desktop.
using ShellOpenHandler = std::function<bool(ShellOpenKind kind, const QString& hostPath)>;
ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler);

} // namespace vellumo
