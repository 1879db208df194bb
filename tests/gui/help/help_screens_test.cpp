/*
 * Tests the help index and its topic screens: layout from the line height, scrolling by request,
 * bar, wheel and keys, and the modal path from the index to a topic and back. Layout tests create
 * a screen modeless with Show, size it with Resize, check it and destroy it. Modal tests hand a
 * ModalDriver a callback that acts once DoModal shows the screen, and a nested driver handles the
 * topic the index opens. Scroll positions start at 1: content sits where it was laid out at
 * position 1 and moves up by pos - 1 pixels, so the highest position is nMax - nPage + 1.
 */
#include "help/dlg_help.h"
#include "help/dlg_help_details.h"
#include "help/help_topics.h"
#include "res/resource_ids.h"
#include "tests/gui/help/caption_close.h"
#include "tests/support/gui_wait.h"
#include "tests/support/modal_driver.h"
#include "ui/skin_drawing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

using namespace vellumo;
using vellumo::test::ModalDriver;

namespace {

// A resize takes effect through events, so this waits until the client rectangle reports both
// sides before any test reads the layout.
void Resize(CHelpScreen& dlg, QSize client)
{
    dlg.ResizeClient(client);
    ASSERT_EVENTUALLY((dlg.ClientRect().Width()) == (client.width()));
    ASSERT_EVENTUALLY((dlg.ClientRect().Height()) == (client.height()));
}

// A screen shown modeless at a client size.
void Show(CHelpScreen& dlg, QSize client)
{
    dlg.Create(nullptr);
    Resize(dlg, client);
}

// The width the style gives the vertical bar. A layout that shows the bar loses exactly this much
// from the client width, as in right = 240 - BarWidth - c.
int BarWidth(const CHelpScreen& dlg)
{
    return dlg.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, dlg.VScrollBar());
}

// The texts come from the manual's one table; the screens show them as they are.
TEST(HelpTopicTest, TopicsCarryTheirHeadingsAndParagraphsJoinedByAnEmptyLine)
{
    // Paragraph counts by topic index. Topic 2 has the most, six, and it is the topic the scroll
    // fixture shows.
    const int paragraphCounts[] = {1, 2, 6, 3, 3};
    for (int topic = 0; topic < kHelpTopicCount; ++topic) {
        SCOPED_TRACE(topic);
        const HelpTopicText expected = HelpTopic(topic);
        ASSERT_EQ(expected.paragraphs.size(), paragraphCounts[topic]);
        CDlgHelpDetails dlg(topic);
        EXPECT_EQ(dlg.m_nTopic, topic);
        EXPECT_FALSE(dlg.m_strTitle.isEmpty());
        EXPECT_EQ(dlg.m_strTitle, expected.title);
        EXPECT_EQ(dlg.m_nExtraLines, expected.extraLines);
        // Paragraphs are joined by two CR LF pairs, which leaves an empty line between each two; a
        // topic with one paragraph gives its text unchanged.
        EXPECT_EQ(dlg.m_strBody, expected.paragraphs.join(QStringLiteral("\r\n\r\n")));
        EXPECT_EQ(dlg.m_lnkHome.text(), QStringLiteral("Return Home Page"));
        // The home link must answer to IDC_HELP_HOME when looked up by control id.
        EXPECT_EQ(dlg.GetDlgItem(IDC_HELP_HOME), &dlg.m_lnkHome);
        EXPECT_FALSE(dlg.m_lnkHome.m_bTitleFont) << "a plain link";
    }
}

