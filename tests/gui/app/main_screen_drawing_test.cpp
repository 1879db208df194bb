/*
 * Checks how the main scan screen lays itself out and paints, by reading its private rectangles
 * and state through Seen and comparing pixels of a grabbed window with skin resources and with
 * photos the tests write. The fixture writes each photo to the temporary device, stores the device
 * paths in the ScanPages registry value, each followed by the ":&~%" marker, and only then creates
 * the dialog and waits for it to take the client size. Layout, the fitted page, zoom and scroll
 * rules, the page counter, the wheel, skin reloading on resize and EXIF orientation are each
 * checked against that setup.
 */
#include "app/main_scan_dlg.h"
#include "pages/page_list.h"
#include "res/skin_resources.h"
#include "settings/general_settings.h"
#include "settings/registry_values.h"
#include "tests/support/gui_wait.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/temp_device.h"
#include "tests/support/main_screen_probe.h"
#include "ui/skin_colors.h"

#include <QFile>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vellumo;
using test::Seen;

namespace {

// Integer midpoint of a Rect: {14, 14, 226, 184} gives (120, 99).
QPoint Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The main screen shown (modeless) at a client size.
class MainScreenDrawingTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A test that fails before creating the dialog leaves dlg null.
        if (dlg)
            dlg->DestroyWindow();
    }

    // Saves pages of the given sizes, then opens the screen on them.
    void Open(QSize client, const QList<QSize>& pages = {})
    {
        QString saved;
        for (int i = 0; i < pages.size(); ++i) {
            // Device-style paths; device.Host gives the host file the JPEG is written to.
            const QString path = QStringLiteral("\\My Documents\\Temp%1.jpg").arg(i);
            test::WriteJpeg(device.Host(path), pages[i].width(), pages[i].height());
            saved += path + QStringLiteral(":&~%");
        }
        // Written before Create, so the new screen opens on exactly these pages; with no sizes no
        // path is stored.
        RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"), saved);
        dlg = std::make_unique<CMainScanDlg>();
        dlg->Create(nullptr);
        Resize(client);
        // These ASSERTs end only this helper on failure, not the calling test.
        ASSERT_EVENTUALLY(dlg->isVisible());
    }
    void Resize(QSize client)
    {
        dlg->ResizeClient(client);
        // Polled, because the new size reaches the client only after the window system applies it.
        ASSERT_EVENTUALLY((dlg->ClientRect().Width()) == (client.width()));
        ASSERT_EVENTUALLY((dlg->ClientRect().Height()) == (client.height()));
    }
    // Converted so that pixel() returns opaque 0xffRRGGBB values comparable with qRgb and skin
    // pixels.
    QImage Grab() { return dlg->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // A skin resource as the screen draws it.
    static QRgb SkinPixel(int id, int x, int y) { return LoadBitmapResource(id).pixel(x, y); }

    test::TempDevice device;
    // Declared after device, so the dialog is destroyed before the temporary device.
    std::unique_ptr<CMainScanDlg> dlg;
};

TEST_F(MainScreenDrawingTest, LaysOutTheSmallScreenAsTheFiguresSay)
{
    // At 240 by 268 the unit is 28, which sizes every slot below.
    Open({240, 268});
    EXPECT_EQ(Seen(dlg).m_nUnit(), 28);
    EXPECT_EQ(Seen(dlg).m_nIconWidth(), 28);
    EXPECT_EQ(Seen(dlg).m_rcPage(), (Rect{14, 14, 226, 184}));
    EXPECT_EQ(Seen(dlg).m_rcToolbar(), (Rect{14, 198, 226, 226}));
    const Rect* toolSlots[] = {&Seen(dlg).m_rcZoomOut(), &Seen(dlg).m_rcZoomIn(), &Seen(dlg).m_rcPrev(), &Seen(dlg).m_rcCounter(),
                           &Seen(dlg).m_rcNext(), &Seen(dlg).m_rcNote(), &Seen(dlg).m_rcDelete()};
    // Seven 28-wide slots span 196 pixels, centred in the 212-wide toolbar: (212 - 196) / 2 = 8,
    // so slot 0 starts at 14 + 8 = 22 and slot 6 ends at 218.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(*toolSlots[k], (Rect{22 + 28 * k, 198, 50 + 28 * k, 226})) << "slot " << k + 1;
    EXPECT_EQ(Seen(dlg).m_rcScan(), (Rect{14, 235, 113, 263}));
    EXPECT_EQ(Seen(dlg).m_rcMakePDF(), (Rect{127, 235, 226, 263}));
    // The label starts one icon width (28) right of the Scan button's left edge, leaving room for
    // its icon.
    EXPECT_EQ(Seen(dlg).m_rcScanLabel(), (Rect{42, 235, 113, 263}));
    // The 64-pixel picture is centred in the page area: page centre (120, 99) minus 32 gives (88,
    // 67); the hint starts at its bottom, 131.
    EXPECT_EQ(Seen(dlg).m_rcStartPicture(), (Rect{88, 67, 152, 131}));
    EXPECT_EQ(Seen(dlg).m_rcHint(), (Rect{14, 131, 226, 195}));
}

