#pragma once

#include "platform/rect.h"
#include "ui/skin_button_bitmaps.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class QObject;
class QPainter;
class QWidget;

namespace vellumo {

// The two drawn buttons along a screen's bottom edge: the left one cancels, the
// right one confirms. Pen events change the pressed flags; the screen repaints
// the rectangle returned and runs the action PenUp names.
class SkinButtonPair {
public:
    enum class Action { None, Left, Right };

    SkinButtonPair() = default;
    ~SkinButtonPair();
    SkinButtonPair(const SkinButtonPair&) = delete;
    SkinButtonPair& operator=(const SkinButtonPair&) = delete;

    // Takes the screen's pen: presses, slides and lifts repaint the buttons, and
    // a lift inside one runs its action.
    void Attach(QWidget* screen, std::function<void(Action)> onAction);

    // Left: u/2 .. (W - u)/2, right: (W - u)/2 + u .. W - u/2; u high, u/3 above the bottom.
    static void Layout(int width, int height, int u, Rect* left, Rect* right);

    void SetCaptions(QString left, QString right);
    void Relayout(int width, int height, ScreenSizeClass sizeClass);

    // Each returns the rectangle to repaint (empty when nothing changed).
    Rect PenDown(QPoint point);
    Rect PenMove(QPoint point);
    Rect PenUp(QPoint point, Action* action);

    // With the keyboard's focus on the right button it is framed.
    void Paint(QPainter& painter, bool rightHasFocus = false) const;

    Rect m_rcLeft;
    Rect m_rcRight;
    bool m_bLeftDown = false;
    bool m_bRightDown = false;
    SkinButtonBitmaps m_bitmaps;

private:
    QString m_strLeft;
    QString m_strRight;
    QPointer<QObject> m_penFilter;
};

} // namespace vellumo
