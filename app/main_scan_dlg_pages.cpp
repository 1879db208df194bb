#include "app/main_scan_dlg.h"

#include "pages/capture_page_photo.h"
#include "pages/page_session.h"
#include "platform/device_file_system.h"
#include "platform/soft_key_bar.h"
#include "res/resource_ids.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

namespace vellumo {

int CMainScanDlg::PageMenuKeyCommand(const QKeyEvent& event) const
{
    // The menu's own keys, as it shows them beside its items.
    if (!m_hMenuBar)
        return 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return m_hMenuBar->CommandForKey(QKeySequence(QKeyCombination(modifiers, Qt::Key(event.key()))));
}

void CMainScanDlg::OnTurnPage(int quarterTurnsRight)
{
    // As a tap would: an open note editor goes first, keeping nothing.
    CloseNoteEditor();
    if (!m_pSession->TurnCurrent(quarterTurnsRight))
        return;
    ShowSessionPage();
    // Its text is read again the way the page now stands.
    QueueRecognition(m_pSession->CurrentPage().strPath, m_pSession->CurrentPage().nTurns);
    m_nZoom = 0;
    ShowCurrentPage();
}

void CMainScanDlg::OnMovePage(int places)
{
    CloseNoteEditor();
    if (!m_pSession->MoveCurrent(places))
        return;
    for (const Rect* rect : {&m_rcPrev, &m_rcNext, &m_rcCounter})
        RedrawRect(*rect);
}

QStringList CMainScanDlg::DroppedPhotos(const QMimeData& data)
{
    QStringList photos;
    for (const QUrl& url : data.urls()) {
        const QFileInfo file(url.toLocalFile());
        const QString suffix = file.suffix().toLower();
        if (url.isLocalFile() && file.isFile() && (suffix == u"jpg" || suffix == u"jpeg"))
            photos << file.absoluteFilePath();
    }
    // In name order, as a folder lists them.
    std::sort(photos.begin(), photos.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    return photos;
}

void CMainScanDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedPhotos(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainScanDlg::dropEvent(QDropEvent* event)
{
    const QStringList photos = DroppedPhotos(*event->mimeData());
    if (photos.isEmpty())
        return;
    event->acceptProposedAction();
    CloseNoteEditor();
    // Each is checked as a scan is: one that does not load is told and not kept.
    for (const QString& photo : photos) {
        if (CopyPagePhoto(m_pCaptureCounter, photo, m_strCapturePath) && !AddPhotoPage())
            Device().DeleteFile(m_strCapturePath);
    }
}

} // namespace vellumo