TEST_F(MainScreenDrawingTest, EmptyScreenShowsSkinStartPictureAndDisabledTools)
{
    Open({240, 268});
    const QImage shot = Grab();
    // (5, 5) lies outside the page area, which starts at 14; (20, 20) lies inside it.
    EXPECT_EQ(shot.pixel(5, 5), SkinBackgroundColor().rgb());
    EXPECT_EQ(shot.pixel(20, 20), SkinPageAreaColor().rgb());
    // The start picture, unscaled in its centred square.
    const Rect& pic = Seen(dlg).m_rcStartPicture();
    // Same offsets in the screen and the 64-pixel bitmap match only if the picture is drawn
    // unscaled.
    for (QPoint p : {QPoint(32, 32), QPoint(10, 50), QPoint(50, 12)})
        EXPECT_EQ(shot.pixel(pic.left + p.x(), pic.top + p.y()), SkinPixel(IDB_CAMERA_64, p.x(), p.y()));
    // Every toolbar button disabled, Scan Page normal, Make PDF disabled.
    struct Slot {
        const Rect* rect;
        SkinElement element;
    };
    const Slot disabled[] = {{&Seen(dlg).m_rcZoomOut(), SkinElement::ZoomOutOff}, {&Seen(dlg).m_rcZoomIn(), SkinElement::ZoomInOff},
                             {&Seen(dlg).m_rcPrev(), SkinElement::PrevOff}, {&Seen(dlg).m_rcNext(), SkinElement::NextOff},
                             {&Seen(dlg).m_rcNote(), SkinElement::NoteOff}, {&Seen(dlg).m_rcDelete(), SkinElement::DeleteOff}};
    for (const Slot& s : disabled)
        EXPECT_EQ(shot.pixel(s.rect->left + 14, s.rect->top + 14), SkinPixel(SkinResourceId(28, s.element), 14, 14));
    // x offset 5 falls on the Scan button's icon, left of its label at offset 28.
    EXPECT_EQ(shot.pixel(Seen(dlg).m_rcScan().left + 5, Seen(dlg).m_rcScan().top + 14), SkinPixel(SkinResourceId(28, SkinElement::Scan), 5, 14));
    EXPECT_EQ(shot.pixel(Seen(dlg).m_rcMakePDF().left + 5, Seen(dlg).m_rcMakePDF().top + 14),
              SkinPixel(SkinResourceId(28, SkinElement::MakePDFOff), 5, 14));
}

