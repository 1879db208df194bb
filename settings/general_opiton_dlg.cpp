/*
 * The General settings page builds its tip, sender and straightening check boxes and a sender
 * combo box in the constructor. OnInitDialog loads the shared general record into them, and Apply
 * stores them back. The tip and sender boxes go through m_bTipCheck and m_bSenderCheck by way of
 * UpdateData, while the straightening box is read directly. Every user click marks the record
 * modified. m_pGeneralSettings stays null until OnInitDialog, and while it is null the slots leave
 * the record alone and Apply returns true.
 */
#include "settings/general_opiton_dlg.h"

#include "res/resource_ids.h"
#include "settings/general_settings.h"
#include "ui/check_box_text.h"

#include <QCheckBox>
#include <QComboBox>

namespace vellumo {

namespace {

// Caption of this page's message boxes.
const QString kCaption = QStringLiteral("Vellumo");

} // namespace

CGeneralOpitonDlg::CGeneralOpitonDlg(QStringList senderAccounts)
    : COptionPage(IDD_GENERALOPTION),
      m_strTipText(QStringLiteral("Open the tip screen before starting camera")),
      m_strSenderText(QStringLiteral("Use the following email account to send the PDF")),
      m_strStraightenText(QStringLiteral("Straighten pages after scanning")),
      m_senderAccounts(std::move(senderAccounts))
{
    // Each control is registered under its dialog id so that OnSize can find it through
    // StretchControlsToWidth.
    m_wndTip = new QCheckBox(m_strTipText, this);
    SetDlgItemId(m_wndTip, IDC_CHECK_CAMERATIP);
    m_wndSender = new QCheckBox(m_strSenderText, this);
    SetDlgItemId(m_wndSender, IDC_CHECK_DEFAULTSENDER);
    m_comboAccount = new QComboBox(this);
    // Not editable, so the text is always one of the listed accounts or empty.
    m_comboAccount->setEditable(false);
    SetDlgItemId(m_comboAccount, IDC_COMBO_SENDER);
    m_wndStraighten = new QCheckBox(m_strStraightenText, this);
    SetDlgItemId(m_wndStraighten, IDC_CHECK_AUTOSTRAIGHTEN);

    // Places from the page template (210 x 113 dialog units); the width follows
    // the page on every size change.
    const std::pair<QWidget*, Rect> places[] = {
        {m_wndTip, TemplateRect(7, 7, 196, 24)},
        {m_wndSender, TemplateRect(7, 35, 196, 24)},
        {m_comboAccount, TemplateRect(7, 63, 196, 12)},
        {m_wndStraighten, TemplateRect(7, 80, 196, 20)},
    };
    for (const auto& [control, rect] : places)
        control->setGeometry(rect.ToQRect());
    // The combo keeps the template width but takes its natural height rather than the template's
    // 12 units.
    m_comboAccount->resize(m_comboAccount->width(), m_comboAccount->sizeHint().height());
    resize(TemplateRect(0, 0, 210, 113).ToQRect().size());

    connect(m_wndTip, &QCheckBox::clicked, this, &CGeneralOpitonDlg::OnSwitchClicked);
    connect(m_wndSender, &QCheckBox::clicked, this, &CGeneralOpitonDlg::OnSenderClicked);
    // Stored with the page's other options on OK; a sender is asked for as with them.
    connect(m_wndStraighten, &QCheckBox::clicked, this, &CGeneralOpitonDlg::OnSwitchClicked);
    // activated fires only on a user choice, so the selection made by FillAccountList does not
    // mark the record modified.
    connect(m_comboAccount, &QComboBox::activated, this, &CGeneralOpitonDlg::OnAccountChanged);
}

CGeneralOpitonDlg::~CGeneralOpitonDlg() = default;

// The straightening box is set directly, while tip and sender pass through the int members and
// UpdateData(false). The combo is enabled only while the sender box is ticked.
bool CGeneralOpitonDlg::OnInitDialog()
{
    m_pGeneralSettings = GetGeneralSettings();
    m_pGeneralSettings->Load();
    m_bTipCheck = m_pGeneralSettings->m_bOpenCameraTip ? 1 : 0;
    m_bSenderCheck = m_pGeneralSettings->m_bUseDefaultEmail ? 1 : 0;
    m_wndStraighten->setChecked(m_pGeneralSettings->m_bAutoStraighten);
    FillAccountList();
    m_comboAccount->setEnabled(m_bSenderCheck != 0);
    UpdateData(false);
    return true;
}

// addItems appends, so a second call would list every account twice. When the stored sender is
// empty or not listed, findText gives -1, currentText stays empty, and Apply will then ask for a
// sender.
void CGeneralOpitonDlg::FillAccountList()
{
    m_comboAccount->addItems(m_senderAccounts);
    // Only the stored sender is selected: without it the list shows nothing.
    m_comboAccount->setCurrentIndex(m_comboAccount->findText(m_pGeneralSettings->m_strDefaultSender, Qt::MatchExactly));
}

// false copies the members into the boxes, and true reads the boxes back. The straightening box
// takes no part in this.
void CGeneralOpitonDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_bTipCheck = m_wndTip->isChecked() ? 1 : 0;
        m_bSenderCheck = m_wndSender->isChecked() ? 1 : 0;
    } else {
        m_wndTip->setChecked(m_bTipCheck != 0);
        m_wndSender->setChecked(m_bSenderCheck != 0);
    }
}

