// Project files that another program holds, or left in the middle of a write: opening
// refuses a file another program writes once, New replaces nothing another program holds
// and never a file the open project keeps, no output takes the name of one of those, the
// open file keeps its locks whatever the program does with it, and a journal left by a
// write that did not end is rolled back only into a file that opens.
#include "base/PdfFileWrite.h"
#include "base/WholeFileWrite.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "project/MwdWellConfig.h"
#include "project/ProjectFileCopy.h"
#include "project/gui/ProjectBackup.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "wellpath/wpSurveyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

#include <functional>
#include <map>

#include <fcntl.h>
#include <unistd.h>

using testsupport::committedValue;
using testsupport::makeProjectIn;
using testsupport::rowAtDepth;
using testsupport::rowsFrom;
using Form = testsupport::ProjectForm;
using testsupport::fileBytes;
using testsupport::sqlExec;
using testsupport::SqliteShell;
using testsupport::TempProject;

namespace {

MwdDatabase* db()
{
    return MwdDatabase::instance();
}

// Every file SQLite keeps under the name, with the bytes of those that hold data; the
// missing ones left out. The log's index is the shared memory of its readers, where a
// reader marks what it reads.
std::map<QString, QByteArray> filesUnder(const QString& file)
{
    std::map<QString, QByteArray> files;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString path = file + QLatin1String(suffix);
        if (QFileInfo::exists(path))
            files[path] = path.endsWith(QLatin1String("-shm")) ? QByteArray() : fileBytes(path);
    }
    return files;
}

// The statements of the other program, and how it lets the file go.
struct Hold {
    QString statements;
    QString release;
};

void addHoldRows(const QList<std::pair<const char*, Hold>>& rows)
{
    QTest::addColumn<QString>("statements");
    QTest::addColumn<QString>("release");
    for (const auto& [name, hold] : rows)
        QTest::newRow(name) << hold.statements << hold.release;
}

const Hold kWriteTransaction{QStringLiteral("BEGIN IMMEDIATE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');"),
                             QStringLiteral("COMMIT;")};
const Hold kWriteTransactionInTheLog{
    QStringLiteral("PRAGMA journal_mode=WAL; BEGIN IMMEDIATE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');"),
    QStringLiteral("COMMIT;")};
const Hold kExclusiveLock{QStringLiteral("BEGIN EXCLUSIVE;"), QStringLiteral("COMMIT;")};
const Hold kExclusiveLockingMode{
    QStringLiteral("PRAGMA locking_mode=EXCLUSIVE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');"),
    QStringLiteral("PRAGMA locking_mode=NORMAL; SELECT count(*) FROM config;")};
const Hold kReader{QStringLiteral("BEGIN; SELECT count(*) FROM wl;"), QStringLiteral("COMMIT;")};
// As another velmora holds a project it saves rows into: in the log's format, open.
const Hold kAppendingInTheLog{
    QStringLiteral("PRAGMA journal_mode=WAL; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs'); "
                   "INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs too');"),
    QStringLiteral("SELECT count(*) FROM config;")};

// Leaves at `target` the file `source` as a program killed in the middle of a write
// leaves it: pages of the write already in the file, and beside it the journal that
// takes them back. The write marks every ballast row 'unfinished'.
bool makeFileWithHotJournal(const QString& source, const QString& target)
{
    SqliteShell writer(source);
    // A cache of a few pages spills the write into the file before it is committed.
    if (!writer.run(QStringLiteral("PRAGMA cache_size=10; BEGIN; UPDATE ballast SET tag='unfinished', b=randomblob(900);")))
        return false;
    const bool copied = QFile::copy(source, target) && QFile::copy(source + "-journal", target + "-journal");
    return writer.run(QStringLiteral("ROLLBACK;")) && copied;
}

