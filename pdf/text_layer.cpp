/*
 * Builds the invisible OCR text over photo pages. TextLayerContent turns a page's recognised lines
 * into a content stream of words in render mode 3. Each word is mapped through the photo's
 * orientation and the image matrix onto the page. CTextLayer appends that stream to a libharu page
 * and lists the font in the page's resources. The font is a Type0 font over the glyphless TrueType
 * from the tessdata folder; it is built the first time a page has words, then shared through
 * m_font. Only the first error message is kept.
 */
#include "pdf/text_layer.h"

#include "imaging/exif_orientation.h"
#include "ocr/ocr_languages.h"

#include <QFile>
#include <QTransform>
#include <hpdf_doc.h>
#include <hpdf_objects.h>
#include <hpdf_pages.h>
#include <hpdf_streams.h>

namespace vellumo {

namespace {

// The resource name each page lists the font under; the content stream selects it with Tf.
const char* const kFontName = "FVellumoText";
// Every character is half as wide as the font size: the word's width is then
// reached with the horizontal scaling alone.
constexpr int kCharWidth = 500;

// A ToUnicode CMap that maps every 2-byte code from 0000 to FFFF onto the same UTF-16 value, so
// copied text gives back the word's own characters.
const char kToUnicode[] =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
    "1 beginbfrange\n<0000> <FFFF> <0000>\nendbfrange\n"
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// Fixed-point with two decimals and no exponent: 3.5 gives "3.50".
QByteArray Number(double value) { return QByteArray::number(value, 'f', 2); }

// The word as the font's codes: UTF-16 big-endian in hex. Characters beyond the
// 16-bit range have no single code and are left out.
QByteArray HexCodes(const QString& text)
{
    QByteArray hex;
    for (const QChar c : text) {
        if (!c.isSurrogate())
            hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1);
    }
    return hex;
}

// Upright pixels back to stored ones: the inverse of the mirror, then the
// clockwise quarter turns, that show the photo upright.
QTransform UprightToStored(ExifOrientation orientation, QSize stored)
{
    QTransform toUpright;
    QSizeF size = stored;
    if (orientation.Mirrored())
        toUpright = QTransform(-1, 0, 0, 1, size.width(), 0);
    for (int i = 0; i < orientation.QuarterTurns(); ++i) {
        // One clockwise quarter turn in y-down pixels: (x, y) goes to (height - y, x). The size
        // then swaps for the next turn.
        toUpright *= QTransform(0, 1, -1, 0, size.height(), 0);
        size.transpose();
    }
    // Inverted, so the result takes upright pixels back to stored ones.
    return toUpright.inverted();
}

} // namespace

// Each line's words share its baseline and size, so a reader puts them on one
// line; each word starts where it starts on the photo and is stretched to its width.
QByteArray TextLayerContent(const PageText& text, QSize photo, const std::array<double, 6>& image)
{
    // The words' upright pixels (here y up from the bottom), back to the stored
    // photo's, onto the image's unit square, then as the photo goes on the page.
    const ExifOrientation orientation(text.orientation);
    // The upright height flips OCR's y-down pixel coordinates into y-up ones.
    const int pageHeight = orientation.UprightSize(photo).height();
    // The factors apply from left to right. With no orientation, a point 10 pixels above the
    // bottom of a 100-pixel-high photo gets y = 90 from the first factor. The unit-square factor
    // then gives 1 - 90/100 = 0.1.
    const QTransform toPage = QTransform(1, 0, 0, -1, 0, pageHeight) * UprightToStored(orientation, photo)
                              * QTransform(1.0 / photo.width(), 0, 0, -1.0 / photo.height(), 0, 1)
                              * QTransform(image[0], image[1], image[2], image[3], image[4], image[5]);
    QByteArray content = "\nq\n";
    // The whole matrix goes into one cm, so the text operators below work in upright pixels with y
    // up.
    for (const double m : {toPage.m11(), toPage.m12(), toPage.m21(), toPage.m22(), toPage.dx(), toPage.dy()})
        content += QByteArray::number(m, 'f', 6) + ' ';
    // Render mode 3 neither fills nor strokes, so the words are invisible but can still be
    // selected and searched.
    content += "cm\nBT\n3 Tr\n";
    for (const OcrLine& line : text.lines) {
        // The font size is the line's box height; with ascent 1000, each glyph is as tall as the
        // line.
        const double size = line.box.Height();
        // OCR's box bottom runs downward, so it is flipped into the baseline's height above the
        // page bottom.
        const QByteArray baseline = Number(pageHeight - line.box.bottom);
        content += '/' + QByteArray(kFontName) + ' ' + Number(size) + " Tf\n";
        for (const OcrWord& word : line.words) {
            const QByteArray codes = HexCodes(word.text);
            // A word made only of characters beyond 16 bits leaves no codes. It is skipped, which
            // also avoids dividing by a natural width of zero.
            if (codes.isEmpty())
                continue;
            // Each code takes four hex digits. A 5-character word at size 20 is naturally 5 × 20 ×
            // 500 / 1000 = 50 units wide, so a 75-pixel box gives Tz 150.
            const double natural = double(codes.size() / 4) * size * kCharWidth / 1000.0;
            content += Number(100.0 * word.box.Width() / natural) + " Tz\n";
            // Tm sets the text matrix anew, so each word starts at its own box's left edge rather
            // than after the previous word.
            content += "1 0 0 1 " + Number(word.box.left) + ' ' + baseline + " Tm\n<" + codes + "> Tj\n";
        }
    }
    content += "ET\nQ\n";
    return content;
}

