/*
 * Turns the program's arguments into a CommandLine or a one-line error, and holds the usage text.
 * kValueOptions drives two things: the registration of every value option in ParseCommandLine,
 * and, through Needs, the wording for any missing or bad value. Flags and one positional word are
 * added beside them. Values are then checked one by one, sizes by ParseSize and folders against
 * the host file system.
 */
#include "app/command_line.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace vellumo {

namespace {

bool ParseSize(const QString& text, QSize* size)
{
    // One to five digits a side and nothing around them: "240x320" matches, but "240X320" and "
    // 240x320" do not. Five digits cannot overflow toInt.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    const int w = m.captured(1).toInt();
    const int h = m.captured(2).toInt();
    // The range is checked after the shape: "100x320" matches the pattern but fails here. *size is
    // written only on success.
    if (w < 120 || h < 120 || w > 8192 || h > 8192)
        return false;
    *size = QSize(w, h);
    return true;
}

// The options that take a value, with what a missing or bad value is told.
struct ValueOption {
    const char* name;
    const char* value;
    const char* needs;
};

// Adding an entry both registers the option with the parser and gives it its error text.
constexpr ValueOption kValueOptions[] = {
    {"root", "DIR", "--root needs a folder"},
    {"size", "WxH", "--size needs WIDTHxHEIGHT, each from 120 to 8192 pixels"},
    {"import-registry", "FILE", "--import-registry needs a file"},
    {"camera-folder", "DIR", "--camera-folder needs an existing folder"},
    {"card", "DIR", "--card needs an existing folder"},
    {"make-pdf", "FILE", "--make-pdf needs a file"},
};

// Gives an empty string for any name not in the table, flags included; callers use that to fall
// back to Qt's own text.
QString Needs(const QString& name)
{
    for (const ValueOption& option : kValueOptions) {
        if (name == QLatin1String(option.name))
            return QString::fromLatin1(option.needs);
    }
    return {};
}

} // namespace

std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, QString* error)
{
    QCommandLineParser parser;
    // -root DIR works like --root DIR, and -h still matches help's short name h.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const ValueOption& option : kValueOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name), QString(), QString::fromLatin1(option.value)));
    const QCommandLineOption exportOption(QStringLiteral("export-registry"));
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringLiteral("version"));
    const QCommandLineOption sendOutboxOption(QStringLiteral("send-outbox"));
    parser.addOptions({exportOption, helpOption, versionOption, sendOutboxOption});
    // The only word that is not an option: the file --export-registry writes.
    parser.addPositionalArgument(QStringLiteral("FILE"), {});

    auto fail = [error](const QString& why) {
        *error = why;
        return std::nullopt;
    };
    if (!parser.parse(arguments)) {
        // Qt gives the name without dashes, so one pair is added back; only the first unknown name
        // is told.
        if (!parser.unknownOptionNames().isEmpty())
            return fail(QStringLiteral("unknown option --%1 (see --help)").arg(parser.unknownOptionNames().first()));
        // When the error text quotes an option after the word after, the name is taken without its
        // dashes, so '--size' gives size. The table's wording then replaces Qt's, if the name is
        // in the table.
        static const QRegularExpression missing(QStringLiteral("after '-{0,2}([^']+)'"));
        if (const auto m = missing.match(parser.errorText()); m.hasMatch() && !Needs(m.captured(1)).isEmpty())
            return fail(Needs(m.captured(1)));
        return fail(parser.errorText());
    }

    CommandLine line;
    line.help = parser.isSet(helpOption);
    line.version = parser.isSet(versionOption);
    line.sendOutbox = parser.isSet(sendOutboxOption);
    line.exportRegistry = parser.isSet(exportOption);
    const QStringList words = parser.positionalArguments();
    // The one allowed word is --export-registry's file. The word named is the offending one: with
    // the flag, words a and b report b; without it, a alone reports a.
    if (words.size() > 1 || (!words.isEmpty() && !line.exportRegistry))
        return fail(QStringLiteral("unknown option %1 (see --help)").arg(words.value(line.exportRegistry ? 1 : 0)));
    // No word gives an empty string, which the rest of the program reads as standard output.
    line.exportFile = words.value(0);

    auto value = [&parser](const char* name) { return parser.value(QString::fromLatin1(name)); };
    auto given = [&parser](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    line.root = value("root");
    // Tested only when given, because an absent option also has an empty value.
    if (given("root") && line.root.isEmpty())
        return fail(Needs(QStringLiteral("root")));
    if (given("size") && !ParseSize(value("size"), &line.size))
        return fail(Needs(QStringLiteral("size")));
    line.importFile = value("import-registry");
    if (given("import-registry") && line.importFile.isEmpty())
        return fail(Needs(QStringLiteral("import-registry")));
    line.cameraFolder = value("camera-folder");
    // The folder must exist now; the path is kept as typed.
    if (given("camera-folder") && !QFileInfo(line.cameraFolder).isDir())
        return fail(Needs(QStringLiteral("camera-folder")));
    line.cardFolder = value("card");
    if (given("card") && !QFileInfo(line.cardFolder).isDir())
        return fail(Needs(QStringLiteral("card")));
    line.makePdfFile = value("make-pdf");
    if (given("make-pdf") && line.makePdfFile.isEmpty())
        return fail(Needs(QStringLiteral("make-pdf")));
    return line;
}

// Nothing here is built from kValueOptions, so a new option needs its line added to this text too.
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
        "  --send-outbox           send the mail waiting in the outboxes, without any window;\n"
        "                          exits with 1 when some stays\n"
        "  --version               show the program's version\n"
        "  --help                  show this text\n");
}

} // namespace vellumo
