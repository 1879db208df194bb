#include "app/main_scan_dlg.h"

#include "help/dlg_about.h"
#include "help/dlg_help.h"
#include "mail/mail_session.h"
#include "mail/outbox_report_text.h"
#include "mail/sender_accounts.h"
#include "platform/message_box.h"
#include "ocr/text_recogniser.h"
#include "pages/capture_counter.h"
#include "pages/capture_page_photo.h"
#include "pages/dlg_image_note.h"
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "pages/page_session.h"
#include "res/menu_resources.h"
#include "res/resource_ids.h"
#include "settings/general_settings.h"
#include "settings/main_setting_dlg.h"
#include "settings/pdf_settings.h"

#include "platform/device_file_system.h"
#include "platform/device_screen.h"
#include "platform/replacing_file.h"
#include "platform/message_box.h"
#include "platform/registry_hive.h"
#include "platform/worker_queue.h"

namespace vellumo {

CMainScanDlg::CMainScanDlg(QWidget* parent)
    : CDialogBase(IDD_MAINSCAN, parent), m_hIcon(QStringLiteral(":/skin/logo.svg"))
{
    setWindowTitle(QStringLiteral("Vellumo"));
    setAcceptDrops(true);
    SetFullScreen(false);
    CreateScrollBars();
    m_pGeneralSettings = GetGeneralSettings();
    if (!m_pGeneralSettings->Load()) {
        m_strStartFailure = CurrentRegistry() ? CurrentRegistry()->LastError() : QString();
        return;
    }
    m_pSession = std::make_unique<PageSession>(GetPageList(), m_pGeneralSettings);
    connect(m_pSession.get(), &PageSession::SaveFailed, this, &CMainScanDlg::TellSaveFailed);
    m_pJobs = new WorkerQueue(this);
    connect(m_pJobs, &WorkerQueue::Idle, this, &CMainScanDlg::OnJobsDone);
    RestorePages();
}

CMainScanDlg::~CMainScanDlg() = default;

void CMainScanDlg::RestorePages()
{
    const QString saved = m_pGeneralSettings->m_strScanPages;
    if (saved.isEmpty())
        return;
    m_hPrevCursor = SetCursor(CursorShape::Wait);
    // Each photo is proven by its header, not decoded: start-up stays quick at
    // any number of pages, and only the page on screen is ever decoded.
    QList<PageRecord> restored;
    for (const SavedPage& page : CPageList::ParsePageList(saved)) {
        QString unusableCopy;
        const PageRecord record = LoadSavedPage(page, &unusableCopy);
        // A straightened copy that cannot be used goes, rather than lie beside
        // the next straightening of the photo.
        if (!unusableCopy.isEmpty())
            CPageList::RemovePhoto(unusableCopy);
        if (record.hBitmap)
            restored.push_back(record);
    }
    m_pSession->Restore(restored);
    SetCursor(m_hPrevCursor);
    m_bCanZoomIn = m_pSession->HasPages();
    m_hShownBitmap = m_pSession->CurrentPage().hBitmap;
}

bool CMainScanDlg::OnInitDialog()
{
    if (!StartedWell()) {
        MessageBox(this,
                   QStringLiteral("The saved pages and options could not be read: %1. Vellumo ends without "
                                  "changing them; try again in a moment.")
                       .arg(m_strStartFailure),
                   QStringLiteral("Vellumo"), MB_OK | MB_ICONEXCLAMATION);
        // Ended once the modal loop runs; ending before it would not end it.
        QMetaObject::invokeMethod(this, [this] { EndDialog(IDCANCEL); }, Qt::QueuedConnection);
        return true;
    }
    setWindowIcon(m_hIcon);
    if (const SoftKeyMenu* menu = FindMenuResource(IDR_MAINMENU); menu && CreateMenuBar(*menu))
        m_hMenuBar = MenuBar();
    // This window is the handset's screen; its soft keys are the shell's menu bar.
    SetDeviceScreen(this, m_hMenuBar);
    m_pPDFSettings = GetPDFSettings();
    m_pPDFSettings->Load();
    // What a build killed while writing left behind goes now.
    for (const QString& folder : {kPagePhotoFolder, QStringLiteral("\\My Documents"), m_pPDFSettings->m_strStoreFolder})
        ReplacingFile::RemoveStale(Device().HostPath(folder));
    m_pCaptureCounter = GetCaptureCounter();
    m_pMailSession = GetMailSession();
    // Mail an earlier run left in an outbox goes out now, off this thread.
    connect(m_pMailSession->Sender(), &messaging::OutboxSender::Finished, this,
            [this](const messaging::OutboxReport& report, bool asked) {
                const OutboxNotice notice = OutboxReportNotice(report, asked);
                if (!notice.text.isEmpty())
                    MessageBox(this, notice.text, QStringLiteral("Vellumo"),
                               MB_OK | (notice.warning ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
            });
    m_pMailSession->Sender()->Start(false);
    LayoutMainScreen();
    return true;
}

void CMainScanDlg::TellSaveFailed(const QString& reason)
{
    MessageBox(this,
               QStringLiteral("The pages could not be saved: %1. Vellumo tries again with the next change and "
                              "when it closes.")
                   .arg(reason),
               QStringLiteral("Vellumo"), MB_OK | MB_ICONEXCLAMATION);
}

void CMainScanDlg::SaveAtExit()
{
    QStringList photos;
    if (m_pSession->SaveAtExit(&photos))
        return;
    // Last chance: the photos stay where they are, and the user knows which.
    MessageBox(nullptr,
               QStringLiteral("The pages could not be saved: %1. Their photos stay where they are:\n%2")
                   .arg(CurrentRegistry()->LastError(), photos.join(u'\n')),
               QStringLiteral("Vellumo"), MB_OK | MB_ICONEXCLAMATION);
}

void CMainScanDlg::OnDestroy()
{
    ReleaseSkinBitmaps();
    m_bClosing = true;
    // What the worker wrote reaches the pages before they are saved.
    if (m_pJobs)
        m_pJobs->Finish();
    if (m_pSession) {
        SaveAtExit();
        m_pSession.reset();
        ReleasePageList();
    }
    if (m_pGeneralSettings) {
        ReleaseGeneralSettings();
        m_pGeneralSettings = nullptr;
    }
    if (m_pPDFSettings) {
        ReleasePDFSettings();
        m_pPDFSettings = nullptr;
    }
    // Stops the background recognition with the screen that fed it.
    ReleaseTextRecogniser();
    if (m_pCaptureCounter) {
        ReleaseCaptureCounter();
        m_pCaptureCounter = nullptr;
    }
    if (m_pMailSession) {
        ReleaseMailSession();
        m_pMailSession = nullptr;
    }
    CloseNoteEditor();
    if (m_nWaitTimer != 0) {
        // The wait cursor the timer was to take away goes with the screen.
        KillTimer(m_nWaitTimer);
        m_nWaitTimer = 0;
        SetCursor(m_hPrevCursor);
    }
}

void CMainScanDlg::StartWaitTimer()
{
    if (m_nWaitTimer != 0)
        KillTimer(m_nWaitTimer);
    m_nWaitTimer = SetTimer(kWaitTimer, kWaitTimerMs);
}

void CMainScanDlg::OnTimer(int id)
{
    if (id == kWaitTimer) {
        SetCursor(m_hPrevCursor);
        KillTimer(kWaitTimer);
        m_nWaitTimer = 0;
    } else if (id == kCornersTimer) {
        KillTimer(kCornersTimer);
        m_imgCorners = QImage();
        RedrawRect(m_rcPage);
    }
}

void CMainScanDlg::OnCommand(int id)
{
    switch (id) {
    case IDOK:
        // OK (the Enter key, a stray default) never ends the main screen.
        return;
    case ID_MENU_SETTINGS: {
        const PageLook look = m_pPDFSettings->Look();
        CMainSettingDlg settings(SenderAccountNames(*m_pMailSession), nullptr);
        settings.DoModal();
        // The pages in the PDF take the look chosen now.
        if (m_pPDFSettings->Look() != look)
            RestraightenPages();
        return;
    }
    case ID_MENU_SENDOUTBOX:
        m_pMailSession->Sender()->Start(true);
        return;
    case ID_MENU_HELP: {
        CDlgHelp help(nullptr);
        help.DoModal();
        return;
    }
    case ID_MENU_ABOUT: {
        CDlgAbout about(nullptr);
        about.DoModal();
        return;
    }
    case ID_MENU_ROTATE_LEFT:
        OnTurnPage(-1);
        return;
    case ID_MENU_ROTATE_RIGHT:
        OnTurnPage(1);
        return;
    case ID_MENU_MOVE_EARLIER:
        OnMovePage(-1);
        return;
    case ID_MENU_MOVE_LATER:
        OnMovePage(1);
        return;
    case ID_MENU_STRAIGHTEN:
        OnStraightenPage();
        return;
    case ID_MENU_UNDO_STRAIGHTEN:
        OnUndoStraighten();
        return;
    default:
        CDialogBase::OnCommand(id);
    }
}


} // namespace vellumo
