/*
 * Maps the program's backslash device paths onto host folders and back: "\" is rootHost, "\My
 * Documents" is myDocumentsHost and "\<card name>" is the first storage card while present.
 * HostPath resolves "." and ".." before mapping, DevicePath reverses it, and ShownPath and
 * DevicePathOfShown add the desktop's "~" form. Device() hands out the one instance SetDevice
 * stored.
 */
#include "platform/device_file_system.h"

#include "platform/storage_card.h"

#include <QDir>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

namespace vellumo {

namespace {

DeviceFileSystem* g_device = nullptr;
const QString kMyDocuments = QStringLiteral("My Documents");

QString UserDocumentsFolder()
{
    QProcess xdg;
    xdg.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("DOCUMENTS")});
    // Waits at most two seconds; a missing tool, a timeout or a non-zero exit falls back to Qt's
    // documents location.
    if (xdg.waitForFinished(2000) && xdg.exitCode() == 0) {
        const QString dir = QString::fromLocal8Bit(xdg.readAllStandardOutput()).trimmed();
        // An answer equal to the home folder is not taken as a documents folder.
        if (!dir.isEmpty() && dir != QDir::homePath())
            return dir;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The device path's parts with "." and ".." resolved, never above the root.
QStringList DeviceParts(const QString& devicePath)
{
    QStringList parts;
    // Either slash separates and empty pieces vanish, so "\a\\b" and "/a/b" both give [a, b]; a
    // ".." at the top is dropped, so "\..\..\etc" gives just [etc].
    for (const QString& part : devicePath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (part == u'.')
            continue;
        if (part == QStringLiteral("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts;
}

} // namespace

DeviceRoot ResolveDeviceRoot(const QString& rootOption)
{
    QString root = rootOption;
    if (root.isEmpty())
        root = qEnvironmentVariable("VELLUMO_ROOT");
    if (!root.isEmpty()) {
        const QString abs = QDir(root).absolutePath();
        return {abs, abs + u'/' + kMyDocuments};
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return {data + QStringLiteral("/vellumo"), UserDocumentsFolder()};
}

DeviceFileSystem::DeviceFileSystem(DeviceRoot root) : m_root(std::move(root)) {}

bool DeviceFileSystem::Prepare(QString* error) const
{
    for (const QString& dir : {m_root.rootHost, m_root.myDocumentsHost}) {
        const QByteArray path = QFile::encodeName(dir);
        QString problem;
        if (QFileInfo(dir).isDir()) {
            if (::access(path.constData(), W_OK) != 0)
                problem = QStringLiteral("cannot write in the folder %1: %2").arg(dir, qt_error_string(errno));
        } else if (!QDir().mkpath(dir)) {
            // The system's reason, from the first level that could not be made.
            QString level = dir;
            // Climbs to the highest missing level, then tries mkdir on it alone to learn why
            // mkpath failed; a parent that is not a folder gives ENOTDIR, and an mkdir that now
            // succeeds is reported as EIO.
            while (!QFileInfo::exists(QFileInfo(level).absolutePath()))
                level = QFileInfo(level).absolutePath();
            const int made = QFileInfo(QFileInfo(level).absolutePath()).isDir()
                                 ? ::mkdir(QFile::encodeName(level).constData(), 0777)
                                 : (errno = ENOTDIR, -1);
            problem = QStringLiteral("cannot create the folder %1: %2").arg(dir, qt_error_string(made == 0 ? EIO : errno));
        }
        // The root is checked before "My Documents", and the first problem ends the check; error
        // may be null.
        if (!problem.isEmpty()) {
            if (error)
                *error = problem;
            return false;
        }
    }
    return true;
}

QString DeviceFileSystem::HostPath(const QString& devicePath) const
{
    QStringList parts = DeviceParts(devicePath);
    QString base = m_root.rootHost;
    if (!parts.isEmpty()) {
        // "My Documents" is tested first and case-insensitively, so "\my documents\Temp0.jpg" maps
        // to myDocumentsHost + "/Temp0.jpg"; a card with that name is never reached.
        if (parts.front().compare(kMyDocuments, Qt::CaseInsensitive) == 0) {
            base = m_root.myDocumentsHost;
            parts.removeFirst();
        } else if (const auto card = FindFirstStorageCard();
                   card && parts.front().compare(card->name, Qt::CaseInsensitive) == 0) {
            base = card->hostPath;
            parts.removeFirst();
        }
    }
    // No parts, as for "\" or "\..", gives the base folder itself.
    return parts.isEmpty() ? base : base + u'/' + parts.join(u'/');
}

QString DeviceFileSystem::DevicePath(const QString& hostPath) const
{
    const QString abs = QFileInfo(hostPath).absoluteFilePath();
    auto under = [&abs](const QString& base) {
        // The "/" boundary keeps "/x/Documents2" from counting as under "/x/Documents".
        return abs == base || abs.startsWith(base + u'/');
    };
    auto convert = [&abs](const QString& base, const QString& prefix) {
        return prefix + QString(abs.mid(base.size())).replace(u'/', u'\\');
    };
    // The card, then "My Documents", then the root: the narrower folder must win, since
    // myDocumentsHost can lie under rootHost.
    if (const auto card = FindFirstStorageCard(); card && under(card->hostPath))
        return convert(card->hostPath, u'\\' + card->name);
    if (under(m_root.myDocumentsHost))
        return convert(m_root.myDocumentsHost, u'\\' + kMyDocuments);
    if (under(m_root.rootHost)) {
        const QString path = convert(m_root.rootHost, QString());
        // The root itself converts to an empty string, written "\"; with rootHost "/r", "/r/a/b"
        // gives "\a\b".
        return path.isEmpty() ? QStringLiteral("\\") : path;
    }
    return {};
}

QString DeviceFileSystem::ShownPath(const QString& devicePath) const
{
    const QString host = QDir::cleanPath(HostPath(devicePath));
    const QString home = QDir::cleanPath(QDir::homePath());
    // A home of "/" is left out, else every path would start with "~".
    if (home != QStringLiteral("/") && (host == home || host.startsWith(home + u'/')))
        return u'~' + host.mid(home.size());
    return host;
}

QString DeviceFileSystem::DevicePathOfShown(const QString& shownPath) const
{
    QString host = shownPath.trimmed();
    // Only "~" and "~/..." expand; "~user" stays as it is and then fails as relative.
    if (host == u'~' || host.startsWith(QStringLiteral("~/")))
        host = QDir::homePath() + host.mid(1);
    if (!QDir::isAbsolutePath(host))
        return {};
    return DevicePath(QDir::cleanPath(host));
}

bool DeviceFileSystem::Exists(const QString& devicePath) const
{
    return QFileInfo::exists(HostPath(devicePath));
}

bool DeviceFileSystem::IsFolder(const QString& devicePath) const
{
    return QFileInfo(HostPath(devicePath)).isDir();
}

bool DeviceFileSystem::CreateFolder(const QString& devicePath) const
{
    return QDir().mkdir(HostPath(devicePath));
}

bool DeviceFileSystem::DeleteFile(const QString& devicePath) const
{
    return QFile::remove(HostPath(devicePath));
}

DeviceFileSystem& Device()
{
    Q_ASSERT(g_device);
    return *g_device;
}

void SetDevice(DeviceFileSystem* device) { g_device = device; }

} // namespace vellumo
