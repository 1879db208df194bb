#pragma once

#include <QString>

namespace vellumo {

// Where the device's folders live on this host.
struct DeviceRoot {
    QString rootHost;         // the device's "\"
    QString myDocumentsHost;  // the device's "\My Documents"
};

// --root, else $VELLUMO_ROOT; without either the user's documents folder and
// $XDG_DATA_HOME/vellumo.
DeviceRoot ResolveDeviceRoot(const QString& rootOption);

// Device paths ("\My Documents\Temp0.jpg") mapped onto host folders. The program
// keeps device paths everywhere and converts only where it touches a file.
class DeviceFileSystem {
public:
    explicit DeviceFileSystem(DeviceRoot root);

    // Creates the root and "\My Documents"; false when either cannot be made.
    bool Prepare(QString* error) const;

    // "." and ".." are resolved inside the device: a path never leaves the root.
    // "\<card name>" is the first storage card's folder while it is present.
    QString HostPath(const QString& devicePath) const;
    // The device path of a host file under the root, "\My Documents" or the
    // storage card, else empty.
    QString DevicePath(const QString& hostPath) const;

    // The path as the desktop shows it to the user: the host path, the home
    // folder written "~".
    QString ShownPath(const QString& devicePath) const;
    // The device path of a path the user typed as the desktop shows them
    // ("~/Documents/Scans", "/media/card/x"); empty when it is relative or lies
    // outside the device's folders.
    QString DevicePathOfShown(const QString& shownPath) const;

    bool Exists(const QString& devicePath) const;
    bool IsFolder(const QString& devicePath) const;
    // One level, as the platform's folder creation does: the parent must exist.
    bool CreateFolder(const QString& devicePath) const;
    bool DeleteFile(const QString& devicePath) const;

    const DeviceRoot& Root() const { return m_root; }

private:
    DeviceRoot m_root;
};

// The device the program runs on; set once at start (tests set their own).
DeviceFileSystem& Device();
void SetDevice(DeviceFileSystem* device);

} // namespace vellumo
