#include "settings/main_setting_dlg.h"

#include "res/menu_resources.h"
#include "res/resource_ids.h"

#include <QFontMetrics>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace vellumo {

CMainSettingDlg::CMainSettingDlg(const QStringList& senderAccounts, QWidget* parent)
    : CDialogBase(IDD_MAINSETTING, parent), m_pageGeneral(senderAccounts)
{
    setWindowTitle(QStringLiteral("Settings"));
    m_tab = new QTabWidget(this);
    m_tab->setTabPosition(QTabWidget::South);
    m_tab->setUsesScrollButtons(false);
    SetDlgItemId(m_tab, IDC_TAB_SETTINGS);
    // The template's 248 x 134 dialog units, until the screen's size is known.
    const QFontMetrics metrics(font());
    resize(248 * metrics.averageCharWidth() / 4, 134 * metrics.height() / 8);
    connect(m_tab, &QTabWidget::currentChanged, this, &CMainSettingDlg::OnTabChanged);
}

CMainSettingDlg::~CMainSettingDlg() = default;

bool CMainSettingDlg::OnInitDialog()
{
    {
        // The tab control stands for the pages; they are placed by Layout, not by it.
        const QSignalBlocker quiet(m_tab);
        m_tab->insertTab(0, new QWidget, QStringLiteral("General"));
        m_tab->insertTab(1, new QWidget, QStringLiteral("PDF"));
    }
    m_pageGeneral.Create(m_tab);
    m_pagePdf.Create(m_tab);
    for (COptionPage* page : {static_cast<COptionPage*>(&m_pageGeneral), static_cast<COptionPage*>(&m_pagePdf)}) {
        page->raise();
        page->show();
    }
    Layout();
    ShowPage(0);
    if (const SoftKeyMenu* menu = FindMenuResource(IDR_SETTINGMENU))
        CreateMenuBar(*menu);
    // The soft keys took their height off the client area.
    Layout();
    raise();
    activateWindow();
    return true;
}

void CMainSettingDlg::OnSize(int cx, int cy)
{
    Layout();
}

void CMainSettingDlg::Layout()
{
    const Rect client = ClientRect();
    const int W = client.Width();
    const int H = client.Height();
    m_tab->setGeometry(0, 0, W, H);
    if (!m_pageGeneral.IsInitialised())
        return;
    const int th = m_tab->tabBar()->tabRect(0).height();
    const int d = th / 2;
    const QRect place(d, d, std::max(0, W - 2 * d), std::max(0, H - 2 * th - d));
    m_pageGeneral.setGeometry(place);
    m_pagePdf.setGeometry(place);
}

void CMainSettingDlg::ShowPage(int tab)
{
    m_pageGeneral.setVisible(tab == 0);
    m_pagePdf.setVisible(tab == 1);
}

void CMainSettingDlg::OnTabChanged(int tab)
{
    ShowPage(tab);
}

void CMainSettingDlg::OnCommand(int id)
{
    switch (id) {
    case ID_SETTING_CANCEL:
        EndDialog(IDCANCEL);
        return;
    case ID_SETTING_OK:
        OnOK();
        return;
    case IDOK:  // the plain OK command: only the soft key confirms
        return;
    default:
        CDialogBase::OnCommand(id);
    }
}

void CMainSettingDlg::OnOK()
{
    // Selecting a tab from here raises no tab change, hence the explicit pages.
    if (!m_pageGeneral.Apply()) {
        const QSignalBlocker quiet(m_tab);
        m_tab->setCurrentIndex(0);
        ShowPage(0);
        return;
    }
    if (!m_pagePdf.Apply()) {
        const QSignalBlocker quiet(m_tab);
        m_tab->setCurrentIndex(1);
        ShowPage(1);
        return;
    }
    EndDialog(IDOK);
}

} // namespace vellumo
