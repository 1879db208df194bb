// The main screen's straightening: after a scan, on demand, and its undo.
#include "app/main_scan_dlg.h"

#include "imaging/corners_view.h"
#include "ocr/text_recogniser.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_session.h"
#include "pages/straighten_page_photo.h"
#include "platform/device_file_system.h"
#include "platform/message_box.h"
#include "settings/pdf_settings.h"

#include <QPainter>
#include <QPainterPath>

namespace vellumo {

namespace {

const QString kCaption = QStringLiteral("Vellumo");
// Seen over white paper and dark tables alike.
const QColor kOutlineColour(0, 190, 255);
const QColor kCutAwayShade(0, 0, 0, 120);

} // namespace

void CMainScanDlg::QueueRecognition(const QString& path, int quarterTurns)
{
    if (const QString language = m_pPDFSettings ? m_pPDFSettings->RecognitionLanguage() : QString(); !language.isEmpty())
        GetTextRecogniser()->Queue(Device().HostPath(path), language, quarterTurns);
}

void CMainScanDlg::OnStraightenPage()
{
    CloseNoteEditor();
    StraightenShownPage(true);
}

QString CMainScanDlg::PhotoTaken(const PageRecord& page)
{
    return page.strOriginalPath.isEmpty() ? page.strPath : page.strOriginalPath;
}

StraightenedPhoto CMainScanDlg::StraightenFromPhotoTaken(const PageRecord& page)
{
    // A page straightened before is cut afresh from its photo as taken.
    StraightenedPhoto straight = StraightenPagePhoto(PhotoTaken(page), m_pPDFSettings->Look());
    if (straight.path.isEmpty())
        return straight;
    const BitmapHandle bitmap = LoadJpegBitmap(straight.path);
    if (!bitmap) {
        Device().DeleteFile(straight.path);
        straight.error = QStringLiteral("%1 does not read back").arg(straight.path);
        straight.path.clear();
        return straight;
    }
    m_pSession->Straighten(page.hBitmap, bitmap, straight.path);
    QueueRecognition(straight.path, page.nTurns);
    return straight;
}

void CMainScanDlg::TellStraighteningFailed(const QString& reason)
{
    MessageBox(this, QStringLiteral("The page could not be straightened: %1. It stays as it was.").arg(reason), kCaption,
               MB_OK | MB_ICONEXCLAMATION);
}

bool CMainScanDlg::StraightenShownPage(bool asked)
{
    if (m_pSession->Current() < 1 || !m_hShownBitmap)
        return false;
    const PageRecord page = m_pSession->CurrentPage();
    const CursorShape before = SetCursor(CursorShape::Wait);
    const StraightenedPhoto straight = StraightenFromPhotoTaken(page);
    SetCursor(before);
    if (!straight.error.isEmpty()) {
        TellStraighteningFailed(straight.error);
        return false;
    }
    if (!straight.corners.found) {
        if (asked)
            MessageBox(this, QStringLiteral("No page stands out from what it lies on in this photo; it stays as it is."),
                       kCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    ShowSessionPage();
    ShowCurrentPage();
    ShowCorners(PhotoTaken(page), page.nTurns, straight.corners);
    return true;
}

void CMainScanDlg::RestraightenPages()
{
    const CursorShape before = SetCursor(CursorShape::Wait);
    QStringList failures;
    for (int n = 1; n <= m_pSession->Count(); ++n) {
        const PageRecord page = m_pSession->Page(n);
        if (page.strOriginalPath.isEmpty())
            continue;
        if (const StraightenedPhoto straight = StraightenFromPhotoTaken(page); !straight.error.isEmpty())
            failures << straight.error;
    }
    SetCursor(before);
    if (m_pSession->Current() >= 1) {
        ShowSessionPage();
        ShowCurrentPage();
    }
    // One message, however many pages kept their earlier look.
    if (!failures.isEmpty())
        TellStraighteningFailed(failures.join(QStringLiteral("; ")));
}

void CMainScanDlg::ShowCorners(const QString& photo, int quarterTurns, const PageCorners& corners)
{
    BitmapTable& bitmaps = BitmapTable::Instance();
    const BitmapHandle taken = bitmaps.LoadJpegFile(Device().HostPath(photo), PhotoCheck::HeaderAndEnd);
    bitmaps.SetQuarterTurns(taken, quarterTurns);
    const QSize shown = bitmaps.Size(taken);
    const QRect target = FittedPageRect(shown);
    QImage picture = FittedPixels(taken, target.size());
    bitmaps.Delete(taken);
    if (picture.isNull() || target.isEmpty())
        return;
    picture.convertTo(QImage::Format_RGB32);
    const QSize upright = quarterTurns % 2 ? shown.transposed() : shown;
    const QPolygonF outline = CornersInView(corners, upright, quarterTurns, QRectF(QPointF(), target.size()));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // What was cut away is dimmed; the page keeps its light.
    QPainterPath cutAway;
    cutAway.addRect(QRectF(QPointF(), target.size()));
    cutAway.addPolygon(outline);
    painter.fillPath(cutAway, kCutAwayShade);
    painter.setPen(QPen(kOutlineColour, std::max(2, target.width() / 120), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(outline);
    painter.end();

    m_imgCorners = picture;
    m_rcCorners = target;
    SetTimer(kCornersTimer, kCornersTimerMs);
    RedrawRect(m_rcPage);
}

void CMainScanDlg::OnUndoStraighten()
{
    CloseNoteEditor();
    const PageRecord page = m_pSession->CurrentPage();
    if (m_pSession->Current() < 1 || page.strOriginalPath.isEmpty())
        return;
    const BitmapHandle original = LoadJpegBitmap(page.strOriginalPath);
    if (!original) {
        MessageBox(this, QStringLiteral("The photo as taken can no longer be read: %1").arg(page.strOriginalPath),
                   kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_pSession->UndoStraighten(page.hBitmap, original);
    QueueRecognition(page.strOriginalPath, page.nTurns);
    ShowSessionPage();
    ShowCurrentPage();
}

} // namespace vellumo