TEST(HelpIndexTest, HeadingAndLinksStackFromTheTopAndFit)
{
    CDlgHelp dlg;
    Show(dlg, {240, 268});
    // The ids the five topic links answer to, in topic order; the heading answers to 1060.
    const int ids[] = {1050, 1052, 1053, 1054, 1055};
    EXPECT_EQ(dlg.m_lnkTitle.text(), HelpIndexTitle());
    EXPECT_EQ(dlg.GetDlgItem(1060), &dlg.m_lnkTitle);
    EXPECT_TRUE(dlg.m_lnkTitle.m_bTitleFont) << "the heading in title style";

    const int b = GetLineHeight(&dlg);
    // c, half a line, is both the margin and the gap between stacked links.
    const int c = b / 2;
    EXPECT_TRUE(dlg.VScrollBar()->isHidden()) << "everything fits: no bar, the whole width";
    // The heading sits c from the top and from both sides, and with the bar hidden its right edge
    // is 240 - c. Its height is the link's own, so a heading that wraps pushes the topics down.
    EXPECT_EQ(dlg.m_rcTitle, (Rect{c, c, 240 - c, c + dlg.m_lnkTitle.height()}));
    // Rectangles are kept in client coordinates, and ToWindow gives the geometry the child widget
    // is placed at.
    EXPECT_EQ(dlg.m_lnkTitle.geometry(), dlg.ToWindow(dlg.m_rcTitle));
    // Each topic starts c below the bottom of the one above. With b = 16 and c = 8, a heading from
    // 8 to 24 puts topic 0 at 32.
    int top = dlg.m_rcTitle.bottom + c;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(dlg.m_lnkTopics[i].text(), QStringLiteral("%1. %2").arg(i + 1).arg(HelpTopic(i).title))
            << "the topic's number and heading";
        EXPECT_EQ(dlg.GetDlgItem(ids[i]), &dlg.m_lnkTopics[i]);
        // Every topic rectangle takes the height of the first link, so all topic titles are
        // expected to take the same number of lines.
        EXPECT_EQ(dlg.m_rcTopics[i], (Rect{c, top, 240 - c, top + dlg.m_lnkTopics[0].height()}));
        EXPECT_EQ(dlg.m_lnkTopics[i].geometry(), dlg.ToWindow(dlg.m_rcTopics[i]));
        top = dlg.m_rcTopics[i].bottom + c;
    }
    const ScrollInfo& bar = dlg.VScrollInfo();
    EXPECT_EQ(bar.nMin, 1);
    // The range runs from 1 to one line below the last link. With the page equal to the range, the
    // highest position nMax - nPage + 1 is 1, so nothing can move.
    EXPECT_EQ(bar.nMax, dlg.m_rcTopics[4].bottom + b);
    EXPECT_EQ(bar.nPage, bar.nMax) << "the page is the whole range";
    EXPECT_EQ(dlg.m_nScrollPos, 1);

    // No request moves content that fits.
    const Rect title = dlg.m_rcTitle;
    // Every kind of request, a thumb track to 40 included, must leave both the position and the
    // layout as they were.
    for (int request : {SB_LINEDOWN, SB_PAGEDOWN, SB_BOTTOM, SB_THUMBTRACK, SB_LINEUP, SB_TOP}) {
        dlg.OnVScroll(request, 40);
        EXPECT_EQ(dlg.m_nScrollPos, 1) << "request " << request;
        EXPECT_EQ(dlg.m_rcTitle, title);
    }
    dlg.DestroyWindow();
}

TEST(HelpIndexTest, AShortWindowScrollsTheLinksWithTheContent)
{
    CDlgHelp dlg;
    Show(dlg, {240, 100});
    ASSERT_FALSE(dlg.VScrollBar()->isHidden());
    const int c = GetLineHeight(&dlg) / 2;
    // At 100 pixels high the content does not fit, so the bar shows and the heading's right edge
    // moves in by the bar's width.
    EXPECT_EQ(dlg.m_rcTitle.right, 240 - BarWidth(dlg) - c) << "the bar takes its width off the client";
    const Rect last = dlg.m_rcTopics[4];
    dlg.OnVScroll(SB_BOTTOM, 0);
    // The highest position. For nMax 300 and nPage 100 it is 201, which puts the last row of the
    // range at the bottom of the page.
    const int pos = dlg.VScrollInfo().nMax - dlg.VScrollInfo().nPage + 1;
    EXPECT_EQ(dlg.m_nScrollPos, pos);
    // Content moves up by pos - 1 pixels, because position 1 is the layout before any scrolling.
    EXPECT_EQ(dlg.m_rcTopics[4].top, last.top - (pos - 1));
    EXPECT_EQ(dlg.m_lnkTopics[4].geometry(), dlg.ToWindow(dlg.m_rcTopics[4]));
    EXPECT_EQ(dlg.m_lnkTitle.geometry(), dlg.ToWindow(dlg.m_rcTitle));
    // Scrolled away, the content passes under the caption row, which stays on top.
    auto* caption = dlg.findChild<QWidget*>(QStringLiteral("CaptionBar"));
    ASSERT_TRUE(caption);
    // The caption row ends where the client area begins, so client coordinates start just below
    // it.
    EXPECT_EQ(caption->geometry().bottom() + 1, dlg.ClientRect().top);
    // A point inside the caption row, after scrolling, must hit the caption or one of its
    // children, never a link that scrolled up beneath it.
    QWidget* onTop = dlg.childAt(5, caption->height() / 2);
    EXPECT_TRUE(onTop == caption || caption->isAncestorOf(onTop));
    dlg.DestroyWindow();
}

