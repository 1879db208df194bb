#pragma once

#include <QApplication>
#include <QSize>

namespace vellumo {

class RegistryHive;

// The application object: runs the main screen, and the program ends with it.
class CScanApp : public QApplication {
    Q_OBJECT
public:
    CScanApp(int& argc, char** argv, QSize clientSize);

    // Runs the main screen modally on the opened hive; returns false, so the
    // program ends after it.
    bool InitInstance(const RegistryHive& hive);
    // The program's exit code: not 0 when the main screen could not start.
    int ExitCode() const { return m_nExitCode; }

    // A later start on the same root brings the screen in front to the front.
    static void RaiseWindows();
    // Tells the user why the program cannot start, before any screen exists.
    static void ShowStartFailure(const QString& reason);

private:
    QSize m_clientSize;
    int m_nExitCode = 0;
};

} // namespace vellumo
