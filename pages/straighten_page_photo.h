#pragma once

#include "imaging/exif_orientation.h"
#include "imaging/page_straightener.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace vellumo {

// Where the page lies in a JPEG photo, found in a reduced decode of it.
struct PageInPhoto {
    ExifOrientation orientation;  // the photo's own
    QSize upright;                // the photo's size shown upright
    PageCorners corners;          // in the upright photo's pixels
    QImage reduced;               // the upright photo, reduced, that the page was found in
};
// Nothing when the data is no photo that decodes.
std::optional<PageInPhoto> FindPageInJpeg(const QByteArray& jpeg);

struct StraightenedPhoto {
    QString path;         // device path of the new JPEG; empty when none was written
    PageCorners corners;  // where the page lay, in the upright photo's pixels
    QSize upright;        // the photo's size shown upright
    QImage reduced;       // the upright photo, reduced: enough to show where the page lay
    QString error;        // why a page that was found was not written
};

// Finds the page in the photo at a device path and writes it straightened, as
// a JPEG of its own beside the photo, which stays as it is. Without a page
// that stands out nothing is written (corners.found is false): the whole photo
// already is the page.
StraightenedPhoto StraightenPagePhoto(const QString& devicePath, PageLook look);

// The name the straightened copy of a photo gets: beside it, never over a file
// that is there.
QString StraightenedPhotoPath(const QString& devicePath);

} // namespace vellumo
