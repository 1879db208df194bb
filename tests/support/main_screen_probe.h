#pragma once

#include "app/main_scan_dlg.h"
#include "pages/page_session.h"
#include "platform/worker_queue.h"

#include <memory>

namespace vellumo::test {

// What tests see of the main screen: its members by their own names, read
// only, except the few a drawing test sets where no pen can bring them.
class MainScreenProbe {
public:
    explicit MainScreenProbe(CMainScanDlg& screen) : m_screen(screen) {}

    // The pages, the current one and what the page tools may do.
    PageSession& Session() const { return *m_screen.m_pSession; }
    // The long work on the pages under way.
    WorkerQueue& Jobs() const { return *m_screen.m_pJobs; }

#define VELLUMO_READ(member) \
    const auto& member() const { return m_screen.member; }
    VELLUMO_READ(m_pGeneralSettings)
    VELLUMO_READ(m_pCaptureCounter)
    VELLUMO_READ(m_pNoteDlg)
    VELLUMO_READ(m_hMenuBar)
    VELLUMO_READ(m_nWaitTimer)

    // What the zoom tools allow and which tool the pen holds.
    VELLUMO_READ(m_bCanZoomIn)
    VELLUMO_READ(m_bCanZoomOut)
    VELLUMO_READ(m_bDownDelete)
    VELLUMO_READ(m_bDownPrev)
    VELLUMO_READ(m_bDownNext)
    VELLUMO_READ(m_bDownZoomIn)
    VELLUMO_READ(m_bDownZoomOut)
    VELLUMO_READ(m_bDownNote)
    VELLUMO_READ(m_bDownMakePDF)

    // The layout.
    VELLUMO_READ(m_nUnit)
    VELLUMO_READ(m_nIconWidth)
    VELLUMO_READ(m_rcDelete)
    VELLUMO_READ(m_rcPrev)
    VELLUMO_READ(m_rcCounter)
    VELLUMO_READ(m_rcNext)
    VELLUMO_READ(m_rcZoomIn)
    VELLUMO_READ(m_rcZoomOut)
    VELLUMO_READ(m_rcNote)
    VELLUMO_READ(m_rcToolbar)
    VELLUMO_READ(m_rcScan)
    VELLUMO_READ(m_rcMakePDF)
    VELLUMO_READ(m_rcPage)
    VELLUMO_READ(m_rcPageInner)
    VELLUMO_READ(m_rcStartPicture)
    VELLUMO_READ(m_rcScanLabel)
    VELLUMO_READ(m_rcHint)

    // The view.
    VELLUMO_READ(m_nScrollY)
    VELLUMO_READ(m_rcView)
    VELLUMO_READ(m_siHorz)
    VELLUMO_READ(m_siVert)
    VELLUMO_READ(m_wndHScroll)
    VELLUMO_READ(m_wndVScroll)
    VELLUMO_READ(m_imgCorners)
    VELLUMO_READ(m_rcCorners)
#undef VELLUMO_READ

    // Read and set by hand.
    auto& m_nZoom() const { return m_screen.m_nZoom; }
    auto& m_nScrollX() const { return m_screen.m_nScrollX; }
    auto& m_hPrevCursor() const { return m_screen.m_hPrevCursor; }
    auto& m_hShownBitmap() const { return m_screen.m_hShownBitmap; }

private:
    CMainScanDlg& m_screen;
};

inline MainScreenProbe Seen(CMainScanDlg& screen) { return MainScreenProbe(screen); }
inline MainScreenProbe Seen(const std::unique_ptr<CMainScanDlg>& screen) { return MainScreenProbe(*screen); }

} // namespace vellumo::test
