#pragma once

#include "settings/option_page.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

namespace vellumo {

class CGeneralSettings;

// The settings screen's General page: the camera tip switch, the fixed sender
// account for e-mail (one of `senderAccounts`, as the mail screens offer them)
// and whether new pages are straightened.
class CGeneralOpitonDlg : public COptionPage {
    Q_OBJECT
public:
    explicit CGeneralOpitonDlg(QStringList senderAccounts);
    ~CGeneralOpitonDlg() override;

    bool Apply() override;
    // Data exchange: true takes the check boxes into m_bTipCheck and m_bSenderCheck.
    void UpdateData(bool saveAndValidate);

    int m_bTipCheck = 0;
    int m_bSenderCheck = 0;
    QComboBox* m_comboAccount;
    CGeneralSettings* m_pGeneralSettings = nullptr;

protected:
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;

private:
    void FillAccountList();
    // The camera tip or the straightening switch changed.
    void OnSwitchClicked();
    void OnSenderClicked();
    void OnAccountChanged();

    QCheckBox* m_wndTip;
    QCheckBox* m_wndSender;
    QCheckBox* m_wndStraighten;
    QString m_strTipText;
    QString m_strSenderText;
    QString m_strStraightenText;
    QStringList m_senderAccounts;
};

} // namespace vellumo
