/*
 * For its lifetime, the guard installs a SQLite authorizer on the default connection. The
 * authorizer turns away statements with lasting effects and records that it did, so a failed
 * prepare can be told apart from other errors.
 */
#include "project/ConnectionStateGuard.h"

#include "project/SqliteStatement.h"

#include <QByteArray>

#include <sqlite3.h>

#include <array>

namespace {

// PRAGMAs that take an argument and only read.
constexpr std::array<const char*, 9> kReadingPragmas = {
    "table_info", "table_xinfo", "index_info", "index_xinfo", "index_list",
    "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check",
};

bool isReadingPragma(const char* name, const char* argument)
{
    if (!argument)
        return true;
    const QByteArray lower = QByteArray(name).toLower();
    for (const char* reading : kReadingPragmas) {
        if (lower == reading)
            return true;
    }
    return false;
}

} // namespace

// Without a connection no authorizer is set, and `refused()` stays false.
ConnectionStateGuard::ConnectionStateGuard() : m_db(defaultConnectionHandle())
{
    if (m_db)
        sqlite3_set_authorizer(m_db, &ConnectionStateGuard::authorize, this);
}

// Clears the connection's authorizer, so statements prepared afterwards are no longer checked.
ConnectionStateGuard::~ConnectionStateGuard()
{
    if (m_db)
        sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

int ConnectionStateGuard::authorize(void* self, int action, const char* first, const char* second, const char*,
                                    const char*)
{
    const bool refuse = action == SQLITE_TRANSACTION || action == SQLITE_SAVEPOINT || action == SQLITE_ATTACH
                        || action == SQLITE_DETACH || (action == SQLITE_PRAGMA && !isReadingPragma(first, second));
    if (!refuse)
        return SQLITE_OK;
    static_cast<ConnectionStateGuard*>(self)->m_refused = true;
    return SQLITE_DENY;
}
