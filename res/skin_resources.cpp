/*
 * Maps skin elements and fixed pictures to bitmap resource numbers, and renders the matching SVG
 * artwork from the Qt resources on demand. kSkinTable gives each element one number per icon side
 * class, in kIconSides order. SkinResourceId goes from a side and an element to a number, and
 * LoadBitmapResource goes back from a number to its artwork and pixel size. Nothing is cached, so
 * every load parses and renders the SVG again.
 */
#include "res/skin_resources.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QSvgRenderer>

#include <array>

Q_LOGGING_CATEGORY(lcSkin, "vellumo.skin")

namespace vellumo {

namespace {

// The position of a side here is the column index into every SkinRow::ids, so adding a side means
// adding a column to every row; side 32 is index 2, which makes BarLeft's number 208.
constexpr std::array<int, 5> kIconSides = {20, 28, 32, 44, 64};

// One element's artwork, shared by all classes, with its resource number in each class.
struct SkinRow {
    SkinElement element;
    const char* art;            // SVG under :/skin/
    std::array<int, 5> ids;     // per icon side, in kIconSides order
};

// Resource numbers per class; 207 is the 44 class's pressed next page (there is no 200).
constexpr SkinRow kSkinTable[] = {
    {SkinElement::BarLeft, "dark_left", {229, 143, 208, 186, 165}},
    {SkinElement::BarMiddle, "dark_middle", {230, 144, 209, 187, 166}},
    {SkinElement::BarRight, "dark_right", {231, 145, 210, 188, 167}},
    {SkinElement::BlueLeft, "blue_left", {290, 291, 292, 293, 294}},
    {SkinElement::BlueMiddle, "blue_middle", {246, 160, 225, 203, 182}},
    {SkinElement::BlueRight, "blue_right", {247, 161, 226, 204, 183}},
    {SkinElement::ZoomOut, "zoom_out_normal", {232, 146, 211, 189, 168}},
    {SkinElement::ZoomOutDown, "zoom_out_pressed", {233, 147, 212, 190, 169}},
    {SkinElement::ZoomOutOff, "zoom_out_disabled", {284, 277, 270, 263, 256}},
    {SkinElement::ZoomIn, "zoom_in_normal", {234, 148, 213, 191, 170}},
    {SkinElement::ZoomInDown, "zoom_in_pressed", {235, 149, 214, 192, 171}},
    {SkinElement::ZoomInOff, "zoom_in_disabled", {283, 276, 269, 262, 254}},
    {SkinElement::Note, "note_normal", {236, 150, 215, 193, 172}},
    {SkinElement::NoteDown, "note_pressed", {237, 151, 216, 194, 173}},
    {SkinElement::NoteOff, "note_disabled", {281, 274, 267, 260, 252}},
    {SkinElement::NoteSet, "note_set_normal", {2001, 2003, 2005, 2007, 2009}},
    {SkinElement::NoteSetDown, "note_set_pressed", {2002, 2004, 2006, 2008, 2010}},
    {SkinElement::Delete, "delete_normal", {238, 152, 217, 195, 174}},
    {SkinElement::DeleteDown, "delete_pressed", {239, 153, 218, 196, 175}},
    {SkinElement::DeleteOff, "delete_disabled", {279, 272, 265, 258, 250}},
    {SkinElement::Prev, "prev_normal", {240, 154, 219, 197, 176}},
    {SkinElement::PrevDown, "prev_pressed", {241, 155, 220, 198, 177}},
    {SkinElement::PrevOff, "prev_disabled", {282, 275, 268, 261, 253}},
    {SkinElement::Next, "next_normal", {242, 156, 221, 199, 178}},
    {SkinElement::NextDown, "next_pressed", {243, 157, 222, 207, 179}},
    {SkinElement::NextOff, "next_disabled", {280, 273, 266, 259, 251}},
    {SkinElement::Scan, "scan_normal", {248, 163, 227, 205, 184}},
    {SkinElement::ScanDown, "scan_pressed", {244, 159, 223, 201, 180}},
    {SkinElement::MakePDF, "make_pdf_normal", {249, 164, 228, 206, 185}},
    {SkinElement::MakePDFDown, "make_pdf_pressed", {245, 162, 224, 202, 181}},
    {SkinElement::MakePDFOff, "make_pdf_disabled", {285, 278, 271, 264, 257}},
};

// A picture with a single number and an exact size, not tied to an icon side.
struct FixedPicture {
    int id;
    const char* art;
    int width;
    int height;
    bool transparent = false;  // drawn over any background (the logo)
};

// The three camera entries share one artwork at different sizes; rows that leave out the last
// field are opaque.
constexpr FixedPicture kFixedPictures[] = {
    {IDB_CAMERA_96, "camera_start", 96, 96},
    {IDB_CAMERA_64, "camera_start", 64, 64},
    {IDB_CAMERA_32, "camera_start", 32, 32},
    {IDB_HANDSET_TIP, "handset_tip", 300, 270},
    {IDB_LOGO, "logo", 117, 117, true},
};

// Scales the whole SVG to exactly width x height without keeping its aspect ratio. Opaque images
// start black in RGB888, and transparent ones start fully transparent in premultiplied ARGB. An
// SVG that cannot be loaded gives a warning and a null image.
QImage Render(const char* art, int width, int height, bool transparent = false)
{
    QSvgRenderer renderer(QStringLiteral(":/skin/%1.svg").arg(QLatin1String(art)));
    if (!renderer.isValid()) {
        qCWarning(lcSkin) << "no artwork for" << art;
        return {};
    }
    QImage image(width, height, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB888);
    image.fill(transparent ? Qt::transparent : Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, width, height));
    return image;
}

} // namespace

// Finds the side's column first, then scans the rows for the element, and returns 0 when the
// element has no row. For example, side 44 with NextDown takes column 3 and gives 207.
int SkinResourceId(int iconSide, SkinElement element)
{
    const auto side = std::find(kIconSides.begin(), kIconSides.end(), iconSide);
    if (side == kIconSides.end())
        return 0;
    for (const SkinRow& row : kSkinTable) {
        if (row.element == element)
            return row.ids[size_t(side - kIconSides.begin())];
    }
    return 0;
}

// Fixed pictures are searched before the skin table, and the first match wins. For example, 2005
// is NoteSet in column 2, so note_set_normal is rendered at 32 x 32. An unknown number gives a
// null image.
QImage LoadBitmapResource(int id)
{
    for (const FixedPicture& picture : kFixedPictures) {
        if (picture.id == id)
            return Render(picture.art, picture.width, picture.height, picture.transparent);
    }
    for (const SkinRow& row : kSkinTable) {
        for (size_t i = 0; i < kIconSides.size(); ++i) {
            if (row.ids[i] == id)
                return Render(row.art, kIconSides[i], kIconSides[i]);
        }
    }
    return {};
}

} // namespace vellumo
