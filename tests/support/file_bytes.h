#pragma once

#include <QByteArray>
#include <QString>

namespace vellumo::test {

// Bytes into a host file, replacing it; false when they cannot all be written.
bool WriteFile(const QString& hostPath, const QByteArray& bytes);
// A host file's bytes; empty when it cannot be read.
QByteArray ReadFile(const QString& hostPath);

} // namespace vellumo::test
