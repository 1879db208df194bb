#pragma once

#include <QString>

namespace vellumo {

class RegistryHive;

// The registry editor's text form ("Windows Registry Editor Version 5.00"), with
// every value written as raw bytes so that types and data sizes round-trip.
QString ExportRegistryText(const RegistryHive& hive);
// Reads such a text into the hive in one transaction. False with *error set
// (naming the line) when the text cannot be read; nothing is written then.
bool ImportRegistryText(RegistryHive& hive, const QString& text, QString* error);

} // namespace vellumo
