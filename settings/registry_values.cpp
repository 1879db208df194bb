/*
 * Converts single values to and from the byte layout the registry keeps, over the current
 * RegistryHive. Every reader goes through ReadValue, which queries through a fixed window, asks
 * again at the reported size, and writes the default back when the value is missing; ReadAs then
 * turns the three outcomes into the stored value, the default, or nothing. Writers go through
 * WriteValue, which creates the key when it is missing. RegistryKeyWriter opens a hive transaction
 * when constructed, and Commit reports success only if every write succeeded.
 */
#include "settings/registry_values.h"

#include "platform/registry_hive.h"

#include <QtEndian>

namespace vellumo {

namespace {

QByteArray Utf16Bytes(const QString& text)
{
    // Two bytes per UTF-16 unit in the machine's byte order, with no terminator; for example "ab"
    // gives 4 bytes.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// As the registry keeps strings: REG_SZ ends with one zero character;
// REG_MULTI_SZ ends each string with one and the list with another.
QByteArray StringData(const QString& text) { return Utf16Bytes(text) + QByteArray(2, '\0'); }

QByteArray MultiStringData(const QString& text)
{
    // An empty list is only the final zero character (2 bytes); otherwise the string's zero and
    // the list's zero follow the text, so "ab" gives 4 + 4 = 8 bytes.
    return text.isEmpty() ? QByteArray(2, '\0') : Utf16Bytes(text) + QByteArray(4, '\0');
}

// The stored characters up to the first zero character or the end of the data.
QString TextFromUtf16(const QByteArray& data)
{
    const auto* units = reinterpret_cast<const char16_t*>(data.constData());
    // The division drops an odd trailing byte, so the loop never reads past the data.
    const qsizetype count = data.size() / 2;
    qsizetype length = 0;
    while (length < count && units[length] != 0)
        ++length;
    return QString::fromUtf16(units, length);
}

bool WriteValue(const QString& keyPath, const QString& name, quint32 type, const QByteArray& data)
{
    RegistryHive* hive = CurrentRegistry();
    if (!hive)
        return false;
    long rc = hive->SetValue(keyPath, name, type, data);
    // A missing key is created once and the write tried again; any other error, or a failed
    // CreateKey, keeps the first result.
    if (rc == ERROR_FILE_NOT_FOUND && hive->CreateKey(keyPath))
        rc = hive->SetValue(keyPath, name, type, data);
    return rc == ERROR_SUCCESS;
}

enum class Read { Stored, Missing, Failed };

// The stored bytes, read through `window` and again whole when they do not fit.
// A missing value gets its default written back.
Read ReadValue(const QString& keyPath, const QString& name, std::uint32_t window, quint32 type,
               const QByteArray& defaultData, QByteArray* data)
{
    RegistryHive* hive = CurrentRegistry();
    // With no hive the value counts as missing: the caller gets the default, and nothing is
    // written back.
    if (!hive)
        return Read::Missing;
    quint32 storedType = 0;
    quint32 size = 0;
    long rc = hive->QueryValue(keyPath, name, window, &storedType, data, &size);
    // After ERROR_MORE_DATA, size holds the length the value needs, and the second query asks for
    // exactly that. For example, a 600-byte REG_SZ does not fit the 520-byte window and is read
    // again at 600 bytes.
    if (rc == ERROR_MORE_DATA)
        rc = hive->QueryValue(keyPath, name, size, &storedType, data);
    if (rc == ERROR_SUCCESS)
        return Read::Stored;
    // Only a missing value or key falls back to the default; any other error, including a second
    // ERROR_MORE_DATA, is Failed, so a busy file never yields defaults.
    if (rc != ERROR_FILE_NOT_FOUND)
        return Read::Failed;
    // The result of the write-back is not checked: Missing is returned, and the default used,
    // either way.
    WriteValue(keyPath, name, type, defaultData);
    return Read::Missing;
}

// The value a read gives: the stored one, the default, or nothing.
template <typename T, typename Convert>
std::optional<T> ReadAs(Read read, const QByteArray& data, const T& defaultValue, Convert convert)
{
    switch (read) {
    case Read::Stored:
        return convert(data);
    case Read::Missing:
        return defaultValue;
    case Read::Failed:
        break;
    }
    return std::nullopt;
}

QByteArray DwordBytes(std::int32_t value)
{
    QByteArray data(4, '\0');
    // Stored little-endian, as REG_DWORD is kept, whatever the machine's byte order.
    qToLittleEndian<qint32>(value, data.data());
    return data;
}

} // namespace

std::optional<std::int32_t> RegReadDword(const QString& keyPath, const QString& name, std::int32_t defaultValue)
{
    QByteArray data;
    const Read read = ReadValue(keyPath, name, 4, REG_DWORD, DwordBytes(defaultValue), &data);
    return ReadAs(read, data, defaultValue, [](QByteArray bytes) {
        // For example, stored bytes 01 02 read as 0x0201; with longer data only the first four
        // bytes count.
        bytes.append(QByteArray(4, '\0'));  // a shorter value reads as its bytes, zero-extended
        return qFromLittleEndian<qint32>(bytes.constData());
    });
}

std::optional<std::uint8_t> RegReadBool(const QString& keyPath, const QString& name, std::uint8_t defaultValue)
{
    QByteArray data;
    const Read read = ReadValue(keyPath, name, 1, REG_BINARY, QByteArray(1, char(defaultValue)), &data);
    return ReadAs(read, data, defaultValue,
                  [](const QByteArray& bytes) { return bytes.isEmpty() ? std::uint8_t(0) : std::uint8_t(bytes[0]); });
}

std::optional<QString> RegReadString(const QString& keyPath, const QString& name, const QString& defaultValue)
{
    QByteArray data;
    const Read read = ReadValue(keyPath, name, kStringWindow, REG_SZ, StringData(defaultValue), &data);
    return ReadAs(read, data, defaultValue, TextFromUtf16);
}

std::optional<QString> RegReadMultiString(const QString& keyPath, const QString& name, const QString& defaultValue)
{
    QByteArray data;
    const Read read = ReadValue(keyPath, name, kMultiStringWindow, REG_MULTI_SZ, MultiStringData(defaultValue), &data);
    // Text stops at the first zero character, so only the first string of a multi-string list
    // comes back.
    return ReadAs(read, data, defaultValue, TextFromUtf16);
}

bool RegWriteDword(const QString& keyPath, const QString& name, std::int32_t value)
{
    return WriteValue(keyPath, name, REG_DWORD, DwordBytes(value));
}

bool RegWriteBool(const QString& keyPath, const QString& name, std::uint8_t value)
{
    return WriteValue(keyPath, name, REG_BINARY, QByteArray(1, char(value)));
}

bool RegWriteString(const QString& keyPath, const QString& name, const QString& value)
{
    return WriteValue(keyPath, name, REG_SZ, StringData(value));
}

bool RegWriteMultiString(const QString& keyPath, const QString& name, const QString& value)
{
    return WriteValue(keyPath, name, REG_MULTI_SZ, MultiStringData(value));
}

RegistryKeyWriter::RegistryKeyWriter(QString keyPath) : m_keyPath(std::move(keyPath))
{
    // Without a hive there is no transaction, and Commit returns false whatever was written.
    if (RegistryHive* hive = CurrentRegistry())
        m_transaction.emplace(*hive);
    else
        m_ok = false;
}

bool RegistryKeyWriter::Commit()
{
    // Commit runs only when no write failed; otherwise the transaction is not committed and the
    // result is false.
    return m_ok && m_transaction && m_transaction->Commit();
}

} // namespace vellumo
