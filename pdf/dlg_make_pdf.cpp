/*
 * Builds the Make PDF screen by hand: one name field and four check boxes sit in rectangles that
 * LayoutScreen takes from LayoutMakePdfScreen, and paintEvent draws the headings, labels and rule
 * lines around them. A vertical scroll bar moves every rectangle together. OnInitDialog loads the
 * PDF settings and proposes a timestamped name. Each check box click copies the controls into the
 * members and saves that one option straight away. The Make command checks the name, writes the
 * file through CDlgWaitProcess, and then carries out the chosen after-actions in an order that
 * keeps the mail screens on top.
 */
#include "pdf/dlg_make_pdf.h"

#include "mail/mail_send_to_dlg.h"
#include "pages/page_session.h"
#include "pdf/dlg_wait_process.h"
#include "pdf/make_pdf_layout.h"
#include "platform/ensure_folder.h"
#include "platform/device_file_system.h"
#include "platform/shell_open.h"
#include "res/menu_resources.h"
#include "res/resource_ids.h"
#include "settings/pdf_settings.h"
#include "ui/skin_colors.h"
#include "ui/skin_drawing.h"
#include "ui/skinned_screen.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFontMetrics>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace vellumo {

namespace {

const QString kCaption = QStringLiteral("Vellumo");
// The fallback store folder is a device path with backslashes, like the PDF path that is built
// from it.
const QString kMyDocuments = QStringLiteral("\\My Documents");
// LayoutScreen measures this same string and paintEvent draws it, so the label's rectangle fits
// its text.
const QString kNameLabel = QStringLiteral("PDF name:");

// The template's 175 x 167 dialog units in the screen's font.
QSize TemplateSize(const QWidget* dialog)
{
    const QFontMetrics metrics(dialog->font());
    // Dialog units convert as x * averageCharWidth / 4 and y * height / 8: with an 8-pixel average
    // width and a 16-pixel line, 175 x 167 becomes 350 x 334 pixels.
    return {175 * metrics.averageCharWidth() / 4, 167 * metrics.height() / 8};
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& text, int id)
{
    auto* box = new QCheckBox(text, parent);
    CDialogBase::SetDlgItemId(box, id);
    // The box is sized to its hint here, so LayoutScreen can read its height before any layout has
    // run.
    box->resize(box->sizeHint());
    // White text on the screen's own background; the box itself keeps its colours.
    QPalette palette = box->palette();
    palette.setColor(QPalette::WindowText, SkinTextColor());
    box->setPalette(palette);
    // Without a fill of its own, the skin background painted in paintEvent shows behind the text.
    box->setAutoFillBackground(false);
    return box;
}

} // namespace

// kTemplate is a literal in the header; this keeps it equal to the resource ID.
static_assert(CDlgMakePDF::kTemplate == IDD_MAKEPDF);

