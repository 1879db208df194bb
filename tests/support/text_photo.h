#pragma once

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>

namespace vellumo::test {

// A photographed printed page: dark lines of text on a white sheet, the sheet
// seen at an angle (its corners given in photo pixels, top left first,
// clockwise) on a grey table, with sensor noise. Written as a JPEG.
struct TextPhoto {
    QSize size{1200, 900};
    std::array<QPointF, 4> corners{QPointF(180, 40), QPointF(1040, 60), QPointF(1010, 870), QPointF(200, 850)};
    QStringList lines;
    int noise = 6;  // grey levels either way

    QImage Image() const;
    bool Write(const QString& hostPath) const;
};

} // namespace vellumo::test
