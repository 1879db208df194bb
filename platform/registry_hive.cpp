/*
 * Keeps the registry hive in one SQLite file, with a table of keys indexed by case-folded path and
 * a table of values keyed by key id and folded name. Open runs the schema and a quick integrity
 * check, moves a corrupt file aside and tries once more. Reads turn a path into a row id through
 * KeyId before touching values. Every write opens a Transaction scope, checks Writable and
 * commits. Nested scopes share the depth and failure flag held on the hive, so only the outermost
 * one issues BEGIN, COMMIT or ROLLBACK. Failed stores SQLite's message for LastError.
 */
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

// Not owned; the destructor resets it when it points at the hive being destroyed.
RegistryHive* g_current = nullptr;

// Strips any number of leading and trailing backslashes, so "\software\X\" and "software\X" reach
// one row; a path of only backslashes becomes empty. Doubled inner backslashes stay and CreateKey
// rejects them as empty parts.
QString NormaliseKeyPath(const QString& keyPath)
{
    QString path = keyPath;
    while (path.endsWith(u'\\'))
        path.chop(1);
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    return path;
}

// The text stored in and compared against the folded columns, so "Software" and "SOFTWARE" find
// one row while path and name keep their spelling.
QByteArray Fold(const QString& name)
{
    return name.toCaseFolded().toUtf8();
}

// A prepared statement that finalises itself.
class Statement {
public:
    // On a prepare failure m_stmt stays null and Step reports SQLITE_ERROR, so callers see the
    // failure at their first Step and Failed records the message.
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            qCWarning(lcRegistry) << "prepare failed:" << sqlite3_errmsg(db);
            m_stmt = nullptr;
        }
    }
    // Finalising a null statement is a no-op in SQLite, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(m_stmt); }
    explicit operator bool() const { return m_stmt != nullptr; }
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary such as Fold's result may go
    // away before Step.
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

// Keys are unique by folded path, and values by key and folded name, so each key holds one
// spelling of a name. IF NOT EXISTS lets this run on every open of an existing hive.
const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    " id INTEGER PRIMARY KEY, path TEXT NOT NULL, folded TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS reg_values("
    " key_id INTEGER NOT NULL REFERENCES reg_keys(id), name TEXT NOT NULL, folded TEXT NOT NULL,"
    " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key_id, folded));";

// How long a hive that another program holds is waited for.
constexpr int kBusyWaitMs = 5000;

// Sound opens, Busy gives up, Corrupt is moved aside and Unusable is reported.
enum class Health { Sound, Busy, Corrupt, Unusable };

// Extended result codes are switched on, so the low byte gives the primary code:
// SQLITE_BUSY_SNAPSHOT, 517, masks to 5, SQLITE_BUSY. Anything unlisted, such as a file that
// cannot be opened, is Unusable.
Health HealthOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Health::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Health::Corrupt;
    default:
        return Health::Unusable;
    }
}

// Opens the file and makes sure it is a sound hive. A file we may only read is
// sound when its tables are there: saving then fails, and says so.
Health OpenChecked(const QString& path, sqlite3** out, QString* why)
{
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE makes a missing file on first start, which the schema then fills.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // Lock waits last up to kBusyWaitMs before SQLITE_BUSY comes back.
        sqlite3_busy_timeout(db, kBusyWaitMs);
        // On a file that is not a database this fails with SQLITE_NOTADB, which counts as Corrupt.
        rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // A sound file answers "ok" in the first row; any other first row is turned into
        // SQLITE_CORRUPT.
        sqlite3_stmt* check = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(check);
            if (rc == SQLITE_ROW)
                rc = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0 ? SQLITE_OK
                                                                                                     : SQLITE_CORRUPT;
        }
        sqlite3_finalize(check);
    }
    if (rc == SQLITE_OK) {
        *out = db;
        return Health::Sound;
    }
    *why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(db);
    return HealthOf(rc);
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

std::unique_ptr<RegistryHive> RegistryHive::Open(const QString& dbPath, QString* error, OpenFailure* failure)
{
    auto fail = [&](OpenFailure kind, const QString& message) {
        if (error)
            *error = message;
        if (failure)
            *failure = kind;
        return nullptr;
    };
    // Creates the parent folders so SQLite can create the file on a first run.
    QDir().mkpath(QFileInfo(dbPath).absolutePath());
    QString movedAside;
    QString why;
    sqlite3* db = nullptr;
    Health health = OpenChecked(dbPath, &db, &why);
    // The suffix is the local time as yyyyMMdd-HHmmss.
    if (health == Health::Corrupt && QFileInfo::exists(dbPath)) {
        // Keep the unreadable file for whoever wants to look at it; start afresh.
        movedAside = dbPath + QStringLiteral(".unreadable-")
                     + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(dbPath, movedAside))
            return fail(OpenFailure::Unusable,
                        QStringLiteral("The registry file %1 is unreadable and cannot be moved aside.").arg(dbPath));
        // A journal left beside the fresh file would be taken as that file's rollback journal.
        QFile::remove(dbPath + QStringLiteral("-journal"));
        qCWarning(lcRegistry) << "unreadable registry moved to" << movedAside;
        // Only one retry: a second Corrupt falls through to the Unusable message below.
        health = OpenChecked(dbPath, &db, &why);
    }
    if (health == Health::Busy)
        return fail(OpenFailure::Busy,
                    QStringLiteral("The registry file %1 is in use by another program; try again when it is done.")
                        .arg(dbPath));
    if (health != Health::Sound)
        return fail(OpenFailure::Unusable, QStringLiteral("The registry file %1 cannot be used: %2.").arg(dbPath, why));
    if (failure)
        *failure = OpenFailure::None;
    // Built with new because the constructor is private; the hive now owns db.
    return std::unique_ptr<RegistryHive>(new RegistryHive(db, dbPath, movedAside));
}

