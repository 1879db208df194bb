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
    ERROR_READ_FAULT = 30,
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

    enum class OpenFailure { None, Busy, Unusable };

    // Opens or creates the hive. Only a file that is not a database, or fails
    // its integrity check, is renamed aside (see MovedAsideFile) for a fresh
    // hive to take its place. One that another program holds is waited for a
    // few seconds, then left alone: null with *failure Busy. Returns null with
    // *error set when no hive can be had.
    static std::unique_ptr<RegistryHive> Open(const QString& dbPath, QString* error,
                                              OpenFailure* failure = nullptr);

    bool KeyExists(const QString& keyPath) const;
    // Creates the key and every missing parent key.
    bool CreateKey(const QString& keyPath);

    // Reads a value through a window of `window` bytes. ERROR_MORE_DATA when the
    // stored data is longer than the window: *type and *size tell the real ones,
    // *data stays empty. ERROR_FILE_NOT_FOUND when the key or value is missing;
    // ERROR_READ_FAULT when the file could not be read (see LastError).
    long QueryValue(const QString& keyPath, const QString& name, quint32 window,
                    quint32* type, QByteArray* data, quint32* size = nullptr) const;
    // The key must exist. ERROR_WRITE_FAULT when the file refused the write.
    long SetValue(const QString& keyPath, const QString& name, quint32 type, const QByteArray& data);

    // Removes a value; removing one that is not there succeeds.
    bool DeleteValue(const QString& keyPath, const QString& name);
    // Removes a key with its values and every key below it.
    bool DeleteKey(const QString& keyPath);

    // Every key, parents before children, in path order; *ok false when the
    // file could not be read.
    QStringList Keys(bool* ok = nullptr) const;
    QVector<RegistryValue> Values(const QString& keyPath, bool* ok = nullptr) const;

    // The database's words for the last failed read or write.
    QString LastError() const { return m_lastError; }

    // The path the unreadable file was moved to when Open replaced it, else empty.
    QString MovedAsideFile() const { return m_movedAside; }
    QString FilePath() const { return m_path; }

    // Groups writes into one transaction: all of them or none. Nested scopes
    // join the outer one. Nothing is kept unless the outermost scope calls
    // Commit, and a write that fails inside makes the whole transaction fail.
    class Transaction {
    public:
        explicit Transaction(RegistryHive& hive);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // True when the writes are kept (for a nested scope: may still be kept).
        bool Commit();

    private:
        RegistryHive& m_hive;
        bool m_done = false;
    };

private:
    RegistryHive(sqlite3* db, QString path, QString movedAside);
    bool Exec(const char* sql);
    // The key's row id, 0 when it is missing, -1 when it could not be read.
    qint64 KeyId(const QString& keyPath) const;
    bool Failed(int rc) const;
    bool Writable();

    sqlite3* m_db;
    QString m_path;
    QString m_movedAside;
    int m_transactionDepth = 0;
    bool m_transactionFailed = false;
    mutable QString m_lastError;
};

// The hive the program works on; set once at start (tests set their own).
RegistryHive* CurrentRegistry();
void SetCurrentRegistry(RegistryHive* hive);

} // namespace vellumo
