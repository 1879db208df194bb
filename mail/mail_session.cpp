#include "mail/mail_session.h"

#include "mail/mail_log.h"
#include "mail/outbox_message.h"

Q_LOGGING_CATEGORY(lcMail, "vellumo.mail")

namespace vellumo {

using namespace mapi;

namespace {

std::unique_ptr<CMailSession> g_session;

// MAPI_MODIFY and the folder bit the handset's stores expect.
constexpr ULONG kStoreOpenFlags = 0x201;

} // namespace

CMailSession* GetMailSession()
{
    if (!g_session)
        g_session = std::make_unique<CMailSession>();
    return g_session.get();
}

void ReleaseMailSession()
{
    if (!g_session)
        return;
    g_session->Uninitialize();
    g_session.reset();
}

CMailSession::~CMailSession()
{
    Close();
}

bool CMailSession::Initialize()
{
    // Only the thread's first start initialises messaging, so a run does it once.
    if (CoInitializeEx(nullptr, COINIT_MULTITHREADED) != S_OK)
        return false;
    const MapiInit init{0, MAPI_MULTITHREAD_NOTIFICATIONS};
    return MAPIInitialize(&init) == S_OK;
}

void CMailSession::Uninitialize()
{
    MAPIUninitialize();
    CoUninitialize();
}

bool CMailSession::Logon()
{
    return MAPILogonEx(0, nullptr, nullptr, MAPI_USE_DEFAULT | MAPI_EXTENDED | MAPI_NEW_SESSION, &m_pSession) == S_OK;
}

bool CMailSession::OpenStore(const std::optional<QString>& account, ULONG openFlags)
{
    if (!m_pSession)
        return false;
    m_ulOpenFlags = openFlags;
    std::unique_ptr<MapiTable> table;
    if (m_pSession->GetMsgStoresTable(0, &table) != S_OK)
        return false;
    if (table->SetColumns({PR_DISPLAY_NAME_W, PR_ENTRYID, PR_DEFAULT_STORE}, 0) != S_OK)
        return false;
    // An account named exactly wins over one whose name merely contains it, so
    // "Mail" never sends from "Work Mail" listed before it.
    std::optional<QByteArray> chosen;
    for (;;) {
        RowSet rows;
        if (Failed(table->QueryRows(1, 0, &rows)) || rows.size() != 1)
            break;
        const Row& row = rows.front();
        if (!account) {
            if (row[2].ulPropTag == PR_DEFAULT_STORE && row[2].b) {
                chosen = row[1].bin;
                break;
            }
            continue;
        }
        if (row[0].ulPropTag != PR_DISPLAY_NAME_W || !row[0].str.contains(*account))
            continue;
        if (!chosen || row[0].str == *account)
            chosen = row[1].bin;
        if (row[0].str == *account)
            break;
    }
    if (!chosen)
        return false;
    m_pStore.reset();
    std::unique_ptr<MsgStore> store;
    const bool opened = m_pSession->OpenMsgStore(0, *chosen, nullptr, MDB_NO_DIALOG | MAPI_BEST_ACCESS, &store) == S_OK;
    m_pStore = std::move(store);
    return opened;
}

int CMailSession::GetStoreNames(std::span<QString> names)
{
    if (!m_pSession)
        return 0;
    std::unique_ptr<MapiTable> table;
    if (m_pSession->GetMsgStoresTable(MAPI_UNICODE, &table) != S_OK)
        return 0;
    if (table->SetColumns({PR_DISPLAY_NAME_W}, 0) != S_OK)
        return 0;
    int count = 0;
    while (size_t(count) < names.size()) {
        RowSet rows;
        if (Failed(table->QueryRows(1, 0, &rows)))
            break;
        if (rows.size() != 1 || rows.front().empty() || rows.front().front().ulPropTag != PR_DISPLAY_NAME_W)
            break;
        names[size_t(count++)] = rows.front().front().str;
    }
    return count;
}

std::shared_ptr<MapiFolder> CMailSession::OpenStoreFolder(ULONG tag, bool cache)
{
    if (!m_pStore)
        return {};
    std::vector<PropValue> props;
    if (m_pStore->GetProps({tag}, MAPI_UNICODE, &props) != S_OK)
        return {};
    std::unique_ptr<MapiFolder> opened;
    m_pStore->OpenEntry(props.front().bin, nullptr, m_ulOpenFlags, &opened);
    std::shared_ptr<MapiFolder> folder = std::move(opened);
    if (folder && cache)
        m_pOutbox = folder;
    return folder;
}

std::shared_ptr<MapiFolder> CMailSession::OpenOutbox(bool cache)
{
    return OpenStoreFolder(PR_IPM_OUTBOX_ENTRYID, cache);
}

void CMailSession::Close()
{
    m_pOutbox.reset();
    m_pStore.reset();
    m_pSession.reset();
}

int CMailSession::ListAccounts(std::span<QString> names)
{
    // Listing may come before any send, so it starts messaging too (once per run).
    Initialize();
    if (!Logon())
        return 0;
    if (!OpenStore(std::nullopt, kStoreOpenFlags)) {
        Close();
        return 0;
    }
    const int count = GetStoreNames(names);
    Close();
    return count;
}

bool CMailSession::SendMail(const MailRequest& request)
{
    Initialize();
    if (!Logon()) {
        qCDebug(lcMail) << "send: logon failed";
        return false;
    }
    if (!OpenStore(request.m_strAccount, kStoreOpenFlags)) {
        qCDebug(lcMail) << "send: no store for the account" << request.m_strAccount;
        Close();
        return false;
    }
    if (!OpenOutbox(true)) {
        Close();
        return false;
    }
    COutboxMessage message;
    if (!message.Create(this, IMPORTANCE_LOW)) {
        Close();
        return false;
    }
    // A part that cannot be set does not stop the message.
    message.SetSubject(request.m_strSubject);
    message.SetBody(request.m_strBody);
    message.AddRecipient(request.m_strTo, MAPI_TO);
    // A mail that lost its PDF on the way is no mail sent.
    if (!request.m_strAttachment.isEmpty() && !message.AttachFile(request.m_strAttachment, std::nullopt)) {
        qCDebug(lcMail) << "send: the attachment could not be added";
        Close();
        return false;
    }
    const bool submitted = message.Submit();
    if (!submitted)
        qCDebug(lcMail) << "send: the message was not submitted";
    Close();
    return submitted;
}

} // namespace vellumo
