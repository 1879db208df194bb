/*
 * The Send To screen for an attachment: the constructor builds the labels, edits and body, and
 * OnInitDialog loads the settings, fills the controls from the members through UpdateData(false),
 * adds the soft-key menu and lays the controls out. The members are the data side:
 * UpdateData(true) reads the controls back, and LayoutControls keeps the rectangles in the m_rc
 * members before moving each control. Sending reads the controls, then checks the To text is
 * present, that it parses as an address list, and SendProblem. It then sends from the default
 * sender when that works, and otherwise hands the request to the account selection screen.
 */
#include "mail/mail_send_to_dlg.h"

#include "mail/mail_log.h"
#include "mail/mail_session.h"
#include "mail/select_account_dlg.h"
#include "mail/send_problem.h"
#include "mail/send_to_layout.h"
#include "messaging/address_list.h"
#include "platform/device_file_system.h"
#include "res/menu_resources.h"
#include "res/resource_ids.h"
#include "settings/general_settings.h"
#include "ui/skinned_screen.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>

namespace vellumo {

namespace {

const QString kCaption = QStringLiteral("Vellumo");

// Plain text, so that a path or other text is never read as markup. The size hint only serves
// until LayoutControls places the label, and the id lets the dialog base find it.
QLabel* MakeLabel(QWidget* parent, const QString& text, int id)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->resize(label->sizeHint());
    CDialogBase::SetDlgItemId(label, id);
    ApplySkinTextColors(label);
    return label;
}

QLineEdit* MakeLineEdit(QWidget* parent, int id)
{
    auto* edit = new QLineEdit(parent);
    edit->resize(edit->sizeHint());
    CDialogBase::SetDlgItemId(edit, id);
    return edit;
}

} // namespace

// The controls are created empty here; their texts come from the members only once OnInitDialog
// calls UpdateData(false).
CMailSendToDlg::CMailSendToDlg(const QString& attachment, QWidget* parent)
    : CDialogBase(IDD_MAILSENDTO, parent), m_strAttachment(attachment)
{
    setWindowTitle(QStringLiteral("Send To"));
    m_wndToLabel = MakeLabel(this, QStringLiteral("TO:"), IDC_STATIC_TO);
    m_wndTo = MakeLineEdit(this, IDC_EDIT_TO);
    m_wndSubjectLabel = MakeLabel(this, QStringLiteral("Subject:"), IDC_STATIC_SUBJECT);
    m_wndSubject = MakeLineEdit(this, IDC_EDIT_SUBJECT);
    m_wndAttachLabel = MakeLabel(this, QStringLiteral("Attach:"), IDC_STATIC_ATTACH);
    // A placeholder only: ShowAttachment replaces it with the shown path.
    m_wndAttachment = MakeLabel(this, QStringLiteral("Attachment1"), IDC_STATIC_ATTACHMENT);
    m_wndAttachment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* label : {m_wndToLabel, m_wndSubjectLabel, m_wndAttachLabel})
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_wndBody = new QPlainTextEdit(this);
    m_wndBody->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_wndBody->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SetDlgItemId(m_wndBody, IDC_EDIT_BODY);
    // Tab moves from To to Subject to Body; the labels and the attachment line are left out.
    setTabOrder(m_wndTo, m_wndSubject);
    setTabOrder(m_wndSubject, m_wndBody);
}

CMailSendToDlg::~CMailSendToDlg() = default;

QString CMailSendToDlg::BodyFooter()
{
    return QStringLiteral("\r\n\r\n\r\n"
                          "====================\r\n"
                          "Scan to PDF on your Pocket PC and Smartphone - \r\n"
                          "www.vellumo.example");
}

QString CMailSendToDlg::InvalidAddressText()
{
    return QStringLiteral("Invalid email address! Please use the following format for e-mail addresses: "
                          "name@vellumo.example");
}

bool CMailSendToDlg::OnInitDialog()
{
    // The settings are loaded here because SendFromDefaultSender reads them later without loading
    // them again.
    m_pMailSession = GetMailSession();
    m_pGeneralSettings = GetGeneralSettings();
    m_pGeneralSettings->Load();
    // The body starts as the footer alone, so the edit opens with it below an empty top.
    m_strBody = BodyFooter();
    UpdateData(false);
    if (const SoftKeyMenu* menu = FindMenuResource(IDR_SENDTOMENU))
        CreateMenuBar(*menu);
    // The soft keys take the bottom of the window: lay out on what is left.
    const Rect client = ClientRect();
    LayoutControls(client.Width(), client.Height());
    m_wndTo->setFocus();
    return true;
}

