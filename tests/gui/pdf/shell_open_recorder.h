#pragma once

#include "platform/shell_open.h"

#include <QList>
#include <QString>
#include <functional>

namespace vellumo::test {

// Stands in for the desktop's viewer and file manager while it lives: records
// every request and answers with Answer() (true unless told otherwise). A
// listener sees each request as it is made.
class ShellOpenRecorder {
public:
    struct Request {
        ShellOpenKind kind;
        QString hostPath;
    };

    ShellOpenRecorder();
    ~ShellOpenRecorder();

    void SetAnswer(bool started) { m_answer = started; }
    void SetListener(std::function<void(const Request&)> listener) { m_listener = std::move(listener); }
    const QList<Request>& Requests() const { return m_requests; }

private:
    QList<Request> m_requests;
    bool m_answer = true;
    std::function<void(const Request&)> m_listener;
    ShellOpenHandler m_previous;
};

} // namespace vellumo::test
