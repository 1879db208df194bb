// The main screen's straightening: after a scan, on demand, and its undo.
#include "app/main_scan_dlg.h"

#include "imaging/corners_view.h"
#include "ocr/text_recogniser.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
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

void CMainScanDlg::QueueRecognition(const QString& path)
{
    if (const QString language = m_pPDFSettings ? m_pPDFSettings->RecognitionLanguage() : QString(); !language.isEmpty())
        GetTextRecogniser()->Queue(Device().HostPath(path), language);
}

void CMainScanDlg::OnStraightenPage()
{
    CloseNoteEditor();
    StraightenShownPage(true);
}

bool CMainScanDlg::StraightenShownPage(bool asked)
{
    if (m_nCurPage < 1 || !m_hShownBitmap)
        return false;
    // A page straightened before is cut afresh from its photo as taken.
    const PageRecord page = m_curPage;
    const QString photo = page.strOriginalPath.isEmpty() ? page.strPath : page.strOriginalPath;
    const CursorShape before = SetCursor(CursorShape::Wait);
    StraightenedPhoto straight = StraightenPagePhoto(photo, m_pPDFSettings->Look());
    BitmapHandle bitmap;
    if (!straight.path.isEmpty()) {
        bitmap = LoadJpegBitmap(this, straight.path, false);
        if (!bitmap) {
            Device().DeleteFile(straight.path);
            straight.error = QStringLiteral("%1 does not read back").arg(straight.path);
        }
    }
    SetCursor(before);
    if (!straight.error.isEmpty()) {
        MessageBox(this,
                   QStringLiteral("The page could not be straightened: %1. It stays as photographed.").arg(straight.error),
                   kCaption, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!straight.corners.found) {
        if (asked)
            MessageBox(this, QStringLiteral("No page stands out from what it lies on in this photo; it stays as it is."),
                       kCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_pPageList->StraightenPage(page.hBitmap, bitmap, straight.path);
    QueueRecognition(straight.path);
    LoadCurrentPage();
    ShowCurrentPage();
    ShowCorners(photo, page.nTurns, straight.corners);
    return true;
}

void CMainScanDlg::ShowCorners(const QString& photo, int quarterTurns, const PageCorners& corners)
{
    BitmapTable& bitmaps = BitmapTable::Instance();
    const BitmapHandle taken = bitmaps.LoadJpegFile(Device().HostPath(photo), PhotoCheck::HeaderAndEnd);
    bitmaps.SetQuarterTurns(taken, quarterTurns);
    const QSize shown = bitmaps.Size(taken);
    const QRect target = FittedPageRect(shown);
    QImage picture = bitmaps.Pixels(taken, target.size());
    bitmaps.Delete(taken);
    if (picture.isNull() || target.isEmpty())
        return;
    picture = picture.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_RGB32);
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
    if (m_nCurPage < 1 || m_curPage.strOriginalPath.isEmpty())
        return;
    const BitmapHandle original = LoadJpegBitmap(this, m_curPage.strOriginalPath, false);
    if (!original) {
        MessageBox(this, QStringLiteral("The photo as taken can no longer be read: %1").arg(m_curPage.strOriginalPath),
                   kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const QString photo = m_curPage.strOriginalPath;
    m_pPageList->UndoStraighten(m_curPage.hBitmap, original);
    QueueRecognition(photo);
    LoadCurrentPage();
    ShowCurrentPage();
}

} // namespace vellumo
