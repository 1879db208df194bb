#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

namespace vellumo {

// What the command line asks for. Options that end the program without a window
// (--export-registry, --import-registry, --help) are carried out by main.
struct CommandLine {
    QString root;
    QSize size;                 // the main screen's client size; empty: our default
    bool exportRegistry = false;
    QString exportFile;         // empty: standard output
    QString importFile;
    QString makePdfFile;        // --make-pdf: build the saved pages into this host file
    QString cameraFolder;       // --camera-folder: photos come from this folder, in name order
    QString cardFolder;         // --card: the first storage card
    bool sendOutbox = false;    // --send-outbox: send every outbox, no window
    bool help = false;
    bool version = false;
};

// The options, or std::nullopt with a one-line *error.
std::optional<CommandLine> ParseCommandLine(const QStringList& arguments, QString* error);
QString CommandLineHelp();

} // namespace vellumo
