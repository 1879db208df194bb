#pragma once

class QPainter;
class QWidget;

namespace vellumo {

// What every skinned screen shares: the dark background filled in paint, and
// white text on a transparent background for its own labels and check boxes.
void PaintSkinBackground(QPainter& painter, const QWidget* screen);
void ApplySkinTextColors(QWidget* control);

} // namespace vellumo
