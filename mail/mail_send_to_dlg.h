#pragma once

#include "mail/mail_request.h"
#include "platform/dialog_base.h"
#include "platform/rect.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace vellumo {

class CMailSession;
class CGeneralSettings;

// The Send To screen: addresses the e-mail that carries a freshly made PDF and
// sends it from the default sender, or lets the account selection screen pick
// the account and send.
class CMailSendToDlg : public CDialogBase {
    Q_OBJECT
public:
    // The full (device) path of the file to attach.
    explicit CMailSendToDlg(const QString& attachment, QWidget* parent = nullptr);
    ~CMailSendToDlg() override;

    // The footer that the body starts with, so the user types above it.
    static QString BodyFooter();
    // The message shown for a To text without a usable at sign.
    static QString InvalidAddressText();

    // Data exchange: true takes the controls' texts into the members.
    void UpdateData(bool saveAndValidate);
    // The rectangles from the client size, then the controls moved onto them.
    void LayoutControls(int cx, int cy);

    QString m_strTo;
    QString m_strSubject;
    QString m_strAttachment;
    QString m_strBody;
    CMailSession* m_pMailSession = nullptr;
    CGeneralSettings* m_pGeneralSettings = nullptr;
    Rect m_rcToLabel, m_rcSubjectLabel, m_rcAttachLabel;
    Rect m_rcTo, m_rcSubject, m_rcAttachment, m_rcBody;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSend();
    void ShowAttachment();
    // Sends from the default sender when the options ask for it and the account
    // is still listed; false when the screen must ask for the account.
    bool SendFromDefaultSender(const MailRequest& request);

    QLabel* m_wndToLabel;
    QLineEdit* m_wndTo;
    QLabel* m_wndSubjectLabel;
    QLineEdit* m_wndSubject;
    QLabel* m_wndAttachLabel;
    QLabel* m_wndAttachment;
    QPlainTextEdit* m_wndBody;
};

} // namespace vellumo