bool addBallast(const QString& file, const QString& tag)
{
    return !testsupport::sqliteCli(file, QStringLiteral("CREATE TABLE ballast (tag TEXT, b BLOB); "
                                                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                        "WHERE i < 1000) INSERT INTO ballast SELECT '%1', "
                                                        "randomblob(900) FROM n; SELECT 'done';")
                                             .arg(tag))
                .value(0)
                .startsWith(QStringLiteral("sqlite3 failed"));
}

enum class HotFile { Project, OtherVersion, NotAProject };

// What the second process of the project library says: its lines, once it ended.
QString runPeer(const QStringList& arguments)
{
    return testsupport::runProjectPeer(QStringLiteral(PROJECT_PEER), arguments);
}

// Whether another process finds the file and its log's index held, as a program that
// would replace the file, or take the log as its own, finds them, and the file held as
// a program of the suite holds its open project.
QString locksSeenByAnotherProcess(const QString& file)
{
    return runPeer({QStringLiteral("locks"), file});
}

// The ways the program touches the open project file.
enum class Touch {
    Opened,
    OpenedAgain,
    AnotherFileRefused,
    RowsSaved,
    SettingStored,
    BackupMade,
    CopyMade,
    SurveysExported,
    NewRefusedOverItsLog,
    BackupRefusedOverItsIndex,
};

wpSurveyTrack* anySurveyTrack()
{
    const QList<MwdSurveys::Entry> entries = MwdSurveys::instance()->list();
    return entries.isEmpty() ? nullptr : MwdSurveys::instance()->track(entries.first().trackId);
}

// What a file the operator names is made as.
enum class Output { Backup, Copy, SteppedCopy, SurveyExport, Pdf, AppendedLine };

// Writes the output at `path`; false, with *error, when refused.
bool writeOutput(Output output, const QString& path, QString* error)
{
    switch (output) {
    case Output::Backup: return writeProjectBackup(nullptr, path, QStringLiteral("well.db"), error) == BackupOutcome::Written;
    case Output::Copy: {
        const bool copied = db()->saveCopy(path);
        *error = db()->lastError();
        return copied;
    }
    case Output::SteppedCopy: {
        ProjectFileCopy copy(path);
        while (copy.step()) {
        }
        *error = copy.errorText();
        return copy.isComplete();
    }
    case Output::SurveyExport: {
        wpSurveyTrack* track = anySurveyTrack();
        return track && wpSurveyFile::writeUt(track, path, error);
    }
    case Output::Pdf: return writePdfFile(path, [](QPdfWriter&) { return true; }, error);
    case Output::AppendedLine: return appendWhole(path, QByteArray("12:00:00 1000.0\n"), error);
    }
    return false;
}

} // namespace

Q_DECLARE_METATYPE(HotFile)
Q_DECLARE_METATYPE(Form)
Q_DECLARE_METATYPE(Touch)
Q_DECLARE_METATYPE(Output)

class TestProjectHeldFiles : public QObject {
    Q_OBJECT
private slots:
    // A file another program holds for reading or writing is refused as locked after one
    // wait, before the project open now is closed: every save into it would wait as long
    // and be refused. It and the other program's journal or log stay as they are, and
    // the other program's transaction goes on.
    void fileAnotherProgramHoldsIsRefusedAsLockedAtOpening_data()
    {
        addHoldRows({{"an exclusive lock", kExclusiveLock},
                     {"a write transaction on the journal", kWriteTransaction},
                     {"a write transaction in the log", kWriteTransactionInTheLog},
                     {"exclusive locking mode after a write", kExclusiveLockingMode}});
    }
    void fileAnotherProgramHoldsIsRefusedAsLockedAtOpening()
    {
        QFETCH(QString, statements);
        QFETCH(QString, release);
        TempProject held(QStringLiteral("held.db"));
        const QString file = held.filePath();
        TempProject open(QStringLiteral("open.db"));
        const int openWell = db()->well()->id();
        SqliteShell other(file);
        if (!other.isRunning())
            QSKIP(qPrintable(other.error()));
        QVERIFY2(other.run(statements), qPrintable(other.error()));
        const auto files = filesUnder(file);

        const QString message =
            QStringLiteral("Another program holds the project file locked (The project file \"%1\" cannot be opened: "
                           "database is locked)")
                .arg(QDir::toNativeSeparators(file));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        QVERIFY(!db()->open(file));
        QCOMPARE(db()->lastError(), message);
        QCOMPARE(db()->fileName(), open.filePath());
        QCOMPARE(db()->well()->id(), openWell);
        QVERIFY(filesUnder(file) == files);
        QVERIFY2(other.run(release), qPrintable(other.error()));
    }

