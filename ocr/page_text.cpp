#include "ocr/page_text.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace vellumo {

namespace {

constexpr int kFormat = 1;

QJsonArray BoxJson(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

bool BoxFromJson(const QJsonValue& value, Rect* r)
{
    const QJsonArray a = value.toArray();
    if (a.size() != 4)
        return false;
    *r = Rect{a[0].toInt(), a[1].toInt(), a[2].toInt(), a[3].toInt()};
    return r->right > r->left && r->bottom > r->top;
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
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    if (root.value(u"format").toInt() != kFormat)
        return false;
    PageText read;
    read.language = root.value(u"language").toString();
    read.failed = root.value(u"failed").toBool();
    read.failure = root.value(u"failure").toString();
    read.orientation = root.value(u"orientation").toInt(1);
    for (const QJsonValue& lineValue : root.value(u"lines").toArray()) {
        const QJsonObject lineObject = lineValue.toObject();
        OcrLine line;
        if (!BoxFromJson(lineObject.value(u"box"), &line.box))
            return false;
        for (const QJsonValue& wordValue : lineObject.value(u"words").toArray()) {
            const QJsonObject wordObject = wordValue.toObject();
            OcrWord word;
            word.text = wordObject.value(u"text").toString();
            if (word.text.isEmpty() || !BoxFromJson(wordObject.value(u"box"), &word.box))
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
    return QFile::remove(path) || !QFileInfo::exists(path);
}

} // namespace vellumo
