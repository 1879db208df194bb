#pragma once

#include <QString>
#include <cstdint>

namespace vellumo {

// Read windows of the string values, in bytes; a default is written back padded
// with zeros to its window.
constexpr std::uint32_t kStringWindow = 520;
constexpr std::uint32_t kMultiStringWindow = 1560;

// Single values under HKEY_LOCAL_MACHINE of the current hive. A reader returns
// the stored value, or writes the default back and returns it when the value (or
// its key) is missing. A stored value longer than its window is read whole.
std::int32_t RegReadDword(const QString& keyPath, const QString& name, std::int32_t defaultValue);
std::uint8_t RegReadBool(const QString& keyPath, const QString& name, std::uint8_t defaultValue);
QString RegReadString(const QString& keyPath, const QString& name, const QString& defaultValue);
QString RegReadMultiString(const QString& keyPath, const QString& name, const QString& defaultValue);

void RegWriteDword(const QString& keyPath, const QString& name, std::int32_t value);
void RegWriteBool(const QString& keyPath, const QString& name, std::uint8_t value);
void RegWriteString(const QString& keyPath, const QString& name, const QString& value);
void RegWriteMultiString(const QString& keyPath, const QString& name, const QString& value);

} // namespace vellumo