// OK, ROW and DONE all count as success, so a Step result can be passed straight in. Failed does
// not touch the transaction flag; a failed write marks the transaction through the Transaction
// destructor after the early return.
bool RegistryHive::Failed(int rc) const
{
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE)
        return false;
    m_lastError = QString::fromUtf8(sqlite3_errmsg(m_db));
    qCWarning(lcRegistry).noquote() << "registry access failed:" << m_lastError;
    return true;
}

bool RegistryHive::Exec(const char* sql)
{
    return !Failed(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr));
}

// Inside a transaction that already failed nothing more is written: it would
// only be rolled back, or worse, land on its own.
bool RegistryHive::Writable()
{
    if (m_transactionDepth > 0 && m_transactionFailed)
        return false;
    return true;
}

// The path is normalised and folded exactly as CreateKey stored it. No row gives SQLITE_DONE and
// so 0; SQLite row ids start at 1, so 0 never names a key.
qint64 RegistryHive::KeyId(const QString& keyPath) const
{
    Statement q(m_db, "SELECT id FROM reg_keys WHERE folded = ?");
    q.Bind(1, Fold(NormaliseKeyPath(keyPath)));
    const int rc = q.Step();
    if (rc == SQLITE_ROW)
        return q.Int(0);
    return Failed(rc) ? -1 : 0;
}

bool RegistryHive::KeyExists(const QString& keyPath) const
{
    // The empty check skips the query: CreateKey never stores an empty path. An unreadable hive
    // (-1) counts as missing.
    return !NormaliseKeyPath(keyPath).isEmpty() && KeyId(keyPath) > 0;
}

// For "a\b\c" it inserts "a", "a\b" and "a\b\c". INSERT OR IGNORE leaves keys that exist, and the
// spelling they were created with, untouched. An early return leaves the scope uncommitted, so
// nothing of it is kept.
bool RegistryHive::CreateKey(const QString& keyPath)
{
    const QString path = NormaliseKeyPath(keyPath);
    if (path.isEmpty())
        return false;
    const QStringList parts = path.split(u'\\');
    if (parts.contains(QString()))
        return false;
    Transaction transaction(*this);
    if (!Writable())
        return false;
    QString prefix;
    for (const QString& part : parts) {
        prefix = prefix.isEmpty() ? part : prefix + u'\\' + part;
        Statement insert(m_db, "INSERT OR IGNORE INTO reg_keys(path, folded) VALUES(?, ?)");
        insert.Bind(1, prefix.toUtf8());
        insert.Bind(2, Fold(prefix));
        if (Failed(insert.Step()))
            return false;
    }
    return transaction.Commit();
}

