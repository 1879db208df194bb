#pragma once

#include "platform/messaging/mapi_defs.h"

#include <map>

namespace vellumo::mapi {

// The properties of one messaging object. Strings are kept as their UTF-16
// units with a terminating zero, as a stream on them reads and writes them.
class PropertyBag {
public:
    // MAPI_E_INVALID_TYPE, and nothing set, when a value has a type the bag does not keep.
    HRESULT SetProps(const std::vector<PropValue>& values);
    // One value per tag, in order. A missing property (or one of another type)
    // comes back as PT_ERROR and the result is MAPI_W_ERRORS_RETURNED.
    HRESULT GetProps(const std::vector<ULONG>& tags, std::vector<PropValue>* values) const;
    // Every property, in tag order.
    Row AllProps() const;
    bool Has(ULONG tag) const;
    // The bytes of a string or binary property for a stream: emptied when
    // `truncate`, made when missing and `create`, else null when missing.
    QByteArray* Bytes(ULONG tag, bool create, bool truncate);

    // Text up to the first zero unit; an odd last byte is not text.
    static QString DecodeUnicode(const QByteArray& bytes);

private:
    std::map<ULONG, PropValue> m_props;  // by property id
};

} // namespace vellumo::mapi
