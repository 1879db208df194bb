/*
 * Exercises the page list, whose pages are numbered from 1 and identified by bitmap handles from
 * the shared BitmapTable. Adds, note changes, deletions, clearing, straightening and undo each go
 * through CPageList, and successful changes notify the listener. A straightened page keeps the
 * path of its photo as taken until it is undone or removed. LoadSavedPage rebuilds a page from
 * saved fields, falling back to the photo taken. The fixture's MakePage writes a small JPEG on the
 * temporary device and loads it, and TearDown releases the list so each test starts empty.
 */
#include "pages/load_jpeg_bitmap.h"
#include "pages/page_list.h"
#include "tests/support/file_bytes.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class PageListTest : public ::testing::Test {
protected:
    void TearDown() override { ReleasePageList(); }

    // A page whose JPEG exists on the device.
    PageRecord MakePage(const QString& name, const QString& note = {})
    {
        const QString path = QStringLiteral("\\My Documents\\") + name;
        test::WriteJpeg(device.Host(path), 32, 24);
        // The record holds the loaded handle, the device path and the note; the header-and-end
        // check loads only a complete JPEG.
        return {BitmapTable::Instance().LoadJpegFile(device.Host(path), PhotoCheck::HeaderAndEnd), path, note};
    }

    test::TempDevice device;
};

TEST_F(PageListTest, PagesCountFromOneAndAreKnownByTheirBitmap)
{
    CPageList* list = GetPageList();
    int changes = 0;
    // The listener counts changes: two adds, one replacement and one note change make 4; reads and
    // the failed note change add nothing.
    list->SetChangeListener([&changes] { ++changes; });
    const PageRecord a = MakePage(QStringLiteral("a.jpg"), QStringLiteral("first"));
    const PageRecord b = MakePage(QStringLiteral("b.jpg"));
    EXPECT_EQ(list->AddPage(a), 1);
    // AddPage returns the page count: 1, then 2, and still 2 after replacing page 1 below.
    EXPECT_EQ(list->AddPage(b.hBitmap, b.strPath, b.strNote), 2);

    PageRecord rec{{}, QStringLiteral("untouched"), {}};
    // With two pages, indices 0 and 3 are out of range; the failed reads leave the record
    // untouched.
    EXPECT_FALSE(list->GetPage(0, rec));
    EXPECT_FALSE(list->GetPage(3, rec));
    EXPECT_EQ(rec.strPath, QStringLiteral("untouched"));
    ASSERT_TRUE(list->GetPage(2, rec));
    EXPECT_EQ(rec, b);

    // Same handle again: replaced in place, count unchanged.
    EXPECT_EQ(list->AddPage(PageRecord{a.hBitmap, QStringLiteral("\\x.jpg"), QStringLiteral("n")}), 2);
    ASSERT_TRUE(list->GetPage(1, rec));
    EXPECT_EQ(rec.strPath, QStringLiteral("\\x.jpg"));

    EXPECT_TRUE(list->SetPageNote(b.hBitmap, QStringLiteral("second")));
    EXPECT_FALSE(list->SetPageNote(BitmapHandle{999999}, QStringLiteral("none")));
    ASSERT_TRUE(list->GetPage(2, rec));
    EXPECT_EQ(rec.strNote, QStringLiteral("second"));
    EXPECT_EQ(rec.strPath, b.strPath);
    EXPECT_EQ(changes, 4);
}

TEST_F(PageListTest, DeleteAndClearTakeBitmapsAndFilesOnlyWhenAsked)
{
    CPageList* list = GetPageList();
    const PageRecord a = MakePage(QStringLiteral("a.jpg"));
    const PageRecord b = MakePage(QStringLiteral("b.jpg"));
    const PageRecord c = MakePage(QStringLiteral("c.jpg"));
    for (const PageRecord& p : {a, b, c})
        list->AddPage(p);

    // Deleting frees the bitmap and removes the file; a second delete of the same handle finds
    // nothing and returns false.
    EXPECT_TRUE(list->DeletePage(b.hBitmap));
    EXPECT_FALSE(list->DeletePage(b.hBitmap));
    EXPECT_FALSE(QFile::exists(device.Host(b.strPath)));
    EXPECT_FALSE(BitmapTable::Instance().Contains(b.hBitmap));
    EXPECT_EQ(list->GetCount(), 2);

    list->ClearPages(true);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_FALSE(QFile::exists(device.Host(a.strPath)));
    EXPECT_FALSE(QFile::exists(device.Host(c.strPath)));

    // Destroying the list keeps the files the saved text still names.
    const PageRecord d = MakePage(QStringLiteral("d.jpg"));
    GetPageList()->AddPage(d);
    // Releasing frees the bitmaps but keeps files, and the next GetPageList gives a new empty
    // list.
    ReleasePageList();
    EXPECT_TRUE(QFile::exists(device.Host(d.strPath)));
    EXPECT_FALSE(BitmapTable::Instance().Contains(d.hBitmap));
    EXPECT_EQ(GetPageList()->GetCount(), 0);
}

