#include "imaging/exif_orientation.h"
#include "imaging/page_straightener.h"
#include "tests/support/page_photo.h"

#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

using test::Photograph;
using test::Photographed;
using test::RandomCorners;

double WorstCornerError(const PageCorners& found, const std::array<QPointF, 4>& truth, QSize size)
{
    double worst = 0;
    for (int i = 0; i < 4; ++i)
        worst = std::max(worst, std::hypot(found.points[i].x() - truth[i].x(), found.points[i].y() - truth[i].y()));
    return worst / std::hypot(size.width(), size.height());
}

// On dark and light tables, with shadows, noise and up to 15 degrees of lean,
// the corners are found within 1.5% of the diagonal in at least 95% of cases.
TEST(PageStraightener, FindsTheCornersOfPhotographedPages)
{
    const QColor tables[] = {QColor(92, 60, 38), QColor(60, 62, 66), QColor(170, 168, 160), QColor(120, 130, 150)};
    QRandomGenerator random(2026);
    const QSize size(1200, 900);
    int good = 0;
    const int cases = 24;
    std::string misses;
    for (int i = 0; i < cases; ++i) {
        const Photographed shot = Photograph(size, RandomCorners(size, random), tables[i % 4], false, quint32(i));
        const PageCorners found = FindPageCorners(shot.photo, size);
        const double error = found.found ? WorstCornerError(found, shot.corners, size) : 1.0;
        if (error <= 0.015)
            ++good;
        else
            misses += " case " + std::to_string(i) + ": " + std::to_string(error * 100) + "%";
    }
    EXPECT_GE(good * 100, cases * 95) << "misses:" << misses;
}

// A camera-sized photo is found the same way, from a reduced copy.
TEST(PageStraightener, FindsTheCornersInAFullSizePhotoFromAReducedCopy)
{
    QRandomGenerator random(7);
    const QSize full(4000, 3000);
    const Photographed shot = Photograph(full, RandomCorners(full, random), QColor(80, 55, 40), false, 7);
    const PageCorners found = FindPageCorners(shot.photo.scaled(1000, 750, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), full);
    ASSERT_TRUE(found.found);
    EXPECT_LE(WorstCornerError(found, shot.corners, full), 0.015);
}

// The build's sample photographs, whose true corners their manifest gives.
TEST(PageStraightener, FindsTheCornersOfTheSamplePhotographs)
{
    QFile manifest(QStringLiteral(VELLUMO_SAMPLES_DIR "/samples.json"));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly)) << "no sample photographs: the build's samples target makes them";
    const QJsonArray samples = QJsonDocument::fromJson(manifest.readAll())[QStringLiteral("samples")].toArray();
    ASSERT_FALSE(samples.isEmpty());
    for (const QJsonValue& sample : samples) {
        const QString file = sample[QStringLiteral("file")].toString();
        SCOPED_TRACE(file.toStdString());
        // The manifest speaks of the photo as shown, upright.
        const QString path = QStringLiteral(VELLUMO_SAMPLES_DIR "/") + file;
        QImageReader reader(path);
        reader.setAutoTransform(false);
        const QImage photo = ExifOrientation::OfFile(path).Upright(reader.read());
        ASSERT_FALSE(photo.isNull());
        const QJsonObject c = sample[QStringLiteral("corners")].toObject();
        std::array<QPointF, 4> truth;
        const char* names[] = {"top_left", "top_right", "bottom_right", "bottom_left"};
        for (int i = 0; i < 4; ++i) {
            const QJsonArray xy = c[QLatin1String(names[i])].toArray();
            truth[i] = QPointF(xy[0].toDouble(), xy[1].toDouble());
        }
        const QImage reduced = photo.scaled(photo.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const PageCorners found = FindPageCorners(reduced, photo.size());
        ASSERT_TRUE(found.found);
        EXPECT_LE(WorstCornerError(found, truth, photo.size()), 0.015);
    }
}

// A table with nothing on it has no page: none is invented.
TEST(PageStraightener, APlainTableHasNoPage)
{
    const QSize size(1200, 900);
    const std::array<QPointF, 4> none = {QPointF(-10, -10), QPointF(-9, -10), QPointF(-9, -9), QPointF(-10, -9)};
    for (const QColor table : {QColor(92, 60, 38), QColor(170, 168, 160)}) {
        const PageCorners found = FindPageCorners(Photograph(size, none, table, false, 3).photo, size);
        EXPECT_FALSE(found.found);
        EXPECT_EQ(found.points[2], QPointF(1200, 900)) << "the photo's own corners";
    }
}

// A checkerboard page comes out square: every cell where a flat page has it.
TEST(PageStraightener, ACheckerboardPageComesOutSquare)
{
    const QSize size(1200, 900);
    const std::array<QPointF, 4> corners = {QPointF(430, 80), QPointF(800, 120), QPointF(860, 840), QPointF(360, 820)};
    const Photographed shot = Photograph(size, corners, QColor(70, 70, 75), true, 11);
    const PageCorners found = FindPageCorners(shot.photo, size);
    ASSERT_TRUE(found.found);
    const QImage page = StraightenPage(shot.photo, found);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(double(page.width()) / page.height(), 2100.0 / 2970, 0.12) << "roughly the paper's shape";
    const double sx = page.width() / 2100.0;
    const double sy = page.height() / 2970.0;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 6; ++col) {
            const QPoint centre(int((300 + col * 300) * sx), int((435 + row * 300) * sy));
            const bool dark = qGray(page.pixel(centre)) < 128;
            EXPECT_EQ(dark, (row + col) % 2 == 0) << "cell " << row << "," << col;
        }
    }
}

// Clean-up makes unevenly lit, cream paper white and keeps the ink dark and a
// picture in its colours, however large the picture.
TEST(PageStraightener, CleanUpWhitensThePaperAndKeepsTheInkAndPictures)
{
    QImage page(600, 800, QImage::Format_RGB32);
    const QRect picture(100, 300, 400, 300);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const double lit = (150 + 80.0 * x / page.width()) / 230;  // light falling off to the left
            const bool ink = (y / 20) % 3 == 0 && y < 280 && x > 100 && x < 500 && (x / 6) % 2 == 0;
            const QRgb paper = picture.contains(x, y) ? qRgb(40, 90, 200) : ink ? qRgb(30, 30, 120) : qRgb(235, 228, 205);
            page.setPixel(x, y, qRgb(int(qRed(paper) * lit), int(qGreen(paper) * lit), int(qBlue(paper) * lit)));
        }
    const QImage clean = CleanUpDocument(page);
    for (const QPoint paper : {QPoint(20, 10), QPoint(580, 790), QPoint(300, 700)}) {
        const QColor shown = clean.pixelColor(paper);
        EXPECT_GT(std::min({shown.red(), shown.green(), shown.blue()}), 240) << "paper white at " << paper.x();
    }
    const QColor ink = clean.pixelColor(300, 5);
    EXPECT_LT(ink.red(), 80);
    EXPECT_GT(ink.blue(), ink.red() + 40) << "ink keeps its colour";
    // The picture's middle as on white paper under even light: each colour
    // over the paper's.
    const QColor middle = clean.pixelColor(picture.center());
    EXPECT_NEAR(middle.red(), 40 * 255 / 235, 12);
    EXPECT_NEAR(middle.green(), 90 * 255 / 228, 12);
    EXPECT_NEAR(middle.blue(), 200 * 255 / 205, 12);
}

} // namespace