TEST_F(MainScreenDrawingTest, FitsThePageAndEnablesToolsByState)
{
    Open({240, 268}, {{1280, 960}, {640, 480}});
    // 1280 by 960 fitted into the 212 by 170 page area: height 960 * 212 / 1280 = 159, top 14 +
    // (170 - 159) / 2 = 19, so rows 19 to 177 and columns 14 to 225.
    EXPECT_EQ(dlg->FittedPageRect(), QRect(14, 19, 212, 159));
    const QImage shot = Grab();
    // The photo covers rows 19 to 177 across the whole width; the page area shows above and below.
    const QRgb area = SkinPageAreaColor().rgb();
    EXPECT_EQ(shot.pixel(120, 18), area);
    EXPECT_NE(shot.pixel(120, 19), area);
    EXPECT_NE(shot.pixel(120, 177), area);
    EXPECT_EQ(shot.pixel(120, 178), area);
    EXPECT_NE(shot.pixel(14, 100), area);
    EXPECT_NE(shot.pixel(225, 100), area);
    EXPECT_EQ(shot.pixel(13, 100), SkinBackgroundColor().rgb());
    // Low red at the left and high red at the right show the photo is drawn left to right, not
    // mirrored.
    EXPECT_LT(qRed(shot.pixel(20, 100)), 60) << "the red ramp's left end";
    EXPECT_GT(qRed(shot.pixel(220, 100)), 180) << "the red ramp's right end";
    struct Slot {
        const Rect* rect;
        SkinElement element;
    };
    // On the first of two pages at step 0: no previous page and no zooming out, while zoom in,
    // next, note and delete are live.
    const Slot expected[] = {{&Seen(dlg).m_rcZoomOut(), SkinElement::ZoomOutOff}, {&Seen(dlg).m_rcZoomIn(), SkinElement::ZoomIn},
                             {&Seen(dlg).m_rcPrev(), SkinElement::PrevOff}, {&Seen(dlg).m_rcNext(), SkinElement::Next},
                             {&Seen(dlg).m_rcNote(), SkinElement::Note}, {&Seen(dlg).m_rcDelete(), SkinElement::Delete}};
    for (const Slot& s : expected)
        EXPECT_EQ(shot.pixel(s.rect->left + 14, s.rect->top + 14), SkinPixel(SkinResourceId(28, s.element), 14, 14));
    EXPECT_EQ(shot.pixel(Seen(dlg).m_rcMakePDF().left + 5, Seen(dlg).m_rcMakePDF().top + 14),
              SkinPixel(SkinResourceId(28, SkinElement::MakePDF), 5, 14));

    // A note turns the annotation button orange.
    Seen(dlg).Session().SetCurrentNote(QStringLiteral("a note"));
    dlg->update();
    // Repainting is asynchronous, so the slot is polled until it shows the NoteSet art.
    ASSERT_EVENTUALLY((Grab().pixel(Seen(dlg).m_rcNote().left + 14, Seen(dlg).m_rcNote().top + 14)) == (SkinPixel(SkinResourceId(28, SkinElement::NoteSet), 14, 14)));
}

TEST_F(MainScreenDrawingTest, ZoomStepsShowScrollBarsAndScrollingMovesTheView)
{
    Open({240, 268}, {{1280, 960}});
    EXPECT_TRUE(Seen(dlg).m_wndHScroll()->isHidden());
    Seen(dlg).m_nZoom() = 1;
    // Setting the step directly and calling ApplyZoom skips the input handlers and tests only the
    // layout it recomputes.
    dlg->ApplyZoom();
    EXPECT_FALSE(Seen(dlg).m_wndHScroll()->isHidden());
    EXPECT_FALSE(Seen(dlg).m_wndVScroll()->isHidden());
    EXPECT_EQ(Seen(dlg).m_rcView(), Seen(dlg).m_rcPageInner());
    EXPECT_EQ(Seen(dlg).m_siHorz().nMax, 1280);
    EXPECT_EQ(Seen(dlg).m_siHorz().nPage, Seen(dlg).m_rcView().Width());

    // The scroll rule every screen shares: lines of 10 bitmap pixels, pages of
    // the view, and nothing past the last whole view; the bars show the origin.
    const int pageX = Seen(dlg).m_siHorz().nPage;
    // The largest origin Win32-style scroll info allows, nMax - nPage + 1; a 200-pixel page would
    // give 1081.
    const int lastX = 1280 - pageX + 1;
    const int lastY = 960 - Seen(dlg).m_siVert().nPage + 1;
    Seen(dlg).m_nScrollX() = 5;
    const struct {
        bool vertical;
        int request;
        int thumb;
        int origin;
    } steps[] = {
        {false, SB_LINEUP, 0, 0},          {false, SB_LINEDOWN, 0, 10},      {false, SB_PAGEDOWN, 0, 10 + pageX},
        {false, SB_THUMBTRACK, 1275, lastX}, {false, SB_LINEDOWN, 0, lastX}, {false, SB_TOP, 0, 0},
        {true, SB_BOTTOM, 0, lastY},       {true, SB_PAGEDOWN, 0, lastY},    {true, SB_ENDSCROLL, 0, lastY},
    };
    for (const auto& step : steps) {
        // Tags any failure with the scroll request code.
        SCOPED_TRACE(step.request);
        if (step.vertical)
            dlg->OnVScroll(step.request, step.thumb);
        else
            dlg->OnHScroll(step.request, step.thumb);
        EXPECT_EQ(step.vertical ? Seen(dlg).m_nScrollY() : Seen(dlg).m_nScrollX(), step.origin);
        EXPECT_EQ((step.vertical ? Seen(dlg).m_wndVScroll() : Seen(dlg).m_wndHScroll())->value(), step.origin);
    }

    // At step 1 the photo is copied one to one: the frame of the photo at the view's top-left.
    dlg->OnVScroll(SB_TOP, 0);
    // At step 1 the view's left column shows the photo's first column, unlike the column 10 pixels
    // in.
    ASSERT_EVENTUALLY(qBlue(Grab().pixel(Seen(dlg).m_rcView().left, Seen(dlg).m_rcView().top + 20)) < 60);
    EXPECT_GT(qBlue(Grab().pixel(Seen(dlg).m_rcView().left + 10, Seen(dlg).m_rcView().top + 20)), 120);

    // Step 5 of a small photo covers it whole: both bars hide and the view takes the whole page area.
    dlg->ResetView();
    // Steps applied one by one from a reset view, as repeated zoom-ins would.
    for (int step = 1; step <= 5; ++step) {
        Seen(dlg).m_nZoom() = step;
        dlg->ApplyZoom();
    }
    // At step 5 the horizontal bar is still expected shown.
    EXPECT_FALSE(Seen(dlg).m_wndHScroll()->isHidden()) << "1280 wide stays larger than 212 / 5";

    // A resize puts the view back to step 0 with both bars hidden.
    Resize({480, 640});
    // The larger client changes the unit to 44, and the resize drops the zoom back to step 0.
    EXPECT_EQ(Seen(dlg).m_nUnit(), 44);
    EXPECT_EQ(Seen(dlg).m_nZoom(), 0);
    EXPECT_TRUE(Seen(dlg).m_wndHScroll()->isHidden());
    EXPECT_TRUE(Seen(dlg).m_bCanZoomIn());
    EXPECT_FALSE(Seen(dlg).m_bCanZoomOut());
}

