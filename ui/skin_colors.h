/*
 * The skin's fixed colours: dark grey background, lighter grey page area, white text.
 */
#pragma once

#include <QColor>

namespace vellumo {

inline QColor SkinBackgroundColor() { return QColor(88, 86, 86); }
inline QColor SkinPageAreaColor() { return QColor(143, 139, 139); }
inline QColor SkinTextColor() { return QColor(255, 255, 255); }

} // namespace vellumo
