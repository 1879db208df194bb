#include "imaging/page_straightener.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <vector>

namespace vellumo {

namespace {

constexpr int kWorkSide = 1000;         // detection needs no more pixels than this on the long side
constexpr double kMinPageArea = 0.15;   // of the picture: smaller outlines are things on the page or table
constexpr double kMaxPageArea = 0.98;   // larger ones are the picture's own border
constexpr double kMinContrast = 30;     // grey levels between the paper and what lies around it

// The pixels of an RGB32 image as OpenCV sees them (B, G, R, A bytes), shared.
cv::Mat Wrap(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

// Corners in the order top-left, top-right, bottom-right, bottom-left.
std::array<cv::Point2f, 4> Ordered(const std::vector<cv::Point>& quad)
{
    std::array<cv::Point2f, 4> out;
    auto sum = [](const cv::Point& p) { return p.x + p.y; };
    auto diff = [](const cv::Point& p) { return p.x - p.y; };
    out[0] = *std::min_element(quad.begin(), quad.end(), [&](auto a, auto b) { return sum(a) < sum(b); });
    out[2] = *std::max_element(quad.begin(), quad.end(), [&](auto a, auto b) { return sum(a) < sum(b); });
    out[1] = *std::max_element(quad.begin(), quad.end(), [&](auto a, auto b) { return diff(a) < diff(b); });
    out[3] = *std::min_element(quad.begin(), quad.end(), [&](auto a, auto b) { return diff(a) < diff(b); });
    return out;
}

// Which borders of the picture a point lies on, one bit each.
int BordersAt(cv::Point p, cv::Size picture)
{
    const int near = std::max(4, std::max(picture.width, picture.height) / 100);
    return (p.x <= near ? 1 : 0) | (p.x >= picture.width - 1 - near ? 2 : 0) | (p.y <= near ? 4 : 0)
           | (p.y >= picture.height - 1 - near ? 8 : 0);
}

// Whether one of the outline's sides runs along the picture's border: that side
// is where the picture ends, not where a page does (the lit half of an empty
// table is outlined so).
bool SideOnBorder(const std::vector<cv::Point>& quad, cv::Size picture)
{
    for (size_t i = 0; i < quad.size(); ++i) {
        if (BordersAt(quad[i], picture) & BordersAt(quad[(i + 1) % quad.size()], picture))
            return true;
    }
    return false;
}

// The largest convex quadrilateral of reasonable area among the outlines of a
// black-and-white picture; empty when there is none.
std::vector<cv::Point> LargestQuad(const cv::Mat& binary)
{
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(binary, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    const double pictureArea = double(binary.cols) * binary.rows;
    std::vector<cv::Point> best;
    double bestArea = 0;
    for (const auto& contour : contours) {
        std::vector<cv::Point> hull;
        cv::convexHull(contour, hull);
        const double area = cv::contourArea(hull);
        if (area < kMinPageArea * pictureArea || area > kMaxPageArea * pictureArea || area <= bestArea)
            continue;
        std::vector<cv::Point> quad;
        cv::approxPolyDP(hull, quad, 0.02 * cv::arcLength(hull, true), true);
        if (quad.size() == 4 && cv::isContourConvex(quad) && !SideOnBorder(quad, binary.size())) {
            best = quad;
            bestArea = area;
        }
    }
    return best;
}

// Whether the outline's edge is one: just inside (a page's margin) differs from
// just outside, as paper from a table does; light falling across an empty
// table does not make such an edge.
bool StandsOut(const cv::Mat& grey, const std::vector<cv::Point>& quad)
{
    cv::Mat inside = cv::Mat::zeros(grey.size(), CV_8U);
    cv::fillConvexPoly(inside, quad, cv::Scalar(255));
    const int band = std::max(5, std::max(grey.cols, grey.rows) / 50);
    cv::Mat around;
    cv::dilate(inside, around, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * band + 1, 2 * band + 1)));
    around -= inside;
    cv::Mat margin;
    cv::erode(inside, margin, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * band + 1, 2 * band + 1)));
    margin = inside - margin;
    if (cv::countNonZero(around) == 0 || cv::countNonZero(margin) == 0)
        return false;
    return std::abs(cv::mean(grey, margin)[0] - cv::mean(grey, around)[0]) >= kMinContrast;
}

