#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace vellumo::test {

// A PDF file read back with qpdf, reduced to what the builder puts in it.
class WrittenPdf {
public:
    struct Note {
        QString subtype;   // "/Text"
        double rect[4];    // left, bottom, right, top
        QString icon;      // "/Comment"
        QString contents;  // as a PDF reader shows it
    };
    struct Page {
        double mediaBox[4];
        QByteArray imageData;  // the image stream as stored (not decoded)
        QString imageFilter;
        int imageWidth = 0;
        int imageHeight = 0;
        int imageCount = 0;
        QByteArray content;  // the page's content stream, decoded
        std::vector<Note> notes;
    };

    // Throws (qpdf's exceptions) when the file is not a readable PDF.
    explicit WrittenPdf(const QString& path);

    std::vector<Page> pages;
};

} // namespace vellumo::test
