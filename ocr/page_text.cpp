/*
 * Stores a photo's OCR result as compact JSON next to it, at the photo's path plus ".ocr", and
 * reads it back. Writing records the format, language, orientation, lines of words with their
 * boxes, and any failure, replacing the old file only when the whole write succeeds. Reading
 * rejects a file that is too large, has another format number or an orientation outside 1 to 8, or
 * holds any box outside the upright photo or any empty word. On rejection *text is left untouched.
 * The photo's JPEG header is read only when there are lines to check.
 */
#include "ocr/page_text.h"

#include "imaging/exif_orientation.h"
#include "platform/jpeg_decoder.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace vellumo {

namespace {

// Written into every result and required on reading; a file with another number is ignored.
constexpr int kFormat = 1;
// A dense page holds a few thousand words, some hundred kilobytes; anything far
// beyond that is not a result of ours and would only cost memory to parse.
constexpr qint64 kMaxResultBytes = 8 * 1024 * 1024;

QJsonArray BoxJson(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// A box of whole numbers inside the upright photo, not empty.
bool BoxFromJson(const QJsonValue& value, QSize photo, Rect* r)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return false;
    int sides[4];
    for (int i = 0; i < 4; ++i) {
        // A missing or non-numeric side reads as -1 and fails; 12.5 fails as well, since sides
        // must be whole numbers.
        const double side = a[i].toDouble(-1);
        if (side < 0 || side > 1e6 || side != int(side))
            return false;
        sides[i] = int(side);
    }
    *r = Rect{sides[0], sides[1], sides[2], sides[3]};
    // Right and bottom may equal the photo's size: [0,0,100,50] fits a 100×50 photo, while
    // [0,0,101,50] does not.
    return r->right > r->left && r->bottom > r->top && r->right <= photo.width() && r->bottom <= photo.height();
}

} // namespace

int PageText::WordCount() const
{
    int count = 0;
    for (const OcrLine& line : lines)
        count += int(line.words.size());
    return count;
}

QString PageTextPath(const QString& hostPhotoPath) { return hostPhotoPath + QStringLiteral(".ocr"); }

bool ReadPageText(const QString& hostPhotoPath, PageText* text)
{
    QFile file(PageTextPath(hostPhotoPath));
    // The size is checked before reading, and the read is capped too.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxResultBytes)
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.read(kMaxResultBytes)).object();
    // A missing format field reads as 0 and fails.
    if (root.value(u"format").toInt() != kFormat)
        return false;
    PageText read;
    read.language = root.value(u"language").toString();
    read.failed = root.value(u"failed").toBool();
    read.failure = root.value(u"failure").toString();
    // A missing orientation means 1; any value outside 1 to 8 is rejected.
    read.orientation = root.value(u"orientation").toInt(1);
    if (read.orientation < 1 || read.orientation > 8)
        return false;
    const QJsonArray lines = root.value(u"lines").toArray();
    // The boxes are in the pixels of the photo turned as the result says.
    QSize photo;
    if (!lines.isEmpty()) {
        const JpegHeader header = JpegDecoder::ProveFile(hostPhotoPath);
        if (!header)
            return false;
        // The upright size follows the stored orientation, matching the pixels the boxes were
        // measured in.
        photo = ExifOrientation(read.orientation).UprightSize(header.size);
    }
    for (const QJsonValue& lineValue : lines) {
        const QJsonObject lineObject = lineValue.toObject();
        OcrLine line;
        if (!BoxFromJson(lineObject.value(u"box"), photo, &line.box))
            return false;
        for (const QJsonValue& wordValue : lineObject.value(u"words").toArray()) {
            const QJsonObject wordObject = wordValue.toObject();
            OcrWord word;
            word.text = wordObject.value(u"text").toString();
            // An empty word fails the whole file.
            if (word.text.isEmpty() || !BoxFromJson(wordObject.value(u"box"), photo, &word.box))
                return false;
            line.words.push_back(std::move(word));
        }
        read.lines.push_back(std::move(line));
    }
    *text = std::move(read);
    return true;
}

bool WritePageText(const QString& hostPhotoPath, const PageText& text, QString* error)
{
    QJsonArray lines;
    for (const OcrLine& line : text.lines) {
        QJsonArray words;
        for (const OcrWord& word : line.words)
            words.append(QJsonObject{{QStringLiteral("text"), word.text}, {QStringLiteral("box"), BoxJson(word.box)}});
        lines.append(QJsonObject{{QStringLiteral("box"), BoxJson(line.box)}, {QStringLiteral("words"), words}});
    }
    QJsonObject root{{QStringLiteral("format"), kFormat}, {QStringLiteral("language"), text.language},
                     {QStringLiteral("orientation"), text.orientation}, {QStringLiteral("lines"), lines}};
    // Failure fields are written only for a failed result; on reading, their absence means false
    // and an empty text.
    if (text.failed) {
        root.insert(u"failed", true);
        root.insert(u"failure", text.failure);
    }
    // QSaveFile writes a temporary file, flushes and syncs it, and renames it
    // into place only when every write succeeded.
    QSaveFile file(PageTextPath(hostPhotoPath));
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // A short write or a failed commit leaves the old file in place.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool RemovePageText(const QString& hostPhotoPath)
{
    const QString path = PageTextPath(hostPhotoPath);
    // A file that was already missing counts as removed.
    return QFile::remove(path) || !QFileInfo::exists(path);
}

} // namespace vellumo