// How much of the page counts as paper: a pixel this much darker than the
// paper's light there is ink or picture.
constexpr double kPaperShare = 0.92;
constexpr int kLightSide = 160;  // the light is smooth: this many pixels on the long side show it

// The light the paper got, per colour (B, G, R), on a reduced copy of the page:
// a smooth surface (second degree in x and y) fitted to the paper's pixels,
// first those brighter than the ink by Otsu's threshold, then those close to
// the first fit, so text and pictures of any size are left out.
std::array<cv::Mat, 3> PaperLight(const cv::Mat& pixels)
{
    const double reduce = std::min(1.0, double(kLightSide) / std::max(pixels.cols, pixels.rows));
    cv::Mat small;
    cv::resize(pixels, small, cv::Size(), reduce, reduce, cv::INTER_AREA);
    cv::Mat grey;
    cv::cvtColor(small, grey, cv::COLOR_BGRA2GRAY);
    cv::Mat paper;
    cv::threshold(grey, paper, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);

    // Terms of the surface at each pixel, its place scaled to 0..1.
    const int count = small.rows * small.cols;
    cv::Mat terms(count, 6, CV_64F);
    for (int y = 0, i = 0; y < small.rows; ++y)
        for (int x = 0; x < small.cols; ++x, ++i) {
            const double u = double(x) / small.cols;
            const double v = double(y) / small.rows;
            const double row[6] = {1, u, v, u * u, u * v, v * v};
            std::copy(row, row + 6, terms.ptr<double>(i));
        }
    std::array<cv::Mat, 3> light;
    for (int round = 0; round < 2; ++round) {
        std::vector<int> used;
        for (int i = 0; i < count; ++i)
            if (paper.at<uchar>(i / small.cols, i % small.cols))
                used.push_back(i);
        if (used.size() < 6)
            used.resize(0);
        cv::Mat a(int(used.size()), 6, CV_64F);
        std::array<cv::Mat, 3> b;
        for (auto& m : b)
            m.create(int(used.size()), 1, CV_64F);
        for (size_t k = 0; k < used.size(); ++k) {
            terms.row(used[k]).copyTo(a.row(int(k)));
            const cv::Vec4b p = small.at<cv::Vec4b>(used[k] / small.cols, used[k] % small.cols);
            for (int c = 0; c < 3; ++c)
                b[c].at<double>(int(k)) = p[c];
        }
        for (int c = 0; c < 3; ++c) {
            cv::Mat surface(count, 1, CV_64F, cv::Scalar(255));
            cv::Mat coefficients;
            if (!used.empty() && cv::solve(a, b[c], coefficients, cv::DECOMP_SVD))
                surface = terms * coefficients;
            surface.reshape(1, small.rows).convertTo(light[c], CV_32F);
            cv::max(light[c], 1.0, light[c]);
        }
        if (round == 1)
            break;
        // Paper is what lies close to the light found; the rest is ink or picture.
        for (int y = 0; y < small.rows; ++y)
            for (int x = 0; x < small.cols; ++x) {
                const cv::Vec4b p = small.at<cv::Vec4b>(y, x);
                bool close = true;
                for (int c = 0; c < 3; ++c)
                    close = close && p[c] >= kPaperShare * light[c].at<float>(y, x);
                paper.at<uchar>(y, x) = close ? 255 : 0;
            }
    }
    return light;
}

} // namespace

