// The main screen's pen handling and the commands of its buttons.
#include "app/main_scan_dlg.h"

#include "app/zoom_view.h"
#include "pages/capture_page_photo.h"
#include "pages/dlg_image_note.h"
#include "pages/dlg_scan_page.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_session.h"
#include "pdf/dlg_make_pdf.h"
#include "platform/device_file_system.h"
#include "platform/message_box.h"
#include "platform/worker_queue.h"
#include "settings/general_settings.h"
#include "settings/pdf_settings.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QToolTip>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace vellumo {

struct CMainScanDlg::Button {
    Rect CMainScanDlg::*rect;
    bool (CMainScanDlg::*enabled)() const;  // null: always enabled
    bool CMainScanDlg::*pressed;
    void (CMainScanDlg::*command)();
    const char* tip;  // what it does and its key
};

// Hit-test order.
const CMainScanDlg::Button CMainScanDlg::kButtons[8] = {
    {&CMainScanDlg::m_rcDelete, &CMainScanDlg::HasPages, &CMainScanDlg::m_bDownDelete, &CMainScanDlg::OnDeletePage,
     "Delete this page (Delete)"},
    {&CMainScanDlg::m_rcPrev, &CMainScanDlg::CanPrev, &CMainScanDlg::m_bDownPrev, &CMainScanDlg::OnPrevPage,
     "Previous page (Left, Page Up)"},
    {&CMainScanDlg::m_rcNext, &CMainScanDlg::CanNext, &CMainScanDlg::m_bDownNext, &CMainScanDlg::OnNextPage,
     "Next page (Right, Page Down)"},
    {&CMainScanDlg::m_rcZoomIn, &CMainScanDlg::CanZoomIn, &CMainScanDlg::m_bDownZoomIn, &CMainScanDlg::OnZoomIn,
     "Zoom in (+, Ctrl+wheel)"},
    {&CMainScanDlg::m_rcZoomOut, &CMainScanDlg::CanZoomOut, &CMainScanDlg::m_bDownZoomOut, &CMainScanDlg::OnZoomOut,
     "Zoom out (-, Ctrl+wheel)"},
    {&CMainScanDlg::m_rcNote, &CMainScanDlg::HasPages, &CMainScanDlg::m_bDownNote, &CMainScanDlg::OnNote,
     "Note on this page (N)"},
    {&CMainScanDlg::m_rcScan, nullptr, &CMainScanDlg::m_bDownScan, &CMainScanDlg::OnScanPage, "Scan a page (S)"},
    {&CMainScanDlg::m_rcMakePDF, &CMainScanDlg::HasPages, &CMainScanDlg::m_bDownMakePDF, &CMainScanDlg::OnMakePDF,
     "Make a PDF of the pages (P)"},
};

QString CMainScanDlg::ToolTipAt(QPoint point) const
{
    const Button* button = HitTest(point);
    return button ? QString::fromLatin1(button->tip) : QString();
}

bool CMainScanDlg::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const QString tip = ToolTipAt(help->pos()); !tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        return true;
    }
    return CDialogBase::event(event);
}

bool CMainScanDlg::IsEnabled(const Button& button) const
{
    return !button.enabled || (this->*button.enabled)();
}

bool CMainScanDlg::CanPrev() const { return m_pSession && m_pSession->CanPrev(); }
bool CMainScanDlg::CanNext() const { return m_pSession && m_pSession->CanNext(); }
bool CMainScanDlg::HasPages() const { return m_pSession && m_pSession->HasPages(); }

const CMainScanDlg::Button* CMainScanDlg::HitTest(QPoint point) const
{
    for (const Button& button : kButtons) {
        if ((this->*button.rect).Contains(point.x(), point.y()))
            return &button;
    }
    return nullptr;
}

void CMainScanDlg::CloseNoteEditor()
{
    if (m_pNoteDlg) {
        m_pNoteDlg->DestroyWindow();
        m_pNoteDlg.reset();
    }
}

void CMainScanDlg::mousePressEvent(QMouseEvent* event)
{
    // A tap anywhere closes the note editor without keeping its text.
    CloseNoteEditor();
    const QPoint point = event->position().toPoint();
    const Button* button = HitTest(point);
    if (!button && m_nZoom > 0 && m_rcView.Contains(point.x(), point.y())) {
        // The zoomed page follows the pointer that drags it.
        m_dragFrom = point;
        m_dragOrigin = {m_nScrollX, m_nScrollY};
        m_bDragging = true;
        setCursor(Qt::ClosedHandCursor);
        return;
    }
    if (!button || !IsEnabled(*button))
        return;
    this->*button->pressed = true;
    RedrawRect(this->*button->rect);
}