// Example: 10 stored bytes through a window of 8 set *type and *size to 10 and return
// ERROR_MORE_DATA, leaving *data alone. An empty value fits any window, even 0.
long RegistryHive::QueryValue(const QString& keyPath, const QString& name, quint32 window,
                              quint32* type, QByteArray* data, quint32* size) const
{
    const qint64 key = KeyId(keyPath);
    if (key < 0)
        return ERROR_READ_FAULT;
    if (key == 0)
        return ERROR_FILE_NOT_FOUND;
    Statement q(m_db, "SELECT type, data FROM reg_values WHERE key_id = ? AND folded = ?");
    q.Bind(1, key);
    q.Bind(2, Fold(name));
    const int rc = q.Step();
    if (rc != SQLITE_ROW)
        return Failed(rc) ? ERROR_READ_FAULT : ERROR_FILE_NOT_FOUND;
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

// The key is looked up before the transaction, so a missing key is ERROR_FILE_NOT_FOUND and is
// never created here.
long RegistryHive::SetValue(const QString& keyPath, const QString& name, quint32 type, const QByteArray& data)
{
    const qint64 key = KeyId(keyPath);
    if (key < 0)
        return ERROR_WRITE_FAULT;
    if (key == 0)
        return ERROR_FILE_NOT_FOUND;
    Transaction transaction(*this);
    if (!Writable())
        return ERROR_WRITE_FAULT;
    Statement q(m_db, "INSERT INTO reg_values(key_id, name, folded, type, data) VALUES(?, ?, ?, ?, ?) "
                      "ON CONFLICT(key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data");
    q.Bind(1, key);
    q.Bind(2, name.toUtf8());
    q.Bind(3, Fold(name));
    q.Bind(4, qint64(type));
    q.BindBlob(5, data);
    if (Failed(q.Step()))
        return ERROR_WRITE_FAULT;
    return transaction.Commit() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

bool RegistryHive::DeleteValue(const QString& keyPath, const QString& name)
{
    const qint64 key = KeyId(keyPath);
    // A missing key has nothing to remove and succeeds; an unreadable one fails.
    if (key <= 0)
        return key == 0;
    Transaction transaction(*this);
    if (!Writable())
        return false;
    Statement q(m_db, "DELETE FROM reg_values WHERE key_id = ? AND folded = ?");
    q.Bind(1, key);
    q.Bind(2, Fold(name));
    return !Failed(q.Step()) && transaction.Commit();
}

bool RegistryHive::DeleteKey(const QString& keyPath)
{
    const QByteArray folded = Fold(NormaliseKeyPath(keyPath));
    if (folded.isEmpty())
        return false;
    Transaction transaction(*this);
    if (!Writable())
        return false;
    // The key itself and every path that begins with it and a backslash.
    const char* const kBelow = "(folded = ?1 OR substr(folded, 1, length(?1) + 1) = ?1 || '\\')";
    // Values go first, while the key rows they point at can still be selected.
    Statement values(m_db, QByteArray("DELETE FROM reg_values WHERE key_id IN (SELECT id FROM reg_keys WHERE ")
                               .append(kBelow).append(")").constData());
    values.Bind(1, folded);
    if (Failed(values.Step()))
        return false;
    Statement keys(m_db, QByteArray("DELETE FROM reg_keys WHERE ").append(kBelow).constData());
    keys.Bind(1, folded);
    return !Failed(keys.Step()) && transaction.Commit();
}

QStringList RegistryHive::Keys(bool* ok) const
{
    QStringList keys;
    // A prefix sorts before any longer string starting with it, so every parent precedes its
    // children.
    Statement q(m_db, "SELECT path FROM reg_keys ORDER BY folded");
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW)
        keys << q.Text(0);
    // The loop ends on SQLITE_DONE or an error; a failed prepare shows up here as SQLITE_ERROR.
    if (ok)
        *ok = !Failed(rc);
    return keys;
}

QVector<RegistryValue> RegistryHive::Values(const QString& keyPath, bool* ok) const
{
    QVector<RegistryValue> values;
    const qint64 key = KeyId(keyPath);
    // rowid gives creation order.
    Statement q(m_db, "SELECT name, type, data FROM reg_values WHERE key_id = ? ORDER BY rowid");
    q.Bind(1, key);
    int rc = SQLITE_DONE;
    // A missing key (0) yields an empty list with *ok true; an unreadable one (-1) yields *ok
    // false. In both cases no step runs and rc stays SQLITE_DONE.
    while (key > 0 && (rc = q.Step()) == SQLITE_ROW)
        values.push_back({q.Text(0), quint32(q.Int(1)), q.Blob(2)});
    if (ok)
        *ok = key >= 0 && !Failed(rc);
    return values;
}

RegistryHive::Transaction::Transaction(RegistryHive& hive) : m_hive(hive)
{
    // Only the outermost scope begins, and it resets the flag, so a past failure does not carry
    // over. IMMEDIATE takes the write lock at once, waiting out the busy timeout, so a held hive
    // fails here rather than halfway through the writes.
    if (m_hive.m_transactionDepth++ == 0)
        m_hive.m_transactionFailed = !m_hive.Exec("BEGIN IMMEDIATE");
}

RegistryHive::Transaction::~Transaction()
{
    // A scope left without a successful Commit fails the whole transaction, including the outer
    // scopes.
    if (!m_done)
        m_hive.m_transactionFailed = true;
    if (--m_hive.m_transactionDepth > 0)
        return;
    // After a failed BEGIN SQLite has no open transaction (autocommit is on), so no ROLLBACK is
    // sent.
    if (!m_done && sqlite3_get_autocommit(m_hive.m_db) == 0)
        m_hive.Exec("ROLLBACK");
}

bool RegistryHive::Transaction::Commit()
{
    m_done = true;
    if (m_hive.m_transactionFailed) {
        m_done = false;
        return false;
    }
    // A nested scope only reports success; the outermost scope's Commit decides.
    if (m_hive.m_transactionDepth > 1)
        return true;
    if (m_hive.Exec("COMMIT"))
        return true;
    // A commit that could not finish leaves nothing half-written behind.
    m_done = false;
    return false;
}

} // namespace vellumo
