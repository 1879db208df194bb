#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

namespace vellumo::test {

// poppler's pdftotext, run as a process of its own.
struct PdfToText {
    QString text;
    QString errors;  // whatever it printed on standard error
    int exitCode = -1;

    // pages from 1; 0 for all
    static PdfToText Run(const QString& pdfPath, int page = 0);
    // The words in the order the reader gives them.
    QStringList Words() const;
};

// pdftotext -bbox: each word with its box in points, y down from the page's top.
struct PdfWordBox {
    int page = 0;  // from 1
    QString text;
    QRectF box;
};
std::vector<PdfWordBox> PdfWordBoxes(const QString& pdfPath, QString* errors);

// qpdf --check; true when it finds nothing wrong, its report in *report.
bool QpdfCheck(const QString& pdfPath, QString* report);

} // namespace vellumo::test
