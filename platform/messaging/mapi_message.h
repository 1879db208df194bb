#pragma once

#include "platform/messaging/mapi_attach.h"
#include "platform/messaging/mapi_stream.h"
#include "platform/messaging/mapi_table.h"

#include <memory>

namespace vellumo::mapi {

struct MessageData;

// A message being built in a store's folder. Submitting renders it as one MIME
// message and delivers it into the store's outbox.
class MapiMessage {
public:
    explicit MapiMessage(std::shared_ptr<MessageData> data);

    HRESULT SetProps(const std::vector<PropValue>& values);
    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG flags, std::vector<PropValue>* values) const;
    // Property tags (of type PT_UNSPECIFIED) for named properties; MAPI_CREATE
    // gives new names a tag, else they come back as PT_ERROR.
    HRESULT GetIDsFromNames(const std::vector<MapiNameId>& names, ULONG flags, std::vector<ULONG>* tags);
    HRESULT OpenProperty(ULONG tag, const QUuid& iid, ULONG interfaceOptions, ULONG flags,
                         std::unique_ptr<MapiStream>* stream);

    // MODRECIP_ADD of MAPI_TO recipients, each with PR_EMAIL_ADDRESS_W.
    HRESULT ModifyRecipients(ULONG flags, const AdrList& recipients);
    HRESULT GetRecipientTable(ULONG flags, std::unique_ptr<MapiTable>* table) const;

    HRESULT CreateAttach(const QUuid* iid, ULONG flags, ULONG* attachNum, std::unique_ptr<MapiAttach>* attach);
    HRESULT GetAttachmentTable(ULONG flags, std::unique_ptr<MapiTable>* table) const;
    HRESULT OpenAttach(ULONG attachNum, const QUuid* iid, ULONG flags, std::unique_ptr<MapiAttach>* attach);

    // Refuses a message without recipients, and a recipient, subject, sender or
    // attachment file name with a line break (it would add header lines of its own).
    HRESULT SubmitMessage(ULONG flags);

private:
    std::shared_ptr<MessageData> m_data;
};

} // namespace vellumo::mapi
