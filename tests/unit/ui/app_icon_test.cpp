/*
 * Checks that the in-app logo and the installed icons have a see-through background.
 */
#include "res/resource_ids.h"
#include "res/skin_resources.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace vellumo;

namespace {

// No white square around the logo: its corners are see-through, its middle is not.
void ExpectTransparentAround(const QImage& image)
{
    // A null image stops the check before any pixel is read.
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.hasAlphaChannel());
    // w and h are the last column and row, so the four points are the corner pixels and w / 2, h /
    // 2 is near the middle.
    const int w = image.width() - 1;
    const int h = image.height() - 1;
    for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(image.pixel(w / 2, h / 2)), 255);
}

TEST(AppIcon, TheLogoHasATransparentBackground)
{
    const QImage logo = LoadBitmapResource(IDB_LOGO);
    EXPECT_EQ(logo.size(), QSize(117, 117));
    ExpectTransparentAround(logo);
}

TEST(AppIcon, TheInstalledIconComesIn48And256Pixels)
{
    for (int side : {48, 256}) {
        SCOPED_TRACE(side);
        // VELLUMO_ICON_DIR is joined with a folder named for the side, for example
        // 48x48/apps/vellumo.png.
        const QImage icon(QStringLiteral(VELLUMO_ICON_DIR "/%1x%1/apps/vellumo.png").arg(side));
        EXPECT_EQ(icon.size(), QSize(side, side));
        ExpectTransparentAround(icon);
    }
}

} // namespace