// A straightened page shows its new photo and keeps the one taken; straightening
// again replaces only the new one, an undo brings the photo taken back, and
// deleting or clearing takes both photos.
TEST_F(PageListTest, AStraightenedPageKeepsItsPhotoUntilItGoes)
{
    CPageList* list = GetPageList();
    const PageRecord page = MakePage(QStringLiteral("a.jpg"), QStringLiteral("note"));
    list->AddPage(page);
    // A turn is made before straightening so the new bitmap can be checked for the same turn; the
    // listener is set afterwards, so the turn is not counted.
    list->TurnPage(page.hBitmap, 1);
    int changes = 0;
    list->SetChangeListener([&changes] { ++changes; });
    auto host = [this](const PageRecord& p) { return device.Host(p.strPath); };

    const PageRecord first = MakePage(QStringLiteral("a_straight.jpg"));
    ASSERT_TRUE(list->StraightenPage(page.hBitmap, first.hBitmap, first.strPath));
    PageRecord shown;
    ASSERT_TRUE(list->GetPage(1, shown));
    // The page takes the new handle and path, keeps its note and turn count, and records the photo
    // taken as its original.
    EXPECT_EQ(shown, (PageRecord{first.hBitmap, first.strPath, QStringLiteral("note"), 1, page.strPath}));
    EXPECT_FALSE(BitmapTable::Instance().Contains(page.hBitmap));
    // The 32 by 24 bitmap comes out 24 by 32, so one turn swaps width and height.
    EXPECT_EQ(BitmapTable::Instance().Size(first.hBitmap), QSize(24, 32)) << "turned as the page was";

    const PageRecord second = MakePage(QStringLiteral("a_straight2.jpg"));
    ASSERT_TRUE(list->StraightenPage(first.hBitmap, second.hBitmap, second.strPath));
    // Straightening again deletes the earlier straightened file but never the photo taken.
    EXPECT_FALSE(QFile::exists(host(first)));
    EXPECT_TRUE(QFile::exists(host(page)));
    ASSERT_TRUE(list->GetPage(1, shown));
    EXPECT_EQ(shown.strOriginalPath, page.strPath);

    const PageRecord again = MakePage(QStringLiteral("a.jpg"));
    // Undo gets a fresh bitmap of the photo taken, removes the straightened file and clears the
    // original path.
    ASSERT_TRUE(list->UndoStraighten(second.hBitmap, again.hBitmap));
    EXPECT_FALSE(QFile::exists(host(second)));
    ASSERT_TRUE(list->GetPage(1, shown));
    EXPECT_EQ(shown, (PageRecord{again.hBitmap, page.strPath, QStringLiteral("note"), 1, QString()}));
    EXPECT_FALSE(list->UndoStraighten(again.hBitmap, again.hBitmap)) << "nothing to undo";
    // Two straightenings and one undo; the failed undo does not count.
    EXPECT_EQ(changes, 3);

    for (const bool deleteOne : {true, false}) {
        const PageRecord taken = MakePage(QStringLiteral("b.jpg"));
        const PageRecord cut = MakePage(QStringLiteral("b_straight.jpg"));
        // Clearing without files empties the list but leaves earlier pages' files on the device.
        list->ClearPages(false);
        list->AddPage(taken);
        list->StraightenPage(taken.hBitmap, cut.hBitmap, cut.strPath);
        if (deleteOne)
            list->DeletePage(cut.hBitmap);
        else
            list->ClearPages(true);
        // Either way, both the photo taken and the straightened one are removed.
        EXPECT_FALSE(QFile::exists(host(taken))) << deleteOne;
        EXPECT_FALSE(QFile::exists(host(cut))) << deleteOne;
    }
}

// A saved page comes back with the photo it names; a straightened one whose
// straightened photo is gone comes back as photographed; without any photo,
// without a bitmap.
TEST_F(PageListTest, ASavedPageComesBackWithThePhotoThereIs)
{
    const QString taken = QStringLiteral("\\My Documents\\a.jpg");
    const QString cut = QStringLiteral("\\My Documents\\a_straight.jpg");
    struct Case {
        const char* name;
        enum { There, Gone, Broken } cut;
        bool takenThere;
        QString path;          // the page's photo after loading; empty: no page
        QString originalPath;
        QString unusable;      // the straightened photo no page names any more
    };
    const Case cases[] = {
        {"both there", Case::There, true, cut, taken, {}},
        {"straightened photo gone", Case::Gone, true, taken, {}, cut},
        {"straightened photo broken", Case::Broken, true, taken, {}, cut},
        {"both gone", Case::Gone, false, {}, {}, {}},
        {"nothing usable", Case::Broken, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        QFile::remove(device.Host(taken));
        QFile::remove(device.Host(cut));
        if (c.cut == Case::There)
            test::WriteJpeg(device.Host(cut), 30, 40);
        if (c.cut == Case::Broken)
            test::WriteFile(device.Host(cut), test::MakeJpeg(30, 40).left(200));
        if (c.takenThere)
            test::WriteJpeg(device.Host(taken), 40, 30);
        QString unusable;
        // The saved fields are path, note, turns and original path; when the straightened photo
        // cannot be used, its path is reported through the out-parameter.
        const PageRecord page = LoadSavedPage(SavedPage{cut, QStringLiteral("note"), 1, taken}, &unusable);
        EXPECT_EQ(unusable, c.unusable) << c.name;
        EXPECT_EQ(QFile::exists(device.Host(cut)), c.cut != Case::Gone) << c.name << ": loading removes nothing";
        EXPECT_EQ(bool(page.hBitmap), !c.path.isEmpty()) << c.name;
        if (!page.hBitmap)
            continue;
        EXPECT_EQ(page.strPath, c.path) << c.name;
        EXPECT_EQ(page.strOriginalPath, c.originalPath) << c.name;
        EXPECT_EQ(page.strNote, QStringLiteral("note"));
        EXPECT_EQ(page.nTurns, 1);
        // Each round's bitmap is deleted so the table does not keep handles between cases.
        BitmapTable::Instance().Delete(page.hBitmap);
    }
    // The last case left no photo taken, so a page saved without an original comes back with no
    // bitmap.
    EXPECT_FALSE(LoadSavedPage(SavedPage{taken, {}, 0, {}}).hBitmap) << "a page without a photo";
}

} // namespace
