#pragma once

#include "platform/message_box.h"

#include <QList>
#include <QString>

namespace vellumo::test {

// Stands in for the message box while it lives: records every box and answers
// from a script (IDOK, or the next scripted answer).
class MessageBoxRecorder {
public:
    struct Shown {
        QString text;
        QString caption;
        unsigned style = 0;
    };

    MessageBoxRecorder();
    ~MessageBoxRecorder();

    void Answer(int answer) { m_answers.push_back(answer); }
    const QList<Shown>& Boxes() const { return m_shown; }

private:
    QList<Shown> m_shown;
    QList<int> m_answers;
    MessageBoxHandler m_previous;
};

} // namespace vellumo::test
