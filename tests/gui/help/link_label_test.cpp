/*
 * Tests CLinkLabel inside a small host dialog that records the command ids sent to it. The tests
 * cover the default link look, word wrap and a literal ampersand, the title style, and tap
 * detection. Each check grabs the label's pixels and reads the ink against the palette's Base
 * colour using the ink helpers.
 */
#include "platform/dialog_base.h"
#include "tests/gui/help/ink.h"
#include "ui/link_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace vellumo;
using namespace vellumo::test;

namespace {

// The id the label sends with its click command, and the id the host records.
constexpr int kLabelId = 1051;

// A dialog that keeps the commands its controls send.
class CommandHost : public CDialogBase {
public:
    // Full screen is turned off before SetUp sizes the host to 300 x 120.
    CommandHost() : CDialogBase(0) { SetFullScreen(false); }
    std::vector<int> commands;

protected:
    // Every command that arrives is kept, in order.
    void OnCommand(int id) override { commands.push_back(id); }
};

class LinkLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.Create(nullptr);
        host.resize(300, 120);
        label.Create(QStringLiteral("Return Home Page"), kLabelId, &host);
        label.setGeometry(0, 0, 240, 60);
    }
    void TearDown() override { host.DestroyWindow(); }

    QImage Shot() { return label.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The colour the label paints its background in: the palette's Base.
    QRgb White() const { return label.palette().color(QPalette::Base).rgb(); }

    CommandHost host;
    CLinkLabel label;
};

TEST_F(LinkLabelTest, DefaultLooksLikeABlueUnderlinedLinkOnTheWindowColour)
{
    const QImage shot = Shot();
    // A corner far from the text must be plain background.
    EXPECT_EQ(shot.pixel(235, 55), White());
    const QRect ink = InkBox(shot, White());
    ASSERT_FALSE(ink.isNull());
    EXPECT_LE(ink.left(), 2) << "left-aligned";
    EXPECT_LE(ink.top(), 4) << "from the top";
    bool pureBlue = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (!IsInk(p, White()))
                continue;
            // Blue blended into white: full blue, red and green equal.
            ASSERT_GE(qBlue(p), 200) << "blue ink only, at " << x << "," << y;
            // Anti-aliased blue over white keeps blue high and raises red and green together, so
            // red and green that differ would mean another colour.
            ASSERT_LE(qAbs(qRed(p) - qGreen(p)), 20) << x << "," << y;
            pureBlue = pureBlue || (qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60);
        }
    }
    EXPECT_TRUE(pureBlue);
    // An underline shows as one row of ink at least 90% as wide as the ink box.
    EXPECT_GE(LongestInkRun(shot, White()), ink.width() * 9 / 10) << "an underline spans the text";
}

TEST_F(LinkLabelTest, WrapsAtWordsAndDrawsAnAmpersandAsItself)
{
    const QFontMetrics metrics(label.font());
    const int oneLine = InkBox(Shot(), White()).height();
    // Just wide enough for "Return Home", so "Page" has to wrap, and the ink grows taller by more
    // than half a line.
    label.resize(metrics.horizontalAdvance(QStringLiteral("Return Home")) + 6, 60);
    EXPECT_GT(InkBox(Shot(), White()).height(), oneLine + metrics.height() / 2) << "\"Page\" on a second line";

    label.resize(240, 60);
    label.setText(QStringLiteral("RD"));
    const int without = InkBox(Shot(), White()).width();
    label.setText(QStringLiteral("R&D"));
    // Drawn as a character, "&" makes "R&D" wider than "RD" by about the ampersand's advance, with
    // 2 pixels of slack.
    EXPECT_GE(InkBox(Shot(), White()).width(), without + metrics.horizontalAdvance(QLatin1Char('&')) - 2);
}

TEST_F(LinkLabelTest, TitleStyleIsBlackBoldSmallerAndNotUnderlined)
{
    label.setText(QStringLiteral("Vellumo User Manual v1.0"));
    label.SetTitleStyle();
    // The title font is two pixels smaller than the label's own font.
    EXPECT_EQ(label.DrawingFont().pixelSize(), QFontInfo(label.font()).pixelSize() - 2);
    const QImage bold = Shot();
    const QRect ink = InkBox(bold, White());
    ASSERT_FALSE(ink.isNull());
    int darkest = 255;
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = bold.pixel(x, y);
            ASSERT_LE(std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}), 12)
                << "grey ink only, at " << x << "," << y;
            darkest = std::min(darkest, qGray(p));
        }
    }
    EXPECT_LT(darkest, 60) << "black text";
    EXPECT_LT(LongestInkRun(bold, White()), ink.width() / 2) << "no underline";

    // The same title font at normal weight puts clearly less ink down.
    label.m_bBold = false;
    // The same text redrawn at normal weight; the bold shot must be more than 15% darker in summed
    // darkness.
    EXPECT_GT(Darkness(bold), Darkness(Shot()) * 115 / 100);
}

TEST_F(LinkLabelTest, ATapSendsOneClickCommandToTheDialog)
{
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 8));
    EXPECT_EQ(host.commands, std::vector<int>{kLabelId});

    // Pen down on the label, lifted off it: no tap.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 8));
    // A release at y = 90 falls outside the 60-pixel-high label, so no second command is sent.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(10, 90));
    EXPECT_EQ(host.commands.size(), 1u);
}

} // namespace