CDlgMakePDF::CDlgMakePDF(PageSession& pages, QWidget* parent) : CDialogBase(kTemplate, parent), m_pages(pages)
{
    setWindowTitle(QStringLiteral("Make PDF"));
    m_editPdfName = new QLineEdit(this);
    SetDlgItemId(m_editPdfName, IDC_EDIT_PDFNAME);
    m_editPdfName->resize(m_editPdfName->sizeHint());
    m_chkViewPdf = MakeCheckBox(this, QStringLiteral("View PDF(PDF reader required)"), IDC_CHECK_VIEWPDF);
    m_chkSendByEmail = MakeCheckBox(this, QStringLiteral("Send PDF via email"), IDC_CHECK_SENDEMAIL);
    m_chkOpenFolder = MakeCheckBox(this, QStringLiteral("Open PDF store folder"), IDC_CHECK_OPENFOLDER);
    m_chkRemovePages = MakeCheckBox(this, QStringLiteral("Remove scanned pages"), IDC_CHECK_REMOVEPAGES);

    // Every edit copies all the controls into the members, so OnMakePdf reads the current name
    // without calling UpdateData itself.
    connect(m_editPdfName, &QLineEdit::textChanged, this, [this] { UpdateData(true); });
    const std::pair<QCheckBox*, int> boxes[] = {{m_chkViewPdf, IDC_CHECK_VIEWPDF},
                                                {m_chkSendByEmail, IDC_CHECK_SENDEMAIL},
                                                {m_chkOpenFolder, IDC_CHECK_OPENFOLDER},
                                                {m_chkRemovePages, IDC_CHECK_REMOVEPAGES}};
    for (const auto& [box, id] : boxes) {
        // id is copied into the lambda because the boxes array is local and is gone once the
        // constructor returns.
        connect(box, &QCheckBox::clicked, this, [this, id = id] {
            UpdateData(true);
            StoreOption(id);
        });
    }

    // The window's own vertical scroll bar; a line is one pixel.
    m_wndVScroll = new QScrollBar(Qt::Vertical, this);
    m_wndVScroll->setSingleStep(1);
    // The bar stays hidden until LayoutScreen finds that the content does not fit the client
    // height.
    m_wndVScroll->hide();
    ConnectScrollRequests(m_wndVScroll, this, [this](int request, int position) { OnVScroll(request, position); });

    const QSize size = TemplateSize(this);
    // The screen gets its template size before OnInitDialog runs the first layout.
    resize(size);
}

CDlgMakePDF::~CDlgMakePDF() = default;

QString CDlgMakePDF::ProposedPdfName(const QDateTime& localTime)
{
    // The C locale keeps the month abbreviation in English, and the quotes make PDF_ literal: 5
    // March 09:07:02 gives "PDF_Mar-05_09-07-02".
    return QLocale::c().toString(localTime, QStringLiteral("'PDF_'MMM-dd_HH-mm-ss"));
}

QString CDlgMakePDF::PdfNameProblem(const QString& name)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|");
    const bool badCharacter = std::any_of(name.cbegin(), name.cend(), [](QChar c) {
        // Each UTF-16 unit is tested against the nine reserved characters, against anything below
        // 0x20, and against any other control character such as 0x7F.
        return kForbidden.contains(c) || c.unicode() < 0x20 || c.category() == QChar::Other_Control;
    });
    // A broken UTF-16 name would not map onto a device path; spaces alone name no file.
    const bool onlySpaces = !name.isEmpty() && name.trimmed().isEmpty();
    // An empty name passes this test, because onlySpaces needs a non-empty name; OnMakePdf rejects
    // an empty name first with its own message. Only the whole names "." and ".." are refused, so
    // "a." or "..x" pass.
    if (!badCharacter && name.isValidUtf16() && !onlySpaces && name != u'.' && name != QStringLiteral(".."))
        return {};
    return QStringLiteral("The PDF name cannot be \".\", \"..\" or only spaces and cannot contain any of the "
                          "characters \\ / : * ? \" < > |, control characters or broken characters. Please specify "
                          "another PDF name!");
}

bool CDlgMakePDF::OnInitDialog()
{
    m_brushBack = SkinBackgroundColor();
    // The settings may be null. Every use below checks for that, and without settings the header's
    // defaults stay in force, with Remove pages ticked.
    m_pPdfOptions = GetPDFSettings();
    if (m_pPdfOptions)
        m_pPdfOptions->Load();
    if (const SoftKeyMenu* menu = FindMenuResource(IDR_MAKEPDFMENU))
        CreateMenuBar(*menu);
    // The scroll bar is put on top of its sibling widgets, including any that CreateMenuBar has
    // just added.
    m_wndVScroll->raise();

    // A fresh name is proposed every time the screen opens; a name typed earlier is not kept.
    m_strPdfName = ProposedPdfName(QDateTime::currentDateTime());
    if (m_pPdfOptions) {
        m_bViewPdf = m_pPdfOptions->m_bIfOpenPDF;
        m_bOpenStoreFolder = m_pPdfOptions->m_bIfOpenPDFStoreFolder;
        m_bSendByEmail = m_pPdfOptions->m_bIfSendByEmail;
        m_bRemovePages = m_pPdfOptions->m_bClearPhotos;
    }
    // Pushes the members into the controls; see UpdateData for why this does not loop back.
    UpdateData(false);
    const Rect client = ClientRect();
    // The first layout uses the current client size; later changes in size arrive through OnSize.
    LayoutScreen(client.Width(), client.Height());
    // The proposed name selected, so typing replaces it.
    m_editPdfName->setFocus();
    m_editPdfName->selectAll();
    return true;
}

