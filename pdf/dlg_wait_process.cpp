#include "pdf/dlg_wait_process.h"

#include "ocr/text_recogniser.h"
#include "pages/page_list.h"
#include "pdf/page_texts.h"
#include "pdf/pdf_builder.h"
#include "settings/pdf_settings.h"
#include "platform/device_screen.h"
#include "res/resource_ids.h"
#include "ui/shell_bars.h"
#include "ui/skinned_screen.h"

#include <QFontMetrics>
#include <QPainter>
#include <QProgressBar>

namespace vellumo {

namespace {

// The template's 135 x 14 dialog units in the screen's font.
QSize TemplateSize(const QWidget* dialog)
{
    const QFontMetrics metrics(dialog->font());
    return {135 * metrics.averageCharWidth() / 4, 14 * metrics.height() / 8};
}

} // namespace

static_assert(CDlgWaitProcess::kTemplate == IDD_WAITPROCESS);

CDlgWaitProcess::CDlgWaitProcess(const QString& pdfPath, const CPageList& pages, QWidget* parent)
    : CDlgPopup(kTemplate, parent), m_progress(new QProgressBar(this)), m_strPdfPath(pdfPath), m_pages(pages)
{
    // A popup without caption or border.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Make PDF"));
    SetDlgItemId(m_progress, IDC_PROGRESS);
    m_progress->setTextVisible(false);
    const QSize size = TemplateSize(this);
    resize(size);
    m_progress->setGeometry(0, 0, size.width(), size.height());
}

CDlgWaitProcess::~CDlgWaitProcess() { RestoreCursor(); }

bool CDlgWaitProcess::OnInitDialog()
{
    m_progress->setRange(0, kBarMax);
    m_progress->setValue(0);
    m_nTick = 0;

    m_hOldCursor = SetCursor(CursorShape::Wait);
    m_bWaitCursor = true;

    // The main screen's soft keys would show through; they come back when we go.
    HideShellBars(true);

    const QRect screen = DeviceScreenRect();
    move(screen.center() - QPoint(width() / 2, height() / 2));
    raise();
    activateWindow();

    SetTimer(kTickTimer, kTickTimerMs);
    SetTimer(kStartTimer, kStartTimerMs);
    return true;
}

void CDlgWaitProcess::OnDestroy()
{
    // A screen that ends without finishing (a failed build, Cancel) must not leave
    // the wait cursor; the soft keys come back with every screen's end.
    RestoreCursor();
}

void CDlgWaitProcess::OnTimer(int id)
{
    if (id == kTickTimer) {
        if (++m_nTick >= kBarMax)
            m_nTick = 0;
        m_progress->setValue(m_nTick);
    } else if (id == kStartTimer) {
        KillTimer(kStartTimer);
        StartWhenRecognised();
    }
}

void CDlgWaitProcess::StartWhenRecognised()
{
    if (m_strOcrLanguage.isEmpty()) {
        BuildPdf();
        return;
    }
    // Pages added before recognition was switched on, or read in another
    // language, are queued now; each page read moves the bar.
    KillTimer(kTickTimer);
    CTextRecogniser* recogniser = GetTextRecogniser();
    connect(recogniser, &CTextRecogniser::Recognised, this, &CDlgWaitProcess::ShowRecognition, Qt::QueuedConnection);
    const QStringList paths = PagePhotoHostPaths(m_pages);
    for (int n = 1; n <= m_pages.GetCount(); ++n) {
        PageRecord page;
        if (m_pages.GetPage(n, page))
            recogniser->Queue(paths[n - 1], m_strOcrLanguage, page.nTurns);
    }
    m_bWaitingForText = true;
    ShowRecognition();
}

int CDlgWaitProcess::PagesBeingRecognised() const
{
    return GetTextRecogniser()->PendingCount(PagePhotoHostPaths(m_pages));
}

void CDlgWaitProcess::ShowRecognition()
{
    if (!m_bWaitingForText)
        return;
    const int total = m_pages.GetCount();
    const int waiting = PagesBeingRecognised();
    m_progress->setValue(total > 0 ? kBarMax * (total - waiting) / total : kBarMax);
    if (waiting > 0) {
        ShowActivity(QStringLiteral("Recognising text: page %1 of %2").arg(total - waiting + 1).arg(total));
        return;
    }
    m_bWaitingForText = false;
    disconnect(GetTextRecogniser(), &CTextRecogniser::Recognised, this, &CDlgWaitProcess::ShowRecognition);
    BuildPdf();
}

void CDlgWaitProcess::ShowActivity(const QString& text)
{
    m_progress->setFormat(text);
    m_progress->setTextVisible(true);
    emit Activity(text);
}

void CDlgWaitProcess::BuildPdf()
{
    // Built on the worker from the pages as they are now; the screen stays
    // live and the bar follows the pages written.
    KillTimer(kTickTimer);
    m_bBuilding = true;
    const std::vector<PdfPage> pages = PdfPagesOf(&m_pages);
    const QString path = m_strPdfPath;
    const QString language = m_strOcrLanguage;
    const PaperSize paper = PaperSizeFromStored(GetPDFSettings()->m_nPageSize);
    const PdfProgress progress = [this](int page, int of) {
        QMetaObject::invokeMethod(this, [this, page, of] { ShowWriting(page, of); }, Qt::QueuedConnection);
    };
    m_jobs.Run(
        [pages, path, language, paper, progress] {
            PageTexts texts;
            if (!language.isEmpty())
                texts = CollectPageTexts(pages, language, false);
            const PdfBuildResult result =
                CPdfBuilder::BuildPages(pages, path, paper, language.isEmpty() ? nullptr : &texts.texts, progress);
            return std::make_pair(result, texts.Notice());
        },
        [this](const std::pair<PdfBuildResult, QString>& built) { Finished(built.first, built.second); });
}

void CDlgWaitProcess::ShowWriting(int page, int pages)
{
    if (!m_bBuilding)
        return;
    m_progress->setValue(pages > 0 ? kBarMax * (page - 1) / pages : 0);
    ShowActivity(QStringLiteral("Writing page %1 of %2").arg(page).arg(pages));
}

void CDlgWaitProcess::Finished(const PdfBuildResult& result, const QString& notRecognised)
{
    m_bBuilding = false;
    m_result = result;
    if (!m_result.Ok()) {
        Fail();
        return;
    }
    m_progress->setValue(kBarMax);
    m_bDone = true;
    RestoreCursor();
    // Written all the same; the user learns once which pages cannot be searched.
    if (const QString notice = m_strOcrLanguage.isEmpty() ? m_strNotSearchable : notRecognised; !notice.isEmpty())
        MessageBox(this, notice, QStringLiteral("Vellumo"), MB_ICONINFORMATION);
    CDlgPopup::OnCommand(IDOK);
}

// No file: the user learns which photo or which file could not be used, and the
// Make PDF screen takes Cancel as a run without a file.
void CDlgWaitProcess::Fail()
{
    KillTimer(kTickTimer);
    RestoreCursor();
    MessageBox(this, m_result.Reason(), QStringLiteral("Vellumo"), MB_ICONEXCLAMATION);
    EndDialog(IDCANCEL);
}

void CDlgWaitProcess::OnCommand(int id)
{
    // Not closed with OK before the file is written, nor at all while it is written.
    if ((id == IDOK && !m_bDone) || m_bBuilding)
        return;
    CDlgPopup::OnCommand(id);
}

void CDlgWaitProcess::RestoreCursor()
{
    if (!m_bWaitCursor)
        return;
    m_bWaitCursor = false;
    SetCursor(m_hOldCursor);
}

void CDlgWaitProcess::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintSkinBackground(painter, this);
}

} // namespace vellumo
