#pragma once

#include "pages/page_record.h"
#include "platform/dialog_base.h"
#include "platform/wait_cursor.h"

#include <QIcon>
#include <memory>

namespace vellumo {

class CPageList;
class CGeneralSettings;
class CPDFSettings;
struct CaptureCounter;
class SoftKeyBar;

// The main screen: the current page, its tools and the soft-key menu.
class CMainScanDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kWaitTimer = 8;
    static constexpr int kWaitTimerMs = 1500;

    // Loads the general options and restores the saved pages.
    explicit CMainScanDlg(QWidget* parent = nullptr);
    ~CMainScanDlg() override;

    // Starts the wait-cursor timer (the scan command starts it before the camera).
    void StartWaitTimer();

    QIcon m_hIcon;
    CPageList* m_pPageList = nullptr;
    CGeneralSettings* m_pGeneralSettings = nullptr;
    CPDFSettings* m_pPDFSettings = nullptr;
    CaptureCounter* m_pCaptureCounter = nullptr;

    bool m_bDownDelete = false;
    bool m_bDownPrev = false;
    bool m_bDownNext = false;
    bool m_bDownZoomIn = false;
    bool m_bDownZoomOut = false;
    bool m_bDownNote = false;
    bool m_bDownScan = false;
    bool m_bDownMakePDF = false;
    bool m_bHasNote = false;

    bool m_bCanZoomIn = false;
    bool m_bCanZoomOut = false;
    bool m_bCanPrev = false;
    bool m_bCanNext = false;
    bool m_bCanNote = false;
    bool m_bCanDelete = false;
    bool m_bCanMakePDF = false;

    PageRecord m_curPage;
    SoftKeyBar* m_hMenuBar = nullptr;
    QString m_strCapturePath;
    BitmapHandle m_hShownBitmap;
    int m_nWaitTimer = 0;
    CursorShape m_hPrevCursor = CursorShape::Arrow;
    int m_nZoom = 0;
    int m_nPageCount = 0;
    int m_nCurPage = 0;
    std::unique_ptr<QString> m_pNoteText;

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnTimer(int id) override;
    void OnCommand(int id) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RestorePages();
    // Writes the page list into the general options and the registry.
    void SavePageList();
};

} // namespace vellumo
