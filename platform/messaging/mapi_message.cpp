/*
 * Keeps a message under construction in shared MessageData, where properties, recipients, named
 * ids and attachments accumulate. SubmitMessage gathers them into an OutgoingMail and refuses
 * input that would break headers. It then renders MIME into the outbox Maildir and marks the data
 * submitted. Attachment objects share the same MessageData, so the submitted flag stops their
 * writes too.
 */
#include "platform/messaging/mapi_message.h"

#include "platform/messaging/maildir.h"
#include "platform/messaging/message_data.h"
#include "platform/messaging/messaging_log.h"
#include "platform/messaging/render_mime_message.h"

namespace vellumo::mapi {

namespace {

bool HasLineBreak(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Empty when the bag answers with anything other than S_OK.
QString TextProp(const PropertyBag& bag, ULONG tag)
{
    std::vector<PropValue> values;
    return bag.GetProps({tag}, &values) == S_OK ? values.front().str : QString();
}

} // namespace

MapiMessage::MapiMessage(std::shared_ptr<MessageData> data) : m_data(std::move(data)) {}

HRESULT MapiMessage::SetProps(const std::vector<PropValue>& values)
{
    if (m_data->submitted)
        return MAPI_E_NO_ACCESS;
    return m_data->props.SetProps(values);
}

HRESULT MapiMessage::GetProps(const std::vector<ULONG>& tags, ULONG /*flags*/, std::vector<PropValue>* values) const
{
    return m_data->props.GetProps(tags, values);
}

HRESULT MapiMessage::GetIDsFromNames(const std::vector<MapiNameId>& names, ULONG flags, std::vector<ULONG>* tags)
{
    HRESULT hr = S_OK;
    tags->clear();
    for (const MapiNameId& name : names) {
        if (name.ulKind != MNID_ID)
            return MAPI_E_NO_SUPPORT;
        ULONG id = 0;
        for (const auto& [known, knownId] : m_data->namedIds) {
            if (known.guid == name.guid && known.lID == name.lID)
                id = knownId;
        }
        // New ids come from a per-message counter and are not handed out past 0xFFFE, so each fits
        // the 16-bit id half of a tag.
        if (!id && (flags & MAPI_CREATE) && m_data->nextNamedId <= 0xFFFE) {
            id = m_data->nextNamedId++;
            m_data->namedIds.emplace_back(name, id);
        }
        if (!id)
            hr = MAPI_W_ERRORS_RETURNED;
        // A name with no id gets the tag PT_ERROR with id 0, which is 0x0000000A. The call then
        // returns MAPI_W_ERRORS_RETURNED, which still counts as success, and the other tags stay
        // in the same order as the names.
        tags->push_back(id ? PROP_TAG(PT_UNSPECIFIED, id) : PROP_TAG(PT_ERROR, 0));
    }
    return hr;
}

HRESULT MapiMessage::OpenProperty(ULONG tag, const QUuid& iid, ULONG /*interfaceOptions*/, ULONG flags,
                                  std::unique_ptr<MapiStream>* stream)
{
    return MapiStream::OnProperty(m_data, m_data->props, tag, iid, flags, !m_data->submitted, stream);
}

HRESULT MapiMessage::ModifyRecipients(ULONG flags, const AdrList& recipients)
{
    if (m_data->submitted)
        return MAPI_E_NO_ACCESS;
    if (flags != MODRECIP_ADD)
        return MAPI_E_NO_SUPPORT;
    // Every entry is checked before any is added, so one bad entry leaves the recipient list
    // unchanged.
    for (const Row& entry : recipients) {
        const PropValue* type = FindProp(entry, PR_RECIPIENT_TYPE);
        const PropValue* address = FindProp(entry, PR_EMAIL_ADDRESS_W);
        if (!type || type->l != std::int32_t(MAPI_TO) || !address || address->str.isEmpty())
            return MAPI_E_INVALID_PARAMETER;
    }
    for (const Row& entry : recipients) {
        Row row = entry;
        // PR_ROWID is the recipient's position: with two recipients already present, the next one
        // gets 2.
        row.push_back(LongProp(PR_ROWID, std::int32_t(m_data->recipients.size())));
        m_data->recipients.push_back(std::move(row));
    }
    return S_OK;
}

HRESULT MapiMessage::GetRecipientTable(ULONG /*flags*/, std::unique_ptr<MapiTable>* table) const
{
    *table = std::make_unique<MapiTable>(m_data->recipients);
    return S_OK;
}

HRESULT MapiMessage::CreateAttach(const QUuid* /*iid*/, ULONG /*flags*/, ULONG* attachNum,
                                  std::unique_ptr<MapiAttach>* attach)
{
    if (m_data->submitted)
        return MAPI_E_NO_ACCESS;
    auto data = std::make_shared<AttachmentData>();
    // The data waits beside the outbox (same file system, never in memory whole).
    data->data = std::make_shared<QTemporaryFile>(m_data->outboxPath + QStringLiteral("/tmp/attach-XXXXXX"));
    if (!data->data->open()) {
        qCWarning(lcMessaging) << "cannot spool an attachment:" << data->data->errorString();
        return MAPI_E_DISK_ERROR;
    }
    // Numbers come from a per-message counter and are not reused, even when an attachment is never
    // saved.
    data->num = m_data->nextAttachNum++;
    if (attachNum)
        *attachNum = data->num;
    *attach = std::make_unique<MapiAttach>(m_data, std::move(data), true);
    return S_OK;
}

HRESULT MapiMessage::GetAttachmentTable(ULONG /*flags*/, std::unique_ptr<MapiTable>* table) const
{
    RowSet rows;
    for (const auto& a : m_data->attachments) {
        Row row = a->props.AllProps();
        row.insert(row.begin(), LongProp(PR_ATTACH_NUM, std::int32_t(a->num)));
        rows.push_back(std::move(row));
    }
    *table = std::make_unique<MapiTable>(std::move(rows));
    return S_OK;
}

HRESULT MapiMessage::OpenAttach(ULONG attachNum, const QUuid* /*iid*/, ULONG flags,
                                std::unique_ptr<MapiAttach>* attach)
{
    for (const auto& a : m_data->attachments) {
        if (a->num != attachNum)
            continue;
        const bool writable = (flags & MAPI_MODIFY) && !m_data->submitted;
        // A writable one works on a copy until it is saved.
        *attach = std::make_unique<MapiAttach>(m_data, writable ? std::make_shared<AttachmentData>(*a) : a,
                                               writable);
        return S_OK;
    }
    return MAPI_E_NOT_FOUND;
}

HRESULT MapiMessage::SubmitMessage(ULONG /*flags*/)
{
    if (m_data->submitted)
        return MAPI_E_NO_ACCESS;
    OutgoingMail mail;
    mail.fromName = m_data->account.displayName;
    mail.fromAddress = m_data->account.address;
    for (const Row& r : m_data->recipients)
        mail.to << FindProp(r, PR_EMAIL_ADDRESS_W)->str;
    mail.subject = TextProp(m_data->props, PR_SUBJECT_W);
    mail.body = TextProp(m_data->props, PR_BODY_W);
    std::vector<PropValue> importance;
    // Importance is set only when the message stores it; otherwise OutgoingMail keeps its own
    // value.
    if (m_data->props.GetProps({PR_IMPORTANCE}, &importance) == S_OK)
        mail.importance = importance.front().l;
    for (const auto& a : m_data->attachments) {
        // The long file name is used first; the short one fills in when the long one is empty or
        // unset.
        QString name = TextProp(a->props, PR_ATTACH_LONG_FILENAME_W);
        if (name.isEmpty())
            name = TextProp(a->props, PR_ATTACH_FILENAME_W);
        // Makes the file on disk, passed below by name, hold every byte written through the
        // streams.
        if (!a->data->flush())
            return MAPI_E_DISK_ERROR;
        mail.attachments.push_back({name, a->data->fileName()});
    }

    // This check comes after gathering, so an attachment that cannot be flushed reports a disk
    // error even when there are no recipients.
    if (mail.to.isEmpty())
        return MAPI_E_NO_RECIPIENTS;
    bool lineBreak = HasLineBreak(mail.subject) || HasLineBreak(mail.fromName) || HasLineBreak(mail.fromAddress);
    for (const QString& to : mail.to)
        lineBreak = lineBreak || HasLineBreak(to);
    // The generator writes a file name parameter as it is, line breaks included.
    for (const OutgoingMail::Attachment& a : mail.attachments)
        lineBreak = lineBreak || HasLineBreak(a.name);
    if (lineBreak) {
        qCWarning(lcMessaging) << "message refused: a recipient, subject, sender or file name holds a line break";
        return MAPI_E_INVALID_PARAMETER;
    }

    QString delivered;
    QString error;
    const Maildir outbox(m_data->outboxPath);
    // If delivery fails, submitted stays false, so SubmitMessage can be called again.
    const bool ok = outbox.Deliver([&](int fd, QString* e) { return RenderMimeMessage(mail, fd, e); },
                                   &delivered, &error);
    if (!ok) {
        qCWarning(lcMessaging) << "message not delivered into" << m_data->outboxPath << ":" << error;
        return MAPI_E_DISK_ERROR;
    }
    qCDebug(lcMessaging) << "message delivered:" << delivered;
    // Set only after delivery succeeds. From here on, SetProps, ModifyRecipients, CreateAttach and
    // a second submit return MAPI_E_NO_ACCESS.
    m_data->submitted = true;
    return S_OK;
}

} // namespace vellumo::mapi
