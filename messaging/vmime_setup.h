#pragma once

namespace vellumo::messaging {

// Installs vmime's POSIX platform handler once per process, before any use of vmime.
void SetUpVmime();

} // namespace vellumo::messaging