// The members keep CRLF line ends and the edit keeps LF, so each direction converts; "a\r\nb" is
// shown as "a\nb" and read back as "a\r\nb".
void CMailSendToDlg::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        m_strTo = m_wndTo->text();
        m_strSubject = m_wndSubject->text();
        // The edit control keeps the handset's line ends.
        m_strBody = m_wndBody->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
        return;
    }
    m_wndTo->setText(m_strTo);
    m_wndSubject->setText(m_strSubject);
    ShowAttachment();
    m_wndBody->setPlainText(QString(m_strBody).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CMailSendToDlg::OnSize(int cx, int cy)
{
    LayoutControls(cx, cy);
}

void CMailSendToDlg::LayoutControls(int cx, int cy)
{
    // The dialog font's size for the Subject label's text is what the layout gets as the label
    // size.
    const QSize label = QFontMetrics(font()).size(Qt::TextSingleLine, m_wndSubjectLabel->text());
    const SendToLayout layout = LayoutSendToScreen(cx, cy, label.width(), label.height(), m_wndTo->height());
    m_rcToLabel = layout.toLabel;
    m_rcTo = layout.to;
    m_rcSubjectLabel = layout.subjectLabel;
    m_rcSubject = layout.subject;
    m_rcAttachLabel = layout.attachLabel;
    m_rcAttachment = layout.attachment;
    m_rcBody = layout.body;

    const std::pair<QWidget*, const Rect*> places[] = {
        {m_wndToLabel, &m_rcToLabel},         {m_wndTo, &m_rcTo},
        {m_wndSubjectLabel, &m_rcSubjectLabel}, {m_wndSubject, &m_rcSubject},
        {m_wndAttachLabel, &m_rcAttachLabel}, {m_wndAttachment, &m_rcAttachment},
        {m_wndBody, &m_rcBody},
    };
    for (const auto& [control, rect] : places)
        PlaceControl(control, *rect);
    // The top margin comes from the layout; the text is then elided again because the label's
    // width has changed.
    m_wndAttachment->setContentsMargins(0, layout.attachmentTopMargin, 0, 0);
    ShowAttachment();
}

// Before any layout the contents width may be 0, and then the whole path is shown; after layout it
// is cut on the left, so the file name at its end stays visible.
void CMailSendToDlg::ShowAttachment()
{
    // A path wider than the screen keeps its file name in view; the tip has it whole.
    const int width = m_wndAttachment->contentsRect().width();
    const QString shown = Device().ShownPath(m_strAttachment);
    m_wndAttachment->setText(width > 0 ? m_wndAttachment->fontMetrics().elidedText(shown, Qt::ElideLeft, width) : shown);
    m_wndAttachment->setToolTip(shown);
}

void CMailSendToDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintSkinBackground(painter, this);
}

void CMailSendToDlg::OnCommand(int id)
{
    switch (id) {
    case ID_SENDTO_CANCEL:
        EndDialog(IDCANCEL);
        return;
    case ID_SENDTO_SEND:
        OnSend();
        return;
    default:
        // Any other command id goes to the dialog base.
        CDialogBase::OnCommand(id);
    }
}

void CMailSendToDlg::OnSend()
{
    UpdateData(true);
    if (m_strTo.isEmpty()) {
        MessageBox(this, QStringLiteral("Please type an address in the To box."), kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Each entry of the address list needs an at sign after at least one
    // character; the rest is the transport's business.
    if (!messaging::ParseAddressList(m_strTo)) {
        MessageBox(this, InvalidAddressText(), kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The account is left empty: SendFromDefaultSender fills it in on its own copy, and the
    // selection screen gets the request as it is.
    const MailRequest request{QString(), m_strSubject, m_strTo, m_strBody, m_strAttachment};
    if (const QString problem = SendProblem(request); !problem.isEmpty()) {
        MessageBox(this, problem, kCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (SendFromDefaultSender(request)) {
        EndDialog(IDOK);
        return;
    }
    // When the selection screen is cancelled, this screen stays open with what was typed.
    CSelectAccountDlg select(request);
    if (select.DoModal() == IDOK)
        EndDialog(IDOK);
}

bool CMailSendToDlg::SendFromDefaultSender(const MailRequest& request)
{
    const QString sender = m_pGeneralSettings->m_strDefaultSender;
    // Nothing is sent unless the option is on and a sender is named; either lack sends the user to
    // the account selection screen.
    if (!m_pGeneralSettings->m_bUseDefaultEmail || sender.isEmpty())
        return false;
    // Listed afresh each time, so an account removed since is no longer used.
    QString names[MAX_MAIL_ACCOUNTS];
    const int count = m_pMailSession->ListAccounts(names);
    // Only an exact match of a listed name counts; at most MAX_MAIL_ACCOUNTS names are listed.
    if (std::find(names, names + count, sender) == names + count)
        return false;
    MailRequest direct = request;
    direct.m_strAccount = sender;
    // A failed send is logged and reported as false, so OnSend falls back to the selection screen
    // and not to an error box.
    if (!m_pMailSession->SendMail(direct)) {
        qCWarning(lcMail) << "sending from the default sender failed; asking for the account";
        return false;
    }
    MessageBox(this, QStringLiteral("This email has been put into the outbox of %1").arg(sender), kCaption,
               MB_OK | MB_ICONINFORMATION);
    return true;
}

} // namespace vellumo
