#include "ui/skin_button_pair.h"

#include "ui/skin_colors.h"
#include "ui/skin_drawing.h"

#include <QPainter>

namespace vellumo {

void SkinButtonPair::Layout(int width, int height, int u, Rect* left, Rect* right)
{
    const int top = height - u / 3 - u;
    const int bottom = height - u / 3;
    *left = {u / 2, top, (width - u) / 2, bottom};
    *right = {(width - u) / 2 + u, top, width - u / 2, bottom};
}

void SkinButtonPair::SetCaptions(QString left, QString right)
{
    m_strLeft = std::move(left);
    m_strRight = std::move(right);
}

void SkinButtonPair::Relayout(int width, int height, ScreenSizeClass sizeClass)
{
    LoadSkinButtonBitmaps(m_bitmaps, sizeClass);
    Layout(width, height, IconSide(sizeClass), &m_rcLeft, &m_rcRight);
}

Rect SkinButtonPair::PenDown(QPoint point)
{
    if (m_rcLeft.Contains(point.x(), point.y())) {
        m_bLeftDown = true;
        return m_rcLeft;
    }
    if (m_rcRight.Contains(point.x(), point.y())) {
        m_bRightDown = true;
        return m_rcRight;
    }
    return {};
}

Rect SkinButtonPair::PenMove(QPoint point)
{
    if (m_bLeftDown && !m_rcLeft.Contains(point.x(), point.y())) {
        m_bLeftDown = false;
        return m_rcLeft;
    }
    if (m_bRightDown && !m_rcRight.Contains(point.x(), point.y())) {
        m_bRightDown = false;
        return m_rcRight;
    }
    return {};
}

Rect SkinButtonPair::PenUp(QPoint point, Action* action)
{
    *action = Action::None;
    if (m_rcLeft.Contains(point.x(), point.y())) {
        m_bLeftDown = false;
        *action = Action::Left;
        return m_rcLeft;
    }
    if (m_rcRight.Contains(point.x(), point.y())) {
        m_bRightDown = false;
        *action = Action::Right;
        return m_rcRight;
    }
    return {};
}

void SkinButtonPair::Paint(QPainter& painter) const
{
    auto draw = [&](const Rect& rect, bool pressed, const QString& caption) {
        const SkinButtonBitmaps& b = m_bitmaps;
        if (pressed)
            DrawSkinButton(painter, rect, b.pressedLeft.Handle(), b.pressedMiddle.Handle(), b.pressedRight.Handle());
        else
            DrawSkinButton(painter, rect, b.normalLeft.Handle(), b.normalMiddle.Handle(), b.normalRight.Handle());
        DrawSkinButtonCaption(painter, rect, caption, SkinTextColor());
    };
    draw(m_rcLeft, m_bLeftDown, m_strLeft);
    draw(m_rcRight, m_bRightDown, m_strRight);
}

} // namespace vellumo
