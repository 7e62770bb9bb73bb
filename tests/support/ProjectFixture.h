#pragma once

#include "project/MwdRecord.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

namespace testsupport {

// A temporary folder holding a fresh project file, created and open in MwdDatabase.
class TempProject {
public:
    explicit TempProject(const QString& fileName = QStringLiteral("well.db"));
    bool isOpen() const { return m_open; }
    QString filePath() const { return m_filePath; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A logging table of that number: Date, MD, TVD, then the columns named as
    // given (whatever the variable catalogue knows of them). Its id, -1 when refused.
    static int addLoggingTable(const QString& name, int number, const QStringList& columns);
    // The current bit run (run 1 when the well has none) with these values, stored.
    struct BitRun {
        double dao = 0;
        double dpDistance = 0;
        double gpDistance = 0;
        double rpDistA = 0;
    };
    static int setCurrentBitRun(const BitRun& run);
    // True north with this magnetic declination, stored: the declination is the azimuth correction.
    static void setDeclination(double degrees);

private:
    QTemporaryDir m_dir;
    QString m_filePath;
    bool m_open = false;
};

// While it lives the open project file may not grow (SQLITE_FULL at its next
// page), as on a full disk.
class FullDisk {
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

// One statement on the open project file (default connection); the first value of the first row.
QVariant sqlValue(const QString& sql);
bool sqlExec(const QString& sql);
// The same through a connection of its own, which sees only committed data.
QVariant committedValue(const QString& file, const QString& sql);
// The per-well setting as the file holds it, read by a connection of its own.
QString storedSetting(const QString& file, const char* key);
QByteArray fileBytes(const QString& file);
// Replaces the file with these bytes; false when not all of them reached it.
bool writeFileBytes(const QString& file, const QByteArray& bytes);
// The log beside the open file keeps the room it took and would take a change there;
// cut back to nothing, it needs room a full disk no longer has. False while a reader
// (the log's own copying thread) keeps it: wait for true.
bool cutLog();
// Makes `file` a closed project file (the project open before is closed) in which the
// value that `statement` stores, longer than a page (a well logo, say), is cut short:
// the page that holds its second part leads to no more of it. The rest of the file
// reads; that value's row does not. False when the value took no page of its own.
bool makeProjectWithValueCutShort(const QString& file, const QString& statement);
// A file in the log's format with commits in the log beside it, as a program that had it
// open leaves it when killed: the statements run, each its own commit, on a connection of
// its own, and the file and its log (and the log's index, when kept) are copied to `target`
// while that connection still has them open. False when the log took nothing or a copy failed.
enum class LogIndex { Left, Kept };
bool copyKilledWithItsLog(const QString& source, const QString& target, const QStringList& statements, LogIndex index);
// How a project file lies before it is opened: left in the log's form by a program killed
// while it saved, or closed in the journal's form.
enum class ProjectForm { KilledInTheLogsForm, ClosedInTheJournalsForm };
// Makes at `file` a project with a logging table "Gamma" (rows committed in the log
// in the log's form), in that form, the project open before closed; the table's id,
// or -1.
int makeProjectIn(const QString& file, ProjectForm form);
// What the second process of the project library (tests/support/project_peer_main.cpp,
// at `program`) says to the arguments: its lines, once it ended.
QString runProjectPeer(const QString& program, const QStringList& arguments);
// Empty when another process finds the project at `file` held as a program of the suite
// holds its open project (SQLite's lock on the file and its share of the log's index,
// besides the hold), and the second process of the project library at `program` is
// refused opening it; what it found otherwise.
QString heldFromAnotherProcess(const QString& program, const QString& file);
// A logging row at that MD; `count` of them a metre apart from `depth` on.
MwdRecord rowAtDepth(double depth);
QList<MwdRecord> rowsFrom(double depth, int count);
// Whether every row of the statement reads whole from the file, on a connection of its own.
bool readsWhole(const QString& file, const QString& sql);
// The output lines of the system's sqlite3 tool on a file; one line saying so when it fails.
QStringList sqliteCli(const QString& file, const QString& sql);

// The system's sqlite3 tool kept running on a file: another program that writes it
// while this one has it open.
class SqliteShell {
public:
    explicit SqliteShell(const QString& file);
    ~SqliteShell();
    SqliteShell(const SqliteShell&) = delete;
    SqliteShell& operator=(const SqliteShell&) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString error() const { return m_error; }
    // Runs the statements and returns once the tool has run them; false, with error(),
    // when it refused them or did not answer.
    bool run(const QString& sql);
    // Hands the statements to the tool and returns at once, while it runs them.
    void send(const QString& sql);

private:
    QProcess m_process;
    QString m_error;
};

} // namespace testsupport
