#pragma once

#include "mail/mail_request.h"
#include "platform/dialog_base.h"
#include "platform/rect.h"
#include "ui/skin_button_pair.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace vellumo {

class CMailSession;
class CGeneralSettings;

// Asks which mail account sends the prepared message, optionally keeps it as
// the default sender, and sends. Ends with IDOK only once the message is in the
// outbox; every other way out is IDCANCEL.
class CSelectAccountDlg : public CDialogBase {
    Q_OBJECT
public:
    // The request holds everything but the account.
    explicit CSelectAccountDlg(const MailRequest& request, QWidget* parent = nullptr);
    ~CSelectAccountDlg() override;

    // The message shown when Send finds no account to send from.
    static QString NoAccountText();
    // The message shown when the message could not be put into the account's outbox.
    static QString SendFailedText(const QString& account, const QString& reason);

    // Data exchange: true takes the check box into m_bAlwaysUse.
    void UpdateData(bool saveAndValidate);
    // Size class, button bitmaps and rectangles from the client size, then the
    // label, list and check box moved onto them.
    void LayoutControls(int cx, int cy);

    std::int32_t m_bAlwaysUse = 0;
    QComboBox* m_cbAccounts;
    MailRequest m_request;
    CMailSession* m_pMailSession = nullptr;
    CGeneralSettings* m_pGeneralSettings = nullptr;
    int m_nIconWidth = 0;
    int m_nIconHeight = 0;
    Rect m_rcLabel, m_rcCombo, m_rcCheck;
    // Cancel is the pair's left button, Send its right one; the pair keeps their
    // rectangles, pressed flags and the six button bitmaps.
    SkinButtonPair m_buttons;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FillAccountList();
    void OnSend();

    QLabel* m_wndLabel;
    QCheckBox* m_wndAlwaysUse;
    QString m_strCheckText;
};

} // namespace vellumo
