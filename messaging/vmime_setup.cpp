/*
 * Installs vmime's POSIX handler on the first call only; call_once lets concurrent first callers
 * install it just once.
 */
#include "messaging/vmime_setup.h"

#include <mutex>
#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

namespace vellumo::messaging {

void SetUpVmime()
{
    static std::once_flag once;
    std::call_once(once, [] { vmime::platform::setHandler<vmime::platforms::posix::posixHandler>(); });
}

} // namespace vellumo::messaging
