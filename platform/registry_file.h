#pragma once

#include <QByteArray>
#include <QString>

namespace vellumo {

class RegistryHive;

// The registry editor's text form ("Windows Registry Editor Version 5.00"), with
// every value written as raw bytes so that types and data sizes round-trip.
// False with *error set when the hive could not be read whole.
bool ExportRegistryText(const RegistryHive& hive, QString* text, QString* error);
// Reads such a text into the hive in one transaction. False with *error set
// (naming the line) when the text cannot be read or the hive refuses any of
// it; nothing is written then.
bool ImportRegistryText(RegistryHive& hive, const QString& text, QString* error);

// The registry editor's own file form of such a text: UTF-16LE with a
// byte-order mark and CRLF line ends.
QByteArray RegistryFileBytes(const QString& text);
// A .reg file's text from its bytes: UTF-16LE with a byte-order mark (the
// registry editor's), UTF-8, or the single-byte code page of REGEDIT4 files.
QString RegistryFileText(const QByteArray& bytes);

} // namespace vellumo
