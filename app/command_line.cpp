#include "app/command_line.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vellumo {

namespace {

bool ParseSize(const QString& text, QSize* size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    if (w < 120 || h < 120 || w > 8192 || h > 8192)
        return false;
    *size = QSize(w, h);
    return true;
}

} // namespace

std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, QString* error)
{
    CommandLine line;
    auto fail = [error](const QString& why) {
        *error = why;
        return std::nullopt;
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const bool hasNext = i + 1 < arguments.size();
        auto value = [&](QString* out) {
            if (!hasNext)
                return false;
            *out = arguments[++i];
            return true;
        };
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            line.help = true;
        } else if (arg == QStringLiteral("--root")) {
            if (!value(&line.root) || line.root.isEmpty())
                return fail(QStringLiteral("--root needs a folder"));
        } else if (arg == QStringLiteral("--size")) {
            QString text;
            if (!value(&text) || !ParseSize(text, &line.size))
                return fail(QStringLiteral("--size needs WIDTHxHEIGHT, each from 120 to 8192 pixels"));
        } else if (arg == QStringLiteral("--export-registry")) {
            line.exportRegistry = true;
            if (hasNext && !arguments[i + 1].startsWith(QStringLiteral("--")))
                line.exportFile = arguments[++i];
        } else if (arg == QStringLiteral("--import-registry")) {
            if (!value(&line.importFile) || line.importFile.isEmpty())
                return fail(QStringLiteral("--import-registry needs a file"));
        } else if (arg == QStringLiteral("--camera-folder")) {
            if (!value(&line.cameraFolder) || !QFileInfo(line.cameraFolder).isDir())
                return fail(QStringLiteral("--camera-folder needs an existing folder"));
        } else if (arg == QStringLiteral("--card")) {
            if (!value(&line.cardFolder) || !QFileInfo(line.cardFolder).isDir())
                return fail(QStringLiteral("--card needs an existing folder"));
        } else if (arg == QStringLiteral("--make-pdf")) {
            if (!value(&line.makePdfFile) || line.makePdfFile.isEmpty())
                return fail(QStringLiteral("--make-pdf needs a file"));
        } else {
            return fail(QStringLiteral("unknown option %1 (see --help)").arg(arg));
        }
    }
    return line;
}

QString CommandLineHelp()
{
    return QStringLiteral(
        "Usage: vellumo [options]\n"
        "Photograph paper pages and turn them into one PDF.\n\n"
        "  --root DIR              keep everything (registry, My Documents, mail) under DIR\n"
        "                          (default: $VELLUMO_ROOT, else ~/.local/share/vellumo with\n"
        "                          My Documents in your documents folder)\n"
        "  --size WxH              the screen's size in pixels, for example 240x320\n"
        "  --export-registry [FILE]  write the registry as a .reg text (default: standard output)\n"
        "  --import-registry FILE  read a .reg text into the registry\n"
        "  --camera-folder DIR     take each photo from DIR (the next JPEG in name order), no window\n"
        "  --card DIR              the first storage card is DIR (default: the first removable\n"
        "                          volume under /media/$USER or /run/media/$USER)\n"
        "  --make-pdf FILE         build the saved pages into the PDF FILE, without any window\n"
        "  --help                  show this text\n");
}

} // namespace vellumo
