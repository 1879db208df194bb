/*
 * Shows the account chooser for one prepared mail request: a label, a list of sender accounts and
 * an option to keep the choice as the default sender, under a skinned Cancel and Send button pair.
 * OnInitDialog lays the screen out and then fetches the mail session and the general settings,
 * which the handlers use afterwards. Send saves the default-sender choice when the user has
 * touched a control, then hands the request with the chosen account to the mail session. The
 * dialog closes with IDOK only when that succeeds and stays open after a failure.
 */
#include "mail/select_account_dlg.h"

#include "mail/mail_log.h"
#include "mail/mail_session.h"
#include "mail/sender_accounts.h"
#include "res/resource_ids.h"
#include "settings/general_settings.h"
#include "ui/check_box_text.h"
#include "ui/screen_size_class.h"
#include "ui/shell_bars.h"
#include "ui/skinned_screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QStyle>

namespace vellumo {

namespace {

const QString kCaption = QStringLiteral("Vellumo");

} // namespace

CSelectAccountDlg::CSelectAccountDlg(const MailRequest& request, QWidget* parent)
    : CDialogBase(IDD_SELECTACCOUNT, parent), m_request(request),
      m_strCheckText(QStringLiteral("Always use the selected account as the sender email"))
{
    setWindowTitle(QStringLiteral("Vellumo"));
    m_wndLabel = new QLabel(QStringLiteral("Select Account:"), this);
    m_wndLabel->setTextFormat(Qt::PlainText);
    m_wndLabel->resize(m_wndLabel->sizeHint());
    SetDlgItemId(m_wndLabel, IDC_STATIC_SELECTACCOUNT);
    ApplySkinTextColors(m_wndLabel);

    m_cbAccounts = new QComboBox(this);
    m_cbAccounts->setEditable(false);
    m_cbAccounts->resize(m_cbAccounts->sizeHint());
    SetDlgItemId(m_cbAccounts, IDC_COMBO_ACCOUNTS);

    m_wndAlwaysUse = new QCheckBox(m_strCheckText, this);
    m_wndAlwaysUse->resize(m_wndAlwaysUse->sizeHint());
    SetDlgItemId(m_wndAlwaysUse, IDC_CHECK_ALWAYSUSE);
    ApplySkinTextColors(m_wndAlwaysUse);
    // White text only: the tick inside the white box keeps its dark colour.
    QPalette palette = m_wndAlwaysUse->palette();
    palette.setColor(QPalette::Text, QApplication::palette(m_wndAlwaysUse).color(QPalette::Text));
    m_wndAlwaysUse->setPalette(palette);

    // Any change by the user to either control marks the general options changed.
    connect(m_cbAccounts, &QComboBox::activated, this, [this] {
        if (m_pGeneralSettings)
            m_pGeneralSettings->m_bModified = true;
    });
    connect(m_wndAlwaysUse, &QCheckBox::clicked, this, [this] {
        if (m_pGeneralSettings)
            m_pGeneralSettings->m_bModified = true;
    });
    m_buttons.SetCaptions(QStringLiteral("Cancel"), QStringLiteral("Send"));
    // The left button is routed to OnCommand as Cancel and the right one as Send, the same path
    // the shell's buttons take.
    m_buttons.Attach(this, [this](SkinButtonPair::Action action) {
        OnCommand(action == SkinButtonPair::Action::Left ? IDC_BUTTON_CANCEL : IDC_BUTTON_SEND);
    });
}

CSelectAccountDlg::~CSelectAccountDlg() = default;

QString CSelectAccountDlg::NoAccountText()
{
    return QStringLiteral("There is no email account to send from. Please set up an email account, then send again.");
}

QString CSelectAccountDlg::SendFailedText(const QString& account, const QString& reason)
{
    return QStringLiteral("The email could not be put into the outbox of %1: %2.").arg(account, reason);
}

bool CSelectAccountDlg::OnInitDialog()
{
    raise();
    activateWindow();
    HideShellBars(true);
    // The dialog is fitted to the screen before its client size is read for the layout.
    FitDialogToScreen(this);
    const Rect client = ClientRect();
    LayoutControls(client.Width(), client.Height());
    m_pMailSession = GetMailSession();
    m_pGeneralSettings = GetGeneralSettings();
    // Loaded before the list is filled, so the handlers that mark the settings modified and
    // OnSend, which saves them, work on the stored values.
    m_pGeneralSettings->Load();
    FillAccountList();
    // The box starts unticked whatever the options say.
    UpdateData(false);
    return true;
}

void CSelectAccountDlg::FillAccountList()
{
    m_cbAccounts->addItems(SenderAccountNames(*m_pMailSession));
    // Selects the first account, the smallest in case-insensitive order; with no accounts the
    // index stays -1, which OnSend checks.
    if (m_cbAccounts->count() > 0)
        m_cbAccounts->setCurrentIndex(0);
}

void CSelectAccountDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate)
        m_bAlwaysUse = m_wndAlwaysUse->isChecked() ? 1 : 0;
    else
        m_wndAlwaysUse->setChecked(m_bAlwaysUse != 0);
}

