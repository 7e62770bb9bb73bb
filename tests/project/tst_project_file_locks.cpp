// The open project file keeps its locks, SQLite's own and the program's hold, from before
// its connection opens until after it closes, whatever else the program opens: no part of
// it opens and closes a descriptor of the file, its log or the log's index while SQLite
// holds them, since that close would drop every lock the process holds there. Another
// process of the project library checks what it finds.
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/ProjectFileHold.h"
#include "project/SqliteFileClaim.h"
#include "project/gui/ProjectBackup.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

#include <unistd.h>

using testsupport::committedValue;
using testsupport::fileBytes;
using testsupport::makeProjectIn;
using testsupport::rowsFrom;
using testsupport::TempProject;
using Form = testsupport::ProjectForm;

namespace {

MwdDatabase* db()
{
    return MwdDatabase::instance();
}

// What the second process of the project library says: its lines, once it ended.
QString runPeer(const QStringList& arguments)
{
    return testsupport::runProjectPeer(QStringLiteral(PROJECT_PEER), arguments);
}

// What a part of the program takes on a file before it opens or replaces it.
enum class Probe { Hold, Claim };

// Where a test's name leads: to one of the open project's files under its own name
// (its name and the suffix), or under another name in its folder, a link or a hard link.
struct OwnFileName {
    QString suffix;
    QString other {};
    bool hardLink = false;
};

// The name, made in the project's folder where it is another name; empty when it could
// not be made.
QString nameOfOwnFile(const TempProject& folder, const QString& file, const OwnFileName& name)
{
    const QString own = file + name.suffix;
    if (name.other.isEmpty())
        return own;
    const QString other = folder.path(name.other);
    const bool made = name.hardLink ? ::link(QFile::encodeName(own).constData(), QFile::encodeName(other).constData()) == 0
                                    : QFile::link(own, other);
    return made ? other : QString();
}

// The table of the track once the project file at the path is open; null when the
// project was not made or does not open.
MwdTable* openedTrack(const QString& file, int track)
{
    return track != -1 && db()->open(file) ? MwdTables::instance()->table(track) : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(OwnFileName)

class TestProjectFileLocks : public QObject {
    Q_OBJECT
private slots:
    // Opening, as a project, one of the files the open project keeps beside it (its log,
    // the log's index, its journal, under any of their names) is refused before anything
    // opens it: a descriptor of it closed again here would drop the locks SQLite holds on
    // it for the open project. The project stays open and held, and saves go on.
    void openingAFileTheOpenProjectKeepsIsRefusedAndLeavesItHeld_data()
    {
        QTest::addColumn<OwnFileName>("name");
        const QList<std::pair<const char*, OwnFileName>> names{
            {"its log", {QStringLiteral("-wal")}},
            {"its log's index", {QStringLiteral("-shm")}},
            {"its journal", {QStringLiteral("-journal")}},
            {"a link to its log's index", {QStringLiteral("-shm"), QStringLiteral("index.db")}},
            {"another name of its log's index", {QStringLiteral("-shm"), QStringLiteral("index.db"), true}},
            {"another name of its log", {QStringLiteral("-wal"), QStringLiteral("log.db"), true}}};
        for (const auto& [kind, name] : names)
            QTest::newRow(kind) << name;
    }
    void openingAFileTheOpenProjectKeepsIsRefusedAndLeavesItHeld()
    {
        QFETCH(OwnFileName, name);
        TempProject made(QStringLiteral("other.db"));
        const QString file = made.path(QStringLiteral("well.db"));
        const int track = makeProjectIn(file, Form::KilledInTheLogsForm);
        MwdTable* table = openedTrack(file, track);
        QVERIFY2(table, qPrintable(db()->lastError()));
        QVERIFY(table->appendRecords(rowsFrom(1, 5)));
        const QString opened = nameOfOwnFile(made, file, name);
        QVERIFY(!opened.isEmpty());

        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("keeps beside it while it is open"));
        QVERIFY(!db()->open(opened));
        const QString held = testsupport::heldFromAnotherProcess(QStringLiteral(PROJECT_PEER), file);
        QVERIFY2(held.isEmpty(), qPrintable(held));
        QCOMPARE(db()->lastError(),
                 QStringLiteral("\"%1\" is one of the files the open project \"%2\" keeps beside it while it is open: "
                                "it is not read as another file. Please choose another file.")
                     .arg(QDir::toNativeSeparators(opened), QDir::toNativeSeparators(file)));
        QCOMPARE(db()->fileName(), file);
        QVERIFY2(table->appendRecords(rowsFrom(10, 5)), qPrintable(db()->lastError()));
        QCOMPARE(table->unsavedCount(), 0);
        const int rows = table->rowCount();
        db()->close();
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(), rows);
    }

