#pragma once

#include "platform/device_file_system.h"
#include "platform/registry_hive.h"

#include <QTemporaryDir>
#include <memory>

namespace vellumo::test {

// A fresh device root in a temporary folder: its registry and file system are
// the current ones while the object lives.
class TempDevice {
public:
    TempDevice();
    // Another process's device root, kept when the object goes.
    explicit TempDevice(const QString& root);
    ~TempDevice();

    QString Root() const { return m_root; }
    QString Host(const QString& devicePath) const { return m_device->HostPath(devicePath); }
    RegistryHive& Registry() { return *m_hive; }
    // Closes and opens the hive again, as a new start of the program would.
    void ReopenRegistry();

private:
    QTemporaryDir m_dir;
    QString m_root;
    std::unique_ptr<DeviceFileSystem> m_device;
    std::unique_ptr<RegistryHive> m_hive;
};

} // namespace vellumo::test
