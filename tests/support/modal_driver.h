#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <functional>

class QWidget;

namespace vellumo::test {

// Drives a modal screen from inside its own event loop: while armed, a zero
// timer looks for QApplication::activeModalWidget(), and the first modal window
// that opens above those open at arming runs the step once. A step that fails
// fatally closes every modal window, so a failing test never hangs in DoModal;
// no modal window within the timeout is a test failure, and a window that
// opens after it (while the driver lives and is armed) is closed at once.
class ModalDriver {
public:
    using Step = std::function<void(QWidget* modal)>;
    using Filter = std::function<bool(QWidget* modal)>;

    explicit ModalDriver(Step step, int timeoutMs = 5000);
    // Only a window the filter accepts runs the step; others (a progress screen
    // on the way) are passed by.
    ModalDriver(Filter filter, Step step, int timeoutMs = 5000);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool Ran() const { return m_ran; }
    // Stops looking; a window that opens later is left alone.
    void Disarm() { m_timer.stop(); }

    // Typed access to the window a step gets.
    template <class T>
    static T* As(QWidget* modal) { return qobject_cast<T*>(modal); }
    template <class T>
    static bool Is(QWidget* modal) { return qobject_cast<T*>(modal) != nullptr; }

    // Rejects every open modal window, topmost first.
    static void CloseAllModals();

private:
    void Poll();

    Filter m_filter;
    Step m_step;
    int m_timeoutMs;
    QPointer<QWidget> m_before;
    QTimer m_timer;
    QElapsedTimer m_clock;
    bool m_ran = false;
    bool m_timedOut = false;
};

} // namespace vellumo::test
