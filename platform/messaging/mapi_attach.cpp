/*
 * Wraps one attachment's data for a message being built. Property changes go to the attachment's
 * own bag, and its binary data goes through a file-backed stream. SaveChanges copies the result
 * into the message's attachment list by number. Each write path refuses once the message is
 * submitted or when this object is not writable.
 */
#include "platform/messaging/mapi_attach.h"

#include "platform/messaging/message_data.h"

#include <QFile>
#include <algorithm>

namespace vellumo::mapi {

MapiAttach::MapiAttach(std::shared_ptr<MessageData> message, std::shared_ptr<AttachmentData> data, bool writable)
    : m_message(std::move(message)), m_data(std::move(data)), m_writable(writable)
{
}

HRESULT MapiAttach::SetProps(const std::vector<PropValue>& values)
{
    if (!m_writable || m_message->submitted)
        return MAPI_E_NO_ACCESS;
    for (const PropValue& v : values) {
        // Setting the data as an ordinary property would skip its file, so it is refused here and
        // must go through OpenProperty.
        if (v.ulPropTag == PR_ATTACH_DATA_BIN)
            return MAPI_E_INVALID_PARAMETER;  // only through a stream
    }
    return m_data->props.SetProps(values);
}

HRESULT MapiAttach::GetProps(const std::vector<ULONG>& tags, ULONG /*flags*/, std::vector<PropValue>* values) const
{
    return m_data->props.GetProps(tags, values);
}

HRESULT MapiAttach::OpenProperty(ULONG tag, const QUuid& iid, ULONG /*interfaceOptions*/, ULONG flags,
                                 std::unique_ptr<MapiStream>* stream)
{
    if (tag != PR_ATTACH_DATA_BIN)
        return MapiStream::OnProperty(m_data, m_data->props, tag, iid, flags, m_writable, stream);
    if (iid != IID_IStream)
        return MAPI_E_INTERFACE_NOT_SUPPORTED;
    // MAPI_CREATE truncates the file first. Either flag then gives a writer on the attachment's
    // own file, positioned at the start.
    const bool modify = (flags & (MAPI_MODIFY | MAPI_CREATE)) != 0;
    if (modify) {
        if (!m_writable || m_message->submitted)
            return MAPI_E_NO_ACCESS;
        if ((flags & MAPI_CREATE) && !m_data->data->resize(0))
            return MAPI_E_DISK_ERROR;
        if (!m_data->data->seek(0))
            return MAPI_E_DISK_ERROR;
        *stream = std::make_unique<MapiStream>(m_data, m_data->data, true);
        return S_OK;
    }
    // Reading has a position of its own.
    if (!m_data->data->flush())
        return MAPI_E_DISK_ERROR;
    auto reader = std::make_shared<QFile>(m_data->data->fileName());
    if (!reader->open(QIODevice::ReadOnly))
        return MAPI_E_DISK_ERROR;
    *stream = std::make_unique<MapiStream>(m_data, std::move(reader), false);
    return S_OK;
}

HRESULT MapiAttach::SaveChanges(ULONG flags)
{
    if (!m_writable || m_message->submitted)
        return MAPI_E_NO_ACCESS;
    if (!m_data->data->flush())
        return MAPI_E_DISK_ERROR;
    // The message keeps what was saved; later changes need another save.
    auto saved = std::make_shared<AttachmentData>(*m_data);
    auto& list = m_message->attachments;
    // Replaces the entry with the same attachment number, or appends it when none matches. For
    // example, an attachment from CreateAttach is added on its first save and replaced on later
    // ones.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& a) { return a->num == m_data->num; });
    if (it != list.end())
        *it = saved;
    else
        list.push_back(saved);
    if (flags & KEEP_OPEN_READONLY)
        m_writable = false;
    return S_OK;
}

} // namespace vellumo::mapi