// Shows topic 2 at 240 x 150, which is short enough to need the bar, and records the home link's
// top before any scrolling. b and c are read after layout: the line height and half of it.
class HelpTopicScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Show(dlg, {240, 150});
        b = GetLineHeight(&dlg);
        c = b / 2;
        linkTop = dlg.m_rcLink.top;
        ASSERT_FALSE(dlg.VScrollBar()->isHidden());
    }
    void TearDown() override { dlg.DestroyWindow(); }

    // The largest position that can be reached; the range starts at 1, hence the + 1.
    int Highest() const { return dlg.VScrollInfo().nMax - dlg.VScrollInfo().nPage + 1; }
    // Everything stored and placed follows the position.
    void ExpectContentAt(int pos)
    {
        // Three records of the position must agree: the dialog's field, its stored scroll info and
        // the Qt bar's slider.
        EXPECT_EQ(dlg.m_nScrollPos, pos);
        EXPECT_EQ(dlg.VScrollInfo().nPos, pos);
        EXPECT_EQ(dlg.VScrollBar()->sliderPosition(), pos);
        // The heading's top is c at position 1 and rises one pixel for each step of position.
        EXPECT_EQ(dlg.m_rcTitle.top, c - (pos - 1));
        EXPECT_EQ(dlg.m_rcBody.top, dlg.m_rcTitle.bottom + c);
        EXPECT_EQ(dlg.m_rcLink.top, linkTop - (pos - 1));
        // On this screen the home link's geometry is its client rectangle as it stands.
        EXPECT_EQ(dlg.m_lnkHome.geometry(), dlg.m_rcLink.ToQRect());
    }

    // Topic 2, with six paragraphs, gives more than two pages at 150 pixels high.
    CDlgHelpDetails dlg{2};
    int b = 0;
    int c = 0;
    int linkTop = 0;
};

TEST_F(HelpTopicScrollTest, RequestsMoveByPixelsAndPagesWithinTheRange)
{
    const int page = dlg.VScrollInfo().nPage;
    // The page is the full client height of 150.
    ASSERT_EQ(page, 150) << "the client height";
    ASSERT_GT(Highest(), 2 * page + 1) << "more than two pages of content";
    struct Step {
        int request;
        int track;
        int expected;
    };
    // Each step starts from the position the step before left. Line requests move one pixel and
    // page requests move nPage, and any move past an end stops at 1 or at Highest(). SB_THUMBTRACK
    // jumps to its track value, while SB_THUMBPOSITION with 99 and SB_ENDSCROLL leave the position
    // at 57.
    const Step steps[] = {
        {SB_LINEDOWN, 0, 2},
        {SB_LINEDOWN, 0, 3},
        {SB_LINEUP, 0, 2},
        {SB_PAGEDOWN, 0, 2 + page},
        {SB_PAGEDOWN, 0, 2 + 2 * page},
        {SB_PAGEDOWN, 0, Highest()},
        {SB_LINEDOWN, 0, Highest()},
        {SB_PAGEUP, 0, Highest() - page},
        {SB_TOP, 0, 1},
        {SB_LINEUP, 0, 1},
        {SB_PAGEUP, 0, 1},
        {SB_THUMBTRACK, 57, 57},
        {SB_THUMBPOSITION, 99, 57},
        {SB_ENDSCROLL, 0, 57},
        {SB_BOTTOM, 0, Highest()},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "request " << step.request);
        dlg.OnVScroll(step.request, step.track);
        ExpectContentAt(step.expected);
    }
}