PageCorners FindPageCorners(const QImage& photo, QSize fullSize)
{
    PageCorners corners;
    corners.points = {QPointF(0, 0), QPointF(fullSize.width(), 0), QPointF(fullSize.width(), fullSize.height()),
                      QPointF(0, fullSize.height())};
    if (photo.isNull() || fullSize.isEmpty())
        return corners;
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB32);
    cv::Mat grey;
    cv::cvtColor(Wrap(rgb), grey, cv::COLOR_BGRA2GRAY);
    const double reduce = std::min(1.0, double(kWorkSide) / std::max(grey.cols, grey.rows));
    if (reduce < 1.0)
        cv::resize(grey, grey, cv::Size(), reduce, reduce, cv::INTER_AREA);
    cv::GaussianBlur(grey, grey, cv::Size(5, 5), 0);

    // Edges first; where the page's edge is too soft for them, the paper's
    // brightness against the table.
    cv::Mat edges;
    cv::Canny(grey, edges, 30, 90);
    cv::dilate(edges, edges, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<cv::Point> quad = LargestQuad(edges);
    if (quad.empty() || !StandsOut(grey, quad)) {
        cv::Mat paper;
        cv::threshold(grey, paper, 0, 255, cv::THRESH_BINARY | cv::THRESH_OTSU);
        cv::morphologyEx(paper, paper, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(7, 7)));
        quad = LargestQuad(paper);
    }
    if (quad.empty() || !StandsOut(grey, quad))
        return corners;

    const double toFullX = double(fullSize.width()) / grey.cols;
    const double toFullY = double(fullSize.height()) / grey.rows;
    const auto ordered = Ordered(quad);
    for (int i = 0; i < 4; ++i)
        corners.points[i] = QPointF((ordered[i].x + 0.5) * toFullX, (ordered[i].y + 0.5) * toFullY);
    corners.found = true;
    return corners;
}

namespace {

// The page's rectangle: as wide and high as its edges are long.
QSize PageSize(const PageCorners& corners)
{
    const auto& p = corners.points;
    auto length = [](QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); };
    return {int(std::lround(std::max(length(p[0], p[1]), length(p[3], p[2])))),
            int(std::lround(std::max(length(p[0], p[3]), length(p[1], p[2]))))};
}

// From a pixel of the page's rectangle to the photo's upright pixel.
cv::Matx33d PageToPhoto(const PageCorners& corners, QSize page)
{
    const auto& p = corners.points;
    const cv::Point2f from[4] = {{float(p[0].x()), float(p[0].y())}, {float(p[1].x()), float(p[1].y())},
                                 {float(p[2].x()), float(p[2].y())}, {float(p[3].x()), float(p[3].y())}};
    const cv::Point2f to[4] = {{0, 0}, {float(page.width()), 0}, {float(page.width()), float(page.height())},
                               {0, float(page.height())}};
    return cv::Matx33d(cv::getPerspectiveTransform(to, from));
}

// From an upright pixel to the stored one, as ExifOrientation::Upright moves
// them: mirrored first, then turned a quarter at a time.
cv::Matx33d UprightToStored(QSize stored, ExifOrientation orientation)
{
    const double w = stored.width() - 1, h = stored.height() - 1;
    cv::Matx33d forward = cv::Matx33d::eye();  // stored to upright
    if (orientation.Mirrored())
        forward = cv::Matx33d(-1, 0, w, 0, 1, 0, 0, 0, 1) * forward;
    double width = w, height = h;
    for (int q = 0; q < orientation.QuarterTurns(); ++q) {
        // A quarter to the right: (x, y) to (height - y, x).
        forward = cv::Matx33d(0, -1, height, 1, 0, 0, 0, 0, 1) * forward;
        std::swap(width, height);
    }
    return forward.inv();
}

} // namespace

QImage StraightenPage(const QImage& photo, const PageCorners& corners)
{
    const QSize size = PageSize(corners);
    if (photo.isNull() || size.width() < 2 || size.height() < 2)
        return {};
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB32);
    QImage page(size, QImage::Format_RGB32);
    cv::Mat out = Wrap(page);
    cv::warpPerspective(Wrap(rgb), out, cv::Mat(PageToPhoto(corners, size)), out.size(),
                        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
    return page;
}

QSize StraightenedSize(const PageCorners& corners) { return PageSize(corners); }

