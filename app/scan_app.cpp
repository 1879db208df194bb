/*
 * Wraps QApplication so that it runs the main scan dialog once, modally, at a chosen client size.
 * InitInstance first warns when the settings file was moved aside, then installs a termination
 * handler, runs the dialog, and records the exit code from it. The static helpers report start
 * failures and bring an open modal window forward.
 */
#include "app/scan_app.h"

#include "app/main_scan_dlg.h"
#include "platform/message_box.h"
#include "platform/registry_hive.h"
#include "platform/soft_key_bar.h"
#include "platform/termination_signals.h"
#include "vellumo_version.h"

namespace vellumo {

namespace {
const QSize kDefaultClientSize(360, 600);
}

CScanApp::CScanApp(int& argc, char** argv, QSize clientSize)
    : QApplication(argc, argv), m_clientSize(clientSize.isEmpty() ? kDefaultClientSize : clientSize)
{
    setApplicationName(QStringLiteral("Vellumo"));
    setApplicationVersion(QString::fromLatin1(kVersion));
}

void CScanApp::RaiseWindows()
{
    // Only a modal widget is brought forward; when none is open, nothing happens.
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        return;
    front->showNormal();
    front->raise();
    front->activateWindow();
}

void CScanApp::ShowStartFailure(const QString& reason)
{
    MessageBox(nullptr, reason, QStringLiteral("Vellumo"), MB_OK | MB_ICONEXCLAMATION);
}

bool CScanApp::InitInstance(const RegistryHive& hive)
{
    if (!hive.MovedAsideFile().isEmpty()) {
        MessageBox(nullptr,
                   QStringLiteral("The settings could not be read and start afresh. "
                                  "The unreadable file was kept as %1.").arg(hive.MovedAsideFile()),
                   QStringLiteral("Vellumo"), MB_OK | MB_ICONEXCLAMATION);
    }
    // Logout, shutdown and Ctrl+C end every screen the orderly way, so the pages are saved.
    InstallTerminationHandler([] { QApplication::closeAllWindows(); });

    CMainScanDlg dlg;
    // The soft key bar's height is added on top, so the client area itself keeps m_clientSize.
    dlg.resize(m_clientSize.width(), m_clientSize.height() + SoftKeyBar::PreferredHeight(&dlg));
    dlg.DoModal();
    // StartedWell decides the code that ExitCode returns once InitInstance is done.
    m_nExitCode = dlg.StartedWell() ? 0 : 1;
    return false;
}

} // namespace vellumo
