/*
 * Opens a PDF with qpdf and walks its pages in document order. For each page it copies the media
 * box, the first image (raw bytes, filter, size), the decoded content stream and the annotations
 * into plain structs.
 */
#include "tests/support/written_pdf.h"

#include <QFile>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace vellumo::test {

namespace {

QByteArray Bytes(const std::shared_ptr<Buffer>& buffer)
{
    // Copies the bytes, so the QByteArray outlives the qpdf buffer.
    return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
}

void ReadBox(QPDFObjectHandle box, double out[4])
{
    // Reads the first four array entries; getNumericValue takes integers and reals alike.
    for (int i = 0; i < 4; ++i)
        out[i] = box.getArrayItem(i).getNumericValue();
}

} // namespace

WrittenPdf::WrittenPdf(const QString& path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    for (QPDFPageObjectHelper& pageHelper : QPDFPageDocumentHelper(pdf).getAllPages()) {
        Page page;
        QPDFObjectHandle object = pageHelper.getObjectHandle();
        ReadBox(object.getKey("/MediaBox"), page.mediaBox);
        const auto images = pageHelper.getImages();
        page.imageCount = int(images.size());
        // Only the first image in getImages order is described, though imageCount counts them all.
        if (!images.empty()) {
            QPDFObjectHandle image = images.begin()->second;
            QPDFObjectHandle dict = image.getDict();
            page.imageData = Bytes(image.getRawStreamData());
            QPDFObjectHandle filter = dict.getKey("/Filter");
            // A filter given as a one-entry array is reduced to that entry, so both forms read the
            // same; unparse keeps the leading slash, as in "/DCTDecode".
            if (filter.isArray() && filter.getArrayNItems() == 1)
                filter = filter.getArrayItem(0);
            page.imageFilter = QString::fromStdString(filter.unparse());
            page.imageWidth = dict.getKey("/Width").getIntValueAsInt();
            page.imageHeight = dict.getKey("/Height").getIntValueAsInt();
        }
        QPDFObjectHandle contents = object.getKey("/Contents");
        // When /Contents is an array of streams, content stays empty.
        if (contents.isStream())
            page.content = Bytes(contents.getStreamData());
        for (QPDFAnnotationObjectHelper& annotation : pageHelper.getAnnotations()) {
            Note note;
            QPDFObjectHandle dict = annotation.getObjectHandle();
            note.subtype = QString::fromStdString(annotation.getSubtype());
            ReadBox(dict.getKey("/Rect"), note.rect);
            note.icon = QString::fromStdString(dict.getKey("/Name").unparse());
            note.contents = QString::fromStdString(dict.getKey("/Contents").getUTF8Value());
            page.notes.push_back(note);
        }
        pages.push_back(page);
    }
}

} // namespace vellumo::test
