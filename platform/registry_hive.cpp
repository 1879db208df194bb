#include "platform/registry_hive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcRegistry, "vellumo.registry")

namespace vellumo {

namespace {

RegistryHive* g_current = nullptr;

QString NormaliseKeyPath(const QString& keyPath)
{
    QString path = keyPath;
    while (path.endsWith(u'\\'))
        path.chop(1);
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    return path;
}

QByteArray Fold(const QString& name)
{
    return name.toCaseFolded().toUtf8();
}

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            qCWarning(lcRegistry) << "prepare failed:" << sqlite3_errmsg(db);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    explicit operator bool() const { return m_stmt != nullptr; }
    void Bind(int i, const QByteArray& text) { sqlite3_bind_text(m_stmt, i, text.constData(), int(text.size()), SQLITE_TRANSIENT); }
    void BindBlob(int i, const QByteArray& blob) { sqlite3_bind_blob(m_stmt, i, blob.constData(), int(blob.size()), SQLITE_TRANSIENT); }
    void Bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    qint64 Int(int col) const { return sqlite3_column_int64(m_stmt, col); }
    QString Text(int col) const
    {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col)),
                                 sqlite3_column_bytes(m_stmt, col));
    }
    QByteArray Blob(int col) const
    {
        const void* p = sqlite3_column_blob(m_stmt, col);
        return QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(m_stmt, col));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    " id INTEGER PRIMARY KEY, path TEXT NOT NULL, folded TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS reg_values("
    " key_id INTEGER NOT NULL REFERENCES reg_keys(id), name TEXT NOT NULL, folded TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key_id, folded));";

// Opens the file and makes sure it is a sound hive; null when it is not.
sqlite3* OpenChecked(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    bool sound = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (sound) {
        sqlite3_stmt* check = nullptr;
        sound = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK
                && sqlite3_step(check) == SQLITE_ROW
                && qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
        sqlite3_finalize(check);
    }
    if (!sound) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

RegistryHive* CurrentRegistry() { return g_current; }
void SetCurrentRegistry(RegistryHive* hive) { g_current = hive; }

RegistryHive::RegistryHive(sqlite3* db, QString path, QString movedAside)
    : m_db(db), m_path(std::move(path)), m_movedAside(std::move(movedAside))
{
}

RegistryHive::~RegistryHive()
{
    if (g_current == this)
        g_current = nullptr;
    sqlite3_close(m_db);
}

std::unique_ptr<RegistryHive> RegistryHive::Open(const QString& dbPath, QString* error)
{
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    QString movedAside;
    sqlite3* db = OpenChecked(dbPath);
    if (!db && QFileInfo::exists(dbPath)) {
        // Keep the unreadable file for whoever wants to look at it; start afresh.
        movedAside = dbPath + QStringLiteral(".unreadable-")
                     + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(dbPath, movedAside)) {
            if (error)
                *error = QStringLiteral("The registry file %1 is unreadable and cannot be moved aside.").arg(dbPath);
            return nullptr;
        }
        QFile::remove(dbPath + QStringLiteral("-journal"));
        qCWarning(lcRegistry) << "unreadable registry moved to" << movedAside;
        db = OpenChecked(dbPath);
    }
    if (!db) {
        if (error)
            *error = QStringLiteral("The registry file %1 cannot be created.").arg(dbPath);
        return nullptr;
    }
    return std::unique_ptr<RegistryHive>(new RegistryHive(db, dbPath, movedAside));
}

bool RegistryHive::Exec(const char* sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        qCWarning(lcRegistry) << sql << "failed:" << message;
        sqlite3_free(message);
        return false;
    }
    return true;
}

qint64 RegistryHive::KeyId(const QString& keyPath) const
{
    Statement q(m_db, "SELECT id FROM reg_keys WHERE folded = ?");
    q.Bind(1, Fold(NormaliseKeyPath(keyPath)));
    return q.Step() == SQLITE_ROW ? q.Int(0) : 0;
}

bool RegistryHive::KeyExists(const QString& keyPath) const
{
    return !NormaliseKeyPath(keyPath).isEmpty() && KeyId(keyPath) != 0;
}

bool RegistryHive::CreateKey(const QString& keyPath)
{
    const QString path = NormaliseKeyPath(keyPath);
    if (path.isEmpty())
        return false;
    Transaction transaction(*this);
    const QStringList parts = path.split(u'\\');
    QString prefix;
    for (const QString& part : parts) {
        if (part.isEmpty())
            return false;
        prefix = prefix.isEmpty() ? part : prefix + u'\\' + part;
        Statement insert(m_db, "INSERT OR IGNORE INTO reg_keys(path, folded) VALUES(?, ?)");
        insert.Bind(1, prefix.toUtf8());
        insert.Bind(2, Fold(prefix));
        if (insert.Step() != SQLITE_DONE)
            return false;
    }
    return true;
}

long RegistryHive::QueryValue(const QString& keyPath, const QString& name, quint32 window,
                              quint32* type, QByteArray* data, quint32* size) const
{
    const qint64 key = KeyId(keyPath);
    if (key == 0)
        return ERROR_FILE_NOT_FOUND;
    Statement q(m_db, "SELECT type, data FROM reg_values WHERE key_id = ? AND folded = ?");
    q.Bind(1, key);
    q.Bind(2, Fold(name));
    if (q.Step() != SQLITE_ROW)
        return ERROR_FILE_NOT_FOUND;
    const QByteArray stored = q.Blob(1);
    if (type)
        *type = quint32(q.Int(0));
    if (size)
        *size = quint32(stored.size());
    if (quint32(stored.size()) > window)
        return ERROR_MORE_DATA;
    if (data)
        *data = stored;
    return ERROR_SUCCESS;
}

long RegistryHive::SetValue(const QString& keyPath, const QString& name, quint32 type, const QByteArray& data)
{
    const qint64 key = KeyId(keyPath);
    if (key == 0)
        return ERROR_FILE_NOT_FOUND;
    Statement q(m_db, "INSERT INTO reg_values(key_id, name, folded, type, data) VALUES(?, ?, ?, ?, ?) "
                      "ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    q.Bind(1, key);
    q.Bind(2, name.toUtf8());
    q.Bind(3, Fold(name));
    q.Bind(4, qint64(type));
    q.BindBlob(5, data);
    return q.Step() == SQLITE_DONE ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

QStringList RegistryHive::Keys() const
{
    QStringList keys;
    Statement q(m_db, "SELECT path FROM reg_keys ORDER BY folded");
    while (q.Step() == SQLITE_ROW)
        keys << q.Text(0);
    return keys;
}

QVector<RegistryValue> RegistryHive::Values(const QString& keyPath) const
{
    QVector<RegistryValue> values;
    Statement q(m_db, "SELECT name, type, data FROM reg_values WHERE key_id = ? ORDER BY rowid");
    q.Bind(1, KeyId(keyPath));
    while (q.Step() == SQLITE_ROW)
        values.push_back({q.Text(0), quint32(q.Int(1)), q.Blob(2)});
    return values;
}

RegistryHive::Transaction::Transaction(RegistryHive& hive) : m_hive(hive)
{
    if (m_hive.m_transactionDepth++ == 0)
        m_hive.Exec("BEGIN IMMEDIATE");
}

RegistryHive::Transaction::~Transaction()
{
    if (--m_hive.m_transactionDepth == 0)
        m_hive.Exec("COMMIT");
}

} // namespace vellumo
