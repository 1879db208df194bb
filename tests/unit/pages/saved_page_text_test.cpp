/*
 * Checks the text form of the saved page list in both directions. CPageList::ParsePageList turns a
 * string of path-and-note pieces into SavedPage values, and FormatPageList writes them back after
 * the values are loaded into the page list. The table cases fix how existing text is read, and the
 * round trip checks that separators, colons, line breaks and private-use characters in notes and
 * paths come back unchanged.
 */
#include "pages/page_list.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

using Pages = QList<SavedPage>;

TEST(SavedPageText, ReadsTheSavedFormat)
{
    struct Case {
        const char* name;
        QString text;
        Pages pages;
    };
    // Traced on the cases: a bare '&' already ends a piece, so "R&D notes" gives the note "R" and
    // leaves "D notes", which has no colon and is dropped like "junk". Only the first colon splits
    // the path from the note.
    const Case cases[] = {
        {"empty", QString(), {}},
        {"page without note", QStringLiteral("\\My Documents\\Temp0.jpg:&~%"), {{"\\My Documents\\Temp0.jpg", ""}}},
        {"two pages", QStringLiteral("\\a.jpg:hello&~%\\b.jpg:&~%"), {{"\\a.jpg", "hello"}, {"\\b.jpg", ""}}},
        {"colon in note", QStringLiteral("\\a.jpg:at 10:30&~%"), {{"\\a.jpg", "at 10:30"}}},
        {"unescaped separator cuts the note", QStringLiteral("\\a.jpg:R&D notes&~%"), {{"\\a.jpg", "R"}}},
        {"piece without colon skipped", QStringLiteral("junk&\\a.jpg:x&~%"), {{"\\a.jpg", "x"}}},
        {"empty path kept for the loader to drop", QStringLiteral(":note&~%"), {{"", "note"}}},
        {"same path twice", QStringLiteral("\\a.jpg:&~%\\a.jpg:&~%"), {{"\\a.jpg", ""}, {"\\a.jpg", ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPageList::ParsePageList(c.text), c.pages) << c.name;
}

class SavedPageTextTest : public ::testing::Test {
protected:
    void TearDown() override { ReleasePageList(); }
    QString Format(const Pages& pages)
    {
        // The list is emptied first because Format is called several times in one test, and pages
        // from the earlier call would otherwise stay in the output. Handles count up from 1001,
        // one per page.
        CPageList* list = GetPageList();
        list->ClearPages(false);
        std::uint32_t id = 1000;
        for (const SavedPage& p : pages)
            list->AddPage(p.Record(BitmapHandle{++id}));
        return list->FormatPageList();
    }
    test::TempDevice device;
};

TEST_F(SavedPageTextTest, PlainNotesSaveExactlyInTheClassicFormat)
{
    EXPECT_EQ(Format({}), QString());
    EXPECT_EQ(Format({{"\\My Documents\\Temp0.jpg", "first page"}, {"\\My Documents\\Temp1.jpg", ""}}),
              QStringLiteral("\\My Documents\\Temp0.jpg:first page&~%\\My Documents\\Temp1.jpg:&~%"));
    EXPECT_EQ(Format({{"\\a.jpg", QStringLiteral("Grüße, 東京 — 10:30")}}),
              QStringLiteral("\\a.jpg:Grüße, 東京 — 10:30&~%"));
}

TEST_F(SavedPageTextTest, EveryNoteAndPathComesBackAsTyped)
{
    const Pages pages = {
        {"\\My Documents\\R&D\\Temp0.jpg", "Tom & Jerry ~ 50% off: now\r\nsecond line\nthird"},
        {"\\b.jpg", "&~%"},
        {"\\c.jpg", QString(QChar(0xE000)) + "e literal private-use"},
        {"\\d.jpg", ""},
        // Turns follow the note; a note that ends like a mark still comes back as typed.
        {"\\e.jpg", "turned", 1},
        {"\\f.jpg", "", 3},
        {"\\g.jpg", QString(QChar(0xE000)) + "r2", 0},
        {"\\h.jpg", QString(QChar(0xE000)) + "r2", 2},
        // A straightened page names its photo as taken after its own path.
        {"\\i_straight.jpg", "cut", 1, "\\i.jpg"},
        {"\\R&D: j" + QString(QChar(0xE000)) + "o_straight.jpg", "", 0, "\\R&D: j" + QString(QChar(0xE000)) + "o.jpg"},
    };
    const QString text = Format(pages);
    EXPECT_EQ(CPageList::ParsePageList(text), pages);
    // The '&' in "R&D" is written as U+E000 followed by 'a', so it can no longer end a piece when
    // the text is read back.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\\My Documents\\R") + QChar(0xE000) + "aD"));
    EXPECT_TRUE(text.contains(QStringLiteral("\\e.jpg:turned") + QChar(0xE000) + QStringLiteral("r1&~%")));
}

} // namespace
