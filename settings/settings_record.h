#pragma once

#include <QString>

namespace vellumo {

// An option record kept under HKEY_LOCAL_MACHINE\software\Vellumo\<subkey>.
class CSettingsRecord {
public:
    virtual ~CSettingsRecord() = default;

    // Writes every value when m_bModified is set, in one transaction; false
    // when the values could not be kept.
    virtual bool Save() = 0;
    // Reads every value, the members' current values serving as defaults;
    // false when the file could not be read (the members then keep theirs).
    virtual bool Load() = 0;
    virtual bool SetDefaults() = 0;

    QString m_strRootKey = QStringLiteral("software\\Vellumo\\");
    bool m_bModified = false;
};

} // namespace vellumo
