#pragma once

#include <QString>

struct sqlite3;

namespace vellumo::test {

// Another program's connection to a database file that holds it locked, for
// reading and writing alike, while it lives.
class HeldDatabase {
public:
    explicit HeldDatabase(const QString& path);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

    bool Holds() const { return m_holds; }

private:
    sqlite3* m_db = nullptr;
    bool m_holds = false;
};

} // namespace vellumo::test
