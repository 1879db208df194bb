/*
 * Keeps one program-wide cursor shape and mirrors it onto Qt's override cursor stack.
 */
#include "platform/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace vellumo {

namespace {
CursorShape g_shape = CursorShape::Arrow;
}

CursorShape SetCursor(CursorShape shape)
{
    const CursorShape previous = g_shape;
    // Only a change touches the stack, so setting Wait twice pushes one override, and a single
    // Arrow pops it.
    if (shape != previous) {
        if (shape == CursorShape::Wait)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
        g_shape = shape;
    }
    return previous;
}

CursorShape CurrentCursor() { return g_shape; }

} // namespace vellumo
