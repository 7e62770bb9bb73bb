// Project files the main window is refused: a damaged last project is refused at
// start-up as any other and left whole, the open file asked for again and refused
// stays open, and every refusal says its cause in the operator's language first,
// SQLite's own text after it.
#include "app/vMainWnd.h"
#include "base/IoErrorText.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

using testsupport::fileBytes;
using testsupport::MainWindowFixture;

namespace {

const QString kLogoCutShortStatement = QStringLiteral("UPDATE wl SET wlLogo=randomblob(20000)");

// A closed project whose logging rows fill many pages, the last of which is then zeroed,
// as a bad sector leaves it: the rows opening reads are whole, the file is not.
bool makeProjectWithAPageZeroed(const QString& file)
{
    MwdDatabase* database = MwdDatabase::instance();
    if (!database->create(file)
        || !testsupport::sqlExec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE "
                                                "i<3000) INSERT INTO nv(trackId,nvData) SELECT 1, zeroblob(64) FROM n")))
        return false;
    const int pageSize = testsupport::sqlValue(QStringLiteral("PRAGMA page_size")).toInt();
    database->close();
    QFile bytes(file);
    return pageSize > 0 && bytes.open(QIODevice::ReadWrite) && bytes.seek(bytes.size() - pageSize)
        && bytes.write(QByteArray(pageSize, '\0')) == pageSize;
}

bool writeHeaderField(const QString& file, int offset, const QByteArray& field)
{
    QFile bytes(file);
    return bytes.open(QIODevice::ReadWrite) && bytes.seek(offset) && bytes.write(field) == field.size();
}

// A closed project whose header's field at `offset` holds the bytes.
bool makeProjectWithHeaderField(const QString& file, int offset, const QByteArray& field)
{
    if (!MwdDatabase::instance()->create(file))
        return false;
    MwdDatabase::instance()->close();
    return writeHeaderField(file, offset, field);
}

bool hasNothingBesideIt(const QString& file)
{
    return !QFile::exists(file + "-wal") && !QFile::exists(file + "-shm") && !QFile::exists(file + "-journal");
}

enum class ProjectRefusal {
    Damaged,
    PageDamaged,
    UnknownFormat,
    TextEncodingChanged,
    PageCountLowered,
    ColumnRenamed,
    Missing,
    NotAProject,
    Folder,
    CannotBeMade,
    NewOnAFullDisk,
    Locked,
    NewOverAFileHeld,
    Gone,
    TemporaryDiskFull,
    OpenedReadOnly,
    LaterWriteFormat,
};

// What a refusal needs a disk of its own for.
bool needsOwnDisk(ProjectRefusal refusal)
{
    return refusal == ProjectRefusal::TemporaryDiskFull || refusal == ProjectRefusal::NewOnAFullDisk
        || refusal == ProjectRefusal::OpenedReadOnly;
}

} // namespace

Q_DECLARE_METATYPE(ProjectRefusal)

class ProjectRefusalsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }

    // A project file whose well logo is cut short still gives its well's id and version:
    // it is refused before anything is written into it, and the default project opens.
    void damagedLastProjectIsRefusedAtStartAndLeftWhole()
    {
        QTemporaryDir dir;
        const QString last = dir.filePath(QStringLiteral("well.db"));
        QVERIFY(testsupport::makeProjectWithValueCutShort(last, kLogoCutShortStatement));
        const QByteArray bytes = fileBytes(last);
        QSettings().setValue(QStringLiteral("database/recent"), QStringList{last});

        MainWindowFixture f;
        const QStringList lines = f.sessionTexts();
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join(u'\n')));
        const QString native = QDir::toNativeSeparators(last);
        QCOMPARE(lines[0].trimmed(),
                 QStringLiteral("Database \"well.db\" error: The project file is damaged (The project file \"%1\" "
                                "cannot be opened: database disk image is malformed)")
                     .arg(native));
        QCOMPARE(lines[1],
                 QStringLiteral("Previously used file \"%1\" could not be opened; it stays in the recent files. "
                                "Use default file.")
                     .arg(native));
        QCOMPARE(MwdDatabase::instance()->fileName(), MainWindowFixture::defaultProjectFile());
        QCOMPARE(fileBytes(last), bytes);
        QVERIFY(hasNothingBesideIt(last));
    }

    void openFileAskedForAgainAndRefusedStaysOpen_data()
    {
        QTest::addColumn<bool>("replaced"); // by a file that is no project; else deleted
        QTest::newRow("deleted meanwhile") << false;
        QTest::newRow("replaced by a file that is no project") << true;
    }
    void openFileAskedForAgainAndRefusedStaysOpen()
    {
        QFETCH(bool, replaced);
        QTemporaryDir dir;
        const QString well7 = dir.filePath(QStringLiteral("well7.db"));
        MainWindowFixture f;
        QVERIFY(f.window().openDatabase(well7, true));
        const int well = MwdDatabase::instance()->well()->id();
        QVERIFY(QFile::remove(MainWindowFixture::defaultProjectFile()));
        if (replaced) {
            const QString other = dir.filePath(QStringLiteral("other"));
            QVERIFY(testsupport::writeFileBytes(other, QByteArray("not a project\n").repeated(100)));
            QCOMPARE(std::rename(QFile::encodeName(other).constData(), QFile::encodeName(well7).constData()), 0);
        } else {
            QVERIFY(QFile::remove(well7));
        }

        f.modal().clickNext(QMessageBox::Ok);
        QVERIFY(!f.window().openDatabase(well7, false));
        QCOMPARE(f.modal().pending(), 0); // the question was asked and answered inside
        QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("Cannot open database|Database \"well7.db\" error: ")),
                 qPrintable(f.modal().lastSeenText()));
        QCOMPARE(MwdDatabase::instance()->fileName(), well7);
        QCOMPARE(MwdDatabase::instance()->well()->id(), well);
        QVERIFY(!QFile::exists(MainWindowFixture::defaultProjectFile()));
        QCOMPARE(f.window().windowTitle(), QStringLiteral("Velmora v4.59 -[%1]").arg(well7));
    }

    void refusalsSayTheirCauseInTheOperatorsLanguage_data()
    {
        QTest::addColumn<ProjectRefusal>("refusal");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("said");   // the cause, in the operator's words
        QTest::addColumn<QString>("sqlite"); // SQLite's or the system's text after it; empty when none follows
        const auto both = [](const char* name, ProjectRefusal refusal, const QString& english, const QString& russian,
                             const QString& sqlite) {
            QTest::newRow(qPrintable(QStringLiteral("%1, English").arg(QLatin1String(name))))
                << refusal << QStringLiteral("English") << english << sqlite;
            QTest::newRow(qPrintable(QStringLiteral("%1, Russian").arg(QLatin1String(name))))
                << refusal << QStringLiteral("Russian") << russian << sqlite;
        };
        both("a damaged file", ProjectRefusal::Damaged, QStringLiteral("The project file is damaged"),
             QStringLiteral("Файл проекта повреждён"), QStringLiteral("database disk image is malformed"));
        // SQLite's reason, never the line of its check that names pages and routines.
        both("a page damaged", ProjectRefusal::PageDamaged, QStringLiteral("The project file is damaged"),
             QStringLiteral("Файл проекта повреждён"), QStringLiteral("database disk image is malformed"));
        both("a file format no SQLite writes", ProjectRefusal::UnknownFormat,
             QStringLiteral("The project file is damaged"), QStringLiteral("Файл проекта повреждён"),
             QStringLiteral("unsupported file format"));
        // The list of tables, or a table, no longer reads.
        both("a header saying UTF-16 text", ProjectRefusal::TextEncodingChanged,
             QStringLiteral("The project file is damaged"), QStringLiteral("Файл проекта повреждён"),
             QStringLiteral("malformed database schema"));
        both("a header with a lowered page count", ProjectRefusal::PageCountLowered,
             QStringLiteral("The project file is damaged"), QStringLiteral("Файл проекта повреждён"),
             QStringLiteral("database disk image is malformed"));
        both("a column another program renamed", ProjectRefusal::ColumnRenamed,
             QStringLiteral("The project file is not laid out as a project"),
             QStringLiteral("Файл проекта устроен не как проект"), QStringLiteral("\"trackId\""));
        both("a file that is not there", ProjectRefusal::Missing, QStringLiteral("The project file cannot be found"),
             QStringLiteral("Файл проекта не найден"), QStringLiteral("ENOENT"));
        both("a file of another kind", ProjectRefusal::NotAProject, QStringLiteral("The file is not a project file"),
             QStringLiteral("Файл не является файлом проекта"), QStringLiteral("file is not a database"));
        both("a folder", ProjectRefusal::Folder, QStringLiteral("is a folder, not a project file"),
             QStringLiteral("— это папка, а не файл проекта"), QString());
        both("a new file in a missing folder", ProjectRefusal::CannotBeMade,
             QStringLiteral("The project file cannot be opened or made: it cannot be read, or its folder is missing or "
                            "cannot be written to"),
             QStringLiteral("Файл проекта нельзя открыть или создать: он недоступен для чтения, либо его папки нет "
                            "или в неё нельзя записывать"),
             QStringLiteral("ENOENT"));
        both("a file another program holds locked", ProjectRefusal::Locked,
             QStringLiteral("Another program holds the project file locked"),
             QStringLiteral("Файл проекта заблокирован другой программой"), QStringLiteral("database is locked"));
        both("a new file over one another program reads", ProjectRefusal::NewOverAFileHeld,
             QStringLiteral("Another program holds the project file locked"),
             QStringLiteral("Файл проекта заблокирован другой программой"), QStringLiteral("database is locked"));
        both("a new file on a full disk", ProjectRefusal::NewOnAFullDisk,
             QStringLiteral("The disk of the project file is full"), QStringLiteral("Диск с файлом проекта заполнен"),
             QStringLiteral("database or disk is full"));
        both("a file opened on a read-only disk", ProjectRefusal::OpenedReadOnly,
             QStringLiteral("The project file cannot be written to: it, its folder or its disk is read-only"),
             QStringLiteral("Файл проекта нельзя изменить: он сам, его папка или диск доступны только для чтения"),
             QString());
        // A write version no SQLite writes yet: read, and told at opening and at each save.
        both("a file of a later format", ProjectRefusal::LaterWriteFormat,
             QStringLiteral("The project file is of a later format, which this program can read but cannot write to"),
             QStringLiteral("Файл проекта записан в более новом формате: эта программа может его читать, но не может "
                            "в него записывать"),
             QStringLiteral("attempt to write a readonly database"));
        both("the open file gone", ProjectRefusal::Gone, QStringLiteral("is gone (deleted or moved)"),
             QStringLiteral("больше не существует (удалён или перемещён)"), QString());
        both("a backup on a full disk of temporary files", ProjectRefusal::TemporaryDiskFull,
             QStringLiteral("Cannot copy the project file: the disk of the temporary copy"),
             QStringLiteral("Не удалось скопировать файл проекта: диск временной копии"),
             QStringLiteral("database or disk is full"));
    }
    void refusalsSayTheirCauseInTheOperatorsLanguage()
    {
        QFETCH(ProjectRefusal, refusal);
        QFETCH(QString, language);
        QFETCH(QString, said);
        QFETCH(QString, sqlite);
        QTemporaryDir dir;
        const QString refused = dir.filePath(QStringLiteral("refused.db"));
        if (refusal == ProjectRefusal::Damaged)
            QVERIFY(testsupport::makeProjectWithValueCutShort(refused, kLogoCutShortStatement));
        if (refusal == ProjectRefusal::PageDamaged)
            QVERIFY(makeProjectWithAPageZeroed(refused));
        if (refusal == ProjectRefusal::UnknownFormat)
            QVERIFY(makeProjectWithHeaderField(refused, 44, QByteArray("\0\0\0\5", 4)));
        if (refusal == ProjectRefusal::TextEncodingChanged)
            QVERIFY(makeProjectWithHeaderField(refused, 56, QByteArray("\0\0\0\2", 4)));
        if (refusal == ProjectRefusal::PageCountLowered)
            QVERIFY(makeProjectWithHeaderField(refused, 28, QByteArray("\0\0\0\3", 4)));
        if (refusal == ProjectRefusal::ColumnRenamed) {
            QVERIFY(MwdDatabase::instance()->create(refused));
            QVERIFY(testsupport::sqlExec(QStringLiteral("ALTER TABLE nv RENAME COLUMN trackId TO track")));
            MwdDatabase::instance()->close();
        }
        if (refusal == ProjectRefusal::NotAProject)
            QVERIFY(testsupport::writeFileBytes(refused, QByteArray("readings\n").repeated(100)));
        if (refusal == ProjectRefusal::Folder)
            QVERIFY(QDir().mkpath(refused));
        if (refusal == ProjectRefusal::Locked || refusal == ProjectRefusal::NewOverAFileHeld)
            QVERIFY(MwdDatabase::instance()->create(refused));
        int laterTrack = -1;
        if (refusal == ProjectRefusal::LaterWriteFormat) {
            QVERIFY(MwdDatabase::instance()->create(refused));
            laterTrack = testsupport::TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("GR")});
            MwdDatabase::instance()->close();
            QVERIFY(writeHeaderField(refused, 18, QByteArray("\5", 1)));
        }
        std::unique_ptr<testsupport::SmallFilesystem> disk;
        if (needsOwnDisk(refusal)) {
            disk = std::make_unique<testsupport::SmallFilesystem>(dir.filePath(QStringLiteral("tmp")), 1 << 20);
            if (!disk->mounted())
                QSKIP(qPrintable(disk->error()));
        }
        if (refusal == ProjectRefusal::OpenedReadOnly) {
            QVERIFY(MwdDatabase::instance()->create(refused));
            MwdDatabase::instance()->close();
            QVERIFY(QFile::copy(refused, disk->filePath(QStringLiteral("well.db"))));
            QVERIFY(disk->makeReadOnly());
        } else if (disk) {
            disk->fill();
        }
        MainWindowFixture f;
        f.switchLanguage(language);
        const QString well7 = dir.filePath(QStringLiteral("well7.db"));
        QVERIFY(f.window().openDatabase(well7, true));

        QString told;
        const auto toldInABox = [&](const std::function<void()>& step) {
            f.modal().clickNext(QMessageBox::Ok);
            step();
            QCOMPARE(f.modal().pending(), 0);
            told = f.modal().lastSeenText();
        };
        switch (refusal) {
        case ProjectRefusal::Damaged:
        case ProjectRefusal::PageDamaged:
        case ProjectRefusal::UnknownFormat:
        case ProjectRefusal::TextEncodingChanged:
        case ProjectRefusal::PageCountLowered:
        case ProjectRefusal::ColumnRenamed:
        case ProjectRefusal::NotAProject:
        case ProjectRefusal::Folder: toldInABox([&] { f.window().openDatabase(refused, false); }); break;
        case ProjectRefusal::Missing:
            toldInABox([&] { f.window().openDatabase(dir.filePath(QStringLiteral("missing.db")), false); });
            break;
        case ProjectRefusal::CannotBeMade:
            toldInABox([&] { f.window().openDatabase(dir.filePath(QStringLiteral("missing/new.db")), true); });
            break;
        case ProjectRefusal::Locked: {
            testsupport::SqliteShell other(refused);
            if (!other.isRunning())
                QSKIP(qPrintable(other.error()));
            QVERIFY2(other.run(QStringLiteral("BEGIN EXCLUSIVE;")), qPrintable(other.error()));
            toldInABox([&] { f.window().openDatabase(refused, false); });
            QVERIFY(other.run(QStringLiteral("ROLLBACK;")));
            break;
        }
        case ProjectRefusal::NewOnAFullDisk:
            toldInABox([&] { f.window().openDatabase(disk->filePath(QStringLiteral("new.db")), true); });
            break;
        case ProjectRefusal::NewOverAFileHeld: {
            testsupport::SqliteShell other(refused);
            if (!other.isRunning())
                QSKIP(qPrintable(other.error()));
            QVERIFY2(other.run(QStringLiteral("BEGIN; SELECT count(*) FROM wl;")), qPrintable(other.error()));
            toldInABox([&] { f.window().openDatabase(refused, true); });
            QVERIFY(other.run(QStringLiteral("COMMIT;")));
            break;
        }
        case ProjectRefusal::OpenedReadOnly:
            QVERIFY(f.window().openDatabase(disk->filePath(QStringLiteral("well.db")), false));
            f.processEvents();
            told = f.sessionTexts().join(u'\n');
            break;
        case ProjectRefusal::LaterWriteFormat: {
            QVERIFY(f.window().openDatabase(refused, false));
            f.processEvents();
            MwdTable* table = MwdTables::instance()->table(laterTrack);
            QVERIFY(table);
            QVERIFY(!table->appendRecords(QList<MwdRecord>(3)));
            f.processEvents();
            told = f.sessionTexts().join(u'\n');
            QVERIFY2(told.count(said) >= 2, qPrintable(told)); // at opening, and at the save
            QCOMPARE(testsupport::fileBytes(refused).at(18), '\5');
            break;
        }
        case ProjectRefusal::Gone: {
            const int track = testsupport::TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("GR")});
            MwdTable* table = MwdTables::instance()->table(track);
            QVERIFY(table);
            QVERIFY(QFile::remove(well7));
            QVERIFY(!table->appendRecords(QList<MwdRecord>(3)));
            told = MwdDatabase::instance()->lastError();
            break;
        }
        case ProjectRefusal::TemporaryDiskFull:
            qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("tmp"))));
            f.modal().chooseNextFile(dir.filePath(QStringLiteral("backup.zip")));
            toldInABox([&] { f.trigger("actionMakeBackup"); });
            qunsetenv("TMPDIR");
            break;
        }
        if (sqlite == QLatin1String("ENOENT")) // the system's reason, said in the language chosen
            sqlite = ioErrorText(ENOENT);
        QVERIFY2(told.contains(said), qPrintable(told));
        // SQLite's reason, never the statement that met it, nor its check's line.
        QVERIFY2(!told.contains(QLatin1String("CREATE")), qPrintable(told));
        QVERIFY2(!told.contains(QLatin1String("***")) && !told.contains(QLatin1String("btree")), qPrintable(told));
        if (sqlite.isEmpty())
            QVERIFY2(told.trimmed().endsWith(said), qPrintable(told));
        else
            QVERIFY2(told.indexOf(sqlite) > told.indexOf(said), qPrintable(told));
    }

    // A file opened where nothing can be saved into it (a read-only disk) is said to take
    // nothing: rows it refuses are kept only until the project closes, never promised
    // to the next save, which that disk refuses as well.
    void rowsAFileOpenedReadOnlyRefusesAreNotPromisedToTheNextSave()
    {
        QTemporaryDir dir;
        testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("medium")), 4 << 20);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        const QString made = dir.filePath(QStringLiteral("well.db"));
        QVERIFY(MwdDatabase::instance()->create(made));
        const int track = testsupport::TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("GR")});
        QVERIFY(track != -1);
        MwdDatabase::instance()->close();
        const QString file = disk.filePath(QStringLiteral("well.db"));
        QVERIFY(QFile::copy(made, file));
        QVERIFY(disk.makeReadOnly());
        MainWindowFixture f;
        QVERIFY(f.window().openDatabase(file, false));
        f.processEvents();
        const qsizetype before = f.sessionTexts().size();

        MwdTable* table = MwdTables::instance()->table(track);
        QVERIFY(table);
        QVERIFY(!table->appendRecords(QList<MwdRecord>(3)));
        f.processEvents();
        const QStringList said = f.sessionTexts().mid(before);
        QVERIFY2(said.size() == 1, qPrintable(said.join(u'|')));
        QVERIFY2(said[0].startsWith(QStringLiteral("Rows could not be saved to the project file, which takes nothing while "
                                                   "it is open; they are kept only until the project closes:\n"
                                                   "The project file cannot be written to")),
                 qPrintable(said[0]));
    }
};

VELMORA_TEST_MAIN(ProjectRefusalsTest)
#include "tst_project_refusals.moc"