bool StraightenPageInStrips(QSize stored, ExifOrientation orientation, const PageCorners& corners,
                            const StoredRows& rows, const PageStrips& strips)
{
    const QSize size = PageSize(corners);
    if (stored.isEmpty() || size.width() < 2 || size.height() < 2)
        return false;
    constexpr int kStripRows = 64;
    const cv::Matx33d pageToStored = UprightToStored(stored, orientation) * PageToPhoto(corners, size);
    QImage buffer(size.width(), kStripRows, QImage::Format_RGB888);
    for (int top = 0; top < size.height(); top += kStripRows) {
        const int bottom = std::min(top + kStripRows, size.height());
        // The stored rows the strip reaches: a rectangle's picture is a
        // four-sided figure, whose highest and lowest points are corners.
        double low = stored.height(), high = 0;
        for (const cv::Point2d corner : {cv::Point2d(0, top), cv::Point2d(size.width() - 1, top),
                                         cv::Point2d(0, bottom - 1), cv::Point2d(size.width() - 1, bottom - 1)}) {
            const cv::Vec3d at = pageToStored * cv::Vec3d(corner.x, corner.y, 1);
            low = std::min(low, at[1] / at[2]);
            high = std::max(high, at[1] / at[2]);
        }
        const int first = std::clamp(int(std::floor(low)) - 2, 0, stored.height() - 1);
        const int last = std::clamp(int(std::ceil(high)) + 3, first + 1, stored.height());
        const QImage band = rows(first, last);
        if (band.isNull())
            return false;
        const cv::Matx33d stripToBand =
            cv::Matx33d(1, 0, 0, 0, 1, -first, 0, 0, 1) * pageToStored * cv::Matx33d(1, 0, 0, 0, 1, top, 0, 0, 1);
        const cv::Mat source(band.height(), band.width(), CV_8UC3, const_cast<uchar*>(band.constBits()),
                             size_t(band.bytesPerLine()));
        const QImage strip(buffer.bits(), size.width(), bottom - top, buffer.bytesPerLine(), QImage::Format_RGB888);
        cv::Mat out(strip.height(), strip.width(), CV_8UC3, buffer.bits(), size_t(buffer.bytesPerLine()));
        cv::warpPerspective(source, out, cv::Mat(stripToBand), out.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                            cv::BORDER_REPLICATE);
        if (!strips(strip))
            return false;
    }
    return true;
}

QImage StraightenPageFromRows(QSize stored, ExifOrientation orientation, const PageCorners& corners,
                              const StoredRows& rows)
{
    QImage page(PageSize(corners), QImage::Format_RGB888);
    int next = 0;
    const bool cut = StraightenPageInStrips(stored, orientation, corners, rows, [&](const QImage& strip) {
        for (int y = 0; y < strip.height(); ++y)
            std::memcpy(page.scanLine(next++), strip.constScanLine(y), size_t(strip.width()) * 3);
        return true;
    });
    return cut ? page : QImage();
}

QImage CleanUpDocument(const QImage& page)
{
    if (page.isNull())
        return {};
    QImage clean = page.convertToFormat(QImage::Format_RGB32);
    cv::Mat pixels = Wrap(clean);
    const std::array<cv::Mat, 3> light = PaperLight(pixels);
    // The light at full size, a byte per colour, and every quotient looked up.
    cv::Mat small;
    cv::merge(std::vector<cv::Mat>(light.begin(), light.end()), small);
    small.convertTo(small, CV_8UC3);
    cv::Mat full;
    cv::resize(small, full, pixels.size(), 0, 0, cv::INTER_LINEAR);
    static const std::vector<uchar> quotients = [] {
        std::vector<uchar> table(256 * 256);
        for (int lit = 0; lit < 256; ++lit)
            for (int value = 0; value < 256; ++value)
                table[lit * 256 + value] = cv::saturate_cast<uchar>(value * 255.0 / std::max(lit, 1));
        return table;
    }();
    for (int y = 0; y < pixels.rows; ++y) {
        auto* row = pixels.ptr<cv::Vec4b>(y);
        const auto* lit = full.ptr<cv::Vec3b>(y);
        for (int x = 0; x < pixels.cols; ++x) {
            for (int c = 0; c < 3; ++c)
                row[x][c] = quotients[lit[x][c] * 256 + row[x][c]];
        }
    }
    return clean;
}

} // namespace vellumo