TEST_F(HelpTopicScrollTest, TheWindowsBarDrivesTheSameScrolling)
{
    QScrollBar* bar = dlg.VScrollBar();
    EXPECT_EQ(bar->minimum(), 1);
    EXPECT_EQ(bar->maximum(), Highest());
    EXPECT_EQ(bar->pageStep(), 150);
    // Actions on the Qt bar reach the same scrolling: one step adds 1 for position 2, then a page
    // adds 150 for 152.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ExpectContentAt(2);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ExpectContentAt(152);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    ExpectContentAt(Highest());
    // Dragging the thumb.
    bar->setSliderDown(true);
    // The position set while the slider is held down is the one kept after release, 80.
    bar->setSliderPosition(80);
    bar->setSliderDown(false);
    ExpectContentAt(80);
}

TEST_F(HelpTopicScrollTest, AResizeLaysOutAgainFromTheTop)
{
    // Scrolls to the bottom first, so the resize has a position to reset.
    dlg.OnVScroll(SB_BOTTOM, 0);
    Resize(dlg, {480, 640});
    // At 480 x 640 the topic fits: the bar hides, the position returns to 1 and the heading takes
    // the full width.
    EXPECT_TRUE(dlg.VScrollBar()->isHidden()) << "the whole topic fits";
    EXPECT_EQ(dlg.m_nScrollPos, 1);
    // The heading is two lines high at both sizes.
    EXPECT_EQ(dlg.m_rcTitle, (Rect{c, c, 480 - c, c + 2 * b}));
    EXPECT_EQ(dlg.m_lnkHome.geometry(), dlg.m_rcLink.ToQRect());

    // Moves off position 1 again, then goes back to the small size. The bar returns, yet the
    // position still resets to 1.
    dlg.OnVScroll(SB_LINEDOWN, 0);
    Resize(dlg, {240, 150});
    EXPECT_FALSE(dlg.VScrollBar()->isHidden());
    EXPECT_EQ(dlg.m_nScrollPos, 1);
    EXPECT_EQ(dlg.VScrollBar()->sliderPosition(), 1);
    EXPECT_EQ(dlg.m_rcTitle, (Rect{c, c, 240 - BarWidth(dlg) - c, c + 2 * b}));
}

