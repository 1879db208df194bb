#include "tests/support/gui_wait.h"
#include "help/dlg_about.h"
#include "tests/gui/help/ink.h"
#include "tests/gui/help/caption_close.h"
#include "ui/skin_drawing.h"
#include "vellumo_version.h"

#include <QPainter>

#include <QTest>
#include <gtest/gtest.h>

using namespace vellumo;
using namespace vellumo::test;

namespace {

class AboutScreenTest : public ::testing::Test {
protected:
    void SetUp() override { dlg.Create(nullptr); }
    void TearDown() override { dlg.DestroyWindow(); }

    void Resize(QSize client)
    {
        dlg.ResizeClient(client);
        ASSERT_EVENTUALLY((dlg.ClientRect().Width()) == (client.width()));
        ASSERT_EVENTUALLY((dlg.ClientRect().Height()) == (client.height()));
    }
    // The client area, below the caption row.
    QImage Shot() { return dlg.grab(dlg.ClientRect().ToQRect()).toImage().convertToFormat(QImage::Format_RGB32); }
    QRgb Background() const { return dlg.palette().color(QPalette::Window).rgb(); }

    CDlgAbout dlg;
};

TEST_F(AboutScreenTest, LaysOutFromTheWidthAndItsSizeClassAtEveryTurn)
{
    struct Case {
        QSize client;
        int f;
        Rect logo;
    };
    const Case cases[] = {
        {{240, 268}, 9, {92, 18, 148, 74}},    // class 28
        {{268, 240}, 10, {102, 20, 166, 84}},  // turned: class 32
        {{241, 268}, 9, {92, 18, 149, 74}},    // an odd width: one pixel wider
    };
    const int b = GetLineHeight(&dlg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client.width());
        Resize(c.client);
        const int w = c.client.width();
        EXPECT_EQ(dlg.m_rcLogo, c.logo);
        const int g = c.logo.Height() + 4 * c.f;
        EXPECT_EQ(dlg.m_rcName, (Rect{c.f, g, w - c.f, g + b}));
        EXPECT_EQ(dlg.m_rcWeb, (Rect{c.f, g + b + b / 2, w - c.f, g + 2 * b + b / 2}));
        EXPECT_EQ(dlg.m_rcNotice, (Rect{c.f, dlg.m_rcWeb.bottom + b / 2, w - c.f, dlg.m_rcWeb.bottom + b / 2 + 3 * b}));
    }
    EXPECT_EQ(dlg.m_rcName.top, 92) << "2 x 28 + 4 x 9";
}

TEST_F(AboutScreenTest, PaintsTheLogoInItsSquareAndTheTextsCentredBelow)
{
    Resize({240, 268});
    const QImage shot = Shot();
    const QRgb bg = Background();
    // The logo lies in its 56 x 56 square at (92, 18), on the screen's own
    // colour (no white square), and nothing around it.
    const QRect logo = InkBox(shot, bg, QRect(80, 10, 80, 74));
    EXPECT_TRUE(QRect(92, 18, 56, 56).contains(logo)) << logo.x() << "," << logo.y() << " " << logo.width();
    EXPECT_GT(logo.width(), 40);
    EXPECT_GT(logo.height(), 40);
    for (QPoint p : {QPoint(92, 18), QPoint(147, 18), QPoint(92, 73), QPoint(147, 73)})
        EXPECT_EQ(shot.pixel(p), bg) << "transparent corner " << p.x() << "," << p.y();
    EXPECT_TRUE(InkBox(shot, bg, QRect(0, 0, 240, 18)).isNull()) << "nothing above the logo";
    EXPECT_TRUE(InkBox(shot, bg, QRect(0, 74, 240, 18)).isNull()) << "nothing between the logo and the name line";

    // The name line starts at y = 92, in black, centred across the screen.
    const int b = GetLineHeight(&dlg);
    const QRect name = InkBox(shot, bg, dlg.m_rcName.ToQRect());
    ASSERT_FALSE(name.isNull());
    EXPECT_GE(name.top(), 92);
    EXPECT_LE(name.top(), 92 + b / 2);
    EXPECT_LE(qAbs(name.left() - (239 - name.right())), 2);
    int darkest = 255;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            darkest = std::min(darkest, qGray(shot.pixel(x, y)));
    EXPECT_LT(darkest, 60);

    EXPECT_FALSE(InkBox(shot, bg, dlg.m_rcWeb.ToQRect()).isNull());
    // The notice: a line, an empty line, a line.
    const Rect& n = dlg.m_rcNotice;
    EXPECT_FALSE(InkBox(shot, bg, QRect(n.left, n.top, n.Width(), b)).isNull());
    EXPECT_TRUE(InkBox(shot, bg, QRect(n.left, n.top + b + 2, n.Width(), b - 4)).isNull());
    EXPECT_FALSE(InkBox(shot, bg, QRect(n.left, n.top + 2 * b, n.Width(), b)).isNull());
}

// Without a window manager's close button: the caption's OK, or Return.
TEST(AboutCloseTest, TheCaptionsOkAndReturnCloseIt)
{
    ExpectCaptionOkAndReturnClose<CDlgAbout>();
}

// The screen shows the texts the code keeps for it: each rendered alone in its
// rectangle matches the screen there, pixel for pixel.
TEST_F(AboutScreenTest, TheScreenShowsItsOwnTexts)
{
    Resize({240, 268});
    const QImage shot = Shot();
    constexpr int kLine = Qt::AlignHCenter | Qt::AlignTop;
    const struct {
        const Rect* rect;
        const QString* text;
        int flags;
    } texts[] = {
        {&dlg.m_rcName, &CDlgAbout::kNameLine, kLine},
        {&dlg.m_rcWeb, &CDlgAbout::kWebLine, kLine},
        {&dlg.m_rcNotice, &CDlgAbout::kNotice, kLine | Qt::TextWordWrap},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text->toStdString());
        QImage expected(t.rect->Width(), t.rect->Height(), QImage::Format_RGB32);
        expected.fill(Background());
        QPainter painter(&expected);
        painter.setFont(dlg.font());
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(expected.rect(), t.flags, *t.text);
        painter.end();
        EXPECT_EQ(shot.copy(t.rect->ToQRect()), expected);
    }
}

TEST(AboutTextsTest, NameWebAddressAndNoticeAreOurs)
{
    // The version as the build gives it, from its one place.
    EXPECT_EQ(CDlgAbout::kNameLine, QStringLiteral("Vellumo for Pocket PC V") + QLatin1String(kVersion));
    EXPECT_TRUE(CDlgAbout::kWebLine.endsWith(QStringLiteral(".example"))) << "a reserved domain";
    const QStringList notice = CDlgAbout::kNotice.split(QLatin1Char('\n'));
    ASSERT_EQ(notice.size(), 3);
    EXPECT_TRUE(notice[0].contains(QStringLiteral("2026")));
    EXPECT_TRUE(notice[1].isEmpty());
    EXPECT_EQ(notice[2], QStringLiteral("Vellumo"));
}

} // namespace
