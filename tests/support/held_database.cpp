/*
 * Opens a second SQLite connection to a file and starts an exclusive transaction on it. The file's
 * lock is held until the destructor rolls back and closes.
 */
#include "tests/support/held_database.h"

#include <QFile>
#include <sqlite3.h>

namespace vellumo::test {

HeldDatabase::HeldDatabase(const QString& path)
{
    if (sqlite3_open(QFile::encodeName(path).constData(), &m_db) == SQLITE_OK)
        m_holds = sqlite3_exec(m_db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

HeldDatabase::~HeldDatabase()
{
    if (m_holds)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(m_db);
}

} // namespace vellumo::test
