#pragma once

#include "platform/bitmap_table.h"
#include "platform/rect.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QWidget;

namespace vellumo {

// A bar or button composed off screen from a left cap, middle tiles and a right
// cap (each h x h, unscaled) and copied in one operation. A piece that is not
// loaded is skipped.
void DrawSkinButton(QPainter& painter, const Rect& button, BitmapHandle left, BitmapHandle middle,
                    BitmapHandle right);

// The caption in bold, centred horizontally, from the top of the rectangle.
void DrawSkinButtonCaption(QPainter& painter, const Rect& button, const QString& caption,
                           const QColor& color);

// Copies a bitmap unscaled to (x, y), clipped to w x h.
void DrawBitmap(QPainter& painter, BitmapHandle bitmap, int x, int y, int w, int h);

// Stretches a bitmap to the rectangle's height, keeping its aspect, centred across.
void DrawFittedBitmap(QPainter& painter, BitmapHandle bitmap, const Rect& rect);

// The font, made smaller where needed, in which the text fits the width on one line.
QFont FontFittingWidth(const QFont& font, const QString& text, int width);

// The text line height of a window's font ("Font" measured).
int GetLineHeight(const QWidget* window);

} // namespace vellumo
