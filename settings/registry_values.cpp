#include "settings/registry_values.h"

#include "platform/registry_hive.h"

#include <QtEndian>

namespace vellumo {

namespace {

QByteArray Utf16Bytes(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QByteArray PaddedUtf16(const QString& text, std::uint32_t window)
{
    QByteArray data = Utf16Bytes(text);
    if (data.size() < qsizetype(window))
        data.append(QByteArray(window - data.size(), '\0'));
    return data;
}

// The stored characters up to the first zero character or the end of the data.
QString TextFromUtf16(const QByteArray& data)
{
    const auto* units = reinterpret_cast<const char16_t*>(data.constData());
    const qsizetype count = data.size() / 2;
    qsizetype length = 0;
    while (length < count && units[length] != 0)
        ++length;
    return QString::fromUtf16(units, length);
}

void WriteValue(const QString& keyPath, const QString& name, quint32 type, const QByteArray& data)
{
    RegistryHive* hive = CurrentRegistry();
    if (!hive)
        return;
    if (!hive->KeyExists(keyPath) && !hive->CreateKey(keyPath))
        return;
    hive->SetValue(keyPath, name, type, data);
}

// The stored bytes, read through `window` and again whole when they do not fit;
// false when the value is missing (the default is then written back).
bool ReadValue(const QString& keyPath, const QString& name, std::uint32_t window, quint32 type,
               const QByteArray& defaultData, QByteArray* data)
{
    RegistryHive* hive = CurrentRegistry();
    if (!hive)
        return false;
    if (!hive->KeyExists(keyPath)) {
        if (hive->CreateKey(keyPath))
            hive->SetValue(keyPath, name, type, defaultData);
        return false;
    }
    quint32 storedType = 0;
    quint32 size = 0;
    long rc = hive->QueryValue(keyPath, name, window, &storedType, data, &size);
    if (rc == ERROR_MORE_DATA)
        rc = hive->QueryValue(keyPath, name, size, &storedType, data);
    if (rc == ERROR_SUCCESS)
        return true;
    hive->SetValue(keyPath, name, type, defaultData);
    return false;
}

QByteArray DwordBytes(std::int32_t value)
{
    QByteArray data(4, '\0');
    qToLittleEndian<qint32>(value, data.data());
    return data;
}

} // namespace

std::int32_t RegReadDword(const QString& keyPath, const QString& name, std::int32_t defaultValue)
{
    QByteArray data;
    if (!ReadValue(keyPath, name, 4, REG_DWORD, DwordBytes(defaultValue), &data))
        return defaultValue;
    data.append(QByteArray(4, '\0'));  // a shorter value reads as its bytes, zero-extended
    return qFromLittleEndian<qint32>(data.constData());
}

std::uint8_t RegReadBool(const QString& keyPath, const QString& name, std::uint8_t defaultValue)
{
    QByteArray data;
    if (!ReadValue(keyPath, name, 1, REG_BINARY, QByteArray(1, char(defaultValue)), &data))
        return defaultValue;
    return data.isEmpty() ? 0 : std::uint8_t(data[0]);
}

QString RegReadString(const QString& keyPath, const QString& name, const QString& defaultValue)
{
    QByteArray data;
    if (!ReadValue(keyPath, name, kStringWindow, REG_SZ, PaddedUtf16(defaultValue, kStringWindow), &data))
        return defaultValue;
    return TextFromUtf16(data);
}

QString RegReadMultiString(const QString& keyPath, const QString& name, const QString& defaultValue)
{
    QByteArray data;
    if (!ReadValue(keyPath, name, kMultiStringWindow, REG_MULTI_SZ,
                   PaddedUtf16(defaultValue, kMultiStringWindow), &data))
        return defaultValue;
    return TextFromUtf16(data);
}

void RegWriteDword(const QString& keyPath, const QString& name, std::int32_t value)
{
    WriteValue(keyPath, name, REG_DWORD, DwordBytes(value));
}

void RegWriteBool(const QString& keyPath, const QString& name, std::uint8_t value)
{
    WriteValue(keyPath, name, REG_BINARY, QByteArray(1, char(value)));
}

void RegWriteString(const QString& keyPath, const QString& name, const QString& value)
{
    WriteValue(keyPath, name, REG_SZ, Utf16Bytes(value));
}

void RegWriteMultiString(const QString& keyPath, const QString& name, const QString& value)
{
    WriteValue(keyPath, name, REG_MULTI_SZ, Utf16Bytes(value));
}

} // namespace vellumo
