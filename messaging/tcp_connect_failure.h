#pragma once

#include <QString>

namespace vellumo::messaging {

// Why no TCP connection to host:port can be made, in the system's words
// ("Connection refused", "Name or service not known"); empty when one can.
// Each address of the host is given up to `timeoutMs`.
QString TcpConnectFailure(const QString& host, int port, int timeoutMs);

} // namespace vellumo::messaging