void CMainScanDlg::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_bDragging) {
        const QPoint moved = (m_dragFrom - point) / std::max(1, m_nZoom);
        PanBy(m_dragOrigin.x() + moved.x() - m_nScrollX, m_dragOrigin.y() + moved.y() - m_nScrollY);
        return;
    }
    for (const Button& button : kButtons) {
        if (this->*button.pressed && IsEnabled(button)) {
            if (!(this->*button.rect).Contains(point.x(), point.y())) {
                this->*button.pressed = false;
                RedrawRect(this->*button.rect);
            }
            break;
        }
    }
    CDialogBase::mouseMoveEvent(event);
}

void CMainScanDlg::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        m_bDragging = false;
        unsetCursor();
        return;
    }
    // The pen got here by moving: a button it left pops back first.
    mouseMoveEvent(event);
    const Button* button = HitTest(event->position().toPoint());
    if (!button || !IsEnabled(*button))
        return;
    this->*button->pressed = false;
    RedrawRect(this->*button->rect);
    (this->*button->command)();
}

void CMainScanDlg::keyPressEvent(QKeyEvent* event)
{
    // Every button has a key; a disabled button's key does nothing, as its tap.
    struct Key {
        int key;
        Rect CMainScanDlg::*button;
    };
    static const Key keys[] = {
        {Qt::Key_Left, &CMainScanDlg::m_rcPrev},       {Qt::Key_PageUp, &CMainScanDlg::m_rcPrev},
        {Qt::Key_Right, &CMainScanDlg::m_rcNext},      {Qt::Key_PageDown, &CMainScanDlg::m_rcNext},
        {Qt::Key_Plus, &CMainScanDlg::m_rcZoomIn},     {Qt::Key_Equal, &CMainScanDlg::m_rcZoomIn},
        {Qt::Key_Minus, &CMainScanDlg::m_rcZoomOut},   {Qt::Key_Delete, &CMainScanDlg::m_rcDelete},
        {Qt::Key_N, &CMainScanDlg::m_rcNote},          {Qt::Key_S, &CMainScanDlg::m_rcScan},
        {Qt::Key_Space, &CMainScanDlg::m_rcScan},      {Qt::Key_P, &CMainScanDlg::m_rcMakePDF},
    };
    if (const int command = PageMenuKeyCommand(*event)) {
        OnCommand(command);
        return;
    }
    // Escape never ends the program from here; Ctrl+Q and the window's close button do.
    if (event->key() == Qt::Key_Escape) {
        CloseNoteEditor();
        return;
    }
    if (event->key() == Qt::Key_Q && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        close();
        return;
    }
    // Ctrl with plus or minus zooms as the wheel does: around the pointer over the page.
    const bool control = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (control && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal || event->key() == Qt::Key_Minus)) {
        CloseNoteEditor();
        ZoomAround(mapFromGlobal(QCursor::pos()), event->key() == Qt::Key_Minus ? -1 : 1);
        return;
    }
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        CDialogBase::keyPressEvent(event);
        return;
    }
    // While zoomed in the arrows move over the page; Page Up and Down still turn pages.
    if (m_nZoom > 0 && PanWithKey(event->key())) {
        CloseNoteEditor();
        return;
    }
    for (const Key& key : keys) {
        if (key.key != event->key())
            continue;
        // As with a tap, the note editor goes first, its text not kept: the
        // command may load another page's note into the text it writes to.
        CloseNoteEditor();
        for (const Button& button : kButtons) {
            if (button.rect == key.button && IsEnabled(button))
                (this->*button.command)();
        }
        return;
    }
    CDialogBase::keyPressEvent(event);
}

bool CMainScanDlg::PanWithKey(int key)
{
    const int stepX = PanStep(SourceExtent(m_rcView.Width(), Qt::Horizontal));
    const int stepY = PanStep(SourceExtent(m_rcView.Height(), Qt::Vertical));
    switch (key) {
    case Qt::Key_Left: PanBy(-stepX, 0); return true;
    case Qt::Key_Right: PanBy(stepX, 0); return true;
    case Qt::Key_Up: PanBy(0, -stepY); return true;
    case Qt::Key_Down: PanBy(0, stepY); return true;
    default: return false;
    }
}

