#pragma once

#include <QtGlobal>

namespace vellumo {

// Whether an open file of `size` bytes ends the way a whole PDF does: the
// end-of-file marker last, and a cross-reference table where the trailer's
// "startxref" says it starts. A file cut off while it was written fails this.
bool IsWholePdfFile(int fd, qint64 size);

} // namespace vellumo
