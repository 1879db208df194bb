/*
 * Runs a table of argument lists through ParseCommandLine, each with the program name put in
 * front. Every list must parse or fail as marked, and the error text must contain the marked part.
 * After the table, one full line is checked field by field.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using namespace vellumo;

namespace {

TEST(CommandLine, ReadsOptionsAndRefusesBadOnes)
{
    struct Case {
        QStringList args;
        bool ok;
        const char* errorPart;
    };
    // Folder options name "/" where a folder exists and a made-up path where none does.
    // --export-registry parses with or without a file, but a second bare word is refused.
    const Case cases[] = {
        {{}, true, ""},
        {{"--root", "/tmp/r", "--size", "240x268"}, true, ""},
        {{"--export-registry"}, true, ""},
        {{"--export-registry", "out.reg", "--root", "/r"}, true, ""},
        {{"--size", "0x0"}, false, "--size"},
        {{"--size", "240"}, false, "--size"},
        {{"--root"}, false, "--root"},
        {{"--import-registry"}, false, "--import-registry"},
        {{"--frobnicate"}, false, "unknown option --frobnicate"},
        {{"--make-pdf", "out.pdf"}, true, ""},
        {{"--make-pdf"}, false, "--make-pdf"},
        {{"--camera-folder", "/"}, true, ""},
        {{"--camera-folder", "/no/such/folder"}, false, "--camera-folder"},
        {{"--card", "/"}, true, ""},
        {{"--card", "/no/such/card"}, false, "--card"},
        {{"--version"}, true, ""},
        {{"stray"}, false, "unknown option stray"},
        {{"--export-registry", "a.reg", "b.reg"}, false, "unknown option b.reg"},
    };
    for (const Case& c : cases) {
        QString error;
        const auto line = ParseCommandLine(QStringList{"vellumo"} + c.args, &error);
        EXPECT_EQ(line.has_value(), c.ok) << c.args.join(' ').toStdString();
        // An empty errorPart is contained in any string, so this check passes for every successful
        // case.
        EXPECT_TRUE(error.contains(QLatin1String(c.errorPart))) << error.toStdString();
    }
    QString error;
    const auto line = ParseCommandLine({"vellumo", "--export-registry", "out.reg", "--root", "/r", "--size", "480x640"}, &error);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->exportRegistry);
    EXPECT_EQ(line->exportFile, QStringLiteral("out.reg"));
    EXPECT_EQ(line->root, QStringLiteral("/r"));
    EXPECT_EQ(line->size, QSize(480, 640));
}

} // namespace
