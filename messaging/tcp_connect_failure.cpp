/*
 * Finds why a TCP connection fails by resolving the host and trying each address in turn with a
 * non-blocking connect bounded by poll. The first success gives an empty string; otherwise the
 * errno of the last address tried is returned as text. A failed lookup gives getaddrinfo's own
 * message.
 */
#include "messaging/tcp_connect_failure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vellumo::messaging {

namespace {

// 0 when a connection to the address was made, else the errno why not.
int TryConnect(const addrinfo& address, int timeoutMs)
{
    // Non-blocking, so connect returns EINPROGRESS and the wait can be bounded by poll.
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            // Ready for writing means the connect finished; SO_ERROR then holds its result, 0 on
            // success.
            const int ready = ::poll(&wait, 1, timeoutMs);
            socklen_t size = sizeof(error);
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
    }
    ::close(fd);
    return error;
}

} // namespace

QString TcpConnectFailure(const QString& host, int port, int timeoutMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* addresses = nullptr;
    const QByteArray service = QByteArray::number(port);
    if (const int failed = ::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &addresses))
        return QString::fromLocal8Bit(::gai_strerror(failed));
    int error = 0;
    // Each failure overwrites the last, so the reason returned is the one for the last address.
    for (const addrinfo* address = addresses; address; address = address->ai_next) {
        error = TryConnect(*address, timeoutMs);
        if (error == 0)
            break;
    }
    ::freeaddrinfo(addresses);
    return error == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

} // namespace vellumo::messaging
