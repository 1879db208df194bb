/*
 * Stores an object's properties by id, with strings held as UTF-16 bytes plus a zero unit.
 * GetProps decodes them back to QString, while Bytes lets a stream read and write the same storage
 * directly. Setting a property replaces any earlier one with the same id, whatever its type.
 */
#include "platform/messaging/property_bag.h"

#include <cstring>

namespace vellumo::mapi {

namespace {

bool KeptType(ULONG type)
{
    return type == PT_LONG || type == PT_BOOLEAN || type == PT_UNICODE || type == PT_BINARY;
}

QByteArray EncodeUnicode(const QString& text)
{
    // size()+1 units includes the terminating zero that utf16() provides, so "ab" becomes six
    // bytes.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
}

} // namespace

QString PropertyBag::DecodeUnicode(const QByteArray& bytes)
{
    // An odd byte count drops its last byte: 5 bytes give 2 units.
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    std::memcpy(text.data(), bytes.constData(), size_t(units) * 2);
    const qsizetype zero = text.indexOf(QChar(0));
    if (zero >= 0)
        text.truncate(zero);
    return text;
}

HRESULT PropertyBag::SetProps(const std::vector<PropValue>& values)
{
    // Every type is checked before anything is stored, so a rejected call changes nothing.
    for (const PropValue& v : values) {
        if (!KeptType(PROP_TYPE(v.ulPropTag)))
            return MAPI_E_INVALID_TYPE;
    }
    for (const PropValue& v : values) {
        PropValue kept = v;
        if (PROP_TYPE(v.ulPropTag) == PT_UNICODE) {
            kept.bin = EncodeUnicode(v.str);
            kept.str.clear();
        }
        m_props[PROP_ID(v.ulPropTag)] = kept;
    }
    return S_OK;
}

HRESULT PropertyBag::GetProps(const std::vector<ULONG>& tags, std::vector<PropValue>* values) const
{
    HRESULT hr = S_OK;
    values->clear();
    for (ULONG tag : tags) {
        const auto it = m_props.find(PROP_ID(tag));
        // The same id stored with another type is a mismatch, reported as MAPI_E_INVALID_TYPE
        // rather than not found.
        if (it == m_props.end() || PROP_TYPE(it->second.ulPropTag) != PROP_TYPE(tag)) {
            values->push_back(ErrorProp(tag, it == m_props.end() ? MAPI_E_NOT_FOUND : MAPI_E_INVALID_TYPE));
            hr = MAPI_W_ERRORS_RETURNED;
            continue;
        }
        PropValue v = it->second;
        if (PROP_TYPE(tag) == PT_UNICODE) {
            v.str = DecodeUnicode(v.bin);
            v.bin.clear();
        }
        values->push_back(v);
    }
    return hr;
}

Row PropertyBag::AllProps() const
{
    std::vector<ULONG> tags;
    for (const auto& [id, v] : m_props)
        tags.push_back(v.ulPropTag);
    std::vector<PropValue> values;
    // The tags come from the stored values themselves, so every lookup matches and no error values
    // appear.
    GetProps(tags, &values);
    return values;
}

bool PropertyBag::Has(ULONG tag) const
{
    const auto it = m_props.find(PROP_ID(tag));
    return it != m_props.end() && it->second.ulPropTag == tag;
}

QByteArray* PropertyBag::Bytes(ULONG tag, bool create, bool truncate)
{
    const ULONG type = PROP_TYPE(tag);
    if (type != PT_UNICODE && type != PT_BINARY)
        return nullptr;
    const auto it = m_props.find(PROP_ID(tag));
    // A property with this id but another type counts as missing; with create it is replaced by an
    // empty one of the requested type.
    const bool present = it != m_props.end() && it->second.ulPropTag == tag;
    if (!present && !create)
        return nullptr;
    // Replaced in place: an open stream may still point at this value.
    PropValue& value = m_props[PROP_ID(tag)];
    if (!present) {
        value = PropValue();
        value.ulPropTag = tag;
    }
    if (truncate)
        value.bin.clear();
    return &value.bin;
}

} // namespace vellumo::mapi
