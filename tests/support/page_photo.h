#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRandomGenerator>
#include <QSize>
#include <array>

namespace vellumo::test {

struct Photographed {
    QImage photo;
    std::array<QPointF, 4> corners;  // the page's true corners
};

// A page photographed on a table: the table's colour with a light falling
// across it, the page seen in perspective with lines of "text" (or a
// checkerboard of 6 x 8 cells of 300 units on a 2100 x 2970 page, starting at
// 150, 285), a soft shadow along one edge, and camera noise.
Photographed Photograph(QSize size, const std::array<QPointF, 4>& corners, QColor table, bool checkerboard,
                        quint32 seed);

// Corners of a page that fills much of the picture, leaning by up to 15
// degrees of perspective and turn.
std::array<QPointF, 4> RandomCorners(QSize size, QRandomGenerator& random);

} // namespace vellumo::test
