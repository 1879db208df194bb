#pragma once

#include "platform/messaging/mapi_defs.h"

#include <QIODevice>
#include <memory>

namespace vellumo::mapi {

class PropertyBag;

// A stream on one property. Writes go straight to the property (the stream is
// not transacted), so releasing it without Commit keeps what was written.
class MapiStream {
public:
    // `owner` keeps the object that holds the property alive as long as the stream.
    MapiStream(std::shared_ptr<void> owner, std::shared_ptr<QIODevice> device, bool writable);

    HRESULT Read(void* buffer, ULONG size, ULONG* read);
    HRESULT Write(const void* data, ULONG size, ULONG* written);
    HRESULT Commit(ULONG flags);

    // A stream on a string or binary property of `bag`, for OpenProperty:
    // MAPI_CREATE makes it (empty), MAPI_MODIFY allows writing.
    static HRESULT OnProperty(std::shared_ptr<void> owner, PropertyBag& bag, ULONG tag, const QUuid& iid,
                              ULONG flags, bool objectWritable, std::unique_ptr<MapiStream>* stream);

private:
    std::shared_ptr<void> m_owner;
    std::shared_ptr<QIODevice> m_device;
    bool m_writable;
};

} // namespace vellumo::mapi
