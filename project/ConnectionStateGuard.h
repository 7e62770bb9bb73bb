#pragma once

struct sqlite3;

// While it lives, the SQLite connection behind Qt's default database refuses to
// prepare statements whose effect outlasts them: transaction control (BEGIN,
// COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE), ATTACH, DETACH and PRAGMAs that
// set a value. A transaction left open by hand would make every later save of
// the program fail, and its rows vanish when the program ends.
class ConnectionStateGuard {
public:
    ConnectionStateGuard();
    ~ConnectionStateGuard();
    ConnectionStateGuard(const ConnectionStateGuard&) = delete;
    ConnectionStateGuard& operator=(const ConnectionStateGuard&) = delete;

    // Whether a statement prepared meanwhile was refused for that reason.
    bool refused() const { return m_refused; }

private:
    static int authorize(void* self, int action, const char* first, const char* second, const char* database,
                         const char* trigger);

    sqlite3* m_db;
    bool m_refused = false;
};
