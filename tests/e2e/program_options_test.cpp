// The program's command line as a script meets it: one-line errors, exit codes,
// and the windowless commands.
#include "tests/support/jpeg_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// A crashed or killed run gives -1; each run gets at most 30 seconds.
ProgramRun RunProgram(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELLUMO_PROGRAM), arguments);
    program.waitForFinished(30000);
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
}

TEST(ProgramOptions, BadOptionsGetOneLineAndExitOne)
{
    QTemporaryDir dir;
    // An ordinary file, so no folder can be created below it.
    QFile blocker(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QStringList cases[] = {
        {"--size", "0x0"},
        {"--frobnicate"},
        {"--root"},
        // A root that cannot be created, with the system's reason (a window would show it in a box).
        {"--root", dir.filePath(QStringLiteral("file/below-a-file")), "--export-registry"},
        {"--camera-folder", dir.filePath(QStringLiteral("missing"))},
        {"--root", dir.path(), "--import-registry", dir.filePath(QStringLiteral("missing.reg"))},
    };
    // Each bad command line must exit 1 with exactly one line on stderr, starting with the
    // program's name.
    for (const QStringList& arguments : cases) {
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("vellumo: "))) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
    // cases[3] is the root below a file; it runs again so the system's reason can be checked in
    // the message.
    const ProgramRun belowFile = RunProgram(cases[3]);
    EXPECT_TRUE(belowFile.err.contains(QStringLiteral("cannot create the folder %1: Not a directory")
                                           .arg(dir.filePath(QStringLiteral("file/below-a-file")))))
        << belowFile.err.toStdString();
    const ProgramRun version = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("Vellumo 1.0.226\n"));
    const ProgramRun help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // --help must mention every command-line option these tests use.
    for (const char* option : {"--root", "--size", "--camera-folder", "--card", "--make-pdf", "--export-registry",
                               "--import-registry", "--send-outbox"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

// A registry text that saves `pages` as the page list, in `dir`.
QString PageListRegistryFile(const QTemporaryDir& dir, const QString& pages)
{
    QFile reg(dir.filePath(QStringLiteral("pages.reg")));
    // Returns empty when the file cannot be created, so the caller's import fails.
    if (!reg.open(QIODevice::WriteOnly))
        return {};
    QStringList bytes;
    for (const QChar c : pages)
        bytes << QStringLiteral("%1,00").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    reg.write("Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\software\\Vellumo\\GeneralSettings]\n"
              "\"ScanPages\"=hex(7):" + bytes.join(u',').toUtf8() + "\n");
    return reg.fileName();
}

// A root under `dir` whose saved page list holds `count` photos of a size.
QString RootWithSavedPages(const QTemporaryDir& dir, int count, int width, int height)
{
    const QString root = dir.filePath(QStringLiteral("root"));
    QDir().mkpath(root + QStringLiteral("/My Documents"));
    QString pages;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("Temp%1.jpg").arg(i);
        if (!vellumo::test::WriteJpeg(root + QStringLiteral("/My Documents/") + name, width, height))
            return {};
        pages += QStringLiteral("\\My Documents\\%1:&~%").arg(name);
    }
    // Empty when a photo cannot be written or the import fails; callers assert against an empty
    // root.
    return RunProgram({"--root", root, "--import-registry", PageListRegistryFile(dir, pages)}).exitCode == 0 ? root
                                                                                                            : QString();
}

TEST(ProgramOptions, RegistryRoundTripsAndMakePdfWritesTheSavedPages)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/My Documents")));
    ASSERT_TRUE(vellumo::test::WriteJpeg(root + QStringLiteral("/My Documents/Temp0.jpg"), 300, 200));
    const QString reg = PageListRegistryFile(dir, QStringLiteral("\\My Documents\\Temp0.jpg:a note&~%"));

    // Import, then export: the exported ScanPages value must start with the same bytes the import
    // file gave it.
    ASSERT_EQ(RunProgram({"--root", root, "--import-registry", reg}).exitCode, 0);
    const ProgramRun exported = RunProgram({"--root", root, "--export-registry"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_TRUE(exported.out.contains(QStringLiteral("\"ScanPages\"=hex(7):5c,00,4d,00"))) << exported.out.toStdString();

    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const ProgramRun made = RunProgram({"--root", root, "--make-pdf", pdf});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");

    // An output folder that does not exist gives exit 1 and a reason on stderr.
    const ProgramRun failed = RunProgram({"--root", root, "--make-pdf", dir.filePath(QStringLiteral("no/such/folder/x.pdf"))});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_FALSE(failed.err.isEmpty());
}

// A disk that fills up while the PDF is written: a small file system of the
// test's own, mounted in a private namespace where the machine allows one.
TEST(ProgramOptions, MakePdfOnAFullDiskSaysSoAndKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    // Three 1600x1200 photos make a PDF large enough that half its size is a real limit.
    const QString root = RootWithSavedPages(dir, 3, 1600, 1200);
    ASSERT_FALSE(root.isEmpty());
    const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
    ASSERT_EQ(RunProgram({"--root", root, "--make-pdf", whole}).exitCode, 0);
    // Half the whole PDF's size, rounded up to 4096-byte blocks: 10000 bytes gives (5000 + 4095) /
    // 4096 * 4096 = 8192, so the disk cannot hold the new PDF.
    const qint64 room = (QFileInfo(whole).size() / 2 + 4095) / 4096 * 4096;
    const QString disk = dir.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));

    QProcess shell;
    // unshare -rm gives the shell a user and mount namespace of its own, so tmpfs mounts without
    // privileges. The script writes an older Scan.pdf, builds over it, then prints the exit code,
    // the file's contents and the folder listing; "sh" fills $0, so the numbered arguments follow
    // it.
    shell.start(QStringLiteral("unshare"),
                {"-rm", "sh", "-c",
                 "mount -t tmpfs -o size=$1 tmpfs \"$2\" || exit 77; printf 'an older scan' > \"$2/Scan.pdf\";"
                 "\"$3\" --root \"$4\" --make-pdf \"$2/Scan.pdf\"; echo \"exit=$?\"; cat \"$2/Scan.pdf\"; echo; ls -A \"$2\"",
                 "sh", QString::number(room), disk, QStringLiteral(VELLUMO_PROGRAM), root});
    shell.waitForFinished(60000);
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    const QString err = QString::fromUtf8(shell.readAllStandardError());
    // Skips when unshare is absent, the mount is refused (exit 77), or the script never reached
    // the build.
    if (shell.error() == QProcess::FailedToStart || shell.exitCode() == 77 || !out.contains(QStringLiteral("exit=")))
        GTEST_SKIP() << "no private file system can be mounted here: " << err.toStdString();

    EXPECT_TRUE(err.contains(QStringLiteral("No space left on device"))) << err.toStdString();
    // Exit 1, the older file keeps its text, and no temporary file remains beside it.
    EXPECT_EQ(out, QStringLiteral("exit=1\nan older scan\nScan.pdf\n")) << out.toStdString();
}

} // namespace

