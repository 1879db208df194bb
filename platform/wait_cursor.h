#pragma once

namespace vellumo {

enum class CursorShape { Arrow, Wait };

// The program-wide cursor: setting one returns the one it replaces, so a caller
// can remember it and put it back later.
CursorShape SetCursor(CursorShape shape);
CursorShape CurrentCursor();

} // namespace vellumo
