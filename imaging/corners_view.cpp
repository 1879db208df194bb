#include "imaging/corners_view.h"

namespace vellumo {

QPolygonF CornersInView(const PageCorners& corners, QSize upright, int quarterTurnsRight, const QRectF& target)
{
    QPolygonF outline;
    if (upright.isEmpty())
        return outline;
    const int turns = (quarterTurnsRight % 4 + 4) % 4;
    for (QPointF p : corners.points) {
        // One quarter clockwise: the left edge becomes the top, x counts down from the old height.
        QSizeF size = upright;
        for (int i = 0; i < turns; ++i) {
            p = QPointF(size.height() - p.y(), p.x());
            size.transpose();
        }
        outline << QPointF(target.left() + p.x() * target.width() / size.width(),
                           target.top() + p.y() * target.height() / size.height());
    }
    return outline;
}

} // namespace vellumo
