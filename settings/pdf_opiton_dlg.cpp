/*
 * The PDF options page offers the store folder, page size, page look, searchable PDF switch and
 * recognition language, backed by the shared PDF settings record. The constructor builds and
 * places the controls and sends every user change to OnChanged, which marks the record modified.
 * OnInitDialog loads the record and fills the lists, and Apply checks the folder before copying
 * every control into the record and saving it. Folder entries show desktop-style paths but carry
 * their device path as item data, which ChosenFolder reads back. m_pPdfOptions stays null until
 * OnInitDialog.
 */
#include "settings/pdf_opiton_dlg.h"

#include "ocr/ocr_languages.h"
#include "platform/device_file_system.h"
#include "platform/ensure_folder.h"
#include "platform/storage_card.h"
#include "res/resource_ids.h"
#include "settings/pdf_settings.h"
#include "ui/check_box_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <cstdint>
#include <iterator>

namespace vellumo {

namespace {

// Caption of this page's message boxes.
const QString kCaption = QStringLiteral("Vellumo");
// The device path offered by default, and the folder Apply falls back to when the chosen one
// cannot be created.
const QString kMyDocuments = QStringLiteral("\\My Documents");
const QString kMyDocumentsVellumo = QStringLiteral("\\My Documents\\Vellumo");
// The page size choices in the order shown, with the values stored for them
// (0, what every PDF was before the choice, keeps one point per photo pixel).
struct PageSizeChoice {
    // Shown text of the choice.
    const char* text;
    // Value kept in m_nPageSize.
    std::int32_t stored;
};
// The shown order differs from the stored order: a stored 1 selects "Letter" at index 2, and Apply
// maps index 2 back to 1.
constexpr PageSizeChoice kPageSizes[] = {{"As photographed", 0}, {"A4", 2}, {"Letter", 1}};
// The looks of straightened pages, stored as their index.
constexpr const char* kPageLooks[] = {"Photo", "Document"};

} // namespace

CPDFOpitonDlg::CPDFOpitonDlg() : COptionPage(IDD_PDFOPTION)
{
    m_wndFolderLabel = new QLabel(QStringLiteral("PDF Store Folder:"), this);
    m_wndFolderLabel->setTextFormat(Qt::PlainText);
    SetDlgItemId(m_wndFolderLabel, IDC_STATIC_STOREFOLDER);

    // Typed or chosen; typing never adds an entry nor completes one.
    m_comboFolder = new QComboBox(this);
    // NoInsert keeps typed text out of the list, so ChosenFolder finds no item for it and converts
    // the text itself.
    m_comboFolder->setEditable(true);
    m_comboFolder->setInsertPolicy(QComboBox::NoInsert);
    m_comboFolder->setCompleter(nullptr);
    SetDlgItemId(m_comboFolder, IDC_COMBO_STOREFOLDER);

    m_wndPageSizeLabel = new QLabel(QStringLiteral("Page Size:"), this);
    m_wndPageSizeLabel->setTextFormat(Qt::PlainText);
    SetDlgItemId(m_wndPageSizeLabel, IDC_STATIC_PAGESIZE);
    m_comboPageSize = new QComboBox(this);
    m_comboPageSize->setEditable(false);
    SetDlgItemId(m_comboPageSize, IDC_COMBO_PAGESIZE);

    m_wndPageLookLabel = new QLabel(QStringLiteral("Page Look:"), this);
    m_wndPageLookLabel->setTextFormat(Qt::PlainText);
    SetDlgItemId(m_wndPageLookLabel, IDC_STATIC_PAGELOOK);
    m_comboPageLook = new QComboBox(this);
    m_comboPageLook->setEditable(false);
    SetDlgItemId(m_comboPageLook, IDC_COMBO_PAGELOOK);

    m_checkSearchable = new QCheckBox(m_strSearchableText, this);
    SetDlgItemId(m_checkSearchable, IDC_CHECK_SEARCHABLE);
    m_wndOcrLanguageLabel = new QLabel(QStringLiteral("Recognition Language:"), this);
    m_wndOcrLanguageLabel->setTextFormat(Qt::PlainText);
    SetDlgItemId(m_wndOcrLanguageLabel, IDC_STATIC_OCRLANGUAGE);
    m_comboOcrLanguage = new QComboBox(this);
    m_comboOcrLanguage->setEditable(false);
    SetDlgItemId(m_comboOcrLanguage, IDC_COMBO_OCRLANGUAGE);

    // Places from the page template (224 x 110 dialog units); the width follows
    // the page on every size change.
    const std::pair<QWidget*, Rect> places[] = {
        {m_wndFolderLabel, TemplateRect(7, 7, 210, 8)},
        {m_comboFolder, TemplateRect(7, 18, 210, 12)},
        {m_wndPageSizeLabel, TemplateRect(7, 38, 102, 8)},
        {m_comboPageSize, TemplateRect(7, 49, 102, 12)},
        {m_wndPageLookLabel, TemplateRect(115, 38, 102, 8)},
        {m_comboPageLook, TemplateRect(115, 49, 102, 12)},
        {m_checkSearchable, TemplateRect(7, 66, 210, 20)},
        {m_wndOcrLanguageLabel, TemplateRect(7, 88, 210, 8)},
        {m_comboOcrLanguage, TemplateRect(7, 98, 210, 12)},
    };
    for (const auto& [control, rect] : places)
        control->setGeometry(rect.ToQRect());
    // Each combo keeps the template width but takes its natural height.
    for (QComboBox* combo : {m_comboFolder, m_comboPageSize, m_comboOcrLanguage, m_comboPageLook})
        combo->resize(combo->width(), combo->sizeHint().height());
    resize(TemplateRect(0, 0, 224, 110).ToQRect().size());

    // activated and textEdited fire only on user action, so filling the lists in OnInitDialog
    // marks nothing modified.
    connect(m_comboPageSize, &QComboBox::activated, this, &CPDFOpitonDlg::OnChanged);
    connect(m_comboFolder, &QComboBox::activated, this, &CPDFOpitonDlg::OnChanged);
    connect(m_comboFolder->lineEdit(), &QLineEdit::textEdited, this, &CPDFOpitonDlg::OnChanged);
    connect(m_comboOcrLanguage, &QComboBox::activated, this, &CPDFOpitonDlg::OnChanged);
    connect(m_comboPageLook, &QComboBox::activated, this, &CPDFOpitonDlg::OnChanged);
    // The language list is usable only while searchable PDFs are chosen.
    connect(m_checkSearchable, &QCheckBox::clicked, this, [this](bool checked) {
        m_comboOcrLanguage->setEnabled(checked);
        OnChanged();
    });
}

CPDFOpitonDlg::~CPDFOpitonDlg() = default;

bool CPDFOpitonDlg::OnInitDialog()
{
    m_pPdfOptions = GetPDFSettings();
    m_pPdfOptions->Load();
    FillFolderList();
    // A value no choice stores shows as the first choice.
    for (const PageSizeChoice& choice : kPageSizes) {
        m_comboPageSize->addItem(QString::fromLatin1(choice.text));
        if (choice.stored == m_pPdfOptions->m_nPageSize)
            m_comboPageSize->setCurrentIndex(m_comboPageSize->count() - 1);
    }
    for (const char* look : kPageLooks)
        m_comboPageLook->addItem(QString::fromLatin1(look));
    // The look's index is its position in kPageLooks.
    m_comboPageLook->setCurrentIndex(int(m_pPdfOptions->Look()));
    m_checkSearchable->setChecked(m_pPdfOptions->m_nSearchablePDF != 0);
    FillLanguageList();
    m_comboOcrLanguage->setEnabled(m_checkSearchable->isChecked());
    return true;
}

// For example, a stored language that is no longer installed is put first and selected. An empty
// choice makes indexOf give -1, which qMax turns into the first entry. With no entries at all, the
// index stays -1 and Apply keeps the stored language.
void CPDFOpitonDlg::FillLanguageList()
{
    QStringList languages = InstalledOcrLanguages();
    // A stored choice whose data has gone stays, so that OK does not change it unasked.
    const QString& chosen = m_pPdfOptions->m_strOcrLanguage;
    if (!chosen.isEmpty() && !languages.contains(chosen))
        languages.prepend(chosen);
    for (const QString& language : languages)
        m_comboOcrLanguage->addItem(OcrLanguageTitle(language), language);
    m_comboOcrLanguage->setCurrentIndex(qMax(0, languages.indexOf(chosen)));
}

// The stored folder comes first, followed by the defaults that differ from it, with the card
// folder only when a card is found. Index 0 is therefore the stored folder, or "\My Documents"
// when none is stored.
void CPDFOpitonDlg::FillFolderList()
{
    QString cardFolder;
    if (const auto card = FindFirstStorageCard())
        cardFolder = u'\\' + card->name + QStringLiteral("\\Vellumo");
    // Shown as the desktop knows them; each entry keeps its device path.
    auto add = [this](const QString& folder) { m_comboFolder->addItem(Device().ShownPath(folder), folder); };
    const QString& f = m_pPdfOptions->m_strStoreFolder;
    if (!f.isEmpty())
        add(f);
    if (f != kMyDocuments)
        add(kMyDocuments);
    if (f != kMyDocumentsVellumo)
        add(kMyDocumentsVellumo);
    if (!cardFolder.isEmpty() && f != cardFolder)
        add(cardFolder);
    m_comboFolder->setCurrentIndex(0);
}

// A listed entry gives its device path. Text starting with a backslash is taken as it stands, and
// anything else is converted from its shown form. Apply treats an empty result as an invalid
// folder.
QString CPDFOpitonDlg::ChosenFolder() const
{
    const QString text = m_comboFolder->currentText();
    const int listed = m_comboFolder->findText(text, Qt::MatchExactly);
    if (listed >= 0 && !m_comboFolder->itemData(listed).toString().isEmpty())
        return m_comboFolder->itemData(listed).toString();
    // A device path typed as such, as older versions showed them, stands as it is.
    if (text.startsWith(u'\\'))
        return text;
    return Device().DevicePathOfShown(text);
}

void CPDFOpitonDlg::OnChanged()
{
    if (m_pPdfOptions)
        m_pPdfOptions->m_bModified = true;
}

// Always returns false, so Apply can return its result directly.
bool CPDFOpitonDlg::RejectFolder(const QString& text)
{
    MessageBox(nullptr, text, kCaption, MB_OK | MB_ICONINFORMATION);
    FocusControl(m_comboFolder);
    return false;
}

// Nothing is written unless the record is marked modified.
bool CPDFOpitonDlg::Apply()
{
    if (!m_pPdfOptions || !m_pPdfOptions->m_bModified)
        return true;
    // The folder is checked before anything is stored, so that a Cancel after
    // the message leaves the record as it was.
    if (m_comboFolder->currentText().isEmpty())
        return RejectFolder(QStringLiteral("Please specify the PDF store folder!"));
    QString folder = ChosenFolder();
    if (folder.isEmpty())
        return RejectFolder(QDir::isAbsolutePath(m_comboFolder->currentText())
                                ? QStringLiteral("Please specify a valid folder!\nPDFs can be kept in %1 and its "
                                                 "folders, or on a storage card.")
                                      .arg(Device().ShownPath(kMyDocuments))
                                : QStringLiteral("Please specify a valid folder!"));
    // A trailing backslash is dropped, but a lone "\" stays, so "\Storage Card\Vellumo\" becomes
    // "\Storage Card\Vellumo".
    if (folder.size() > 1 && folder.endsWith(u'\\'))
        folder.chop(1);

    // With no selection, the index is -1 and the stored page size stays.
    if (const int choice = m_comboPageSize->currentIndex(); choice >= 0 && choice < int(std::size(kPageSizes)))
        m_pPdfOptions->m_nPageSize = kPageSizes[choice].stored;
    m_pPdfOptions->m_strStoreFolder = folder;
    m_pPdfOptions->m_nSearchablePDF = m_checkSearchable->isChecked() ? 1 : 0;
    if (m_comboOcrLanguage->currentIndex() >= 0)
        m_pPdfOptions->m_strOcrLanguage = m_comboOcrLanguage->currentData().toString();
    // A stored value no choice stands for stays until another look is chosen.
    if (int(m_pPdfOptions->Look()) != m_comboPageLook->currentIndex())
        m_pPdfOptions->m_nPageLook = m_comboPageLook->currentIndex();
    // The record is saved before the folder is created. If creating it fails, "\My Documents" is
    // stored and saved instead, and Apply still returns true.
    m_pPdfOptions->Save();
    if (!EnsureFolderPath(folder)) {
        m_pPdfOptions->m_strStoreFolder = kMyDocuments;
        m_pPdfOptions->Save();
    }
    return true;
}

// The full-width controls are stretched first. Size and look then share the width as two columns
// on the same rows.
void CPDFOpitonDlg::OnSize(int cx, int cy)
{
    StretchControlsToWidth(*this, {IDC_STATIC_STOREFOLDER, IDC_COMBO_STOREFOLDER, IDC_CHECK_SEARCHABLE,
                                   IDC_STATIC_OCRLANGUAGE, IDC_COMBO_OCRLANGUAGE});
    // Size and look side by side: both are short choices.
    StretchControlsToWidth(*this, {IDC_STATIC_PAGESIZE, IDC_COMBO_PAGESIZE}, 0, 2);
    StretchControlsToWidth(*this, {IDC_STATIC_PAGELOOK, IDC_COMBO_PAGELOOK}, 1, 2);
    // The check box text is rewrapped at the box's new width.
    WrapCheckBoxText(m_checkSearchable, m_strSearchableText, m_checkSearchable->width());
}

} // namespace vellumo
