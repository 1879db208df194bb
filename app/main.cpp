/*
 * Starts the program in one of three ways chosen from the parsed command line: sending the
 * outboxes under a core application, a windowless import, export or PDF build, or the main screen.
 * Each way first prepares the device root's file system and installs it with SetDevice. The
 * windowless and window ways then open registry.db under the root and install it with
 * SetCurrentRegistry. SingleWindow, keyed by the root's host folder, keeps one window per root and
 * keeps an import away from a running window. Every failure prints one line to standard error and
 * ends with status 1.
 */
#include "app/command_line.h"
#include "app/scan_app.h"
#include "mail/send_outbox_command.h"
#include "pdf/make_pdf_command.h"
#include "platform/device_file_system.h"
#include "platform/folder_camera.h"
#include "platform/registry_file.h"
#include "platform/registry_hive.h"
#include "platform/single_window.h"
#include "platform/storage_card.h"
#include "vellumo_version.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace vellumo;

namespace {

int Fail(const QString& message)
{
    std::fprintf(stderr, "vellumo: %s\n", qPrintable(message));
    return 1;
}

int ExportRegistry(const RegistryHive& hive, const QString& file)
{
    QString exported;
    QString error;
    if (!ExportRegistryText(hive, &exported, &error))
        return Fail(error);
    if (file.isEmpty()) {
        const QByteArray text = exported.toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    // A file is for the registry editor, in its own encoding.
    const QByteArray text = RegistryFileBytes(exported);
    QFile out(file);
    // The order matters: fsync runs only on a file that opened, was fully written and flushed. So
    // 0 is returned only once the bytes are on disk.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size() || !out.flush()
        || ::fsync(out.handle()) != 0)
        return Fail(QStringLiteral("cannot write %1: %2").arg(file, out.errorString()));
    return 0;
}

int ImportRegistry(RegistryHive& hive, const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("cannot read %1").arg(file));
    QString error;
    // The whole file is read at once and decoded from the registry file's encoding before the
    // import.
    if (!ImportRegistryText(hive, RegistryFileText(in.readAll()), &error))
        return Fail(QStringLiteral("%1: %2").arg(file, error));
    return 0;
}

// A display to show the window on, or a platform chosen by name (offscreen, vnc).
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
           || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool Windowless(const CommandLine& options)
{
    // --send-outbox is absent because main handles it first; --camera-folder, --card and --size
    // only shape the window.
    return options.exportRegistry || !options.makePdfFile.isEmpty() || !options.importFile.isEmpty();
}

// The options that end without a window. Reading ones work beside a running
// window; an import must not change the registry under one.
int RunWithoutWindow(const CommandLine& options)
{
    QString error;
    DeviceFileSystem device(ResolveDeviceRoot(options.root));
    if (!device.Prepare(&error))
        return Fail(error);
    SetDevice(&device);
    SingleWindow single(device.Root().rootHost);
    // Only an import takes the single-window lock; export and PDF building run beside an open
    // window.
    if (!options.importFile.isEmpty() && !single.Acquire())
        return Fail(QStringLiteral("a Vellumo window is open on %1; close it before importing").arg(device.Root().rootHost));
    auto hive = RegistryHive::Open(device.Root().rootHost + QStringLiteral("/registry.db"), &error);
    if (!hive)
        return Fail(error);
    SetCurrentRegistry(hive.get());
    // At most one action runs, in this order: with both --import-registry and --make-pdf given,
    // only the import runs.
    if (!options.importFile.isEmpty())
        return ImportRegistry(*hive, options.importFile);
    if (options.exportRegistry)
        return ExportRegistry(*hive, options.exportFile);
    // Windowless sends only three cases here and the other two have returned, so makePdfFile is
    // set by now.
    QString notice;
    if (!MakePdfFromSavedPages(options.makePdfFile, &error, &notice))
        return Fail(error);
    // A notice is printed, but the status stays 0.
    if (!notice.isEmpty())
        std::fprintf(stderr, "vellumo: %s\n", qPrintable(notice));
    return 0;
}

// --send-outbox: the transports run helper programs, which want an application object.
int RunSendOutbox(int& argc, char** argv, const CommandLine& options)
{
    QCoreApplication app(argc, argv);
    QString error;
    DeviceFileSystem device(ResolveDeviceRoot(options.root));
    if (!device.Prepare(&error))
        return Fail(error);
    SetDevice(&device);
    return SendOutboxCommand();
}

// The main screen, one per device root: a later start brings it to the front.
int RunWindow(int& argc, char** argv, const CommandLine& options)
{
    CScanApp app(argc, argv, options.size);
    // With a window, whoever started us may not see standard error.
    auto failStart = [](const QString& reason) {
        CScanApp::ShowStartFailure(reason);
        return Fail(reason);
    };
    QString error;
    DeviceFileSystem device(ResolveDeviceRoot(options.root));
    if (!device.Prepare(&error))
        return failStart(error);
    SetDevice(&device);
    SingleWindow single(device.Root().rootHost);
    // Another start already holds this root. It is asked to come forward and this start ends with
    // 0; only one that does not answer is an error.
    if (!single.Acquire()) {
        if (single.RaiseRunning())
            return 0;
        return failStart(QStringLiteral("Vellumo already runs on %1 and does not answer.").arg(device.Root().rootHost));
    }
    // Listening begins only once the lock is held, so later starts on this root reach this window.
    single.Listen(&CScanApp::RaiseWindows);
    if (!options.cardFolder.isEmpty())
        SetStorageCardFolder(QFileInfo(options.cardFolder).absoluteFilePath());
    if (!options.cameraFolder.isEmpty())
        SetCamera(std::make_unique<FolderCamera>(options.cameraFolder));
    auto hive = RegistryHive::Open(device.Root().rootHost + QStringLiteral("/registry.db"), &error);
    if (!hive)
        return failStart(error);
    SetCurrentRegistry(hive.get());
    // hive stays alive until this function returns, after InitInstance and ExitCode.
    app.InitInstance(*hive);
    return app.ExitCode();
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto options = ParseCommandLine(arguments, &error);
    if (!options)
        return Fail(error);
    // Help, then version, win over every other option and need no device or display.
    if (options->help) {
        std::fputs(qPrintable(CommandLineHelp()), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("Vellumo %s\n", kVersion);
        return 0;
    }
    // This order settles clashes: --send-outbox beats the windowless options, which beat the
    // window.
    if (options->sendOutbox)
        return RunSendOutbox(argc, argv, *options);
    if (Windowless(*options))
        return RunWithoutWindow(*options);
    // Qt would end the program with advice about reinstalling; say what is wrong.
    if (!HasDisplay())
        return Fail(QStringLiteral("no display: set DISPLAY or WAYLAND_DISPLAY, or use --make-pdf, --export-registry, "
                                   "--import-registry without a window"));
    return RunWindow(argc, argv, *options);
}
