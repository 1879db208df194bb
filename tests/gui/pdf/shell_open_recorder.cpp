/*
 * Installs a handler that records shell-open requests for the recorder's lifetime, and restores
 * the handler it replaced on destruction.
 */
#include "tests/gui/pdf/shell_open_recorder.h"

namespace vellumo::test {

ShellOpenRecorder::ShellOpenRecorder()
{
    m_previous = SetShellOpenHandler([this](ShellOpenKind kind, const QString& hostPath) {
        m_requests.push_back({kind, hostPath});
        if (m_listener)
            m_listener(m_requests.back());
        return m_answer;
    });
}

ShellOpenRecorder::~ShellOpenRecorder() { SetShellOpenHandler(m_previous); }

} // namespace vellumo::test