    // A hold or a file claim taken in this process on a file it has open (the open project
    // under any of its names, its log, the log's index) opens no descriptor of it, whose
    // close would drop SQLite's locks there: the hold holds nothing and sees no other
    // program, the claim is not taken, and, both gone, another process still finds the
    // project held.
    void holdOrClaimOnAFileThisProcessHasOpenLeavesItsLocks_data()
    {
        QTest::addColumn<Probe>("probe");
        QTest::addColumn<OwnFileName>("name");
        const QList<std::pair<const char*, OwnFileName>> names{
            {"the project file", {QString()}},
            {"another name of the project file", {QString(), QStringLiteral("same.db"), true}},
            {"a link to the project file", {QString(), QStringLiteral("link.db")}},
            {"its log", {QStringLiteral("-wal")}},
            {"its log's index", {QStringLiteral("-shm")}},
            {"another name of its log's index", {QStringLiteral("-shm"), QStringLiteral("index.db"), true}}};
        for (const auto& [kind, name] : names) {
            QTest::addRow("hold, %s", kind) << Probe::Hold << name;
            QTest::addRow("claim, %s", kind) << Probe::Claim << name;
        }
    }
    void holdOrClaimOnAFileThisProcessHasOpenLeavesItsLocks()
    {
        QFETCH(Probe, probe);
        QFETCH(OwnFileName, name);
        TempProject made(QStringLiteral("other.db"));
        const QString file = made.path(QStringLiteral("well.db"));
        const int track = makeProjectIn(file, Form::KilledInTheLogsForm);
        MwdTable* table = openedTrack(file, track);
        QVERIFY2(table, qPrintable(db()->lastError()));
        const QString probed = nameOfOwnFile(made, file, name);
        QVERIFY(!probed.isEmpty());

        bool took = false;
        if (probe == Probe::Hold) {
            const ProjectFileHold hold(probed);
            took = hold.holds(probed) || hold.isHeldElsewhere();
        } else {
            took = SqliteFileClaim(probed).isTaken();
        }
        const QString held = testsupport::heldFromAnotherProcess(QStringLiteral(PROJECT_PEER), file);
        QVERIFY2(held.isEmpty(), qPrintable(held));
        QVERIFY(!took);
        QVERIFY2(table->appendRecords(rowsFrom(10, 5)), qPrintable(db()->lastError()));
        const int rows = table->rowCount();
        db()->close();
        QCOMPARE(committedValue(file, QStringLiteral("SELECT count(*) FROM nv WHERE trackId=%1").arg(track)).toInt(), rows);
    }

    // The open project is held from before its connection opens until after it closes,
    // whichever way it comes and goes: made new, copied to a backup, a file of a later
    // format opened read-only in its place and copied too, another file refused, the
    // first opened again, closed. After each step another process finds the project open
    // then held (SQLite, which holds no lock between reads of a file it only reads, holds
    // the one of the later format by the hold alone) and every other file free.
    void onlyTheOpenProjectIsHeldThroughNewOpenBackupSwitchAndClose()
    {
        TempProject made(QStringLiteral("other.db"));
        const QString first = made.path(QStringLiteral("first.db"));
        const QString later = made.path(QStringLiteral("later.db"));
        const QString text = made.path(QStringLiteral("text.db"));
        QVERIFY(db()->create(later));
        db()->close();
        QByteArray header = fileBytes(later);
        header[18] = '\5'; // a write version no SQLite writes yet
        QVERIFY(testsupport::writeFileBytes(later, header));
        QVERIFY(testsupport::writeFileBytes(text, QByteArray("text\n").repeated(500)));
        QString error;
        const auto backup = [&](const char* name) {
            return writeProjectBackup(nullptr, made.path(QLatin1String(name)), QStringLiteral("well.db"), &error)
                == BackupOutcome::Written;
        };
        struct Step {
            const char* name;
            std::function<bool()> act;
            QString open; // the project open after it; empty for none
        };
        const QList<Step> steps{
            {"New", [&] { return db()->create(first); }, first},
            {"a backup", [&] { return backup("first.zip"); }, first},
            {"a later format opened", [&] { return db()->open(later) && !db()->writeRefusal().isEmpty(); }, later},
            {"a backup of it", [&] { return backup("later.zip"); }, later},
            {"another file refused",
             [&] {
                 QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("not a project file"));
                 return !db()->open(text);
             },
             later},
            {"the first opened again", [&] { return db()->open(first); }, first},
            {"closed", [&] { return db()->close(), true; }, QString()}};
        for (const Step& step : steps) {
            QVERIFY2(step.act(), qPrintable(QStringLiteral("%1: %2 %3").arg(step.name, db()->lastError(), error)));
            QCOMPARE(db()->fileName(), step.open);
            for (const QString& file : {first, later}) {
                const QString locks = runPeer({QStringLiteral("locks"), file});
                const QString seen = QStringLiteral("%1, %2: %3").arg(step.name, QFileInfo(file).fileName(), locks);
                if (file != step.open) {
                    QVERIFY2(locks.startsWith(QLatin1String("file free ")) && locks.endsWith(QLatin1String(" hold free")),
                             qPrintable(seen));
                } else if (file == first) {
                    const QString held = testsupport::heldFromAnotherProcess(QStringLiteral(PROJECT_PEER), file);
                    QVERIFY2(held.isEmpty(), qPrintable(seen + QStringLiteral("; ") + held));
                } else {
                    QVERIFY2(locks.endsWith(QLatin1String(" hold held")), qPrintable(seen));
                    const QString opener = runPeer({QStringLiteral("open"), file});
                    QVERIFY2(opener.startsWith(QLatin1String("refused\tAnother program holds the project file locked")),
                             qPrintable(seen + QStringLiteral("; ") + opener));
                }
            }
        }
    }
};

VELMORA_TEST_MAIN(TestProjectFileLocks)
#include "tst_project_file_locks.moc"
