#pragma once

#include "platform/locale_paper.h"

#include <QSizeF>

namespace vellumo::test {

// The portrait sheet, in points, that a new installation prints on here.
inline QSizeF LocalePaperPoints()
{
    return UserLocalePaper() == PaperSize::Letter ? QSizeF(612, 792) : QSizeF(595.276, 841.89);
}

} // namespace vellumo::test