void CDlgMakePDF::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strPdfName = m_editPdfName->text();
        m_bViewPdf = m_chkViewPdf->isChecked();
        m_bSendByEmail = m_chkSendByEmail->isChecked();
        m_bOpenStoreFolder = m_chkOpenFolder->isChecked();
        m_bRemovePages = m_chkRemovePages->isChecked();
        return;
    }
    // The blocker stops setText from firing textChanged, whose handler would read the half-updated
    // boxes back into the members. setChecked does not emit clicked, so the boxes need no blocker.
    const QSignalBlocker block(m_editPdfName);
    m_editPdfName->setText(m_strPdfName);
    m_chkViewPdf->setChecked(m_bViewPdf);
    m_chkSendByEmail->setChecked(m_bSendByEmail);
    m_chkOpenFolder->setChecked(m_bOpenStoreFolder);
    m_chkRemovePages->setChecked(m_bRemovePages);
}

// The choice is in the registry at once, whether or not a PDF is made.
void CDlgMakePDF::StoreOption(int id)
{
    // Without settings, a choice lasts only as long as this screen.
    if (!m_pPdfOptions)
        return;
    switch (id) {
    case IDC_CHECK_VIEWPDF: m_pPdfOptions->m_bIfOpenPDF = m_bViewPdf; break;
    case IDC_CHECK_SENDEMAIL: m_pPdfOptions->m_bIfSendByEmail = m_bSendByEmail; break;
    case IDC_CHECK_OPENFOLDER: m_pPdfOptions->m_bIfOpenPDFStoreFolder = m_bOpenStoreFolder; break;
    case IDC_CHECK_REMOVEPAGES: m_pPdfOptions->m_bClearPhotos = m_bRemovePages; break;
    // An unknown id changes nothing and skips the save.
    default: return;
    }
    m_pPdfOptions->m_bModified = true;
    m_pPdfOptions->Save();
}

void CDlgMakePDF::OnCommand(int id)
{
    switch (id) {
    case ID_MAKEPDF_CANCEL:
        // Cancel ends the screen without writing anything.
        EndDialog(IDCANCEL);
        return;
    case ID_MAKEPDF_MAKE:
        OnMakePdf();
        return;
    default:
        CDialogBase::OnCommand(id);
    }
}

