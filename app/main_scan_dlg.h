#pragma once

#include "pages/page_record.h"
#include "pages/straighten_page_photo.h"
#include "platform/dialog_base.h"
#include "platform/scroll_info.h"
#include "platform/scroll_request.h"
#include "platform/wait_cursor.h"
#include "ui/screen_size_class.h"
#include "ui/skin_bitmap.h"

#include <QIcon>
#include <memory>

class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMimeData;
class QScrollBar;

namespace vellumo {

namespace test {
class MainScreenProbe;
}

class PageSession;
class WorkerQueue;
class CGeneralSettings;
class CPDFSettings;
struct CaptureCounter;
class CMailSession;
class CDlgImageNote;
class SoftKeyBar;

// The main screen: the current page, its tools and the soft-key menu.
class CMainScanDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kWaitTimer = 8;
    static constexpr int kWaitTimerMs = 1500;
    // How long the corners of a straightened page stay drawn over its photo.
    static constexpr int kCornersTimer = 9;
    static constexpr int kCornersTimerMs = 1500;

    // Loads the general options and restores the saved pages.
    explicit CMainScanDlg(QWidget* parent = nullptr);
    ~CMainScanDlg() override;

    // False when the saved options could not be read: the screen then ends at
    // once and writes nothing, so nothing stored is overwritten.
    bool StartedWell() const { return m_strStartFailure.isEmpty(); }

    // Starts the wait-cursor timer (the scan command starts it before the camera).
    void StartWaitTimer();

    // The commands of the eight buttons.
    void OnPrevPage();
    void OnNextPage();
    void OnDeletePage();
    void OnZoomIn();
    void OnZoomOut();
    void OnNote();
    void OnScanPage();
    void OnMakePDF();
    // The page menu: the current page turned a quarter (1 right, -1 left) or
    // moved one place (-1 earlier, 1 later), its note and counter with it.
    void OnTurnPage(int quarterTurnsRight);
    void OnMovePage(int places);
    // The page menu: the current page cut out of its photo and squared, or
    // shown as photographed again.
    void OnStraightenPage();
    void OnUndoStraighten();
    // After every page change: tool states, counter and the fitted page.
    void ShowCurrentPage();

    enum class ButtonState { Disabled, Normal, Pressed };

    // Layout from the client size: size class, skin bitmaps, rectangles, view reset.
    void LayoutMainScreen();
    // Where the fitted page goes: the page area's full height or full width, centred.
    QRect FittedPageRect() const;
    QRect FittedPageRect(QSize pageSize) const;
    // Back to the fitted page: zoom step 0, origin 0, both scroll bars hidden.
    void ResetView();
    // The part of the bitmap shown across an extent of the view at the current step.
    int SourceExtent(int extent, Qt::Orientation orientation);
    // Scroll bars, ranges and origin for the new zoom step, and the page redrawn;
    // the view is centred on `centre` (bitmap pixels), by default the page's middle.
    void ApplyZoom();
    void ApplyZoom(QPoint centre);
    // Scroll requests of the two bars (the platform's SB_ codes).
    void OnHScroll(int code, int thumbPosition);
    void OnVScroll(int code, int thumbPosition);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;
    void OnTimer(int id) override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // JPEG files dropped on the screen become pages in name order.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Tests read the screen's state through this.
    friend class test::MainScreenProbe;

    QIcon m_hIcon;
    std::unique_ptr<PageSession> m_pSession;
    // Long work on the pages (straightening), one job after another off this thread.
    WorkerQueue* m_pJobs = nullptr;
    QStringList m_newLookFailures;
    bool m_bClosing = false;
    // Make PDF was asked for while pages were being straightened.
    bool m_bMakePdfWhenIdle = false;
    CursorShape m_hCursorBeforeMakePdf = CursorShape::Arrow;
    CGeneralSettings* m_pGeneralSettings = nullptr;
    CPDFSettings* m_pPDFSettings = nullptr;
    CaptureCounter* m_pCaptureCounter = nullptr;
    CMailSession* m_pMailSession = nullptr;

