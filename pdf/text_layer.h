#pragma once

#include "ocr/page_text.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <array>
#include <hpdf.h>

namespace vellumo {

// The invisible text over a document's photos: each recognised word in text
// render mode 3 at its place and width on the photo, in Tesseract's glyphless
// font, whose codes are the characters' UTF-16 values (its ToUnicode map says
// so), so every script reads back. The font goes into the document once.
class CTextLayer {
public:
    explicit CTextLayer(HPDF_Doc doc);

    // `image` maps the photo's unit square onto the page (a b c d e f), as the
    // photo is drawn; the words follow it. False when the font cannot be made or
    // a library call fails; Error() says why.
    bool AddToPage(HPDF_Page page, const PageText& text, QSize photo, const std::array<double, 6>& image);
    QString Error() const { return m_strError; }

private:
    bool MakeFont();
    bool Fail(const QString& why);

    HPDF_Doc m_doc;
    HPDF_Dict m_font = nullptr;
    QString m_strError;
};

// The page content that draws the words over a photo of `photo` pixels drawn
// with the `image` matrix.
QByteArray TextLayerContent(const PageText& text, QSize photo, const std::array<double, 6>& image);

} // namespace vellumo
