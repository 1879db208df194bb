#pragma once

#include "platform/soft_key_bar.h"

namespace vellumo {

// The soft-key menus by resource number; null for an unknown number.
const SoftKeyMenu* FindMenuResource(int id);

} // namespace vellumo
