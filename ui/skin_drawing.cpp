/*
 * Paints skin elements with QPainter: buttons composed from bitmap pieces in the shared bitmap
 * table, bold captions, and plain and height-fitted bitmaps, and measures fonts, either shrinking
 * one to fit a width or giving its line height.
 */
#include "ui/skin_drawing.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace vellumo {

void DrawSkinButton(QPainter& painter, const Rect& button, BitmapHandle left, BitmapHandle middle,
                    BitmapHandle right)
{
    const int w = button.Width();
    const int h = button.Height();
    if (w <= 0 || h <= 0)
        return;
    // Composed on a black image first, so any pixel no piece covers comes out black and the screen
    // receives a single copy.
    QImage composed(w, h, QImage::Format_RGB32);
    composed.fill(Qt::black);
    {
        QPainter off(&composed);
        auto& table = BitmapTable::Instance();
        // Each piece draws only its top-left h x h pixels, unscaled.
        auto piece = [&](BitmapHandle bitmap, int x) {
            const QImage pixels = table.Pixels(bitmap);
            if (!pixels.isNull())
                off.drawImage(QPoint(x, 0), pixels, QRect(0, 0, h, h));
        };
        piece(left, 0);
        // Example: w = 100 and h = 30 give m = 40 and tiles at 30 and 60; the right cap drawn at
        // 70 then covers the overlap.
        const int m = w - 2 * h;
        // Tiles up to (m / h) + 1 cover the middle even when m is no multiple of h.
        for (int i = 1; i <= m / h + 1; ++i)
            piece(middle, i * h);
        piece(right, w - h);
    }
    painter.drawImage(QPoint(button.left, button.top), composed);
}

void DrawSkinButtonCaption(QPainter& painter, const Rect& button, const QString& caption, const QColor& color)
{
    painter.save();
    QFont bold = painter.font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(color);
    painter.drawText(button.ToQRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, caption);
    painter.restore();
}

void DrawBitmap(QPainter& painter, BitmapHandle bitmap, int x, int y, int w, int h)
{
    const QImage pixels = BitmapTable::Instance().Pixels(bitmap);
    if (!pixels.isNull())
        painter.drawImage(QPoint(x, y), pixels, QRect(0, 0, std::min(w, int(pixels.width())), std::min(h, int(pixels.height()))));
}

void DrawFittedBitmap(QPainter& painter, BitmapHandle bitmap, const Rect& rect)
{
    const QSize size = BitmapTable::Instance().Size(bitmap);
    // A bitmap with no width or height draws nothing, which also keeps the division by its height
    // off zero.
    if (size.isEmpty())
        return;
    // Example: a 60 x 40 bitmap fitted to a 100-wide, 20-high rectangle is drawn 30 wide, starting
    // 35 in from the left.
    const int d = int(float(size.width()) / float(size.height()) * float(rect.Height()));
    const int x = rect.left + (rect.Width() - d) / 2;
    const QImage pixels = BitmapTable::Instance().Pixels(bitmap, QSize(d, rect.Height()));
    if (!pixels.isNull())
        painter.drawImage(QRect(x, rect.top, d, rect.Height()), pixels);
}

QFont FontFittingWidth(const QFont& font, const QString& text, int width)
{
    QFont fitted = font;
    // Shrinks one pixel at a time from the font's resolved pixel size; text still too wide at 6
    // pixels is returned at 6, and a font already at 6 or below is returned unchanged.
    int size = QFontInfo(font).pixelSize();
    // Too small to read is no better than cut: six pixels is the floor.
    while (size > 6 && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(--size);
    return fitted;
}

int GetLineHeight(const QWidget* window)
{
    return QFontMetrics(window->font()).size(Qt::TextSingleLine, QStringLiteral("Font")).height();
}

} // namespace vellumo
