/*
 * Declares the HRESULT and ULONG types, result codes, property tags and flags. It also declares
 * the PropValue holder with one builder per type, and the row, name and init structs the messaging
 * objects pass around.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <vector>

// Result codes, property tags and flags of the messaging layer, with the values
// and names the handset's messaging API gives them.
namespace vellumo::mapi {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

// Codes written as HRESULT(0x8...) have the top bit set, so as int32 they are negative. S_FALSE
// (1) and MAPI_W_ERRORS_RETURNED stay positive and count as success.
constexpr bool Failed(HRESULT hr) { return hr < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT MAPI_W_ERRORS_RETURNED = 0x00040380;
constexpr HRESULT MAPI_E_CALL_FAILED = HRESULT(0x80004005);
constexpr HRESULT MAPI_E_INTERFACE_NOT_SUPPORTED = HRESULT(0x80004002);
constexpr HRESULT MAPI_E_NO_ACCESS = HRESULT(0x80070005);
constexpr HRESULT MAPI_E_NOT_ENOUGH_MEMORY = HRESULT(0x8007000E);
constexpr HRESULT MAPI_E_INVALID_PARAMETER = HRESULT(0x80070057);
constexpr HRESULT MAPI_E_NO_SUPPORT = HRESULT(0x80040102);
constexpr HRESULT MAPI_E_INVALID_ENTRYID = HRESULT(0x80040107);
constexpr HRESULT MAPI_E_NOT_FOUND = HRESULT(0x8004010F);
constexpr HRESULT MAPI_E_LOGON_FAILED = HRESULT(0x80040111);
constexpr HRESULT MAPI_E_DISK_ERROR = HRESULT(0x80040116);
constexpr HRESULT MAPI_E_INVALID_TYPE = HRESULT(0x80040302);
constexpr HRESULT MAPI_E_NOT_INITIALIZED = HRESULT(0x80040605);
constexpr HRESULT MAPI_E_NO_RECIPIENTS = HRESULT(0x80040607);
constexpr HRESULT STG_E_ACCESSDENIED = HRESULT(0x80030005);
constexpr HRESULT STG_E_MEDIUMFULL = HRESULT(0x80030070);

// Property types; a tag is the property id in its high word and the type in its low word.
constexpr ULONG PT_UNSPECIFIED = 0x0000;
constexpr ULONG PT_LONG = 0x0003;
constexpr ULONG PT_ERROR = 0x000A;
constexpr ULONG PT_BOOLEAN = 0x000B;
constexpr ULONG PT_UNICODE = 0x001F;
constexpr ULONG PT_BINARY = 0x0102;

// Example: PR_SUBJECT_W, 0x0037001F, has PROP_ID 0x0037 and PROP_TYPE 0x001F, which is PT_UNICODE.
constexpr ULONG PROP_TYPE(ULONG tag) { return tag & 0xFFFFu; }
constexpr ULONG PROP_ID(ULONG tag) { return tag >> 16; }
constexpr ULONG PROP_TAG(ULONG type, ULONG id) { return (id << 16) | type; }
// Keeps the id and swaps the type. For example, CHANGE_PROP_TYPE(PR_SUBJECT_W, PT_ERROR) gives
// 0x0037000A.
constexpr ULONG CHANGE_PROP_TYPE(ULONG tag, ULONG type) { return (tag & 0xFFFF0000u) | type; }

constexpr ULONG PR_DISPLAY_NAME_W = 0x3001001F;
constexpr ULONG PR_ENTRYID = 0x0FFF0102;
constexpr ULONG PR_DEFAULT_STORE = 0x3400000B;
constexpr ULONG PR_IPM_OUTBOX_ENTRYID = 0x35E20102;
constexpr ULONG PR_IPM_SENTMAIL_ENTRYID = 0x35E40102;
constexpr ULONG PR_MESSAGE_FLAGS = 0x0E070003;
constexpr ULONG PR_MESSAGE_CLASS_W = 0x001A001F;
constexpr ULONG PR_SENTMAIL_ENTRYID = 0x0E0A0102;
constexpr ULONG PR_IMPORTANCE = 0x00170003;
constexpr ULONG PR_MSG_STATUS = 0x0E170003;
constexpr ULONG PR_SUBJECT_W = 0x0037001F;
constexpr ULONG PR_BODY_W = 0x1000001F;
constexpr ULONG PR_RECIPIENT_TYPE = 0x0C150003;
constexpr ULONG PR_EMAIL_ADDRESS_W = 0x3003001F;
constexpr ULONG PR_ROWID = 0x30000003;
constexpr ULONG PR_ATTACH_NUM = 0x0E210003;
constexpr ULONG PR_ATTACH_METHOD = 0x37050003;
constexpr ULONG PR_ATTACH_LONG_FILENAME_W = 0x3707001F;
constexpr ULONG PR_ATTACH_FILENAME_W = 0x3704001F;
constexpr ULONG PR_RENDERING_POSITION = 0x370B0003;
constexpr ULONG PR_ATTACH_DATA_BIN = 0x37010102;
constexpr ULONG PR_ATTACH_SIZE = 0x0E200003;

// Flags.
constexpr ULONG MAPI_MODIFY = 0x00000001;
constexpr ULONG MAPI_CREATE = 0x00000002;
constexpr ULONG MAPI_BEST_ACCESS = 0x00000010;
constexpr ULONG MAPI_UNICODE = 0x80000000;
constexpr ULONG MDB_NO_DIALOG = 0x00000001;
constexpr ULONG MAPI_NEW_SESSION = 0x00000002;
constexpr ULONG MAPI_EXTENDED = 0x00000020;
constexpr ULONG MAPI_USE_DEFAULT = 0x00000040;
constexpr ULONG MAPI_MULTITHREAD_NOTIFICATIONS = 0x00000001;
constexpr ULONG COINIT_MULTITHREADED = 0x0;
constexpr ULONG MODRECIP_ADD = 0x00000002;
constexpr ULONG KEEP_OPEN_READONLY = 0x00000001;
constexpr ULONG KEEP_OPEN_READWRITE = 0x00000002;
constexpr ULONG STGC_DEFAULT = 0;
constexpr ULONG MNID_ID = 0;

// Values.
constexpr ULONG MAPI_TO = 1;
constexpr ULONG ATTACH_BY_VALUE = 1;
constexpr ULONG MSGFLAG_UNSENT = 0x00000008;
constexpr ULONG MSGFLAG_FROMME = 0x00000020;
constexpr ULONG MSGSTATUS_RECTYPE_SMTP = 0x00020000;
constexpr std::int32_t IMPORTANCE_LOW = 0;
constexpr std::int32_t IMPORTANCE_NORMAL = 1;
constexpr std::int32_t IMPORTANCE_HIGH = 2;

// The only interface identifier that MapiAttach::OpenProperty accepts for attachment data.
inline const QUuid IID_IStream{QStringLiteral("{0000000C-0000-0000-C000-000000000046}")};
inline const QUuid PSETID_Common{QStringLiteral("{00062008-0000-0000-C000-000000000046}")};

// One property value; the tag's type says which member holds it.
struct PropValue {
    // Only the member that matches PROP_TYPE(ulPropTag) carries meaning; the others keep their
    // defaults.
    ULONG ulPropTag = 0;
    std::int32_t l = 0;   // PT_LONG
    bool b = false;       // PT_BOOLEAN
    QString str;          // PT_UNICODE
    QByteArray bin;       // PT_BINARY
    HRESULT err = S_OK;   // PT_ERROR
};

// Each builder sets the tag and one member. Nothing checks that the tag's type matches that
// member, so the caller must pass a matching tag.
inline PropValue LongProp(ULONG tag, std::int32_t value)
{
    PropValue v;
    v.ulPropTag = tag;
    v.l = value;
    return v;
}

inline PropValue BoolProp(ULONG tag, bool value)
{
    PropValue v;
    v.ulPropTag = tag;
    v.b = value;
    return v;
}

inline PropValue UnicodeProp(ULONG tag, const QString& value)
{
    PropValue v;
    v.ulPropTag = tag;
    v.str = value;
    return v;
}

inline PropValue BinaryProp(ULONG tag, const QByteArray& value)
{
    PropValue v;
    v.ulPropTag = tag;
    v.bin = value;
    return v;
}

inline PropValue ErrorProp(ULONG tag, HRESULT error)
{
    PropValue v;
    // Keeps the property id but makes the type PT_ERROR. For example, PR_ATTACH_SIZE 0x0E200003
    // becomes 0x0E20000A, so a reader finds the failure where the value would be.
    v.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(tag));
    v.err = error;
    return v;
}

using Row = std::vector<PropValue>;
using RowSet = std::vector<Row>;
// One entry per recipient.
using AdrList = std::vector<Row>;

// The value of `tag` in the row, or null.
inline const PropValue* FindProp(const Row& row, ULONG tag)
{
    // A linear search that returns the first match. The whole tag must match, type included, so an
    // error entry for a property is not found under the property's normal tag.
    for (const PropValue& v : row) {
        if (v.ulPropTag == tag)
            return &v;
    }
    return nullptr;
}

// A named property: property set and numeric identifier.
struct MapiNameId {
    // The property set, such as PSETID_Common. MapiMessage::GetIDsFromNames returns
    // MAPI_E_NO_SUPPORT for any ulKind other than MNID_ID.
    QUuid guid;
    ULONG ulKind = MNID_ID;
    std::int32_t lID = 0;
};

// Passed to MAPIInitialize, which ignores its contents.
struct MapiInit {
    ULONG ulVersion = 0;
    ULONG ulFlags = 0;
};

} // namespace vellumo::mapi
