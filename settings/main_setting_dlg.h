#pragma once

#include "platform/dialog_base.h"
#include "settings/general_opiton_dlg.h"
#include "settings/pdf_opiton_dlg.h"

class QTabWidget;

namespace vellumo {

// The settings screen: the General and PDF pages on a tab control whose tabs sit
// at the bottom, and the soft keys Cancel and OK. OK stores the General page,
// then the PDF page, and ends the screen only when both succeeded. The caller
// lists the mail accounts the General page offers as the sender.
class CMainSettingDlg : public CDialogBase {
    Q_OBJECT
public:
    explicit CMainSettingDlg(const QStringList& senderAccounts, QWidget* parent = nullptr);
    ~CMainSettingDlg() override;

    QTabWidget* m_tab;
    CGeneralOpitonDlg m_pageGeneral;
    CPDFOpitonDlg m_pagePdf;

protected:
    bool OnInitDialog() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;

private:
    void Layout();
    // Tab 0 shows the General page, tab 1 the PDF page; the other is hidden.
    void ShowPage(int tab);
    void OnTabChanged(int tab);
    void OnOK();
};

} // namespace vellumo
