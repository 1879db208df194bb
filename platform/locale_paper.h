#pragma once

#include "imaging/page_placement.h"

#include <QString>

namespace vellumo {

// The paper of a locale name ("en_US.UTF-8", "fr_CA", "de_DE@euro"): Letter
// in the territories that use it, else A4.
PaperSize PaperOfLocale(const QString& localeName);

// The paper of the user's locale, as the C library picks its paper category:
// LC_ALL, else LC_PAPER, else LANG.
PaperSize UserLocalePaper();

} // namespace vellumo
