/*
 * Turns a PdfBuildResult into one line for the user. Each Failure value picks a sentence, filled
 * from the page, the paths and sizes, and the library or system error numbers that the result
 * carries.
 */
#include "pdf/pdf_build_result.h"

#include "imaging/page_placement.h"
#include "platform/device_file_system.h"

#include <hpdf.h>

namespace vellumo {

namespace {

QString LibraryText(unsigned long error, unsigned long detail)
{
    return QStringLiteral("PDF library error 0x%1 (detail %2)")
        .arg(QString::number(error, 16).toUpper().rightJustified(4, u'0'))
        .arg(long(detail));
}

// The library passes errno as the detail of its file errors.
QString FileErrorText(unsigned long error, unsigned long detail)
{
    // A detail of 0 means there is no errno to name, so a plain sentence is used instead.
    if ((error == HPDF_FILE_OPEN_ERROR || error == HPDF_FILE_IO_ERROR) && detail != 0)
        return qt_error_string(int(detail));
    if (error == HPDF_FILE_OPEN_ERROR)
        return QStringLiteral("it cannot be opened");
    if (error == HPDF_FILE_IO_ERROR)
        return QStringLiteral("it cannot be read or written");
    // Any other error is shown as its raw numbers.
    return LibraryText(error, detail);
}

} // namespace

QString PdfBuildResult::Reason() const
{
    // The prefix is built before the switch and is shared by PageImage, PageSize and Photo.
    const QString photo = QStringLiteral("The photo of page %1 (%2) could not be used: ").arg(QString::number(page), Device().ShownPath(photoPath));
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::NoDocument:
        return QStringLiteral("The PDF could not be started: not enough memory.");
    case Failure::Library:
        return QStringLiteral("The PDF could not be made: %1.").arg(LibraryText(libraryError, libraryDetail));
    case Failure::PageImage:
        return photo + QStringLiteral("the page has no image.");
    case Failure::PageSize:
        return photo + QStringLiteral("it is %1 x %2 pixels, and a PDF page must be %3 to %4 points on each side.")
                           .arg(QString::number(photoSize.width()), QString::number(photoSize.height()),
                                QString::number(kMinPageSide), QString::number(kMaxPageSide));
    case Failure::Photo:
        // JPEG format errors read as an unusable image, and anything else as a file error.
        if (libraryError == HPDF_INVALID_JPEG_DATA || libraryError == HPDF_UNSUPPORTED_JPEG_FORMAT)
            return photo + QStringLiteral("it is not a JPEG image a PDF can hold.");
        return photo + FileErrorText(libraryError, libraryDetail) + u'.';
    case Failure::Note:
        if (libraryError == HPDF_STRING_OUT_OF_RANGE || libraryError == HPDF_BINARY_LENGTH_ERR)
            return QStringLiteral("The note of page %1 could not be added: it is longer than the 65535 bytes "
                                  "a PDF note can hold.")
                .arg(page);
        return QStringLiteral("The note of page %1 could not be added: %2.").arg(QString::number(page), LibraryText(libraryError, libraryDetail));
    case Failure::OutputFile:
        // An errno from our own file operations is preferred over the library's error.
        return QStringLiteral("The file %1 could not be written: %2.")
            .arg(outputPath, systemError != 0 ? qt_error_string(systemError) : FileErrorText(libraryError, libraryDetail));
    case Failure::Incomplete:
        return QStringLiteral("The file %1 could not be written: it did not read back whole from the disk.")
            .arg(outputPath);
    case Failure::TextLayer:
        // The text layer gives no number, so its own message is quoted.
        return QStringLiteral("The text of page %1 could not be added: %2.").arg(QString::number(page), detail);
    }
    // This is reached only for a value outside the enumeration, and gives an empty reason.
    return {};
}

} // namespace vellumo