    bool m_bDownDelete = false;
    bool m_bDownPrev = false;
    bool m_bDownNext = false;
    bool m_bDownZoomIn = false;
    bool m_bDownZoomOut = false;
    bool m_bDownNote = false;
    bool m_bDownScan = false;
    bool m_bDownMakePDF = false;

    // The zoom steps are the view's; what the other tools may do is the session's.
    bool m_bCanZoomIn = false;
    bool m_bCanZoomOut = false;

    SoftKeyBar* m_hMenuBar = nullptr;
    QString m_strCapturePath;
    BitmapHandle m_hShownBitmap;
    int m_nWaitTimer = 0;
    CursorShape m_hPrevCursor = CursorShape::Arrow;
    int m_nZoom = 0;
    std::unique_ptr<CDlgImageNote> m_pNoteDlg;

    // Skin bitmaps of the current size class.
    SkinBitmap m_bmpBarLeft, m_bmpBarMiddle, m_bmpBarRight;
    SkinBitmap m_bmpBlueMiddle, m_bmpBlueRight;
    SkinBitmap m_bmpStartPicture;
    SkinBitmap m_bmpZoomIn, m_bmpZoomInDown, m_bmpZoomInOff;
    SkinBitmap m_bmpZoomOut, m_bmpZoomOutDown, m_bmpZoomOutOff;
    SkinBitmap m_bmpNote, m_bmpNoteDown, m_bmpNoteOff;
    SkinBitmap m_bmpNoteSet, m_bmpNoteSetDown;
    SkinBitmap m_bmpDelete, m_bmpDeleteDown, m_bmpDeleteOff;
    SkinBitmap m_bmpPrev, m_bmpPrevDown, m_bmpPrevOff;
    SkinBitmap m_bmpNext, m_bmpNextDown, m_bmpNextOff;
    SkinBitmap m_bmpScan, m_bmpScanDown;
    SkinBitmap m_bmpMakePDF, m_bmpMakePDFDown, m_bmpMakePDFOff;

    // Layout, in client pixels.
    ScreenSizeClass m_sizeClass = SizeClass28;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    int m_nUnit = 0;
    Rect m_rcDelete, m_rcPrev, m_rcCounter, m_rcNext, m_rcZoomIn, m_rcZoomOut, m_rcNote;
    Rect m_rcToolbar;
    Rect m_rcScan, m_rcMakePDF;
    Rect m_rcPage;
    Rect m_rcPageInner;
    Rect m_rcStartPicture;
    Rect m_rcScanLabel, m_rcMakePDFLabel;
    Rect m_rcHint;

