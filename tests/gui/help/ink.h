#pragma once

#include <QImage>
#include <QRect>
#include <QtGlobal>

// Reading text back from grabbed pixels: ink is whatever differs clearly from
// the background it was drawn on.
namespace vellumo::test {

inline bool IsInk(QRgb pixel, QRgb background)
{
    return qAbs(qRed(pixel) - qRed(background)) + qAbs(qGreen(pixel) - qGreen(background)) +
               qAbs(qBlue(pixel) - qBlue(background)) > 60;
}

// The bounding box of the ink inside an area of the image (null when blank).
inline QRect InkBox(const QImage& image, QRgb background, QRect area = {})
{
    if (area.isNull())
        area = image.rect();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (IsInk(image.pixel(x, y), background))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The longest unbroken run of ink in any one row: an underline spans the text.
inline int LongestInkRun(const QImage& image, QRgb background)
{
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = IsInk(image.pixel(x, y), background) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// How much ink: the summed darkness of the image against a white background.
inline long Darkness(const QImage& image)
{
    long sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += 255 - qGray(image.pixel(x, y));
    return sum;
}

} // namespace vellumo::test