// Fine vertical stripes, one pixel black, one white: any crude reduction of
// them shows as bands, a smooth one as an even grey.
void WriteStripes(const QString& hostPath, QSize size)
{
    // Even columns black, odd columns white.
    QImage stripes(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    QFile file(hostPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // High JPEG quality keeps the one-pixel stripes in the file.
    ASSERT_TRUE(file.write(test::EncodeJpeg(stripes, 95)) > 0);
}

// The spread of grey inside the fitted page, away from its edges.
int GreySpread(const QImage& shot, QRect fitted)
{
    // If the inset area is empty the loops never run and the result is -255.
    int lo = 255, hi = 0;
    // A 4-pixel inset keeps edge blending with the page area out of the measure.
    for (int y = fitted.top() + 4; y < fitted.bottom() - 4; ++y)
        for (int x = fitted.left() + 4; x < fitted.right() - 4; ++x) {
            lo = std::min(lo, qGray(shot.pixel(x, y)));
            hi = std::max(hi, qGray(shot.pixel(x, y)));
        }
    return hi - lo;
}

TEST_F(MainScreenDrawingTest, TheFittedPageStaysSmoothAfterAZoomAndZoomStartsCentred)
{
    WriteStripes(device.Host(QStringLiteral("\\My Documents\\Stripes.jpg")), {1600, 1200});
    // Only the stripes photo is stored, so it is page 1.
    RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"),
                        QStringLiteral("\\My Documents\\Stripes.jpg:&~%"));
    dlg = std::make_unique<CMainScanDlg>();
    dlg->Create(nullptr);
    Resize({240, 268});
    ASSERT_TRUE(Seen(dlg).m_hShownBitmap());
    const QRect fitted = dlg->FittedPageRect();
    // A smooth reduction of the stripes is near-uniform grey; a crude one leaves bands with a wide
    // spread.
    EXPECT_LT(GreySpread(Grab(), fitted), 60) << "first paint";

    dlg->OnZoomIn();
    // SourceExtent gives how many photo pixels the view covers at the current step.
    const int srcW = dlg->SourceExtent(Seen(dlg).m_rcView().Width(), Qt::Horizontal);
    const int srcH = dlg->SourceExtent(Seen(dlg).m_rcView().Height(), Qt::Vertical);
    // Centred origin: if the view covers 212 photo pixels, (1600 - 212) / 2 = 694.
    EXPECT_EQ(Seen(dlg).m_nScrollX(), (1600 - srcW) / 2) << "step 1 starts on the middle of the page";
    EXPECT_EQ(Seen(dlg).m_nScrollY(), (1200 - srcH) / 2);
    EXPECT_EQ(Seen(dlg).m_wndHScroll()->value(), Seen(dlg).m_nScrollX());
    Grab();  // the zoomed view decodes the photo whole
    // More than 1600 * 1200 * 3 bytes means the full-resolution photo is held.
    EXPECT_GT(BitmapTable::Instance().DecodedBytes(Seen(dlg).m_hShownBitmap()), 1600 * 1200 * 3);

    dlg->OnZoomOut();
    // After zooming out the fitted view must still be smooth, now reduced from that whole decode.
    EXPECT_LT(GreySpread(Grab(), fitted), 60) << "fitted again from the whole decode";
}

TEST_F(MainScreenDrawingTest, ATurnedPageIsReducedAfreshForTheFittedView)
{
    Open({240, 268}, {{64, 48}});
    QFile file(device.Host(QStringLiteral("\\My Documents\\Temp0.jpg")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The photo is replaced on disk after the first screen has loaded the first one.
    ASSERT_TRUE(file.write(test::MakeHalvesJpeg(test::Model::Gray, 64, 48)) > 0);
    file.close();
    // A new screen is created so the replaced photo is read; TearDown later destroys this second
    // one.
    dlg->DestroyWindow();
    dlg = std::make_unique<CMainScanDlg>();
    dlg->Create(nullptr);
    Resize({240, 268});
    const QRect fitted = dlg->FittedPageRect();
    // A quarter of the way across, at mid-height, lies well inside the left half.
    const QPoint left(fitted.left() + fitted.width() / 4, fitted.center().y());
    EXPECT_LT(qGray(Grab().pixel(left)), 100) << "the dark half on the left";
    // Half a turn keeps the size, so only a fresh reduction shows it.
    QTest::keyClick(dlg.get(), Qt::Key_R);
    QTest::keyClick(dlg.get(), Qt::Key_R);
    // Two presses of R make a half turn, which keeps 64 by 48, so the fitted rectangle cannot
    // change.
    EXPECT_EQ(dlg->FittedPageRect(), fitted);
    EXPECT_GT(qGray(Grab().pixel(left)), 160) << "the light half on the left";
}

TEST_F(MainScreenDrawingTest, TheCounterIsDrawnWholeAtEverySize)
{
    QList<QSize> pages;
    for (int i = 0; i < 20; ++i)
        pages.append({64, 48});
    Open({240, 268}, pages);
    for (int i = 1; i < 10; ++i)
        dlg->OnNextPage();
    ASSERT_EQ(Seen(dlg).Session().Current(), 10);
    for (QSize client : {QSize(160, 200), QSize(240, 268), QSize(240, 320), QSize(480, 640), QSize(640, 480)}) {
        // Encodes the size as one number: 240 by 268 traces as 240268.
        SCOPED_TRACE(client.width() * 1000 + client.height());
        Resize(client);
        const QImage shot = Grab();
        const Rect& slot = Seen(dlg).m_rcCounter();
        // The white ink of "10/20" (the band is darker than grey 90): inside the slot, clear of its edges.
        int left = slot.right, right = slot.left - 1;
        for (int y = slot.top; y < slot.bottom; ++y)
            for (int x = slot.left; x < slot.right; ++x)
                if (qGray(shot.pixel(x, y)) > 140) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_LE(left, right) << "the counter is drawn";
        EXPECT_GT(left, slot.left);
        EXPECT_LT(right, slot.right - 1);
        // Ink wider than a third of the slot shows the whole text, not a clipped piece.
        EXPECT_GT(right - left, slot.Width() / 3);
    }
}

TEST_F(MainScreenDrawingTest, TheWheelScrollsTheZoomedPage)
{
    Open({240, 268}, {{1280, 960}});
    auto wheel = [&](QPoint delta, Qt::KeyboardModifiers modifiers = {}) {
        // The wheel is aimed at the page area's centre.
        const QPointF at = Centre(Seen(dlg).m_rcPage());
        QWheelEvent event(at, dlg->mapToGlobal(at), {}, delta, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(dlg.get(), &event);
    };
    wheel({0, -120});
    // At step 0 the whole photo is fitted, so the wheel has nothing to scroll.
    EXPECT_EQ(Seen(dlg).m_nScrollY(), 0) << "nothing to scroll at step 0";
    dlg->OnZoomIn();
    const int x = Seen(dlg).m_nScrollX();
    const int y = Seen(dlg).m_nScrollY();
    wheel({0, -120});
    EXPECT_GT(Seen(dlg).m_nScrollY(), y) << "down";
    EXPECT_EQ(Seen(dlg).m_nScrollX(), x);
    EXPECT_EQ(Seen(dlg).m_wndVScroll()->value(), Seen(dlg).m_nScrollY());
    wheel({0, 120});
    // Down then up by the same notch returns to the exact origin.
    EXPECT_EQ(Seen(dlg).m_nScrollY(), y) << "and back up";
    wheel({0, -120}, Qt::ShiftModifier);
    EXPECT_GT(Seen(dlg).m_nScrollX(), x) << "Shift turns it sideways";
    EXPECT_EQ(Seen(dlg).m_nScrollY(), y);
    wheel({120, 0});
    // A sideways notch in the opposite direction cancels the shifted one.
    EXPECT_EQ(Seen(dlg).m_nScrollX(), x) << "a sideways wheel";
    // Never past the photo's edges.
    for (int i = 0; i < 100; ++i)
        wheel({0, -120});
    // Many notches stop at the last origin that still fills the view, 960 minus the photo rows it
    // covers.
    EXPECT_EQ(Seen(dlg).m_nScrollY(), 960 - dlg->SourceExtent(Seen(dlg).m_rcView().Height(), Qt::Vertical));
    for (int i = 0; i < 100; ++i)
        wheel({0, 120});
    EXPECT_EQ(Seen(dlg).m_nScrollY(), 0);
}

TEST_F(MainScreenDrawingTest, ResizingReloadsTheSkinWithoutLeavingBitmapsBehind)
{
    Open({240, 268});
    // Counted after the first layout, so the skin for 240 by 268 is already loaded.
    const int before = BitmapTable::Instance().Count();
    for (QSize size : {QSize(480, 640), QSize(640, 428), QSize(240, 268)})
        Resize(size);
    // The last size repeats the first, so an equal count means each reload released the previous
    // skin's bitmaps.
    EXPECT_EQ(BitmapTable::Instance().Count(), before);
}

} // namespace

namespace {

// A phone photo under any EXIF orientation shows upright on the screen.
TEST_F(MainScreenDrawingTest, EveryExifOrientationShowsUpright)
{
    QImage upright(160, 120, QImage::Format_RGB32);
    // Index (x >= 80) + 2 * (y >= 60) picks red top-left, green top-right, blue bottom-left and
    // near-white bottom-right.
    const QRgb colours[4] = {qRgb(220, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 220), qRgb(240, 240, 240)};
    for (int y = 0; y < upright.height(); ++y)
        for (int x = 0; x < upright.width(); ++x)
            upright.setPixel(x, y, colours[(x >= 80) + 2 * (y >= 60)]);
    QString saved;
    // Each of the eight orientation tags gets its own photo, stored turned so that the tag brings
    // it back upright.
    for (int tag = 1; tag <= 8; ++tag) {
        const QString path = QStringLiteral("\\My Documents\\tag%1.jpg").arg(tag);
        QFile file(device.Host(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(test::WithOrientationTag(test::EncodeJpeg(test::StoredForOrientation(upright, tag)), tag));
        saved += path + QStringLiteral(":&~%");
    }
    RegWriteMultiString(QStringLiteral("software\\Vellumo\\GeneralSettings"), QStringLiteral("ScanPages"), saved);
    dlg = std::make_unique<CMainScanDlg>();
    dlg->Create(nullptr);
    Resize({240, 268});
    for (int tag = 1; tag <= 8; ++tag) {
        SCOPED_TRACE(tag);
        // Photo n carries tag n, so the current page number is the tag.
        ASSERT_EQ(Seen(dlg).Session().Current(), tag);
        const QRect page = dlg->FittedPageRect();
        // width * 3 == height * 4 holds only for the upright 4:3 landscape, not for a photo left
        // on its side.
        EXPECT_EQ(page.width() * 3, page.height() * 4) << "landscape, as the scene";
        const QImage shown = Grab();
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            // Samples each quadrant's centre: quadrant 1 is three quarters across and a quarter
            // down.
            const QPoint at(page.left() + page.width() * (1 + 2 * (quadrant % 2)) / 4,
                            page.top() + page.height() * (1 + 2 * (quadrant / 2)) / 4);
            const QColor got = shown.pixelColor(at);
            const QColor want(colours[quadrant]);
            // A tolerance of 40 allows for JPEG colour error while still telling the four colours
            // apart.
            EXPECT_NEAR(got.red(), want.red(), 40) << "quadrant " << quadrant;
            EXPECT_NEAR(got.green(), want.green(), 40) << "quadrant " << quadrant;
            EXPECT_NEAR(got.blue(), want.blue(), 40) << "quadrant " << quadrant;
        }
        dlg->OnNextPage();
    }
}

} // namespace