TEST(HelpTopicLayoutTest, HeadingBodyAndLinkStackAndTheBodyHoldsItsText)
{
    // Two sizes times five topics; each dialog is shown, checked and destroyed inside the loop.
    for (QSize client : {QSize(240, 268), QSize(480, 640)}) {
        for (int topic = 0; topic < 5; ++topic) {
            SCOPED_TRACE(::testing::Message() << client.width() << " wide, topic " << topic);
            CDlgHelpDetails dlg(topic);
            Show(dlg, client);
            const int b = GetLineHeight(&dlg);
            const int c = b / 2;
            // The usable width loses the bar's width only while the bar is shown.
            const int w = dlg.VScrollBar()->isHidden() ? client.width() : client.width() - BarWidth(dlg);
            EXPECT_EQ(dlg.m_rcTitle, (Rect{c, c, w - c, c + 2 * b}));
            EXPECT_EQ(dlg.m_rcBody.top, dlg.m_rcTitle.bottom + c);
            EXPECT_EQ(dlg.m_rcBody.left, c);
            EXPECT_EQ(dlg.m_rcBody.right, w - c);
            // The link starts right at the body's bottom with no gap, and the range ends one line
            // below the link.
            EXPECT_EQ(dlg.m_rcLink.top, dlg.m_rcBody.bottom);
            EXPECT_EQ(dlg.VScrollInfo().nMax, dlg.m_rcLink.bottom + b);
            // The estimate: the one-line width over the usable width, plus the topic's extra lines.
            const QFontMetrics metrics(dlg.font());
            // n is the body's single-line width divided by the width less one line. For example,
            // 1000 pixels over 240 - 16 = 224 gives n = 4.
            const int n = metrics.horizontalAdvance(dlg.m_strBody) / (w - b);
            // Adds the topic's extra lines and two more, then multiplies by the line height. With
            // b = 16, n = 4 and one extra line, that is 16 x 7 = 112.
            const int estimate = b * (n + dlg.m_nExtraLines + 2);
            QString shown = dlg.m_strBody;
            // Each CR LF pair becomes one LF, so each pair counts as one line break when measured.
            shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // A very tall box keeps the wrapped height from being clipped, and its width w - 2c
            // matches the body rectangle.
            const int wrapped =
                metrics.boundingRect(QRect(0, 0, w - 2 * c, 100000), Qt::TextWordWrap, shown).height();
            EXPECT_GE(dlg.m_rcBody.Height(), wrapped + b) << "the text never runs under the link";
            // The body is the larger of the estimate and the wrapped height plus one line, so the
            // estimate can only make it taller.
            EXPECT_EQ(dlg.m_rcBody.Height(), std::max(estimate, wrapped + b));
            dlg.DestroyWindow();
        }
    }
}

