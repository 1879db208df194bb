#include "platform/shell_open.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcShellOpen, "vellumo.shell", QtInfoMsg)

namespace vellumo {

namespace {

ShellOpenHandler& Handler()
{
    static ShellOpenHandler handler;
    return handler;
}

// A file URL, never a command line: the path cannot be taken for an option or
// split into words. The desktop starts its viewer detached, so nothing waits here.
bool OpenOnDesktop(ShellOpenKind kind, const QString& hostPath)
{
    const bool started = QDesktopServices::openUrl(QUrl::fromLocalFile(hostPath));
    if (!started)
        qCInfo(lcShellOpen).noquote() << (kind == ShellOpenKind::Folder ? "no file manager for" : "no viewer for")
                                      << hostPath;
    return started;
}

bool Open(ShellOpenKind kind, const QString& hostPath)
{
    if (Handler())
        return Handler()(kind, hostPath);
    return OpenOnDesktop(kind, hostPath);
}

} // namespace

bool OpenDocument(const QString& hostPath) { return Open(ShellOpenKind::Document, hostPath); }

bool OpenFolder(const QString& hostPath) { return Open(ShellOpenKind::Folder, hostPath); }

ShellOpenHandler SetShellOpenHandler(ShellOpenHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}

} // namespace vellumo
