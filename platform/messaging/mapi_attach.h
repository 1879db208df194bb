#pragma once

#include "platform/messaging/mapi_stream.h"

#include <memory>

namespace vellumo::mapi {

struct AttachmentData;
struct MessageData;

// An attachment of a message. Its changes reach the message with SaveChanges.
class MapiAttach {
public:
    MapiAttach(std::shared_ptr<MessageData> message, std::shared_ptr<AttachmentData> data, bool writable);

    HRESULT SetProps(const std::vector<PropValue>& values);
    HRESULT GetProps(const std::vector<ULONG>& tags, ULONG flags, std::vector<PropValue>* values) const;
    // PR_ATTACH_DATA_BIN is kept in a file, so the data never has to be in memory whole.
    HRESULT OpenProperty(ULONG tag, const QUuid& iid, ULONG interfaceOptions, ULONG flags,
                         std::unique_ptr<MapiStream>* stream);
    // KEEP_OPEN_READONLY leaves the object open for reading only.
    HRESULT SaveChanges(ULONG flags);

private:
    std::shared_ptr<MessageData> m_message;
    std::shared_ptr<AttachmentData> m_data;
    bool m_writable;
};

} // namespace vellumo::mapi
