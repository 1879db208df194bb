// The page session without any screen: the rules the page tools follow, what
// it tells its screens, and the saved list after every change.
#include "ocr/text_recogniser.h"
#include "pages/page_session.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"
#include "tests/support/held_database.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

class PageSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = GetGeneralSettings();
        settings->Load();
        session = std::make_unique<PageSession>(GetPageList(), settings);
        QObject::connect(session.get(), &PageSession::PageAdded, [this](int n) { told << QStringLiteral("added %1").arg(n); });
        QObject::connect(session.get(), &PageSession::PageChanged, [this](int n) { told << QStringLiteral("changed %1").arg(n); });
        QObject::connect(session.get(), &PageSession::PageRemoved, [this](int n) { told << QStringLiteral("removed %1").arg(n); });
        QObject::connect(session.get(), &PageSession::PageMoved,
                         [this](int from, int to) { told << QStringLiteral("moved %1 to %2").arg(from).arg(to); });
        QObject::connect(session.get(), &PageSession::CurrentChanged,
                         [this](int n) { told << QStringLiteral("current %1").arg(n); });
        QObject::connect(session.get(), &PageSession::SaveFailed, [this](const QString&) { told << QStringLiteral("save failed"); });
        QObject::connect(session.get(), &PageSession::Straightened,
                         [this](int n) { told << QStringLiteral("straightened %1").arg(n); });
        QObject::connect(session.get(), &PageSession::RecognitionDone,
                         [this](int n) { told << QStringLiteral("read %1").arg(n); });
    }
    void TearDown() override
    {
        session.reset();
        ReleasePageList();
        ReleaseGeneralSettings();
    }

    PageRecord Photo(const QString& name)
    {
        const QString path = QStringLiteral("\\My Documents\\") + name;
        test::WriteJpeg(device.Host(path), 32, 24);
        return {BitmapTable::Instance().LoadJpegFile(device.Host(path), PhotoCheck::HeaderAndEnd), path, {}};
    }
    // What the tools may do: previous, next, any page (note, delete, Make PDF), note set.
    std::string Tools() const
    {
        return std::to_string(session->Current()) + '/' + std::to_string(session->Count()) + ' '
               + (session->CanPrev() ? '<' : '-') + (session->CanNext() ? '>' : '-') + (session->HasPages() ? 'p' : '-')
               + (session->HasNote() ? 'n' : '-');
    }
    QString Saved() const { return *RegReadMultiString(settings->KeyPath(), QStringLiteral("ScanPages"), QString()); }
    // What the session told since the last look, one event after another.
    std::string Told()
    {
        const QString all = told.join(QStringLiteral(", "));
        told.clear();
        return all.toStdString();
    }

    test::TempDevice device;
    CGeneralSettings* settings = nullptr;
    std::unique_ptr<PageSession> session;
    QStringList told;
};

// The tools follow the current page through every command, each change is
// told, and the saved list is the list after each change.
TEST_F(PageSessionTest, CommandsMoveTheCurrentPageAndTellWhatChanged)
{
    EXPECT_EQ(Tools(), "0/0 ----");
    const PageRecord a = Photo(QStringLiteral("a.jpg"));
    const PageRecord b = Photo(QStringLiteral("b.jpg"));
    const PageRecord c = Photo(QStringLiteral("c.jpg"));
    struct Step {
        const char* what;
        std::function<bool()> command;
        const char* tools;
        const char* told;
    };
    const Step steps[] = {
        {"scan a", [&] { return session->Append(a) == 1; }, "1/1 --p-", "added 1, current 1"},
        {"scan b", [&] { return session->Append(b) == 2; }, "2/2 <-p-", "added 2, current 2"},
        {"scan c", [&] { return session->Append(c) == 3; }, "3/3 <-p-", "added 3, current 3"},
        {"back", [&] { return session->GoTo(2); }, "2/3 <>p-", "current 2"},
        {"no page 4", [&] { return !session->GoTo(4); }, "2/3 <>p-", ""},
        {"a note", [&] { return session->SetCurrentNote(QStringLiteral("second")); }, "2/3 <>pn", "changed 2"},
        {"turned", [&] { return session->TurnCurrent(1); }, "2/3 <>pn", "changed 2"},
        {"moved later", [&] { return session->MoveCurrent(1); }, "3/3 <-pn", "moved 2 to 3, current 3"},
        {"not past the end", [&] { return !session->MoveCurrent(1); }, "3/3 <-pn", ""},
        {"deleted: page 1 is current", [&] { return session->DeleteCurrent(); }, "1/2 ->p-", "removed 3, current 1"},
        {"cleared", [&] { session->Clear(false); return true; }, "0/0 ----", "removed 2, removed 1, current 0"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.command());
        EXPECT_EQ(Tools(), step.tools);
        EXPECT_EQ(Told(), step.told);
        EXPECT_EQ(Saved().toStdString(), session->SavedText().toStdString());
    }
}

// Straightening and its undo are told for the page they changed; the text
// read in the background is told for its page when the reading ends.
TEST_F(PageSessionTest, StraighteningAndReadingAreToldForTheirPage)
{
    const PageRecord a = Photo(QStringLiteral("a.jpg"));
    const PageRecord b = Photo(QStringLiteral("b.jpg"));
    session->Append(a);
    session->Append(b);
    Told();
    const PageRecord cut = Photo(QStringLiteral("a_straight.jpg"));
    ASSERT_TRUE(session->Straighten(a.hBitmap, cut.hBitmap, cut.strPath));
    EXPECT_EQ(Told(), "changed 1, straightened 1");
    EXPECT_EQ(session->Page(1).strOriginalPath, a.strPath);
    ASSERT_TRUE(session->UndoStraighten(cut.hBitmap, Photo(QStringLiteral("a.jpg")).hBitmap));
    EXPECT_EQ(Told(), "changed 1, straightened 1");

    session->Recognise(b.strPath, 0, QStringLiteral("eng"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty(); }, 60000));
    EXPECT_EQ(Told(), "read 2");
    ReleaseTextRecogniser();
}

TEST_F(PageSessionTest, RestoredPagesStartAtTheFirst)
{
    PageRecord a = Photo(QStringLiteral("a.jpg"));
    a.strNote = QStringLiteral("first");
    session->Restore({a, Photo(QStringLiteral("b.jpg"))});
    EXPECT_EQ(Tools(), "1/2 ->pn");
    EXPECT_EQ(Told(), "added 1, added 2, current 1");
    EXPECT_EQ(session->CurrentPage().strPath, a.strPath);
}

// A save that fails is told once; a later one that works ends the failure,
// and the next failure is told again.
TEST_F(PageSessionTest, AFailedSaveIsToldOnceUntilASaveWorks)
{
    session->Append(Photo(QStringLiteral("a.jpg")));
    Told();
    {
        test::HeldDatabase other(device.Registry().FilePath());
        ASSERT_TRUE(other.Holds());
        session->SetCurrentNote(QStringLiteral("one"));
        session->SetCurrentNote(QStringLiteral("two"));
        // The list is saved as it changes, before the change is told.
        EXPECT_EQ(Told(), "save failed, changed 1, changed 1");
    }
    session->SetCurrentNote(QStringLiteral("three"));
    EXPECT_EQ(Told(), "changed 1");
    EXPECT_EQ(Saved(), session->SavedText());
}

} // namespace
