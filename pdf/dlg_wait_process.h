#pragma once

#include "pdf/pdf_build_result.h"
#include "platform/wait_cursor.h"
#include "platform/worker_queue.h"
#include "ui/dlg_popup.h"

#include <QString>

class QProgressBar;

namespace vellumo {

class CPageList;

// The progress screen: a bar while the PDF is written. It starts the builder a
// moment after it is shown and ends with OK only when the file is written;
// after a failed build it tells the user why and ends with Cancel. With a
// recognition language, it first waits for the pages' text, the bar showing how
// many pages are recognised. The build runs on a worker; the bar follows it and
// says what it does ("Recognising text: page 2 of 4", "Writing page 17 of 50").
class CDlgWaitProcess : public CDlgPopup {
    Q_OBJECT
public:
    static constexpr int kTemplate = 266;
    static constexpr int kTickTimer = 101;
    static constexpr int kTickTimerMs = 100;
    static constexpr int kStartTimer = 102;
    static constexpr int kStartTimerMs = 300;
    static constexpr int kBarMax = 60;

    // Writes `pages` into the PDF at a device path.
    CDlgWaitProcess(const QString& pdfPath, const CPageList& pages, QWidget* parent = nullptr);
    ~CDlgWaitProcess() override;

    // Writes the page list into m_strPdfPath on the worker; the screen finishes
    // when it is done.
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
    bool m_bBuilding = false;

signals:
    // What the screen says it does, as the bar shows it.
    void Activity(const QString& text);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnTimer(int id) override;
    void OnCommand(int id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void StartWhenRecognised();
    // The bar and its words for the pages recognised so far; the build starts
    // when none is left.
    void ShowRecognition();
    void ShowWriting(int page, int pages);
    void ShowActivity(const QString& text);
    void Finished(const PdfBuildResult& result, const QString& notRecognised);
    void RestoreCursor();
    void Fail();

    bool m_bWaitCursor = false;      // ours is the wait cursor shown
    const CPageList& m_pages;
    WorkerQueue m_jobs;
};

} // namespace vellumo
