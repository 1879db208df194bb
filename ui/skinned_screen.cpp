/*
 * Fills a screen with the skin's background colour and gives a child control white text with no
 * background of its own, so the screen's fill shows through.
 */
#include "ui/skinned_screen.h"

#include "ui/skin_colors.h"

#include <QPainter>
#include <QWidget>

namespace vellumo {

void PaintSkinBackground(QPainter& painter, const QWidget* screen)
{
    painter.fillRect(screen->rect(), SkinBackgroundColor());
}

void ApplySkinTextColors(QWidget* control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, SkinTextColor());
    palette.setColor(QPalette::Text, SkinTextColor());
    control->setPalette(palette);
    control->setAutoFillBackground(false);
    control->setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace vellumo
