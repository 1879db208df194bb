/*
 * Builds a device root, makes its file system and registry hive the current ones while the object
 * lives, and clears both in the destructor, hive first.
 */
#include "tests/support/temp_device.h"

namespace vellumo::test {

TempDevice::TempDevice() : TempDevice(QString()) {}

TempDevice::TempDevice(const QString& root)
    : m_root(root.isEmpty() ? m_dir.path() : root),
      m_device(std::make_unique<DeviceFileSystem>(ResolveDeviceRoot(m_root)))
{
    m_device->Prepare(nullptr);
    SetDevice(m_device.get());
    ReopenRegistry();
}

TempDevice::~TempDevice()
{
    m_hive.reset();
    SetDevice(nullptr);
}

void TempDevice::ReopenRegistry()
{
    // Drops the old hive before registry.db is opened again.
    m_hive.reset();
    m_hive = RegistryHive::Open(m_root + QStringLiteral("/registry.db"), nullptr);
    SetCurrentRegistry(m_hive.get());
}

} // namespace vellumo::test