// The index run modally, as the main screen's "Help" runs it; a step clicks a
// link and the topic that opens is driven in turn.
TEST(HelpIndexModalTest, EachLinkOpensItsTopicAndReturnHomePageGoesBack)
{
    // The outer driver runs inside the index's modal loop. For each link, a nested driver is set
    // up to handle the topic that the link opens.
    CDlgHelp index;
    std::vector<int> opened;
    ModalDriver driver([&](QWidget* modal) {
        ASSERT_EQ(modal, &index);
        for (int i = 0; i < 5; ++i) {
            // The topic's driver is set up before the click that opens the topic, and Ran()
            // afterwards confirms the topic was driven.
            ModalDriver topic([&](QWidget* shown) {
                auto* details = ModalDriver::As<CDlgHelpDetails>(shown);
                ASSERT_NE(details, nullptr);
                opened.push_back(details->m_nTopic);
                // A click at (5, 5) lands inside the link; "Return Home Page" is expected to close
                // the topic and come back to the index.
                QTest::mouseClick(&details->m_lnkHome, Qt::LeftButton, {}, QPoint(5, 5));
                if (details->isVisible()) {
                    ADD_FAILURE() << "\"Return Home Page\" left topic " << details->m_nTopic << " open";
                    // Closing the topic with OK here keeps the loop going, so the remaining links
                    // still get tried.
                    details->SendCommand(IDOK);
                }
            });
            QTest::mouseClick(&index.m_lnkTopics[i], Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_TRUE(topic.Ran());
            EXPECT_TRUE(index.isVisible()) << "back on the index after topic " << i;
        }
        // Cancel ends the index, so DoModal returns IDCANCEL.
        index.SendCommand(IDCANCEL);
    });
    EXPECT_EQ(index.DoModal(), IDCANCEL);
    EXPECT_TRUE(driver.Ran());
    // Each topic was opened exactly once, in link order.
    EXPECT_EQ(opened, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(HelpIndexModalTest, TheCaptionsOkAndReturnCloseTheIndex)
{
    // The title is checked on a screen that was never shown.
    EXPECT_EQ(CDlgHelp().windowTitle(), QStringLiteral("Vellumo"));
    test::ExpectCaptionOkAndReturnClose<CDlgHelp>();
}

TEST_F(HelpTopicScrollTest, TheWheelAndThePageKeysScrollTheTopic)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Vellumo"));
    // Sends a vertical wheel event with the given angle delta straight to the dialog at (100, 50);
    // a negative delta scrolls down.
    auto wheel = [&](int delta) {
        const QPointF at(100, 50);
        QWheelEvent event(at, dlg.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&dlg, &event);
    };
    wheel(-120);
    // How far a single notch of 120 moved the content from position 1.
    const int notch = dlg.m_nScrollPos - 1;
    EXPECT_GT(notch, 1) << "a notch scrolls some lines";
    ExpectContentAt(1 + notch);
    // One notch up returns to 1, and a further notch cannot go below 1.
    wheel(120);
    ExpectContentAt(1);
    wheel(120);
    ExpectContentAt(1);
    const int page = dlg.VScrollInfo().nPage;
    // Each key starts from the position the key before left: Page Down adds a page, End goes to
    // the highest, Page Up from there takes a page off, and Home goes back to 1.
    const struct {
        Qt::Key key;
        int expected;
    } keys[] = {{Qt::Key_PageDown, 1 + page}, {Qt::Key_End, Highest()}, {Qt::Key_PageUp, Highest() - page},
                {Qt::Key_Home, 1}};
    for (const auto& k : keys) {
        QTest::keyClick(&dlg, k.key);
        ExpectContentAt(k.expected);
    }
    // Two hundred notches down reach the end and stop there.
    for (int i = 0; i < 200; ++i)
        wheel(-120);
    ExpectContentAt(Highest());
}

// The keyboard goes one level at a time: Tab reaches a topic's link, Return
// opens it, Escape or Return in the topic comes back to the index, and Escape
// there closes the help. Cancel on a topic (its close button) closes both.
TEST(HelpIndexModalTest, TheKeyboardGoesOneLevelAtATime)
{
    // Runs once leaving the topic by Escape and once by Return; both must bring back the index,
    // not close the help.
    for (const Qt::Key back : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(back == Qt::Key_Escape ? "Escape" : "Return");
        CDlgHelp index;
        int opened = -1;
        bool indexStayed = false;
        ModalDriver driver([&](QWidget*) {
            ModalDriver topic([&](QWidget* shown) {
                opened = ModalDriver::As<CDlgHelpDetails>(shown)->m_nTopic;
                QTest::keyClick(shown, back);
            });
            // Key events need the index active, and focus starts on topic 0's link.
            index.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&index));
            index.m_lnkTopics[0].setFocus();
            // Three Tabs from topic 0 must land on topic 3, so the focus order follows the links.
            for (int tab = 0; tab < 3; ++tab) {
                ASSERT_TRUE(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            EXPECT_EQ(QApplication::focusWidget(), &index.m_lnkTopics[3]);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_TRUE(topic.Ran());
            // Read inside the callback while the index's loop still runs, after the topic has
            // closed.
            indexStayed = index.isVisible();
            // Escape on the index ends it with IDCANCEL.
            QTest::keyClick(&index, Qt::Key_Escape);
        });
        EXPECT_EQ(index.DoModal(), int(IDCANCEL));
        EXPECT_EQ(opened, 3);
        EXPECT_TRUE(indexStayed) << "back to the index, not out of the help";
    }
}

TEST(HelpIndexModalTest, CancelOnATopicClosesTheIndexToo)
{
    CDlgHelp index;
    ModalDriver driver([&](QWidget*) {
        ModalDriver topic([&](QWidget* shown) {
            EXPECT_EQ(ModalDriver::As<CDlgHelpDetails>(shown)->m_nTopic, 3);
            // Cancel on the topic is the command its close button sends.
            ModalDriver::As<CDlgHelpDetails>(shown)->SendCommand(IDCANCEL);
        });
        QTest::mouseClick(&index.m_lnkTopics[3], Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(topic.Ran());
        // If the index is still shown once the topic returns, the test fails and closes it so that
        // DoModal can return.
        if (index.isVisible()) {
            ADD_FAILURE() << "the index stayed open";
            index.SendCommand(IDCANCEL);
        }
    });
    // After a topic is cancelled, the index's DoModal is expected to return IDOK.
    EXPECT_EQ(index.DoModal(), IDOK);
    EXPECT_TRUE(driver.Ran());
}

} // namespace
