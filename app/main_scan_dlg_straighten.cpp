// The main screen's straightening: after a scan, on demand, and its undo.
#include "app/main_scan_dlg.h"

#include "imaging/corners_view.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_session.h"
#include "pages/straighten_page_photo.h"
#include "platform/device_file_system.h"
#include "platform/message_box.h"
#include "platform/worker_queue.h"
#include "settings/pdf_settings.h"

#include <QPainter>
#include <QTransform>
#include <QPainterPath>

namespace vellumo {

namespace {

// Title of every message box that the straightening code shows.
const QString kCaption = QStringLiteral("Vellumo");
// Seen over white paper and dark tables alike.
const QColor kOutlineColour(0, 190, 255);
// Black at alpha 120 of 255. It dims the photo outside the outline of the page that was found.
const QColor kCutAwayShade(0, 0, 0, 120);

} // namespace

// Does nothing once closing has begun. It also does nothing when there are no PDF settings or
// their recognition language is empty. Otherwise the session reads the text of the photo at path,
// turned by quarterTurns.
void CMainScanDlg::QueueRecognition(const QString& path, int quarterTurns)
{
    if (m_bClosing)
        return;
    if (const QString language = m_pPDFSettings ? m_pPDFSettings->RecognitionLanguage() : QString(); !language.isEmpty())
        m_pSession->Recognise(path, quarterTurns, language);
}

void CMainScanDlg::OnStraightenPage()
{
    CloseNoteEditor();
    // The session numbers pages from 1, so a current page below 1 means there is no page to
    // straighten.
    if (m_pSession->Current() >= 1)
        StraightenInBackground(m_pSession->CurrentPage(), StraightenFor::Asked);
}

QString CMainScanDlg::PhotoTaken(const PageRecord& page)
{
    // A page with a recorded original path was straightened before, and that path is the photo as
    // taken. Otherwise the page's own path still is.
    return page.strOriginalPath.isEmpty() ? page.strPath : page.strOriginalPath;
}

int CMainScanDlg::PageTakenAs(const QString& photo) const
{
    // A linear search over pages 1 to Count. It returns the first page whose photo as taken
    // matches. It returns 0 when none does, which OnStraightened reads as the page having gone.
    for (int n = 1; n <= m_pSession->Count(); ++n) {
        if (PhotoTaken(m_pSession->Page(n)) == photo)
            return n;
    }
    return 0;
}

void CMainScanDlg::StraightenInBackground(const PageRecord& page, StraightenFor purpose)
{
    // A page straightened before is cut afresh from its photo as taken, which
    // also names the page when the answer comes: its bitmap changes meanwhile.
    const QString photo = PhotoTaken(page);
    // The look is captured now, by value, so the job uses the settings as they were when it was
    // asked for.
    const PageLook look = m_pPDFSettings->Look();
    m_pJobs->Run([photo, look] { return StraightenPagePhoto(photo, look); },
                 [this, photo, purpose](const StraightenedPhoto& straight) { OnStraightened(photo, purpose, straight); });
}

void CMainScanDlg::OnStraightened(const QString& photo, StraightenFor purpose, const StraightenedPhoto& straight)
{
    // The page is found again by its photo, because moves or deletions may have changed its number
    // while the job ran.
    const int n = PageTakenAs(photo);
    if (n < 1) {
        // The page went meanwhile: what was written for it is nobody's.
        if (!straight.path.isEmpty())
            CPageList::RemovePhoto(straight.path);
        return;
    }
    // A copy taken before Straighten changes the session. Its hBitmap is the bitmap being
    // replaced, and its nTurns is the turn the text is read with.
    const PageRecord page = m_pSession->Page(n);
    QString failure = straight.error;
    BitmapHandle cut;
    // No error and no corners found leaves cut empty with no failure. That is the case where no
    // page stands out.
    if (failure.isEmpty() && straight.corners.found) {
        cut = LoadJpegBitmap(straight.path);
        // A straightened file that was written but does not load is removed and reported as a
        // failure.
        if (!cut) {
            CPageList::RemovePhoto(straight.path);
            failure = QStringLiteral("%1 does not read back").arg(Device().ShownPath(straight.path));
        }
    }
    // The session swaps in the cut bitmap and path. The text is then read from the straightened
    // file, turned as the page is.
    if (cut) {
        m_pSession->Straighten(page.hBitmap, cut, straight.path);
        QueueRecognition(straight.path, page.nTurns);
    } else if (purpose == StraightenFor::Scan) {
        // Its text is read from the page as it will go into the PDF.
        QueueRecognition(page.strPath, page.nTurns);
    }
    // At exit only the pages take the answer.
    if (m_bClosing)
        return;
    // Failures while restraightening for a new look are collected, so that OnJobsDone tells them
    // in one message. Any other failure is told at once.
    if (!failure.isEmpty()) {
        if (purpose == StraightenFor::NewLook)
            m_newLookFailures << failure;
        else
            TellStraighteningFailed(failure);
        return;
    }
    // When nothing stood out, only the user's own request hears of it. After a scan or a new look,
    // the page silently stays as it was.
    if (!cut) {
        if (purpose == StraightenFor::Asked)
            MessageBox(this, QStringLiteral("No page stands out from what it lies on in this photo; it stays as it is."),
                       kCaption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The session has the new page either way. The screen is redrawn only when that page is the
    // one shown.
    if (m_pSession->Current() != n)
        return;
    ShowSessionPage();
    ShowCurrentPage();
    // The outline is shown after a scan or a request, not for each page redone for a new look.
    if (purpose != StraightenFor::NewLook)
        ShowCorners(straight, page.nTurns);
}

void CMainScanDlg::TellStraighteningFailed(const QString& reason)
{
    MessageBox(this, QStringLiteral("The page could not be straightened: %1. It stays as it was.").arg(reason), kCaption,
               MB_OK | MB_ICONEXCLAMATION);
}

void CMainScanDlg::RestraightenPages()
{
    // Only pages straightened before (those with an original path) are redone, each as its own
    // NewLook job.
    for (int n = 1; n <= m_pSession->Count(); ++n) {
        const PageRecord page = m_pSession->Page(n);
        if (!page.strOriginalPath.isEmpty())
            StraightenInBackground(page, StraightenFor::NewLook);
    }
}

void CMainScanDlg::OnJobsDone()
{
    // One message, however many pages kept their earlier look.
    if (!m_newLookFailures.isEmpty() && !m_bClosing)
        TellStraighteningFailed(m_newLookFailures.join(QStringLiteral("; ")));
    // Cleared even while closing, so failures never carry over into a later message.
    m_newLookFailures.clear();
    // Resumes a Make PDF that OnMakePDF put off while jobs were pending. The cursor saved there is
    // restored first. The flag is cleared before the queued call, so that call starts a fresh wait
    // if jobs are pending again.
    if (m_bMakePdfWhenIdle && !m_bClosing) {
        m_bMakePdfWhenIdle = false;
        SetCursor(m_hCursorBeforeMakePdf);
        // Outside the worker's answer: the Make PDF screen runs a loop of its own.
        QMetaObject::invokeMethod(this, [this] { OnMakePDF(); }, Qt::QueuedConnection);
    }
}

void CMainScanDlg::ShowCorners(const StraightenedPhoto& straight, int quarterTurns)
{
    // An odd number of quarter turns swaps width and height. For example, a 3000x4000 upright with
    // one turn fits as 4000x3000.
    const QSize shown = quarterTurns % 2 ? straight.upright.transposed() : straight.upright;
    const QRect target = FittedPageRect(shown);
    if (straight.reduced.isNull() || target.isEmpty())
        return;
    // The reduced picture is turned as the page is, stretched to exactly the target size, and
    // converted to RGB32 so the painter can draw on it.
    QImage picture = straight.reduced.transformed(QTransform().rotate(90.0 * quarterTurns))
                         .scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    // The outline is in the picture's own coordinates, with origin 0,0, since it is painted into
    // the picture and not into the window.
    const QPolygonF outline = CornersInView(straight.corners, straight.upright, quarterTurns, QRectF(QPointF(), target.size()));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // What was cut away is dimmed; the page keeps its light.
    QPainterPath cutAway;
    // Under the painter's default odd-even fill, the rectangle plus the page polygon leaves the
    // inside of the page unfilled, so only the part outside the page is dimmed.
    cutAway.addRect(QRectF(QPointF(), target.size()));
    cutAway.addPolygon(outline);
    painter.fillPath(cutAway, kCutAwayShade);
    // The line width is 1/120 of the target width, and at least 2 pixels. For example, a target
    // 600 wide gives 5.
    painter.setPen(QPen(kOutlineColour, std::max(2, target.width() / 120), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(outline);
    painter.end();

    // paintEvent draws this image at zoom 0 in place of the fitted page, until ResetView clears
    // it.
    m_imgCorners = picture;
    m_rcCorners = target;
    SetTimer(kCornersTimer, kCornersTimerMs);
    RedrawRect(m_rcPage);
}

void CMainScanDlg::OnUndoStraighten()
{
    CloseNoteEditor();
    const PageRecord page = m_pSession->CurrentPage();
    // The current page is read before the check, and the method returns when there is no page or
    // the page was never straightened.
    if (m_pSession->Current() < 1 || page.strOriginalPath.isEmpty())
        return;
    // The original must load before the session changes, so an unreadable original leaves the
    // straightened page untouched.
    const BitmapHandle original = LoadJpegBitmap(page.strOriginalPath);
    if (!original) {
        MessageBox(this, QStringLiteral("The photo as taken can no longer be read: %1").arg(Device().ShownPath(page.strOriginalPath)),
                   kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pSession->UndoStraighten(page.hBitmap, original);
    // The text is read again from the photo as taken, turned as the page is.
    QueueRecognition(page.strOriginalPath, page.nTurns);
    ShowSessionPage();
    ShowCurrentPage();
}

} // namespace vellumo
