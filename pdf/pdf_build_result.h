#pragma once

#include <QSize>
#include <QString>

namespace vellumo {

// How a PDF build ended. A failed build names what could not be used, so the
// user can be told which photo or which file it was.
struct PdfBuildResult {
    enum class Failure {
        None,
        NoDocument,  // the library could not start a document
        Library,     // a library call failed outside any page
        PageImage,   // the page has no bitmap to take its size from
        PageSize,    // the photo is smaller than 3 or larger than 14400 pixels
        Photo,       // the JPEG file could not be read or embedded
        Note,        // the note could not be attached
        OutputFile,  // the PDF could not be written in place
        Incomplete,  // the written file did not read back whole
        TextLayer,   // the recognised text could not be laid over the pages
    };

    Failure failure = Failure::None;
    int page = 0;              // the page concerned, from 1; 0 for none
    QString photoPath;         // that page's JPEG, a device path
    QSize photoSize;           // that page's size in pixels
    QString outputPath;        // the PDF, as the caller named it
    unsigned long libraryError = 0;   // the library's first error number
    unsigned long libraryDetail = 0;  // and its detail (errno for file errors)
    int systemError = 0;       // errno of a failed file operation of our own
    QString detail;            // what went wrong, where no number says it

    bool Ok() const { return failure == Failure::None; }
    // One line for a message box or standard error; empty when the build succeeded.
    QString Reason() const;
};

} // namespace vellumo
