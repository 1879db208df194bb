/*
 * Replaces the message box handler for the recorder's lifetime. Each box is recorded and answered
 * with the next scripted answer, or IDOK once they run out, and the previous handler returns on
 * destruction.
 */
#include "tests/support/message_box_recorder.h"

namespace vellumo::test {

MessageBoxRecorder::MessageBoxRecorder()
{
    m_previous = SetMessageBoxHandler([this](QWidget*, const QString& text, const QString& caption, unsigned style) {
        m_shown.push_back({text, caption, style});
        return m_answers.isEmpty() ? int(IDOK) : m_answers.takeFirst();
    });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHandler(m_previous); }

} // namespace vellumo::test
