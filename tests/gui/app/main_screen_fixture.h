#pragma once

#include "app/main_scan_dlg.h"
#include "pages/page_list.h"
#include "settings/registry_values.h"
#include "tests/support/fake_camera.h"
#include "tests/support/gui_wait.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_device.h"
#include "tests/support/main_screen_probe.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vellumo::test {

inline const QString kGeneral = QStringLiteral("software\\Vellumo\\GeneralSettings");

inline QPoint Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The main screen at 240 x 268 on pages saved before it opened, with a fake camera
// and a recording message box; the camera tip is off unless a test turns it on.
class MainScreenFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera = test::FakeCamera::Install();
        RegWriteBool(kGeneral, QStringLiteral("OpenCameraTip"), 0);
    }
    void TearDown() override
    {
        if (dlg)
            dlg->DestroyWindow();
        dlg.reset();
        test::FakeCamera::Uninstall();
    }
    // The screen on `pages` saved pages made for it.
    void Open(int pages, const QStringList& notes = {})
    {
        QString saved;
        for (int i = 0; i < pages; ++i) {
            const QString path = Page(i);
            test::WriteJpeg(device.Host(path), 320 + 40 * i, 240);
            saved += path + u':' + notes.value(i) + QStringLiteral("&~%");
        }
        RegWriteMultiString(kGeneral, QStringLiteral("ScanPages"), saved);
        Show();
    }
    // The screen on what the registry holds.
    void Show()
    {
        dlg = std::make_unique<CMainScanDlg>();
        dlg->Create(nullptr);
        dlg->ResizeClient({240, 268});
        ASSERT_EVENTUALLY((Seen(dlg).m_rcPage()) == ((Rect{14, 14, 226, 184})));
    }
    static QString Page(int i) { return QStringLiteral("\\My Documents\\Page%1.jpg").arg(i); }
    void Tap(const Rect& rect) { QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, Centre(rect)); }
    QString Saved() { return RegReadMultiString(kGeneral, QStringLiteral("ScanPages"), QString()).value_or(QStringLiteral("<unreadable>")); }

    test::TempDevice device;
    test::MessageBoxRecorder boxes;
    test::FakeCamera* camera = nullptr;
    std::unique_ptr<CMainScanDlg> dlg;
};

} // namespace vellumo::test