void CMainScanDlg::wheelEvent(QWheelEvent* event)
{
    if ((event->modifiers() & Qt::ControlModifier) && m_hShownBitmap && event->angleDelta().y() != 0) {
        ZoomAround(event->position().toPoint(), event->angleDelta().y() > 0 ? 1 : -1);
        event->accept();
        return;
    }
    if (m_nZoom < 1 || !m_hShownBitmap) {
        CDialogBase::wheelEvent(event);
        return;
    }
    // A notch (120) moves as many arrow steps as the desktop's wheel lines;
    // Shift turns the vertical wheel sideways.
    QPoint delta = event->angleDelta();
    if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = {delta.y(), 0};
    const int lines = QApplication::wheelScrollLines();
    const int stepX = PanStep(SourceExtent(m_rcView.Width(), Qt::Horizontal)) * lines;
    const int stepY = PanStep(SourceExtent(m_rcView.Height(), Qt::Vertical)) * lines;
    PanBy(-delta.x() * stepX / 120, -delta.y() * stepY / 120);
    event->accept();
}

void CMainScanDlg::ShowSessionPage()
{
    m_hShownBitmap = m_pSession->CurrentPage().hBitmap;
}

void CMainScanDlg::ShowCurrentPage()
{
    m_bCanZoomIn = true;
    m_bCanZoomOut = false;
    // The same page may show other pixels now (a turn): reduced afresh.
    m_imgFitted = QImage();
    ResetView();
    for (const Rect* rect : {&m_rcZoomIn, &m_rcZoomOut, &m_rcNote, &m_rcCounter, &m_rcPage})
        RedrawRect(*rect);
}

void CMainScanDlg::OnPrevPage()
{
    m_nZoom = 0;
    m_pSession->GoTo(m_pSession->Current() - 1);
    ShowSessionPage();
    RedrawRect(m_rcPrev);
    RedrawRect(m_rcNext);
    ShowCurrentPage();
}

void CMainScanDlg::OnNextPage()
{
    m_nZoom = 0;
    m_pSession->GoTo(m_pSession->Current() + 1);
    ShowSessionPage();
    RedrawRect(m_rcPrev);
    RedrawRect(m_rcNext);
    ShowCurrentPage();
}

void CMainScanDlg::ShowEmptyScreen()
{
    m_hShownBitmap = {};
    m_nZoom = 0;
    m_bCanZoomIn = m_bCanZoomOut = false;
    m_wndHScroll->hide();
    m_wndVScroll->hide();
    update();
}

