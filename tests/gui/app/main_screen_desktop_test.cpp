// The main screen as a desktop window: the keys a desktop user expects, tips
// on the icon buttons, the menu's keys, zooming around the pointer and dragging.
#include "platform/soft_key_bar.h"
#include "tests/gui/app/main_screen_fixture.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

using namespace vellumo;
using test::Seen;

namespace {

class MainScreenDesktopTest : public test::MainScreenFixture {};

// Escape never ends the program; Ctrl+Q does.
TEST_F(MainScreenDesktopTest, EscapeStaysAndCtrlQEnds)
{
    Open(1);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    QTest::keyClick(dlg.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), int(IDCANCEL));
}

// Each icon button says what it does and its key, off the buttons nothing.
TEST_F(MainScreenDesktopTest, IconButtonsTellWhatTheyDoAndTheirKey)
{
    Open(2);
    const struct {
        const Rect& rect;
        const char* tip;
    } buttons[] = {
        {Seen(dlg).m_rcZoomIn(), "Zoom in (+, Ctrl+wheel)"}, {Seen(dlg).m_rcZoomOut(), "Zoom out (-, Ctrl+wheel)"},
        {Seen(dlg).m_rcPrev(), "Previous page (Left, Page Up)"}, {Seen(dlg).m_rcNext(), "Next page (Right, Page Down)"},
        {Seen(dlg).m_rcNote(), "Note on this page (N)"},     {Seen(dlg).m_rcDelete(), "Delete this page (Delete)"},
        {Seen(dlg).m_rcScan(), "Scan a page (S)"},            {Seen(dlg).m_rcMakePDF(), "Make a PDF of the pages (P)"},
    };
    for (const auto& button : buttons) {
        QHelpEvent help(QEvent::ToolTip, test::Centre(button.rect), dlg->mapToGlobal(test::Centre(button.rect)));
        QApplication::sendEvent(dlg.get(), &help);
        EXPECT_EQ(QToolTip::text(), QLatin1String(button.tip));
    }
    QHelpEvent off(QEvent::ToolTip, test::Centre(Seen(dlg).m_rcPage()), dlg->mapToGlobal(test::Centre(Seen(dlg).m_rcPage())));
    QApplication::sendEvent(dlg.get(), &off);
    ASSERT_EVENTUALLY(QToolTip::text().isEmpty());
}

// The menu shows each item's key and opens on its first item.
TEST_F(MainScreenDesktopTest, TheMenuShowsItsKeysAndOpensOnItsFirstItem)
{
    Open(1);
    QStringList items;
    QString active;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text();
        active = menu->activeAction() ? menu->activeAction()->text() : QString();
        menu->close();
    });
    Seen(dlg).m_hMenuBar()->PressLeft();
    EXPECT_EQ(items, QStringList({"Settings", "Send Outbox", "About...", "Rotate Left\tL", "Rotate Right\tR",
                                  "Move Page Earlier\tCtrl+Left", "Move Page Later\tCtrl+Right", "Straighten Page\tC",
                                  "Undo Straighten"}));
    EXPECT_EQ(active, QStringLiteral("Settings"));
}

// Ctrl+wheel zooms around the pointer, the zoom step shows in the view's
// corner, and a drag moves the zoomed page with the pointer.
TEST_F(MainScreenDesktopTest, CtrlWheelZoomsAroundThePointerAndADragPans)
{
    // A camera-sized photo, so the zoomed view has room to move.
    test::WriteJpeg(device.Host(Page(0)), 1600, 1200);
    RegWriteMultiString(test::kGeneral, QStringLiteral("ScanPages"), Page(0) + QStringLiteral(":&~%"));
    Show();
    dlg->ResizeClient({480, 640});
    ASSERT_EVENTUALLY(Seen(dlg).m_rcPage().Width() > 400);
    const QRect fitted = dlg->FittedPageRect();
    const QPoint pointer(fitted.left() + fitted.width() / 4, fitted.top() + fitted.height() / 4);
    QWheelEvent wheel(pointer, dlg->mapToGlobal(pointer), {}, {0, 120}, Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(dlg.get(), &wheel);
    ASSERT_EQ(Seen(dlg).m_nZoom(), 1);
    // The photo's quarter point (400 of 1600) stays under the pointer, but for
    // the scroll bar's share of the view.
    const Rect view = Seen(dlg).m_rcView();
    EXPECT_NEAR(Seen(dlg).m_nScrollX() + pointer.x() - view.left, 400, 12);
    const QImage shot = dlg->grab().toImage();
    const int pad = dlg->fontMetrics().height() / 4;
    EXPECT_LT(shot.pixelColor(view.right - pad - 2, view.top + pad + 1).value(), 100)
        << "the zoom step's label sits in the corner";

    QTest::keyClick(dlg.get(), Qt::Key_Plus);
    QTest::keyClick(dlg.get(), Qt::Key_Plus);
    ASSERT_EQ(Seen(dlg).m_nZoom(), 3);
    const int x = Seen(dlg).m_nScrollX();
    const QPoint from = test::Centre(Seen(dlg).m_rcView());
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(-60, 0), dlg->mapToGlobal(from + QPoint(-60, 0)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &move);
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, from + QPoint(-60, 0));
    EXPECT_EQ(Seen(dlg).m_nScrollX(), x + 20) << "the page follows the pointer, 60 view pixels being 20 photo pixels";
    EXPECT_EQ(Seen(dlg).Session().Current(), 1) << "a drag is no tap";
}

} // namespace