    // View state.
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    int m_nScrollX = 0;
    int m_nScrollY = 0;
    Rect m_rcView;
    ScrollInfo m_siHorz;
    ScrollInfo m_siVert;
    int m_nHScrollHeight = 0;
    QScrollBar* m_wndHScroll = nullptr;
    QScrollBar* m_wndVScroll = nullptr;
    // The fitted page, reduced smoothly once for its bitmap and size.
    QImage m_imgFitted;
    BitmapHandle m_hFittedBitmap;
    // For a moment after straightening: the photo as taken, fitted, with the
    // outline of the page that was cut out of it.
    QImage m_imgCorners;
    QRect m_rcCorners;
    // A drag of the zoomed page: where the pointer went down, and the origin then.
    bool m_bDragging = false;
    QPoint m_dragFrom;
    QPoint m_dragOrigin;

private:
    struct Button;
    static const Button kButtons[8];
    struct SkinMember;
    static const SkinMember kSkinMembers[];
    const Button* HitTest(QPoint point) const;
    bool IsEnabled(const Button& button) const;
    bool CanPrev() const;
    bool CanNext() const;
    bool HasPages() const;
    bool CanZoomIn() const { return m_bCanZoomIn; }
    bool CanZoomOut() const { return m_bCanZoomOut; }
    // The session's current page is the one shown.
    void ShowSessionPage();
    // The note editor's answer: the note is stored only when it was confirmed.
    void OnNoteDone(bool confirmed, const QString& note);
    void CloseNoteEditor();
    // No pages: every tool off, the start picture shown.
    void ShowEmptyScreen();
    void CreateScrollBars();
    void LoadSkinBitmaps();
    void ReleaseSkinBitmaps();
    void RedrawRect(const Rect& rect) { update(rect.ToQRect()); }
    void DrawToolButton(QPainter& painter, const SkinBitmap& bitmap, const Rect& slot);
    void DrawToolbar(QPainter& painter);
    void DrawBigButton(QPainter& painter, const Rect& rect, ButtonState state, const SkinBitmap& normal,
                       const SkinBitmap& pressed, const SkinBitmap& disabled);
    void DrawPageCounter(QPainter& painter);
    void DrawStartScreen(QPainter& painter);
    void DrawFittedPage(QPainter& painter);
    // A bitmap's pixels reduced to exactly `size`.
    static QImage FittedPixels(BitmapHandle bitmap, QSize size);
    void DrawZoomedPage(QPainter& painter);
    // The zoom step in the zoomed view's corner.
    void DrawZoomStep(QPainter& painter);
    static QString ZoomStepText(int zoom);
    // The scroll handling both bars share; `origin` is m_nScrollX or m_nScrollY.
    void OnScroll(QScrollBar* bar, ScrollInfo& info, int& origin, int code, int thumbPosition);
    void SetScrollInfo(QScrollBar* bar, ScrollInfo& info, int max, int page);
    void PlaceScrollBars(const Rect& view);
    // The bitmap point in the middle of what the page area shows now.
    QPoint ViewCentre();
    // Moves the zoomed view by bitmap pixels, kept on the bitmap.
    void PanBy(int dx, int dy);
    // Arrow keys while zoomed in; false for any other key.
    bool PanWithKey(int key);
    // One zoom step in (1) or out (-1), the view then centred on `centre` (bitmap pixels).
    void StepZoom(int step, QPoint centre);
    // One zoom step that keeps the page's point under the pointer where it is.
    void ZoomAround(QPoint pointer, int step);
    // The bitmap pixel shown at a point of the page area.
    QPoint BitmapPointAt(QPoint point);
    // What the icon button at a point does and its key; empty off the buttons.
    QString ToolTipAt(QPoint point) const;

    // The photo at m_strCapturePath as the new last page, shown; false (and the
    // user told) when it does not load.
    bool AddPhotoPage();
    // Why a page is straightened: after its scan (its text is read after), because
    // the user asked (who hears when no page was found), or for a new page look
    // (whose failures are told together).
    enum class StraightenFor { Scan, Asked, NewLook };
    // The photo a page was taken as, straightened or not: it names the page
    // while its straightening runs.
    static QString PhotoTaken(const PageRecord& page);
    // The number of the page taken as `photo`, 0 when it has gone.
    int PageTakenAs(const QString& photo) const;
    // The page cut afresh from its photo as taken, in the current look, on the
    // worker; OnStraightened takes the answer.
    void StraightenInBackground(const PageRecord& page, StraightenFor purpose);
    void OnStraightened(const QString& photo, StraightenFor purpose, const StraightenedPhoto& straight);
    void TellStraighteningFailed(const QString& reason);
    // Every straightened page cut again, as a new page look asks.
    void RestraightenPages();
    // Every job answered: the failures of a new look are told, once.
    void OnJobsDone();
    // The photo fitted to the page area, turned as the page is, with the outline.
    void ShowCorners(const StraightenedPhoto& straight, int quarterTurns);
    // The page's text is read in the background when PDFs are made searchable,
    // from its photo turned as the page shows it.
    void QueueRecognition(const QString& path, int quarterTurns);

    // The local JPEG files among dropped data, in name order.
    static QStringList DroppedPhotos(const QMimeData& data);

    // The menu command a key stands for, 0 for none.
    int PageMenuKeyCommand(const QKeyEvent& event) const;

    void RestorePages();
    // A failed save after a change is told once; the next change and the exit try again.
    void TellSaveFailed(const QString& reason);
    // At exit the whole general record is written, the page list with it.
    void SaveAtExit();

    QString m_strStartFailure;
};

} // namespace vellumo