void CMainScanDlg::OnDeletePage()
{
    if (MessageBox(nullptr, QStringLiteral("Are your sure to delete this page?"), QStringLiteral("Vellumo"),
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    m_pSession->DeleteCurrent();
    if (!m_pSession->HasPages()) {
        ShowEmptyScreen();
        return;
    }
    m_nZoom = 0;
    RedrawRect(m_rcPrev);
    RedrawRect(m_rcNext);
    ShowSessionPage();
    ShowCurrentPage();
}

// Each step of the buttons and keys keeps the middle of what was shown in the middle.
void CMainScanDlg::OnZoomIn() { StepZoom(1, ViewCentre()); }

void CMainScanDlg::OnZoomOut() { StepZoom(-1, ViewCentre()); }

void CMainScanDlg::StepZoom(int step, QPoint centre)
{
    m_nZoom += step;
    if (m_nZoom > 5 || m_nZoom < 0)
        return;
    m_bCanZoomIn = m_nZoom < 5;
    m_bCanZoomOut = m_nZoom > 0;
    RedrawRect(m_rcZoomIn);
    RedrawRect(m_rcZoomOut);
    ApplyZoom(centre);
}

void CMainScanDlg::ZoomAround(QPoint pointer, int step)
{
    if (!m_hShownBitmap || m_nZoom + step < 0 || m_nZoom + step > 5)
        return;
    // The point of the page under the pointer stays under it; with the
    // pointer off the page, the middle stays in the middle.
    if (!m_rcPage.Contains(pointer.x(), pointer.y())) {
        StepZoom(step, ViewCentre());
        return;
    }
    const QPoint middle((m_rcPage.left + m_rcPage.right) / 2, (m_rcPage.top + m_rcPage.bottom) / 2);
    StepZoom(step, CentreKeeping(BitmapPointAt(pointer), pointer, middle, m_nZoom + step));
}

QPoint CMainScanDlg::BitmapPointAt(QPoint point)
{
    if (m_nZoom < 1) {
        const QRect fitted = FittedPageRect();
        if (fitted.isEmpty())
            return {m_nImageWidth / 2, m_nImageHeight / 2};
        return {(point.x() - fitted.left()) * m_nImageWidth / fitted.width(),
                (point.y() - fitted.top()) * m_nImageHeight / fitted.height()};
    }
    return {m_nScrollX + (point.x() - m_rcView.left) / m_nZoom, m_nScrollY + (point.y() - m_rcView.top) / m_nZoom};
}

void CMainScanDlg::OnNote()
{
    if (!m_pNoteDlg) {
        m_pNoteDlg = std::make_unique<CDlgImageNote>(m_pSession->CurrentPage().strNote, this);
        // Queued: the handler closes the editor, which must not go while it speaks.
        connect(m_pNoteDlg.get(), &CDlgImageNote::NoteDone, this, &CMainScanDlg::OnNoteDone, Qt::QueuedConnection);
        m_pNoteDlg->Create(this);
    }
    m_pNoteDlg->show();
}

void CMainScanDlg::OnNoteDone(bool confirmed, const QString& note)
{
    if (confirmed) {
        m_pSession->SetCurrentNote(note);
        RedrawRect(m_rcNote);
    }
    CloseNoteEditor();
}

void CMainScanDlg::OnScanPage()
{
    if (m_pGeneralSettings->m_bOpenCameraTip) {
        CDlgScanPage tip;
        if (tip.DoModal() != IDOK)
            return;
    }
    // A scan while the timer still runs keeps the cursor it will put back: the
    // one in place now is its own wait cursor.
    const CursorShape previous = SetCursor(CursorShape::Wait);
    if (m_nWaitTimer == 0)
        m_hPrevCursor = previous;
    StartWaitTimer();
    CapturedPhotos photos;
    if (!CapturePagePhoto(m_pCaptureCounter, photos, this))
        return;
    // Each photo becomes a page, in order; the last one is shown. A copy that
    // does not load goes; the camera's own file is the only one and stays.
    for (const QString& photo : photos.devicePaths) {
        m_strCapturePath = photo;
        if (!AddPhotoPage() && photos.copies)
            Device().DeleteFile(photo);
    }
}

bool CMainScanDlg::AddPhotoPage()
{
    // The timer owns m_hPrevCursor; the load keeps its own, so the arrow comes back.
    const CursorShape beforeLoad = SetCursor(CursorShape::Wait);
    const NewPagePhoto photo = LoadNewPagePhoto(m_strCapturePath);
    SetCursor(beforeLoad);
    // A photo that does not load leaves the previous page shown, everything as it was.
    if (!photo.bitmap) {
        MessageBox(this, photo.problem, QStringLiteral("Vellumo"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    m_hShownBitmap = photo.bitmap;
    m_pSession->Append(PageRecord{photo.bitmap, m_strCapturePath, QString()});
    m_bCanZoomIn = true;
    // The new page is shown fitted, whatever the zoom step was.
    ResetView();
    update();
    // Shown as taken at once; the straightened page replaces it when it is ready,
    // and its text is read from the page as it will go into the PDF.
    if (m_pGeneralSettings->m_bAutoStraighten)
        StraightenInBackground(m_pSession->CurrentPage(), StraightenFor::Scan);
    else
        QueueRecognition(m_strCapturePath, 0);
    return true;
}

void CMainScanDlg::OnMakePDF()
{
    // The PDF is made of the pages as they will stay: a page still being
    // straightened is waited for, without holding the window.
    if (m_pJobs->Pending() > 0) {
        if (!m_bMakePdfWhenIdle)
            m_hCursorBeforeMakePdf = SetCursor(CursorShape::Wait);
        m_bMakePdfWhenIdle = true;
        return;
    }
    CDlgMakePDF dlg(*m_pSession, nullptr);
    // OK only when the PDF was made and the pages removed with their photos.
    if (dlg.DoModal() == IDOK)
        ShowEmptyScreen();
}

} // namespace vellumo