namespace {

// A second start on a root with a window brings that window forward and ends;
// reading options work beside it, an import waits until it is closed.
TEST(ProgramOptions, OneWindowPerRoot)
{
    QTemporaryDir dir;
    QTemporaryDir runtime;  // the user's private runtime folder, 0700 as the session's is
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The window is expected to listen in this folder, so the test can find its socket there.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const QString root = dir.filePath(QStringLiteral("root"));
    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(QStringLiteral(VELLUMO_PROGRAM), {"--root", root, "--size", "240x320"});
    ASSERT_TRUE(window.waitForStarted());
    // QDir::System is needed for sockets to appear in the listing.
    const auto sockets = [&] { return QDir(runtime.path()).entryList({QStringLiteral("vellumo-*")}, QDir::System); };
    // Waits up to 200 × 50 ms = 10 seconds for the window to start listening.
    for (int i = 0; i < 200 && sockets().isEmpty(); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFileInfo::exists(root + QStringLiteral("/vellumo.lock"))) << window.readAllStandardError().toStdString();
    EXPECT_EQ(sockets().size(), 1) << "the window listens in the runtime folder";

    // The same root through a link, or named relative to elsewhere, is the same window.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(root, link));
    // All three names must reach the running window, so each second start exits 0.
    for (const QString& named : {root, link, dir.filePath(QStringLiteral("link/../root"))}) {
        const ProgramRun second = RunProgram({"--root", named}, environment);
        EXPECT_EQ(second.exitCode, 0) << named.toStdString() << ": " << second.err.toStdString();
    }
    // A reading option runs while the window is open.
    EXPECT_EQ(RunProgram({"--root", root, "--export-registry"}, environment).exitCode, 0);
    // An empty page list is enough to check that the import is refused.
    const QString reg = PageListRegistryFile(dir, QString());
    const ProgramRun refused = RunProgram({"--root", root, "--import-registry", reg}, environment);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("close it before importing"))) << refused.err.toStdString();
    // The refused import leaves the window running.
    EXPECT_EQ(window.state(), QProcess::Running);

    // The window must end on SIGTERM with exit 0; after that, the same import succeeds.
    window.terminate();
    ASSERT_TRUE(window.waitForFinished(10000));
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_EQ(RunProgram({"--root", root, "--import-registry", reg}).exitCode, 0);
}

} // namespace