void CDlgMakePDF::OnMakePdf()
{
    // The name is checked for emptiness first because PdfNameProblem accepts an empty name.
    if (m_strPdfName.isEmpty()) {
        MessageBox(this, QStringLiteral("Please specify a PDF name!"), kCaption, MB_ICONEXCLAMATION);
        return;
    }
    if (const QString problem = PdfNameProblem(m_strPdfName); !problem.isEmpty()) {
        MessageBox(this, problem, kCaption, MB_ICONEXCLAMATION);
        return;
    }
    QString folder = m_pPdfOptions ? m_pPdfOptions->m_strStoreFolder : QString();
    // If EnsureFolderPath returns false for the stored folder, or there are no settings so the
    // folder is empty, the PDF goes to \My Documents.
    if (!EnsureFolderPath(folder))
        folder = kMyDocuments;
    // For example, folder "\My Documents" and name "PDF_Mar-05_09-07-02" give "\My
    // Documents\PDF_Mar-05_09-07-02.pdf".
    m_strPdfPath = folder + u'\\' + m_strPdfName + QStringLiteral(".pdf");

    CDlgWaitProcess progress(m_strPdfPath, *m_pages.Pages(), nullptr);
    if (m_pPdfOptions) {
        // These are set before DoModal, since the progress screen reads them once its start timer
        // fires.
        progress.m_strOcrLanguage = m_pPdfOptions->RecognitionLanguage();
        progress.m_strNotSearchable = m_pPdfOptions->RecognitionProblem();
    }
    // Only IDOK means a written file; a failed or cancelled build skips every after-action, and
    // the screen ends with Cancel.
    const bool written = progress.DoModal() == IDOK;

    bool removed = false;
    if (written) {
        // A viewer or file manager opened first would cover the mail screens:
        // when the PDF is to be e-mailed, they open once those have ended.
        // With neither ticked, the user is told where the PDF went.
        const auto openWindows = [&] {
            if (!m_bViewPdf && !m_bOpenStoreFolder) {
                TellWhereThePdfIs(folder);
                return;
            }
            if (m_bViewPdf)
                ShowPdf();
            if (m_bOpenStoreFolder)
                ShowFolder(folder);
        };
        // Without e-mail, the viewer and the folder open at once, before the pages are removed.
        if (!m_bSendByEmail)
            openWindows();
        if (m_bRemovePages) {
            // Pages are removed only after a successful write and before the mail screen, which is
            // given the file path rather than the pages.
            m_pages.Clear(true);
            removed = true;
        }
        if (m_bSendByEmail) {
            CMailSendToDlg sendTo(m_strPdfPath, nullptr);
            sendTo.DoModal();
            // With e-mail, the viewer and the folder open only after the mail screen has ended.
            openWindows();
        }
    }
    // OK tells the caller that the pages are gone; a written PDF whose pages were kept still ends
    // with Cancel.
    EndDialog(removed ? IDOK : IDCANCEL);
}

void CDlgMakePDF::TellWhereThePdfIs(const QString& folder)
{
    const int answer = MessageBox(
        this, QStringLiteral("The PDF is written: %1").arg(Device().ShownPath(m_strPdfPath)), kCaption,
        MB_OPENFOLDEROK | MB_ICONINFORMATION);
    // Any answer other than IDOPEN or IDFOLDER, such as OK, does nothing further.
    if (answer == IDOPEN)
        ShowPdf();
    else if (answer == IDFOLDER)
        ShowFolder(folder);
}

void CDlgMakePDF::ShowPdf()
{
    // The opener is given the host form of the path, while the message shows the user the
    // ShownPath form.
    if (!OpenDocument(Device().HostPath(m_strPdfPath)))
        MessageBox(this,
                   QStringLiteral("No program to show PDF files could be started. The PDF is at %1.")
                       .arg(Device().ShownPath(m_strPdfPath)),
                   kCaption, MB_OK | MB_ICONEXCLAMATION);
}

void CDlgMakePDF::ShowFolder(const QString& folder)
{
    if (!OpenFolder(Device().HostPath(folder)))
        MessageBox(this,
                   QStringLiteral("No file manager could be started to show %1. The PDF is at %2.")
                       .arg(Device().ShownPath(folder), Device().ShownPath(m_strPdfPath)),
                   kCaption, MB_OK | MB_ICONEXCLAMATION);
}

std::array<Rect*, 12> CDlgMakePDF::AllRects()
{
    // This order must match MakePdfLayout::InLayoutOrder, because LayoutScreen copies the
    // rectangles in by index and OnVScroll shifts all twelve.
    return {&m_rcOutputHeading, &m_rcOutputLine, &m_rcNameLabel, &m_rcName,   &m_rcFolderLabel, &m_rcFolder,
            &m_rcOptionsHeading, &m_rcOptionsLine, &m_rcViewPdf, &m_rcSendByEmail, &m_rcOpenFolder, &m_rcRemovePages};
}

void CDlgMakePDF::OnSize(int cx, int cy)
{
    LayoutScreen(cx, cy);
}