    // The one wait is a wait: a program that lets the file go within it does not
    // have it refused.
    void fileLetGoWithinTheWaitOpens()
    {
        TempProject held(QStringLiteral("held.db"));
        const QString file = held.filePath();
        TempProject open(QStringLiteral("open.db"));
        SqliteShell other(file);
        if (!other.isRunning())
            QSKIP(qPrintable(other.error()));
        QVERIFY2(other.run(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO config (wlId, cfgKey) VALUES (1, 'theirs');")),
                 qPrintable(other.error()));
        other.send(QStringLiteral(".shell sleep 1\nCOMMIT;"));
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT count(*) FROM config WHERE cfgKey='theirs'")).toInt(), 1);
    }

    // New replaces nothing that another program reads, writes or keeps open, nor deletes
    // its journal or log; it says so, and the project open now stays open. Let go, the
    // file is the other program's as it left it, and New may replace it then.
    void newOverAFileAnotherProgramHoldsIsRefused_data()
    {
        addHoldRows({{"a write transaction on the journal", kWriteTransaction},
                     {"a write transaction in the log", kWriteTransactionInTheLog},
                     {"an exclusive lock", kExclusiveLock},
                     {"exclusive locking mode after a write", kExclusiveLockingMode},
                     {"a reader", kReader},
                     {"another program appending in the log", kAppendingInTheLog}});
    }
    void newOverAFileAnotherProgramHoldsIsRefused()
    {
        QFETCH(QString, statements);
        QFETCH(QString, release);
        TempProject held(QStringLiteral("held.db"));
        const QString file = held.filePath();
        TempProject open(QStringLiteral("open.db"));
        const int openWell = db()->well()->id();
        std::map<QString, QByteArray> files;
        {
            SqliteShell other(file);
            if (!other.isRunning())
                QSKIP(qPrintable(other.error()));
            QVERIFY2(other.run(statements), qPrintable(other.error()));
            files = filesUnder(file);

            const QString message =
                QStringLiteral("Another program holds the project file locked (Cannot replace file '%1': database is locked)")
                    .arg(file);
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
            QVERIFY(!db()->create(file));
            QCOMPARE(db()->lastError(), message);
            QCOMPARE(db()->fileName(), open.filePath());
            QCOMPARE(db()->well()->id(), openWell);
            QVERIFY(filesUnder(file) == files);
            QVERIFY(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Hidden | QDir::Files).size() == int(files.size()));
            QVERIFY2(other.run(release), qPrintable(other.error()));
        }
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM config WHERE cfgKey LIKE 'theirs%'")).toInt(),
                 int(statements.count(QLatin1String("INSERT"))));
        QVERIFY2(db()->create(file), qPrintable(db()->lastError()));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT count(*) FROM config")).toInt(), 0);
    }

    // The log, its index and the journal beside the open file are its own: a new project
    // takes none of their names, nor one whose own log, index or journal would be one of
    // them, or the open file itself under any of its names. The project is refused
    // before anything is closed: the open project stays open, and saves go on.
    void newNamedAfterTheOpenProjectsOwnFilesIsRefused_data()
    {
        QTest::addColumn<QString>("openName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("linkedTo"); // the suffix of the open file's name the new name links to
        QTest::addColumn<bool>("hardLink");
        const QString beside = QStringLiteral("a name of the files the open project");
        const QString itself = QStringLiteral("the project open now");
        QTest::addColumn<QString>("said");
        QTest::newRow("its log") << "well.db" << "well.db-wal" << QString() << false << beside;
        QTest::newRow("its log's index") << "well.db" << "well.db-shm" << QString() << false << beside;
        QTest::newRow("its journal") << "well.db" << "well.db-journal" << QString() << false << beside;
        QTest::newRow("a link to its log") << "well.db" << "link" << "-wal" << false << beside;
        QTest::newRow("a name whose journal is the open file") << "well.db-journal" << "well.db" << QString() << false
                                                               << beside;
        QTest::newRow("a name whose log is the open file") << "well.db-wal" << "well.db" << QString() << false << beside;
        QTest::newRow("the open file itself") << "well.db" << "well.db" << QString() << false << itself;
        QTest::newRow("a link to the open file") << "well.db" << "link.db" << "" << false << itself;
        QTest::newRow("another name of the open file") << "well.db" << "same.db" << QString() << true << itself;
    }
    void newNamedAfterTheOpenProjectsOwnFilesIsRefused()
    {
        QFETCH(QString, openName);
        QFETCH(QString, newName);
        QFETCH(QString, linkedTo);
        QFETCH(bool, hardLink);
        QFETCH(QString, said);
        TempProject open(openName);
        QVERIFY(open.isOpen());
        MwdTable* table = MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
        const int track = table->header().trackId;
        QVERIFY(table->appendRecords(QList<MwdRecord>(5)));
        const QString target = open.path(newName);
        if (!linkedTo.isNull())
            QVERIFY(QFile::link(open.filePath() + linkedTo, target));
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(open.filePath()).constData(), QFile::encodeName(target).constData()), 0);
        const auto files = filesUnder(open.filePath());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("a new project cannot"));
        QVERIFY(!db()->create(target));
        QVERIFY2(db()->lastError().startsWith(QStringLiteral("\"%1\" is %2").arg(QDir::toNativeSeparators(target), said)),
                 qPrintable(db()->lastError()));
        QCOMPARE(db()->newFileRefusal(target), db()->lastError());
        QCOMPARE(db()->fileName(), open.filePath());
        QVERIFY(filesUnder(open.filePath()) == files);
        QVERIFY(table->appendRecords(QList<MwdRecord>(3)));
        db()->close();
        QCOMPARE(committedValue(open.filePath(), QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(),
                 8);
    }

    // No file the operator names is put in the place of one the open project keeps (the
    // file under any of its names, its log, the log's index, its journal): refused before
    // anything is copied or written, the project stays open with its files as they were,
    // nothing is left at the name, and saves go on.
    void outputsNamedAfterTheOpenProjectsOwnFilesAreRefused_data()
    {
        QTest::addColumn<Output>("output");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("linkedTo");
        QTest::addColumn<bool>("hardLink");
        const QList<std::pair<const char*, Output>> outputs{{"backup", Output::Backup},
                                                           {"copy", Output::Copy},
                                                           {"stepped copy", Output::SteppedCopy},
                                                           {"survey export", Output::SurveyExport},
                                                           {"PDF", Output::Pdf},
                                                           {"line appended", Output::AppendedLine}};
        for (const auto& [kind, output] : outputs) {
            QTest::addRow("%s: the project file", kind) << output << "well.db" << QString() << false;
            QTest::addRow("%s: its log", kind) << output << "well.db-wal" << QString() << false;
            QTest::addRow("%s: its log's index", kind) << output << "well.db-shm" << QString() << false;
            QTest::addRow("%s: its journal", kind) << output << "well.db-journal" << QString() << false;
            QTest::addRow("%s: a link to its log", kind) << output << "link.zip" << "-wal" << false;
            QTest::addRow("%s: another name of the project file", kind) << output << "same.db" << QString() << true;
        }
    }
    void outputsNamedAfterTheOpenProjectsOwnFilesAreRefused()
    {
        QFETCH(Output, output);
        QFETCH(QString, name);
        QFETCH(QString, linkedTo);
        QFETCH(bool, hardLink);
        TempProject open(QStringLiteral("well.db"));
        MwdTable* table = MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
        const int track = table->header().trackId;
        QVERIFY(table->appendRecords(rowsFrom(100, 5)));
        const QString target = open.path(name);
        if (!linkedTo.isNull())
            QVERIFY(QFile::link(open.filePath() + linkedTo, target));
        if (hardLink)
            QCOMPARE(::link(QFile::encodeName(open.filePath()).constData(), QFile::encodeName(target).constData()), 0);
        const auto files = filesUnder(open.filePath());
        const QStringList listed = QDir(open.path(QString())).entryList(QDir::Files | QDir::System | QDir::Hidden);

        QString error;
        if (output == Output::Copy) // recorded as the project's last error
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Please choose another file name"));
        QVERIFY(!writeOutput(output, target, &error));
        QVERIFY2(error.startsWith(QStringLiteral("\"%1\" is ").arg(QDir::toNativeSeparators(target)))
                     && error.endsWith(QStringLiteral("nothing else can be written in its place. Please choose another "
                                                      "file name.")),
                 qPrintable(error));
        QCOMPARE(db()->fileName(), open.filePath());
        QVERIFY(filesUnder(open.filePath()) == files);
        QCOMPARE(QDir(open.path(QString())).entryList(QDir::Files | QDir::System | QDir::Hidden), listed);
        QVERIFY(table->appendRecords(rowsFrom(200, 3)));
        db()->close();
        QCOMPARE(committedValue(open.filePath(), QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(),
                 8);
    }

    // A project left in the log's form by a program killed while it saved, opened again and
    // saving: a second process of the program's own library finds it held, and its New is
    // refused; every row either program announced is in the file after.
    void newOfASecondProcessOverAProjectOpenedFromTheLogsFormIsRefused()
    {
        TempProject made(QStringLiteral("open.db"));
        const QString file = made.path(QStringLiteral("killed.db"));
        QVERIFY(db()->create(file));
        const int track = TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("GR")});
        QVERIFY(track != -1);
        db()->close();
        QProcess writer;
        writer.start(QStringLiteral(PROJECT_PEER), {QStringLiteral("append"), file, QString::number(track)});
        QByteArray said;
        while (!said.contains("announced 100\n")) {
            QVERIFY2(writer.waitForReadyRead(60000), said.constData());
            said += writer.readAllStandardOutput();
        }
        writer.kill();
        QVERIFY(writer.waitForFinished());
        said += writer.readAllStandardOutput();
        const QList<QByteArray> lines = said.trimmed().split('\n');
        QVERIFY(lines.constLast().startsWith("announced "));
        const int announcedByTheKilled = lines.constLast().mid(10).toInt();
        QVERIFY(QFileInfo(file + "-wal").size() > 0);
        QCOMPARE(fileBytes(file).mid(18, 2), QByteArray("\x02\x02"));

        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        MwdTable* table = MwdTables::instance()->table(track);
        QVERIFY(table);
        QVERIFY(table->rowCount() >= announcedByTheKilled);
        QVERIFY(table->appendRecords(rowsFrom(5000, 10)));
        const QString newer = runPeer({QStringLiteral("new"), file});
        QVERIFY2(newer.startsWith(QStringLiteral("refused\tAnother program holds the project file locked")),
                 qPrintable(newer));
        for (int i = 0; i < 10; ++i)
            QVERIFY2(table->appendRecords({rowAtDepth(6000 + i)}), qPrintable(db()->lastError()));
        const int held = table->rowCount();
        QCOMPARE(table->unsavedCount(), 0);
        db()->close();
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(), held);
    }

    // However the program touches the open project file, another program still finds it
    // held: its lock on the file, and its share of the log's index, which no descriptor
    // opened and closed beside SQLite's may drop.
    void anotherProcessFindsTheOpenFileHeldAfterEveryTouch_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<Touch>("touch");
        const QList<std::pair<const char*, Touch>> touches{
            {"opened", Touch::Opened},
            {"opened again", Touch::OpenedAgain},
            {"another file refused", Touch::AnotherFileRefused},
            {"rows saved", Touch::RowsSaved},
            {"a setting stored", Touch::SettingStored},
            {"a backup made", Touch::BackupMade},
            {"a copy made", Touch::CopyMade},
            {"surveys exported", Touch::SurveysExported},
            {"New refused over its log", Touch::NewRefusedOverItsLog},
            {"a backup refused over its index", Touch::BackupRefusedOverItsIndex}};
        for (const auto& [name, touch] : touches) {
            QTest::addRow("killed in the log's form, %s", name) << Form::KilledInTheLogsForm << touch;
            QTest::addRow("closed in the journal's form, %s", name) << Form::ClosedInTheJournalsForm << touch;
        }
    }
    void anotherProcessFindsTheOpenFileHeldAfterEveryTouch()
    {
        QFETCH(Form, form);
        QFETCH(Touch, touch);
        TempProject made(QStringLiteral("other.db"));
        const QString file = made.path(QStringLiteral("well.db"));
        const int track = makeProjectIn(file, form);
        QVERIFY(track != -1);
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        QString error;
        switch (touch) {
        case Touch::Opened: break;
        case Touch::OpenedAgain: QVERIFY2(db()->open(file), qPrintable(db()->lastError())); break;
        case Touch::AnotherFileRefused:
            QVERIFY(testsupport::writeFileBytes(made.path(QStringLiteral("text.db")), QByteArray("text\n").repeated(500)));
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("not a project file"));
            QVERIFY(!db()->open(made.path(QStringLiteral("text.db"))));
            break;
        case Touch::RowsSaved: QVERIFY(MwdTables::instance()->table(track)->appendRecords(rowsFrom(1, 5))); break;
        case Touch::SettingStored: QVERIFY(MwdWellConfig::instance()->setValue("decoder/touched", 5)); break;
        case Touch::BackupMade: QVERIFY2(writeOutput(Output::Backup, made.path("b.zip"), &error), qPrintable(error)); break;
        case Touch::CopyMade:
            QVERIFY2(writeOutput(Output::Copy, made.path("c.db"), &error), qPrintable(error));
            QVERIFY2(writeOutput(Output::SteppedCopy, made.path("s.db"), &error), qPrintable(error));
            break;
        case Touch::SurveysExported:
            QVERIFY2(writeOutput(Output::SurveyExport, made.path("w.txt"), &error), qPrintable(error));
            break;
        case Touch::NewRefusedOverItsLog:
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("a new project cannot"));
            QVERIFY(!db()->create(file + "-wal"));
            break;
        case Touch::BackupRefusedOverItsIndex: QVERIFY(!writeOutput(Output::Backup, file + "-shm", &error)); break;
        }
        QCOMPARE(db()->fileName(), file);
        QCOMPARE(locksSeenByAnotherProcess(file), QStringLiteral("file held index held hold held"));
        QVERIFY(MwdTables::instance()->table(track)->appendRecords(rowsFrom(100, 2)));
    }

    // Any library in the process may open the open project's file, its log or its index by
    // name and close it again (a file dialog reading a listed file's type does): the close
    // drops SQLite's own locks on that file, not the project's hold. Another process still
    // finds the file held; a second process of the program's own library is refused both
    // New over it and opening it; and every row saved before and after is in the file.
    void holdOutlastsADescriptorOfTheOpenFileClosedInTheProcess_data()
    {
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("closed"); // the suffix of the file opened and closed
        for (const auto& [name, suffix] : {std::pair{"the file", ""}, {"its log", "-wal"}, {"its log's index", "-shm"}}) {
            QTest::addRow("killed in the log's form, %s", name) << Form::KilledInTheLogsForm << QString::fromLatin1(suffix);
            QTest::addRow("closed in the journal's form, %s", name)
                << Form::ClosedInTheJournalsForm << QString::fromLatin1(suffix);
        }
    }
    void holdOutlastsADescriptorOfTheOpenFileClosedInTheProcess()
    {
        QFETCH(Form, form);
        QFETCH(QString, closed);
        TempProject made(QStringLiteral("other.db"));
        const QString file = made.path(QStringLiteral("well.db"));
        const int track = makeProjectIn(file, form);
        QVERIFY(track != -1);
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        MwdTable* table = MwdTables::instance()->table(track);
        QVERIFY(table);
        QVERIFY(table->appendRecords(rowsFrom(1, 5)));

        const int descriptor = ::open(QFile::encodeName(file + closed).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(descriptor != -1);
        ::close(descriptor);
        QVERIFY(table->appendRecords(rowsFrom(10, 5)));
        const QString newer = runPeer({QStringLiteral("new"), file});
        QVERIFY2(newer.startsWith(QStringLiteral("refused\tAnother program holds the project file locked")),
                 qPrintable(newer));
        const QString opener = runPeer({QStringLiteral("open"), file});
        QVERIFY2(opener.startsWith(QStringLiteral("refused\tAnother program holds the project file locked")),
                 qPrintable(opener));
        const QString locks = locksSeenByAnotherProcess(file);
        QVERIFY2(locks.endsWith(QLatin1String(" hold held")), qPrintable(locks));
        QVERIFY2(table->appendRecords(rowsFrom(20, 5)), qPrintable(db()->lastError()));
        QCOMPARE(table->unsavedCount(), 0);
        const int held = table->rowCount();
        db()->close();
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(), held);
    }

    // Another program that reads the file in the journal's form and keeps reading: the
    // switch to the log waits for it once as the file opens, which says so then; saves
    // made while it still reads are refused at once instead of waiting for it each time
    // (here it lets go four seconds on, which a wait would have seen), their rows kept and
    // stored by the first save after it let go.
    void readerHoldingTheFileIsToldAtOpeningAndSavesDoNotWaitForIt()
    {
        TempProject made(QStringLiteral("other.db"));
        const QString file = made.path(QStringLiteral("well.db"));
        const int track = makeProjectIn(file, Form::ClosedInTheJournalsForm);
        QVERIFY(track != -1);
        QVERIFY(db()->open(file)); // makes what opening adds, so that the next opening writes nothing
        db()->close();
        TempProject open(QStringLiteral("open.db"));
        SqliteShell reader(file);
        if (!reader.isRunning())
            QSKIP(qPrintable(reader.error()));
        QVERIFY2(reader.run(QStringLiteral("BEGIN; SELECT count(*) FROM wl;")), qPrintable(reader.error()));

        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        QCOMPARE(db()->holdOfAnotherProgram(),
                 QStringLiteral("Another program holds the project file \"%1\": nothing is saved into it until that "
                                "program lets it go, and what is not saved is kept until then.")
                     .arg(QDir::toNativeSeparators(file)));
        MwdTable* table = MwdTables::instance()->table(track);
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Another program holds the project file locked"));
        QVERIFY(!table->appendRecords(rowsFrom(1, 3)));
        reader.send(QStringLiteral(".shell sleep 4\nCOMMIT;"));
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Another program holds the project file locked"));
        QVERIFY(!table->appendRecords(rowsFrom(10, 3)));
        QCOMPARE(table->unsavedCount(), 6);
        QVERIFY2(reader.run(QStringLiteral("SELECT 1;")), qPrintable(reader.error())); // it has let go
        QVERIFY2(table->appendRecords(rowsFrom(20, 3)), qPrintable(db()->lastError()));
        QCOMPARE(db()->holdOfAnotherProgram(), QString());
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(), 9);
    }

    // SQLite rolls a journal left by a write that did not end back into the file as it
    // first reads it. The check reads the file without changing it: a file it refuses
    // is left with its journal byte for byte; one that opens is rolled back, as any
    // program opening it would, and shows its last commit.
    void journalOfAnUnfinishedWriteIsRolledBackOnlyIntoAFileThatOpens_data()
    {
        QTest::addColumn<HotFile>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("a project") << HotFile::Project << QString();
        QTest::newRow("a project of another version")
            << HotFile::OtherVersion << QStringLiteral("Database version '439' is not supported");
        QTest::newRow("another program's file") << HotFile::NotAProject << QStringLiteral("Velmora data is not found");
    }
    void journalOfAnUnfinishedWriteIsRolledBackOnlyIntoAFileThatOpens()
    {
        QFETCH(HotFile, kind);
        QFETCH(QString, message);
        TempProject made(QStringLiteral("source.db"));
        const QString source = made.filePath();
        if (kind == HotFile::OtherVersion)
            QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlVersion=439")));
        db()->close();
        if (kind == HotFile::NotAProject)
            QVERIFY(testsupport::writeFileBytes(source, QByteArray()));
        QVERIFY(addBallast(source, QStringLiteral("committed")));
        const QString file = made.path(QStringLiteral("left.db"));
        QVERIFY(makeFileWithHotJournal(source, file));
        QVERIFY2(fileBytes(file) != fileBytes(source), "the write did not reach the file before its commit");
        TempProject open(QStringLiteral("open.db"));
        const auto files = filesUnder(file);
        QVERIFY(files.count(file + "-journal"));

        if (!message.isEmpty()) {
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
            QVERIFY(!db()->open(file));
            QCOMPARE(db()->lastError(), message);
            QCOMPARE(db()->fileName(), open.filePath());
            QVERIFY(filesUnder(file) == files);
            return;
        }
        QVERIFY2(db()->open(file), qPrintable(db()->lastError()));
        QVERIFY(!QFileInfo::exists(file + "-journal"));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT group_concat(DISTINCT tag) FROM ballast")).toString(),
                 QStringLiteral("committed"));
        QCOMPARE(testsupport::sqlValue(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A file on a read-only disk is read as any other; that nothing can be saved into
    // it is known as it opens, not at the first save.
    void readOnlyFileIsToldAtOpening()
    {
        QTemporaryDir dir;
        testsupport::SmallFilesystem medium(dir.filePath(QStringLiteral("medium")), 4 << 20);
        if (!medium.mounted())
            QSKIP(qPrintable(medium.error()));
        TempProject project;
        QVERIFY(sqlExec(QStringLiteral("UPDATE wl SET wlName='archived'")));
        QVERIFY(db()->open(project.filePath())); // makes what opening adds
        QCOMPARE(db()->writeRefusal(), QString());
        db()->close();
        const QString copied = medium.filePath(QStringLiteral("well.db"));
        QVERIFY(QFile::copy(project.filePath(), copied));
        QVERIFY(medium.makeReadOnly());

        QVERIFY2(db()->open(copied), qPrintable(db()->lastError()));
        QCOMPARE(db()->well()->data.name, QStringLiteral("archived"));
        QCOMPARE(db()->writeRefusal(),
                 QStringLiteral("The project file cannot be written to: it, its folder or its disk is read-only"));
        QVERIFY(db()->create(project.path(QStringLiteral("writable.db"))));
        QCOMPARE(db()->writeRefusal(), QString());
    }
};

VELMORA_TEST_MAIN(TestProjectHeldFiles)
#include "tst_project_held_files.moc"
