#pragma once

#include "app/main_scan_dlg.h"
#include "res/resource_ids.h"
#include "settings/main_setting_dlg.h"
#include "tests/support/modal_driver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace vellumo::test {

// Menu > Settings on the main screen: the PDF page's store folder typed in and
// OK pressed. Returns how the settings screen ended (-1: OK left it open).
inline int SetStoreFolderWithSettingsOk(CMainScanDlg& mainScreen, const QString& folder)
{
    int result = -1;
    ModalDriver driver([&](QWidget* modal) {
        auto* screen = ModalDriver::As<CMainSettingDlg>(modal);
        ASSERT_TRUE(screen);
        QTabBar* bar = screen->m_tab->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QLineEdit* edit = screen->m_pagePdf.m_comboFolder->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, folder);
        screen->SendCommand(ID_SETTING_OK);
        result = screen->isVisible() ? -1 : screen->result();
        if (screen->isVisible())
            ModalDriver::CloseAllModals();
    });
    mainScreen.SendCommand(ID_MENU_SETTINGS);
    EXPECT_TRUE(driver.Ran());
    return result;
}

} // namespace vellumo::test