void CDlgMakePDF::LayoutScreen(int cx, int cy)
{
    const QSize name = QFontMetrics(font()).size(Qt::TextSingleLine, kNameLabel);
    // The measures are filled by position, so their order must follow MakePdfMeasures' fields.
    const MakePdfMeasures measures{GetLineHeight(this),
                                   m_editPdfName->height(),
                                   m_chkViewPdf->height(),
                                   name.width(),
                                   name.height(),
                                   style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_wndVScroll)};
    const MakePdfLayout layout = LayoutMakePdfScreen(cx, cy, measures);
    const std::array<Rect, 12> rects = layout.InLayoutOrder();
    const std::array<Rect*, 12> members = AllRects();
    for (size_t i = 0; i < rects.size(); ++i)
        *members[i] = rects[i];

    m_siVert = layout.scroll;
    // The tracked position is reset to the new layout's position, so the next scroll's delta
    // starts from there.
    m_nScrollPos = m_siVert.nPos;
    ShowScrollInfo(m_wndVScroll, m_siVert);
    m_wndVScroll->setGeometry(layout.scrollBar.ToQRect());
    // The bar is shown only when the content does not fit.
    m_wndVScroll->setVisible(!m_siVert.Fits());
    MoveControls();
    update();
}

void CDlgMakePDF::MoveControls()
{
    PlaceControl(m_editPdfName, m_rcName);
    PlaceControl(m_chkViewPdf, m_rcViewPdf);
    PlaceControl(m_chkSendByEmail, m_rcSendByEmail);
    PlaceControl(m_chkOpenFolder, m_rcOpenFolder);
    PlaceControl(m_chkRemovePages, m_rcRemovePages);
}

void CDlgMakePDF::OnVScroll(int code, int thumbPosition)
{
    // NextPosition turns the scroll code and thumb position into the new position.
    const int p = m_siVert.NextPosition(code, thumbPosition);
    m_siVert.nPos = p;
    ShowScrollPosition(m_wndVScroll, p);
    // d is the old position minus the new one: scrolling from 0 to 20 gives d = -20, which moves
    // every rectangle and control 20 pixels up.
    const int d = m_nScrollPos - p;
    m_nScrollPos = p;
    // An unchanged position moves nothing and skips the repaint.
    if (d == 0)
        return;
    for (Rect* rect : AllRects()) {
        rect->top += d;
        rect->bottom += d;
    }
    MoveControls();
    update();
}

void CDlgMakePDF::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The fallback colour covers a paint that arrives before OnInitDialog has cached the skin
    // colour.
    painter.fillRect(rect(), m_brushBack.isValid() ? m_brushBack : SkinBackgroundColor());
    painter.setPen(SkinTextColor());

    // Headings in a bold copy of the window's font, from the top-left corner.
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.drawText(m_rcOutputHeading.ToQRect(), flags, QStringLiteral("Output File"));
    painter.drawText(m_rcOptionsHeading.ToQRect(), flags, QStringLiteral("Opitons for PDF file"));

    painter.setFont(font());
    painter.drawText(m_rcNameLabel.ToQRect(), flags, kNameLabel);
    painter.drawText(m_rcFolderLabel.ToQRect(), flags, QStringLiteral("Save to:"));
    // The stored folder as the desktop knows it; one too long for its place ends
    // with an ellipsis.
    const QString folder = m_pPdfOptions ? Device().ShownPath(m_pPdfOptions->m_strStoreFolder) : QString();
    painter.drawText(m_rcFolder.ToQRect(), flags,
                     painter.fontMetrics().elidedText(folder, Qt::ElideRight, std::max(0, m_rcFolder.Width())));

    painter.setPen(QPen(SkinPageAreaColor(), 1));
    for (const Rect* band : {&m_rcOutputLine, &m_rcOptionsLine})
        painter.drawLine(band->left, band->top, band->right - 1, band->top);
}

} // namespace vellumo