void CSelectAccountDlg::OnSize(int cx, int cy)
{
    LayoutControls(cx, cy);
}

void CSelectAccountDlg::LayoutControls(int cx, int cy)
{
    const int W = cx;
    const int H = cy;
    const ScreenSizeClass sizeClass = ClassifyScreenSize(W, H);
    const int u = IconSide(sizeClass);
    m_nIconWidth = u;
    m_nIconHeight = u;
    // Margins are a third of the icon side: an icon side of 48 gives 16 pixels at the screen's
    // edges.
    const int m = u / 3;

    m_rcLabel = {m, m, W - m, m + m_wndLabel->height()};
    // The list starts right at the label's bottom with no gap; the check box below it gets a
    // margin.
    m_rcCombo = {m, m_rcLabel.bottom, W - m, m_rcLabel.bottom + m_cbAccounts->height()};
    // The option's text wraps to the screen's width; the box is as tall as its lines.
    WrapCheckBoxText(m_wndAlwaysUse, m_strCheckText, W - 2 * m);
    // Only the height follows the wrapped text; the width is kept as it was.
    m_wndAlwaysUse->resize(m_wndAlwaysUse->width(), m_wndAlwaysUse->sizeHint().height());
    const int checkTop = m_rcCombo.bottom + m;
    m_rcCheck = {m, checkTop, W - m, checkTop + m_wndAlwaysUse->height()};

    // Reloads the six button bitmaps every time, as a size change asks.
    m_buttons.Relayout(W, H, sizeClass);

    const std::pair<QWidget*, const Rect*> places[] = {
        {m_wndLabel, &m_rcLabel}, {m_cbAccounts, &m_rcCombo}, {m_wndAlwaysUse, &m_rcCheck}};
    // Every rectangle is computed before any control is moved.
    for (const auto& [control, rect] : places)
        PlaceControl(control, *rect);
    // Repaints, so the background and the relaid button pair are drawn at the new size.
    update();
}

void CSelectAccountDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintSkinBackground(painter, this);
    m_buttons.Paint(painter);
}

void CSelectAccountDlg::OnCommand(int id)
{
    switch (id) {
    case IDC_BUTTON_SEND:
        OnSend();
        return;
    case IDC_BUTTON_CANCEL:
    case IDOK:  // the shell's OK button leaves like Cancel: nothing was sent
    case IDCANCEL:
        EndDialog(IDCANCEL);
        return;
    default:
        // Ids not handled here go to the base class.
        CDialogBase::OnCommand(id);
    }
}

void CSelectAccountDlg::OnSend()
{
    // The check box is read first, so m_bAlwaysUse is current when the settings are stored.
    UpdateData(true);
    // With no account there is nothing to choose, store or send from.
    if (m_cbAccounts->currentIndex() < 0) {
        MessageBox(this, NoAccountText(), kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const QString account = m_cbAccounts->currentText();
    // Stored before the send, so the choice stays even when the send fails.
    if (m_pGeneralSettings->m_bModified) {
        // A changed account with the box unticked is still stored as the default sender, with the
        // use flag off.
        m_pGeneralSettings->m_bUseDefaultEmail = m_bAlwaysUse != 0;
        m_pGeneralSettings->m_strDefaultSender = account;
        m_pGeneralSettings->Save();
    }
    // The kept request is overwritten on every try, so a retry from the open screen sends with
    // whatever account is chosen then.
    m_request.m_strAccount = account;
    if (QString reason; !m_pMailSession->SendMail(m_request, &reason)) {
        // The screen stays open: another account, another try or Cancel.
        MessageBox(this, SendFailedText(account, reason), kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    MessageBox(nullptr, QStringLiteral("This email has been put into the outbox of %1").arg(account), kCaption,
               MB_OK | MB_ICONINFORMATION);
    EndDialog(IDOK);
}

} // namespace vellumo
