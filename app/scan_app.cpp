#include "app/scan_app.h"

#include "app/main_scan_dlg.h"
#include "platform/message_box.h"
#include "platform/registry_hive.h"
#include "platform/soft_key_bar.h"
#include "platform/termination_signals.h"

namespace vellumo {

namespace {
const QSize kDefaultClientSize(360, 600);
}

CScanApp::CScanApp(int& argc, char** argv, QSize clientSize, const RegistryHive& hive)
    : QApplication(argc, argv), m_clientSize(clientSize.isEmpty() ? kDefaultClientSize : clientSize), m_hive(hive)
{
    setApplicationName(QStringLiteral("Vellumo"));
    setApplicationVersion(QStringLiteral("1.0.226"));
}

bool CScanApp::InitInstance()
{
    if (!m_hive.MovedAsideFile().isEmpty()) {
        MessageBox(nullptr,
                   QStringLiteral("The settings could not be read and start afresh. "
                                  "The unreadable file was kept as %1.").arg(m_hive.MovedAsideFile()),
                   QStringLiteral("Vellumo"), MB_OK | MB_ICONEXCLAMATION);
    }
    // Logout, shutdown and Ctrl+C end every screen the orderly way, so the pages are saved.
    InstallTerminationHandler([] { QApplication::closeAllWindows(); });

    CMainScanDlg dlg;
    dlg.resize(m_clientSize.width(), m_clientSize.height() + SoftKeyBar::PreferredHeight(&dlg));
    dlg.DoModal();
    return false;
}

} // namespace vellumo
