#pragma once

#include "imaging/page_straightener.h"

#include <QPolygonF>
#include <QRectF>
#include <QSize>

namespace vellumo {

// Where a page's corners, found in the upright photo of size `upright`, lie
// once the photo is turned `quarterTurnsRight` quarters clockwise and drawn
// into `target`.
QPolygonF CornersInView(const PageCorners& corners, QSize upright, int quarterTurnsRight, const QRectF& target);

} // namespace vellumo
