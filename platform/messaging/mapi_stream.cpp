/*
 * Exposes a QIODevice as a MAPI-style stream. OnProperty wraps the bag's own QByteArray in a
 * QBuffer, so reads and writes change the property directly. The owner pointer keeps the object
 * holding that bag alive for as long as the stream lives.
 */
#include "platform/messaging/mapi_stream.h"

#include "platform/messaging/property_bag.h"

#include <QBuffer>
#include <QFileDevice>

namespace vellumo::mapi {

MapiStream::MapiStream(std::shared_ptr<void> owner, std::shared_ptr<QIODevice> device, bool writable)
    : m_owner(std::move(owner)), m_device(std::move(device)), m_writable(writable)
{
}

HRESULT MapiStream::Read(void* buffer, ULONG size, ULONG* read)
{
    // A short read at the end is S_OK with *read below size; only a device error (-1) gives
    // MAPI_E_DISK_ERROR.
    const qint64 n = m_device->read(static_cast<char*>(buffer), size);
    if (read)
        *read = n > 0 ? ULONG(n) : 0;
    return n < 0 ? MAPI_E_DISK_ERROR : S_OK;
}

HRESULT MapiStream::Write(const void* data, ULONG size, ULONG* written)
{
    if (written)
        *written = 0;
    if (!m_writable)
        return STG_E_ACCESSDENIED;
    const qint64 n = m_device->write(static_cast<const char*>(data), size);
    if (written)
        *written = n > 0 ? ULONG(n) : 0;
    return n == qint64(size) ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT MapiStream::Commit(ULONG /*flags*/)
{
    // Only file devices have something to flush; a property buffer is already current, so Commit
    // on it always succeeds.
    if (auto* file = qobject_cast<QFileDevice*>(m_device.get()); file && !file->flush())
        return MAPI_E_DISK_ERROR;
    return S_OK;
}

HRESULT MapiStream::OnProperty(std::shared_ptr<void> owner, PropertyBag& bag, ULONG tag, const QUuid& iid,
                               ULONG flags, bool objectWritable, std::unique_ptr<MapiStream>* stream)
{
    if (iid != IID_IStream)
        return MAPI_E_INTERFACE_NOT_SUPPORTED;
    const bool modify = (flags & (MAPI_MODIFY | MAPI_CREATE)) != 0;
    if (modify && !objectWritable)
        return MAPI_E_NO_ACCESS;
    const bool create = (flags & MAPI_CREATE) != 0;
    // MAPI_CREATE both makes a missing property and empties an existing one: an existing string
    // opened with it starts at zero bytes.
    QByteArray* bytes = bag.Bytes(tag, create, create);
    if (!bytes)
        return PROP_TYPE(tag) == PT_UNICODE || PROP_TYPE(tag) == PT_BINARY ? MAPI_E_NOT_FOUND : MAPI_E_INVALID_TYPE;
    auto buffer = std::make_shared<QBuffer>(bytes);
    buffer->open(modify ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    *stream = std::make_unique<MapiStream>(std::move(owner), std::move(buffer), modify);
    return S_OK;
}

} // namespace vellumo::mapi