namespace {

// A build killed while it writes leaves its hidden temporary file; the next run
// removes it, and the earlier PDF is whole all along.
TEST(ProgramOptions, AKilledBuildLeavesNothingBehindAfterTheNextRun)
{
    QTemporaryDir dir;
    // 40 large photos, so the build runs long enough to be caught while it writes.
    const QString root = RootWithSavedPages(dir, 40, 2000, 1500);
    ASSERT_FALSE(root.isEmpty());
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString pdf = out + QStringLiteral("/Scan.pdf");
    ASSERT_EQ(RunProgram({"--root", root, "--make-pdf", pdf}).exitCode, 0);
    const qint64 wholeSize = QFileInfo(pdf).size();

    QProcess build;
    build.start(QStringLiteral(VELLUMO_PROGRAM), {"--root", root, "--make-pdf", pdf});
    ASSERT_TRUE(build.waitForStarted());
    // Lists the hidden temporary files that the build writes next to the target.
    auto temporaries = [&] { return QDir(out).entryList({".vellumo-*.tmp"}, QDir::Files | QDir::Hidden); };
    // Polls every 2 ms, about 4 seconds at most, until a temporary file appears or the build ends.
    for (int i = 0; i < 2000 && temporaries().isEmpty() && build.state() == QProcess::Running; ++i)
        QThread::msleep(2);
    ASSERT_FALSE(temporaries().isEmpty()) << "the build ended before it could be killed";
    build.kill();
    build.waitForFinished();
    // The earlier PDF keeps its size, since the interrupted output was only in the temporary file.
    EXPECT_EQ(QFileInfo(pdf).size(), wholeSize);

    ASSERT_EQ(RunProgram({"--root", root, "--make-pdf", pdf}).exitCode, 0);
    // The next run removes the leftover temporary, so only Scan.pdf remains.
    EXPECT_EQ(temporaries(), QStringList());
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{"Scan.pdf"});
}

} // namespace

namespace {

// Without any display the window cannot open: one line says what to do, and
// the options that need no window still work.
TEST(ProgramOptions, WithoutADisplayOnlyTheWindowIsRefused)
{
    QTemporaryDir dir;
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    // Removing every variable that names a display or platform leaves the program no way to open a
    // window.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(QLatin1String(name));
    const ProgramRun window = RunProgram({"--root", dir.path()}, bare);
    EXPECT_EQ(window.exitCode, 1);
    EXPECT_EQ(window.err, QStringLiteral("vellumo: no display: set DISPLAY or WAYLAND_DISPLAY, or use --make-pdf, "
                                         "--export-registry, --import-registry without a window\n"));

    const QString exported = dir.filePath(QStringLiteral("all.reg"));
    // Export to a named file works without a display.
    EXPECT_EQ(RunProgram({"--root", dir.path(), "--export-registry", exported}, bare).exitCode, 0);
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The exported file starts with the expected eight header bytes.
    EXPECT_TRUE(file.readAll().startsWith(QByteArray("\xff\xfeW\0i\0n\0", 8)));
    EXPECT_EQ(RunProgram({"--root", dir.path(), "--import-registry", exported}, bare).exitCode, 0);
    // With an empty outbox, --send-outbox also runs without a display and exits 0.
    EXPECT_EQ(RunProgram({"--root", dir.path(), "--send-outbox"}, bare).exitCode, 0) << "an empty outbox leaves nothing";
}

} // namespace
