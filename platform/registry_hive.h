#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

struct sqlite3;

namespace vellumo {

// Value types and result codes as the handset's registry names them.
enum RegistryType : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

enum RegistryResult : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_WRITE_FAULT = 29,
    ERROR_MORE_DATA = 234,
};

struct RegistryValue {
    QString name;
    quint32 type = REG_NONE;
    QByteArray data;
};

// The registry hive under HKEY_LOCAL_MACHINE, kept in one SQLite file. Key paths
// are relative to HKEY_LOCAL_MACHINE ("software\Vellumo\PDFSettings"); key and
// value names compare case-insensitively and keep the spelling they were created with.
class RegistryHive {
public:
    ~RegistryHive();
    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    // Opens or creates the hive. A file that is not a readable database is
    // renamed aside (see MovedAsideFile) and a fresh hive takes its place.
    // Returns null with *error set only when no hive can be had at all.
    static std::unique_ptr<RegistryHive> Open(const QString& dbPath, QString* error);

    bool KeyExists(const QString& keyPath) const;
    // Creates the key and every missing parent key.
    bool CreateKey(const QString& keyPath);

    // Reads a value through a window of `window` bytes. ERROR_MORE_DATA when the
    // stored data is longer than the window: *type and *size tell the real ones,
    // *data stays empty. ERROR_FILE_NOT_FOUND when the key or value is missing.
    long QueryValue(const QString& keyPath, const QString& name, quint32 window,
                    quint32* type, QByteArray* data, quint32* size = nullptr) const;
    // The key must exist.
    long SetValue(const QString& keyPath, const QString& name, quint32 type, const QByteArray& data);

    // Every key, parents before children, in path order.
    QStringList Keys() const;
    QVector<RegistryValue> Values(const QString& keyPath) const;

    // The path the unreadable file was moved to when Open replaced it, else empty.
    QString MovedAsideFile() const { return m_movedAside; }
    QString FilePath() const { return m_path; }

    // Groups writes into one transaction; nested scopes join the outer one.
    class Transaction {
    public:
        explicit Transaction(RegistryHive& hive);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

    private:
        RegistryHive& m_hive;
    };

private:
    RegistryHive(sqlite3* db, QString path, QString movedAside);
    bool Exec(const char* sql) const;
    qint64 KeyId(const QString& keyPath) const;

    sqlite3* m_db;
    QString m_path;
    QString m_movedAside;
    int m_transactionDepth = 0;
};

// The hive the program works on; set once at start (tests set their own).
RegistryHive* CurrentRegistry();
void SetCurrentRegistry(RegistryHive* hive);

} // namespace vellumo
