#pragma once

#include "pdf/pdf_build_result.h"
#include "platform/wait_cursor.h"
#include "ui/dlg_popup.h"

#include <QString>

class QProgressBar;

namespace vellumo {

// The progress screen: a bar and nothing else while the PDF is written. It
// starts the builder a moment after it is shown and ends with OK only when the
// file is written; after a failed build it tells the user why and ends with
// Cancel. With a recognition language, it first waits for the pages' text,
// the bar showing how many pages are recognised.
class CDlgWaitProcess : public CDlgPopup {
    Q_OBJECT
public:
    static constexpr int kTemplate = 266;
    static constexpr int kTickTimer = 101;
    static constexpr int kTickTimerMs = 100;
    static constexpr int kStartTimer = 102;
    static constexpr int kStartTimerMs = 300;
    static constexpr int kBarMax = 60;

    // The device path of the PDF to write.
    explicit CDlgWaitProcess(const QString& pdfPath, QWidget* parent = nullptr);
    ~CDlgWaitProcess() override;

    // Writes the page list into m_strPdfPath, then finishes the screen.
    void BuildPdf();
    // How many of the pages are still being recognised.
    int PagesBeingRecognised() const;

    QProgressBar* m_progress;
    int m_nTick = 0;
    CursorShape m_hOldCursor = CursorShape::Arrow;
    bool m_bDone = false;
    QString m_strPdfPath;
    PdfBuildResult m_result;  // how the build ended
    QString m_strOcrLanguage;  // the pages' text goes in read in this language; empty for none
    QString m_strNotSearchable;  // why there is none although the user asked for it; told once written
    bool m_bWaitingForText = false;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnTimer(int id) override;
    void OnCommand(int id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StartWhenRecognised();
    void RestoreCursor();
    void Fail();

    bool m_bWaitCursor = false;      // ours is the wait cursor shown
};

} // namespace vellumo
