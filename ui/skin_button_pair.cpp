/*
 * Gives a screen two bottom buttons drawn from skin bitmaps. Attach installs an event filter that
 * turns left-button presses, moves and releases into PenDown, PenMove and PenUp, repaints the
 * rectangle each returns and hands a named action to the screen's callback. Relayout must run
 * before pen input or painting, since it loads the bitmaps and sets both rectangles; Paint reads
 * the pressed flags the pen methods leave.
 */
#include "ui/skin_button_pair.h"

#include "ui/skin_colors.h"
#include "ui/skin_drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace vellumo {

namespace {

// Parented to the screen, so the screen's destruction deletes it too; the pair's QPointer then
// reads null and its own delete does nothing.
class PenFilter : public QObject {
public:
    PenFilter(QWidget* screen, SkinButtonPair* pair, std::function<void(SkinButtonPair::Action)> onAction)
        : QObject(screen), m_screen(screen), m_pair(pair), m_onAction(std::move(onAction))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events of any other watched object pass through untouched.
        if (watched != m_screen)
            return false;
        // Only pen events are mouse events: the cast comes after the type is known.
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() != Qt::LeftButton)
                break;
            m_screen->update(m_pair->PenDown(mouse->position().toPoint()).ToQRect());
            return true;  // the pen is the buttons'; an ignored press would come round again
        case QEvent::MouseMove:
            m_screen->update(m_pair->PenMove(mouse->position().toPoint()).ToQRect());
            // A move is never consumed, so the screen still receives it.
            break;
        case QEvent::MouseButtonRelease: {
            if (mouse->button() != Qt::LeftButton)
                break;
            SkinButtonPair::Action action = SkinButtonPair::Action::None;
            m_screen->update(m_pair->PenUp(mouse->position().toPoint(), &action).ToQRect());
            if (action != SkinButtonPair::Action::None)
                m_onAction(action);
            // A left release is consumed whether or not it lands on a button.
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_screen;
    SkinButtonPair* m_pair;
    std::function<void(SkinButtonPair::Action)> m_onAction;
};

} // namespace

SkinButtonPair::~SkinButtonPair()
{
    delete m_penFilter;
}

void SkinButtonPair::Attach(QWidget* screen, std::function<void(Action)> onAction)
{
    // Re-attaching replaces the old filter; deleting a filter object also removes it from the
    // screen it watched.
    delete m_penFilter;
    m_penFilter = new PenFilter(screen, this, std::move(onAction));
    screen->installEventFilter(m_penFilter);
}

void SkinButtonPair::Layout(int width, int height, int u, Rect* left, Rect* right)
{
    // Example: W = 240, H = 320, u = 32 gives rows 278..310, left 16..104 and right 136..224, with
    // a gap of u between them.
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
    // The left button is tested first; a point inside neither changes nothing and returns an empty
    // rectangle.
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
    // Sliding out of a pressed button drops its pressed look, but sliding back in does not press
    // it again.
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
    // A lift counts by position alone: inside a button it runs that button's action, whether or
    // not the press began there.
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

void SkinButtonPair::Paint(QPainter& painter, bool rightHasFocus) const
{
    // A pressed button gets the blue pieces and an unpressed one the dark pieces, with the white
    // caption painted over either.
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
    if (rightHasFocus) {
        // Where Return and Space go: a dotted frame inside the button.
        painter.save();
        painter.setPen(QPen(SkinTextColor(), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        // Example: a 32-high button gets an inset of 4; the frame never comes closer than 2 pixels
        // to the edge.
        const int inset = std::max(2, m_rcRight.Height() / 8);
        painter.drawRect(m_rcRight.left + inset, m_rcRight.top + inset, m_rcRight.Width() - 2 * inset - 1,
                         m_rcRight.Height() - 2 * inset - 1);
        painter.restore();
    }
}

} // namespace vellumo
