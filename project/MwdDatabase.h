#pragma once

#include "base/CriticalLineDigest.h"
#include "project/ChangeLog.h"
#include "project/MwdBitruns.h"
#include "project/MwdTargets.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <string_view>

class MwdDatabaseTrack;
struct LogReplay;
class ProjectFileHold;
class MwdWell;
class WriteAheadLog;
class QIODevice;
class QSqlDatabase;
class QSqlQuery;

// The connection to the open project file (one SQLite file per well) on Qt's
// default connection, and the row statements the well objects are built on.
class MwdDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int SchemaVersion = 440;
    // Every logging table is read by its track: without this index opening one, even an
    // empty one, reads through the rows of all tables of the file.
    static constexpr const char* IndexRowsByTrack = "CREATE INDEX IF NOT EXISTS \"nvTrackId\" ON \"nv\" (\"trackId\")";

    static MwdDatabase* instance();
    ~MwdDatabase() override;

    // Opens an existing project file; refuses, without writing, a file that is not one,
    // and the file open before stays open then.
    bool open(const QString& fileName);
    // Replaces the file by a new project file with one well.
    bool create(const QString& fileName);
    // Why New may not make a project file at the path: it, or a file it would make beside
    // it, is one of the files the open project keeps. Empty when it may.
    QString newFileRefusal(const QString& fileName) const;
    QString fileName() const;
    // Closes the open file: its log copied in, it is one file in the journal's format again.
    void close() { disconnectAll(); }
    // A compacted copy of the open file; the target must not exist or be empty.
    bool saveCopy(const QString& fileName);
    // The reason of the last failure; empty once a later write went through.
    QString lastError() const { return m_lastError; }
    // A part of the open file could not be read (SQLite's reason): from now on the file
    // takes no write, so that nothing is written into it as if whole, and the operator
    // is told once (damageFound).
    void readFailed(const QString& reason);
    // Why the open file is kept from writes since a part of it could not be read; empty
    // while everything read from it came whole.
    QString unreadablePart() const { return m_unreadable; }
    // Why the open file takes no writes (a read-only file, folder or disk); empty while it
    // takes them. Opening such a file is no failure: it is read, and nothing is saved.
    QString writeRefusal() const;
    // The log beside the open file while it is gone from there (deleted or moved under
    // the program); empty while it is in place.
    QString lostLogPath() const;
    // Why nothing is saved into the open file for now: another program holds it, as it
    // did through a whole wait; empty while it takes writes, or none has waited for it.
    QString holdOfAnotherProgram() const;
    // True while no save can go through before the file is opened again: it takes no
    // writes, or a part of it could not be read.
    bool takesNoSavesWhileOpen() const { return !m_writeRefusal.isEmpty() || !m_unreadable.isEmpty(); }

    MwdDatabaseTrack* track() const { return m_track.get(); }
    MwdWell* well() const { return m_well.get(); }
    ChangeLog& changeLog() { return m_changeLog; }
    void refreshWell();

    // Generic row statements of the well objects.
    QList<int> ids(const MwdDatabaseItem& item);
    bool remove(const MwdDatabaseItem& item);
    bool removeRows(std::string_view table, std::string_view column, const QList<int>& ids);
    bool updateValue(const MwdDatabaseItem& item, std::string_view column, const QVariant& value);
    // One entry of the change log (ChangeLog::append).
    bool logVariable(const QString& name, uint32_t brId, double newValue, double oldValue);
    // The one well of a new project file, on its connection.
    int insertWell(const QSqlDatabase& db, const QString& serviceCompany);
    int insertBitrun(const MwdDatabaseItem& prototype);
    int insertTarget(const MwdTargets::Item& prototype);
    bool readWell(MwdWell& well);
    bool readBitrun(MwdBitruns::Item& item);
    bool readTarget(MwdTargets::Item& item);

    // Runs a schema script statement by statement ("--" and "#" lines are comments).
    bool runScript(QIODevice& script, const QSqlDatabase& db);
    bool createVarlogTriggers(const QSqlDatabase& db);

    void recordSqlError(const QSqlQuery& query);
    void recordError(const QString& text);
    // A write the file took: what failed before is no longer the last error, and a
    // failure said from now on is news again.
    void clearError();
    // A save of rows that left them unsaved: recorded and announced by saveFailed.
    void recordSaveError(const QString& text);
    void announceSaved()
    {
        clearError();
        emit rowsSaved();
    }

signals:
    void currentWellChanged();
    // The open file closes (another one is opened, or the program ends): what it keeps
    // for a later save can be tried a last time, and is lost after.
    void aboutToClose();
    // A batch of rows or stations stayed unsaved, and why.
    void saveFailed(const QString& reason);
    // A batch of rows or stations was stored whole.
    void rowsSaved();
    // What the program could not read of the file it opened: a part of it (the file is
    // open read-only from now on), or commits of the log beside it (kept under a name
    // of its own).
    void damageFound(const QString& text);

private:
    MwdDatabase();
    // The hold on the file at the path: the one the open project has on it, or a new one.
    std::shared_ptr<ProjectFileHold> holdOf(const QString& fileName) const;
    // Connects to the file, which the hold holds from now on until it closes.
    bool connectTo(const QString& fileName, std::shared_ptr<ProjectFileHold> hold);
    // A new project file at the path, on a connection of its own, to be put in place of
    // the target; the id of its well, or -1.
    int makeProjectFile(const QString& path, const QString& target);
    int writeNewProject(const QSqlDatabase& db);
    void disconnectAll();
    // The refusal of a file to be opened: its cause is not the open file's (gone, or its log).
    void recordRefusal(const QString& text);
    // Closes a file refused on opening, the refusal recorded, as it was found, its log
    // included, without the files reading it made beside it; a file switched to the log
    // gets the header it was found with back.
    bool refuseToOpen(const QStringList& madeOnReading, const QByteArray& headerFound);
    // The well's row into the well; false, recorded, when it cannot be read. Writes nothing.
    bool readWellRow(MwdWell& well);
    // What follows reading the well's row: its system tracks and current target, made
    // where missing, and the announcement.
    void takeWellRead(MwdWell& well);
    void useWriteAheadLog(const QString& fileName);
    // The log beside the file, which does not read back whole, copied under a name of its
    // own before anything can copy it into the file and remove it; false, refused, when
    // it cannot be.
    bool keepLogNotReadWhole(const QString& fileName, const LogReplay& replay);
    // Why the file just opened on the default connection, found with this header, cannot
    // take a commit; empty when it can.
    QString writeRefusalOf(const QString& fileName, const QByteArray& header) const;
    void renewLostLog();
    // Another program held the file through a whole wait: until a write goes through
    // again, writes wait only a moment for it, rather than each holding the program for
    // the whole wait and failing all the same.
    void heldByAnotherProgram();
    // Reads the row of the item by its key; false, recorded, when there is none.
    bool selectRow(const MwdDatabaseItem& item, QSqlQuery& query);

    std::unique_ptr<MwdDatabaseTrack> m_track;
    std::unique_ptr<MwdWell> m_well;
    std::unique_ptr<WriteAheadLog> m_writeAheadLog;
    std::shared_ptr<ProjectFileHold> m_hold;
    ChangeLog m_changeLog {this};
    QString m_lastError;
    // The last error on stderr, once however often it repeats (a full disk refusing every save).
    CriticalLineDigest m_criticalLines;
    QString m_unreadable;
    QString m_logNotReadWhole; // said once the file it lay beside is open
    QString m_writeRefusal;
    bool m_heldByAnother = false;
};
