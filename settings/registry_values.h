#pragma once

#include "platform/registry_hive.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace vellumo {

// Read windows of the string values, in bytes. Strings are stored as the
// registry keeps them: REG_SZ with one terminating zero character, REG_MULTI_SZ
// with two; a stored string reads up to its first zero character or its end,
// so values written without terminators or padded with zeros read as before.
constexpr std::uint32_t kStringWindow = 520;
constexpr std::uint32_t kMultiStringWindow = 1560;

// Single values under HKEY_LOCAL_MACHINE of the current hive. A reader returns
// the stored value, or writes the default back and returns it when the value (or
// its key) is missing; nothing when the file could not be read, so that a busy
// or failing file never passes its defaults off as the stored values. A stored
// value longer than its window is read whole.
std::optional<std::int32_t> RegReadDword(const QString& keyPath, const QString& name, std::int32_t defaultValue);
std::optional<std::uint8_t> RegReadBool(const QString& keyPath, const QString& name, std::uint8_t defaultValue);
std::optional<QString> RegReadString(const QString& keyPath, const QString& name, const QString& defaultValue);
std::optional<QString> RegReadMultiString(const QString& keyPath, const QString& name, const QString& defaultValue);

// False when the value could not be written (see RegistryHive::LastError).
bool RegWriteDword(const QString& keyPath, const QString& name, std::int32_t value);
bool RegWriteBool(const QString& keyPath, const QString& name, std::uint8_t value);
bool RegWriteString(const QString& keyPath, const QString& name, const QString& value);
bool RegWriteMultiString(const QString& keyPath, const QString& name, const QString& value);

// Reads the values of one key into members, each member's value serving as its
// default; a member whose value cannot be read keeps what it had. After one
// failed read the rest are not tried: the file is busy or failing.
class RegistryKeyReader {
public:
    explicit RegistryKeyReader(QString keyPath) : m_keyPath(std::move(keyPath)) {}

    void Dword(const QString& name, std::int32_t& member)
    {
        if (m_ok)
            Take(RegReadDword(m_keyPath, name, member), member);
    }
    void Bool(const QString& name, bool& member)
    {
        std::uint8_t value = member;
        if (m_ok)
            Take(RegReadBool(m_keyPath, name, value), value);
        member = value != 0;
    }
    void String(const QString& name, QString& member)
    {
        if (m_ok)
            Take(RegReadString(m_keyPath, name, member), member);
    }
    void MultiString(const QString& name, QString& member)
    {
        if (m_ok)
            Take(RegReadMultiString(m_keyPath, name, member), member);
    }

    // False when any value could not be read.
    bool Ok() const { return m_ok; }

private:
    template <typename T>
    void Take(const std::optional<T>& value, T& member)
    {
        if (value)
            member = *value;
        else
            m_ok = false;
    }

    QString m_keyPath;
    bool m_ok = true;
};

// Writes values of one key, all of them or none.
class RegistryKeyWriter {
public:
    explicit RegistryKeyWriter(QString keyPath);

    void Dword(const QString& name, std::int32_t value) { Take(RegWriteDword(m_keyPath, name, value)); }
    void Bool(const QString& name, bool value) { Take(RegWriteBool(m_keyPath, name, value)); }
    void String(const QString& name, const QString& value) { Take(RegWriteString(m_keyPath, name, value)); }
    void MultiString(const QString& name, const QString& value) { Take(RegWriteMultiString(m_keyPath, name, value)); }

    // True when every value was written and kept.
    bool Commit();

private:
    void Take(bool written) { m_ok = m_ok && written; }

    QString m_keyPath;
    std::optional<RegistryHive::Transaction> m_transaction;
    bool m_ok = true;
};

} // namespace vellumo
