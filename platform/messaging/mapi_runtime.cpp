/*
 * Provides the session entry points: per-thread initialisation, a process-wide MAPI init count,
 * and logon. Logon reads the accounts under the device's Mail root and opens a session on them.
 */
#include "platform/messaging/mapi_runtime.h"

#include "platform/device_file_system.h"
#include "platform/messaging/accounts_file.h"
#include "platform/messaging/messaging_log.h"

Q_LOGGING_CATEGORY(lcMessaging, "vellumo.messaging")

namespace vellumo::mapi {

namespace {

thread_local bool t_threadStarted = false;
int g_initCount = 0;

} // namespace

HRESULT CoInitializeEx(void* /*reserved*/, ULONG /*coInit*/)
{
    // A second call on the same thread returns S_FALSE. One CoUninitialize resets the thread,
    // however many calls came before.
    if (t_threadStarted)
        return S_FALSE;
    t_threadStarted = true;
    return S_OK;
}

void CoUninitialize()
{
    t_threadStarted = false;
}

HRESULT MAPIInitialize(const MapiInit* /*init*/)
{
    ++g_initCount;
    return S_OK;
}

void MAPIUninitialize()
{
    // The count stops at zero, so extra calls cannot leave a later MAPIInitialize still short of
    // one.
    if (g_initCount > 0)
        --g_initCount;
}

QString MailRoot()
{
    return Device().Root().rootHost + QStringLiteral("/Mail");
}

HRESULT MAPILogonEx(ULONG /*uiParam*/, const QString* /*profileName*/, const QString* /*password*/,
                    ULONG /*flags*/, std::unique_ptr<MapiSession>* session)
{
    // Logon needs at least one MAPIInitialize that no MAPIUninitialize has matched yet.
    if (g_initCount == 0)
        return MAPI_E_NOT_INITIALIZED;
    const QString root = MailRoot();
    std::vector<MailAccount> accounts;
    QString error;
    if (!LoadAccounts(root, &accounts, &error)) {
        qCWarning(lcMessaging) << "logon failed:" << error;
        return MAPI_E_LOGON_FAILED;
    }
    *session = std::make_unique<MapiSession>(root, std::move(accounts));
    return S_OK;
}

} // namespace vellumo::mapi
