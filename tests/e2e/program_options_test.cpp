// The program's command line as a script meets it: one-line errors, exit codes,
// and the windowless commands.
#include "tests/support/jpeg_fixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QStringList& arguments)
{
    QProcess program;
    program.start(QStringLiteral(VELLUMO_PROGRAM), arguments);
    program.waitForFinished(30000);
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

TEST(ProgramOptions, BadOptionsGetOneLineAndExitOne)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList cases[] = {
        {"--size", "0x0"},
        {"--frobnicate"},
        {"--root"},
        {"--root", dir.filePath(QStringLiteral("file/below-a-file"))},  // a root that cannot be created
        {"--camera-folder", dir.filePath(QStringLiteral("missing"))},
        {"--root", dir.path(), "--import-registry", dir.filePath(QStringLiteral("missing.reg"))},
    };
    for (const QStringList& arguments : cases) {
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vellumo: "))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
    const ProgramRun help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--root", "--size", "--camera-folder", "--card", "--make-pdf", "--export-registry",
                               "--import-registry"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

TEST(ProgramOptions, RegistryRoundTripsAndMakePdfWritesTheSavedPages)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/My Documents")));
    ASSERT_TRUE(vellumo::test::WriteJpeg(root + QStringLiteral("/My Documents/Temp0.jpg"), 300, 200));
    QFile reg(dir.filePath(QStringLiteral("pages.reg")));
    ASSERT_TRUE(reg.open(QIODevice::WriteOnly));
    const QString text = QStringLiteral("\\My Documents\\Temp0.jpg:a note&~%");
    QStringList bytes;
    for (const QChar c : text)
        bytes << QStringLiteral("%1,00").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    reg.write("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\Vellumo\\GeneralSettings]\n"
              "\"ScanPages\"=hex(7):" + bytes.join(u',').toUtf8() + "\n");
    reg.close();

    ASSERT_EQ(RunProgram({"--root", root, "--import-registry", reg.fileName()}).exitCode, 0);
    const ProgramRun exported = RunProgram({"--root", root, "--export-registry"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_TRUE(exported.out.contains(QStringLiteral("\"ScanPages\"=hex(7):5c,00,4d,00"))) << exported.out.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const ProgramRun made = RunProgram({"--root", root, "--make-pdf", pdf});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");

    const ProgramRun failed = RunProgram({"--root", root, "--make-pdf", dir.filePath(QStringLiteral("no/such/folder/x.pdf"))});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(failed.err.isEmpty());
}

} // namespace
