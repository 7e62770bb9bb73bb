#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

class MwdDatabase;

// The entries the program writes into the project file's change log (table
// varlog) itself: every complete tool face, corrected by the run's DAO, beside
// the decoded one. An entry the file refuses is kept with the time it was made,
// counted with the other unsaved changes, and written before any later entry.
class ChangeLog {
public:
    explicit ChangeLog(MwdDatabase* database) : m_database(database) {}

    // Stamps the entry now and writes it after those kept before, in one write;
    // false when the file refuses them, which is announced (MwdDatabase::saveFailed)
    // and leaves them all kept.
    bool append(const QString& name, uint32_t brId, double newValue, double oldValue);
    // Stamps the entry now and keeps it, unwritten, after those kept before.
    void keep(const QString& name, uint32_t brId, double newValue, double oldValue);
    // Writes the first `most` kept entries (all by default) in one write; false,
    // announced, when the file refuses them, which leaves them kept.
    bool savePending(size_t most = SIZE_MAX);
    int pendingCount() const { return int(m_pending.size()); }
    // Another file: what this one refused does not go there.
    void forgetPending() { m_pending.clear(); }

private:
    struct Entry {
        qint64 time; // seconds since the epoch
        QString name;
        uint32_t brId;
        double newValue;
        double oldValue;
    };

    MwdDatabase* m_database;
    std::vector<Entry> m_pending;
};