CTextLayer::CTextLayer(HPDF_Doc doc) : m_doc(doc) {}

bool CTextLayer::Fail(const QString& why)
{
    // Only the first failure's message is kept; later calls still return false.
    if (m_strError.isEmpty())
        m_strError = why;
    return false;
}

bool CTextLayer::MakeFont()
{
    QFile fontFile(TessdataFolder() + QStringLiteral("/pdf.ttf"));
    // A missing or unreadable font file fails with its path and the system's reason.
    if (!fontFile.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("the font %1 cannot be read: %2").arg(fontFile.fileName(), fontFile.errorString()));
    const QByteArray glyphless = fontFile.readAll();

    HPDF_MMgr mmgr = m_doc->mmgr;
    HPDF_Xref xref = m_doc->xref;
    // Makes an indirect stream object, Flate-compressed in the saved file, holding the given
    // bytes.
    const auto stream = [&](const QByteArray& data) -> HPDF_Dict {
        HPDF_Dict dict = HPDF_DictStream_New(mmgr, xref);
        if (!dict)
            return nullptr;
        dict->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
        const auto* bytes = reinterpret_cast<const HPDF_BYTE*>(data.constData());
        return HPDF_Stream_Write(dict->stream, bytes, HPDF_UINT(data.size())) == HPDF_OK ? dict : nullptr;
    };
    // An empty dictionary registered in the xref, so other objects point to it by reference.
    const auto indirect = [&]() -> HPDF_Dict {
        HPDF_Dict dict = HPDF_Dict_New(mmgr);
        return dict && HPDF_Xref_Add(xref, dict) == HPDF_OK ? dict : nullptr;
    };
    const auto rectangle = [&](std::initializer_list<HPDF_INT32> numbers) -> HPDF_Array {
        HPDF_Array array = HPDF_Array_New(mmgr);
        for (const HPDF_INT32 n : numbers) {
            if (!array || HPDF_Array_AddNumber(array, n) != HPDF_OK)
                return nullptr;
        }
        return array;
    };

    // Every code shows glyph 1, the font's one empty glyph.
    QByteArray gidMap(2 * 65536, '\0');
    // Each CID entry takes two big-endian bytes; setting every odd byte to 1 makes each entry
    // 0x0001.
    for (qsizetype i = 1; i < gidMap.size(); i += 2)
        gidMap[i] = 1;

    HPDF_Dict file = stream(glyphless);
    HPDF_Dict cidToGid = stream(gidMap);
    HPDF_Dict toUnicode = stream(QByteArray(kToUnicode));
    HPDF_Dict descriptor = indirect();
    HPDF_Dict cidFont = indirect();
    HPDF_Dict font = indirect();
    HPDF_Dict systemInfo = HPDF_Dict_New(mmgr);
    HPDF_Array descendants = HPDF_Array_New(mmgr);
    HPDF_Array bbox = rectangle({0, 0, kCharWidth, 1000});
    // m_font stays null on failure, so the next page with words tries to build the font again.
    if (!file || !cidToGid || !toUnicode || !descriptor || !cidFont || !font || !systemInfo || !descendants || !bbox)
        return Fail(QStringLiteral("the text font could not be made"));

    // Ascent 1000 and (almost) no descent: a word's box is the font size tall,
    // standing on the baseline.
    const bool made =
        HPDF_Dict_AddNumber(file, "Length1", HPDF_INT32(glyphless.size())) == HPDF_OK
        && HPDF_Dict_AddName(descriptor, "Type", "FontDescriptor") == HPDF_OK
        && HPDF_Dict_AddName(descriptor, "FontName", "GlyphLessFont") == HPDF_OK
        && HPDF_Dict_Add(descriptor, "FontBBox", bbox) == HPDF_OK
        && HPDF_Dict_AddNumber(descriptor, "Flags", 5) == HPDF_OK
        && HPDF_Dict_AddNumber(descriptor, "ItalicAngle", 0) == HPDF_OK
        && HPDF_Dict_AddNumber(descriptor, "Ascent", 1000) == HPDF_OK
        && HPDF_Dict_AddNumber(descriptor, "Descent", -1) == HPDF_OK
        && HPDF_Dict_AddNumber(descriptor, "CapHeight", 1000) == HPDF_OK
        && HPDF_Dict_AddNumber(descriptor, "StemV", 80) == HPDF_OK
        && HPDF_Dict_Add(descriptor, "FontFile2", file) == HPDF_OK
        && HPDF_Dict_Add(systemInfo, "Registry", HPDF_String_New(mmgr, "Adobe", nullptr)) == HPDF_OK
        && HPDF_Dict_Add(systemInfo, "Ordering", HPDF_String_New(mmgr, "Identity", nullptr)) == HPDF_OK
        && HPDF_Dict_AddNumber(systemInfo, "Supplement", 0) == HPDF_OK
        && HPDF_Dict_AddName(cidFont, "Type", "Font") == HPDF_OK
        && HPDF_Dict_AddName(cidFont, "Subtype", "CIDFontType2") == HPDF_OK
        && HPDF_Dict_AddName(cidFont, "BaseFont", "GlyphLessFont") == HPDF_OK
        && HPDF_Dict_Add(cidFont, "CIDSystemInfo", systemInfo) == HPDF_OK
        && HPDF_Dict_Add(cidFont, "FontDescriptor", descriptor) == HPDF_OK
        && HPDF_Dict_AddNumber(cidFont, "DW", kCharWidth) == HPDF_OK
        && HPDF_Dict_Add(cidFont, "CIDToGIDMap", cidToGid) == HPDF_OK
        && HPDF_Array_Add(descendants, cidFont) == HPDF_OK
        && HPDF_Dict_AddName(font, "Type", "Font") == HPDF_OK
        && HPDF_Dict_AddName(font, "Subtype", "Type0") == HPDF_OK
        && HPDF_Dict_AddName(font, "BaseFont", "GlyphLessFont") == HPDF_OK
        && HPDF_Dict_AddName(font, "Encoding", "Identity-H") == HPDF_OK
        && HPDF_Dict_Add(font, "DescendantFonts", descendants) == HPDF_OK
        && HPDF_Dict_Add(font, "ToUnicode", toUnicode) == HPDF_OK;
    if (!made)
        return Fail(QStringLiteral("the text font could not be made"));
    // Set only after every entry was added, so a partly built font is never reused.
    m_font = font;
    return true;
}