void CGeneralOpitonDlg::OnSwitchClicked()
{
    if (m_pGeneralSettings)
        m_pGeneralSettings->m_bModified = true;
    UpdateData(true);
}

// Disabling the combo keeps its selection, and Apply still reads it.
void CGeneralOpitonDlg::OnSenderClicked()
{
    if (m_pGeneralSettings)
        m_pGeneralSettings->m_bModified = true;
    UpdateData(true);
    m_comboAccount->setEnabled(m_bSenderCheck != 0);
}

void CGeneralOpitonDlg::OnAccountChanged()
{
    if (m_pGeneralSettings)
        m_pGeneralSettings->m_bModified = true;
}

// If nothing was clicked, this returns true without writing. Ticking only the tip box with no
// account selected marks the record, finds currentText empty, shows the message, moves focus to
// the combo and returns false.
bool CGeneralOpitonDlg::Apply()
{
    UpdateData(true);
    if (!m_pGeneralSettings || !m_pGeneralSettings->m_bModified)
        return true;
    // A sender must be chosen whenever the options are marked changed, ticked or
    // not. Checked before anything is stored, so that a Cancel after the message
    // leaves the record as it was.
    const QString sender = m_comboAccount->currentText();
    if (sender.isEmpty()) {
        MessageBox(nullptr, QStringLiteral("Please select an email account as the sender!"), kCaption,
                   MB_OK | MB_ICONINFORMATION);
        FocusControl(m_comboAccount);
        return false;
    }
    // Save writes only when m_bModified is set, which is always the case here.
    m_pGeneralSettings->m_bOpenCameraTip = m_bTipCheck != 0;
    m_pGeneralSettings->m_bUseDefaultEmail = m_bSenderCheck != 0;
    m_pGeneralSettings->m_strDefaultSender = sender;
    m_pGeneralSettings->m_bAutoStraighten = m_wndStraighten->isChecked();
    m_pGeneralSettings->Save();
    return true;
}

// cx and cy are not used: the widths come from the page's client rectangle. The check box texts
// are rewrapped at the new widths.
void CGeneralOpitonDlg::OnSize(int cx, int cy)
{
    StretchControlsToWidth(*this, {IDC_CHECK_CAMERATIP, IDC_CHECK_DEFAULTSENDER, IDC_COMBO_SENDER,
                                   IDC_CHECK_AUTOSTRAIGHTEN});
    WrapCheckBoxText(m_wndTip, m_strTipText, m_wndTip->width());
    WrapCheckBoxText(m_wndSender, m_strSenderText, m_wndSender->width());
    WrapCheckBoxText(m_wndStraighten, m_strStraightenText, m_wndStraighten->width());
}

} // namespace vellumo
