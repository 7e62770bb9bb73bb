#pragma once

#include <QCoreApplication>
#include <QString>

struct sqlite3;
struct sqlite3_backup;

// A copy of the open project file into another file, made a few pages at a
// time on the program's own connection (the thread that owns it), so that the
// program goes on between steps. Rows it saves meanwhile reach the copy too.
// A write by another program starts such a copy over; after a few such starts
// the copy is made of the file as it was at one moment, held open on a connection
// of its own, so that it ends however often the other writes. That connection waits
// for the other's commits as any reader does. Its copy goes on in steps beside the
// log, where the program's saves go on too; beside a rollback journal (the file
// could not be switched to the log) it holds every write off, and is made in one step.
class ProjectFileCopy {
    Q_DECLARE_TR_FUNCTIONS(ProjectFileCopy)

public:
    explicit ProjectFileCopy(const QString& target);
    ~ProjectFileCopy();
    ProjectFileCopy(const ProjectFileCopy&) = delete;
    ProjectFileCopy& operator=(const ProjectFileCopy&) = delete;

    // Copies the next pages; false once the copy is complete or has failed.
    bool step();
    bool isComplete() const { return m_complete; }
    // Why the copy failed, in SQLite's words; empty while it has not.
    QString errorText() const { return m_error; }
    // The copy failed for want of room on its own disk.
    bool targetFull() const { return m_targetFull; }
    // Pages copied and pages in all, as far as the last step knew.
    int pagesDone() const { return m_pagesDone; }
    int pageCount() const { return m_pageCount; }

private:
    bool openTarget();
    void copyFromOneMoment();
    void finish();
    void fail(const QString& text);
    // A failure of SQLite's with this result code.
    void fail(int result, const QString& text);

    QString m_targetPath;
    sqlite3* m_target = nullptr;
    sqlite3* m_moment = nullptr; // the file held at one moment, once others' writes restarted the copy
    sqlite3_backup* m_backup = nullptr;
    int m_restarts = 0;
    bool m_momentInOneStep = false;
    int m_pagesDone = 0;
    int m_pageCount = 0;
    bool m_complete = false;
    bool m_targetFull = false;
    QString m_error;
};