bool CTextLayer::AddToPage(HPDF_Page page, const PageText& text, QSize photo, const std::array<double, 6>& image)
{
    // A failed recognition or a page without words adds nothing and is not an error.
    if (text.failed || text.WordCount() == 0)
        return true;
    if (!m_font && !MakeFont())
        return false;
    auto* attr = static_cast<HPDF_PageAttr>(page->attr);
    // The font is listed in the page's own Resources dictionary; a page without one cannot take
    // the words.
    auto* resources = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(page, "Resources", HPDF_OCLASS_DICT));
    if (!resources)
        return Fail(QStringLiteral("the page has no resources"));
    auto* fonts = static_cast<HPDF_Dict>(HPDF_Dict_GetItem(resources, "Font", HPDF_OCLASS_DICT));
    if (!fonts) {
        fonts = HPDF_Dict_New(m_doc->mmgr);
        if (!fonts || HPDF_Dict_Add(resources, "Font", fonts) != HPDF_OK)
            return Fail(QStringLiteral("the page's fonts could not be listed"));
        // attr->fonts is set to the same dictionary that was just added to the resources.
        attr->fonts = fonts;
    }
    const QByteArray content = TextLayerContent(text, photo, image);
    // The shared font is listed under the same name on each page. The words are appended after
    // what the page's stream already draws, so they lie over the photo.
    if (HPDF_Dict_Add(fonts, kFontName, m_font) != HPDF_OK
        || HPDF_Stream_Write(attr->stream, reinterpret_cast<const HPDF_BYTE*>(content.constData()),
                             HPDF_UINT(content.size())) != HPDF_OK)
        return Fail(QStringLiteral("the words could not be written"));
    return true;
}

} // namespace vellumo
