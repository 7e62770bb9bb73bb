// Project files from the main window: fall-backs, the recent list, New, Open
// and backups, and what damaged files and settings must not do.
#include "base/WindowOpening.h"
#include "app/Logger.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "decoder/DecodedValue.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/CompassView.h"
#include "wellpath/SurveyParam.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <tuple>

using testsupport::MainWindowFixture;

namespace {

// Drops a leading clock stamp of the form "hh:mm:ss " (nine characters, colons at indexes 2 and
// 5), so session lines compare without their time; "12:34:56 Database opened" gives "Database
// opened", while a line of nine characters or fewer, or one without colons there, comes back
// unchanged.
QString stampless(const QString& line)
{
    return line.size() > 9 && line[2] == u':' && line[5] == u':' ? line.mid(9) : line;
}

// A project file made the way the program makes one, then closed.
void makeProject(const QString& path)
{
    // The new project stays open as the current one; callers close it themselves when they need
    // the file alone, and a failed QVERIFY here returns only from this helper, not from the test
    // that called it.
    QVERIFY(MwdDatabase::instance()->create(path));
}

// Parent folders are made first, so a path inside a folder that does not exist yet can still be
// written; opening WriteOnly truncates, so an empty array leaves a file of zero bytes.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A valid project file whose schema version this program does not know.
QByteArray newerProjectBytes(const QString& scratch)
{
    // A real project of the program's own making, so only its stored version differs from one this
    // program accepts.
    makeProject(scratch);
    testsupport::sqlExec(QStringLiteral("UPDATE wl SET wlVersion=441"));
    // Closed before its bytes are read, so the copy is taken of the file once no project holds it
    // open.
    MwdDatabase::instance()->close();
    return testsupport::fileBytes(scratch);
}

// The wait's result is not checked: a tool that fails to start or does not end within 30 seconds
// yields whatever output it gave, often nothing, and the caller's comparison then fails on that
// text.
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class ProjectFilesTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before every test function and before each data row of one, so no row
    // starts from the state the previous row left.
    void init() { MainWindowFixture::resetHome(); }

    void damagedDefaultFileIsLeftAsItIs_data();
    void damagedDefaultFileIsLeftAsItIs();
    void failedFileFallsBackToThePreviousOne_data();
    void failedFileFallsBackToThePreviousOne();
    void lastProjectThatDoesNotOpenIsNamedAtStart_data();
    void lastProjectThatDoesNotOpenIsNamedAtStart();
    void rowsDecodedWhileARefusalIsToldAreStored_data();
    void rowsDecodedWhileARefusalIsToldAreStored();
    void openingShowsTheBusyCursorButNotOverAQuestion();
    void recentListKeepsTenNewestFirst();
    void storedSettingsOfAnyShapeAreSurvived_data();
    void storedSettingsOfAnyShapeAreSurvived();
    void newCreatesAndOpenClosesApplets();
    void anotherProjectClearsTheCompass_data();
    void anotherProjectClearsTheCompass();
    void newAndBackupOverTheOpenProjectsOwnFilesAreRefused_data();
    void newAndBackupOverTheOpenProjectsOwnFilesAreRefused();
    void replacingAFileTheProjectDoesNotKeepIsAskedFirst();
    void newFileWithoutSuffixGetsDb();
    void wellEditorsCloseBeforeAnotherFileOpens();
    void backupHoldsAConsistentCopy();
    void backupThatCannotBeWrittenIsReported();
};

// The fall-back used to replace any default.db that did not open.
void ProjectFilesTest::damagedDefaultFileIsLeftAsItIs_data()
{
    // Each row's bytes are written as the default project before the window starts; the test then
    // checks they are still there byte for byte.
    QTest::addColumn<QByteArray>("bytes");
    QTemporaryDir scratch;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("not a project file at all\n").repeated(50);
    // Sixteen bytes that begin like an SQLite database, with the string's terminating zero kept,
    // then 100 bytes of 0x01, so the header looks right but the rest cannot be read as a database.
    QTest::newRow("truncated") << QByteArray("SQLite format 3\0", 16) + QByteArray(100, '\x01');
    // Made while the data function runs: the scratch folder is removed when it returns, but the
    // bytes are already held in the row.
    QTest::newRow("newer schema") << newerProjectBytes(scratch.filePath(QStringLiteral("newer.db")));
}

void ProjectFilesTest::damagedDefaultFileIsLeftAsItIs()
{
    QFETCH(QByteArray, bytes);
    const QString defaultFile = MainWindowFixture::defaultProjectFile();
    writeBytes(defaultFile, bytes);
    MainWindowFixture f;
    // The damaged file must not have been replaced or rewritten on start.
    QCOMPARE(testsupport::fileBytes(defaultFile), bytes);
    const QStringList lines = f.sessionLines();
    // At least the error line and the line that follows it.
    QVERIFY(lines.size() >= 2);
    QVERIFY2(stampless(lines[0]).startsWith(QStringLiteral("Database \"%1\" error: ").arg(QDir::toNativeSeparators(defaultFile))),
             qPrintable(lines[0]));
    // No project is open at all: the title shows empty brackets.
    QVERIFY(MwdDatabase::instance()->fileName().isEmpty());
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Velmora v4.59 -[]"));
}

void ProjectFilesTest::failedFileFallsBackToThePreviousOne_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("garbage") << QStringLiteral("garbage");
    QTest::newRow("empty") << QStringLiteral("empty");
    QTest::newRow("folder, unreadable as a file") << QStringLiteral("folder");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("newer schema") << QStringLiteral("newer");
}

void ProjectFilesTest::failedFileFallsBackToThePreviousOne()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString well7 = dir.filePath(QStringLiteral("well7.db"));
    const QString bad = dir.filePath(QStringLiteral("bad.db"));
    if (kind == QStringLiteral("garbage"))
        writeBytes(bad, QByteArray("garbage").repeated(300));
    else if (kind == QStringLiteral("empty"))
        writeBytes(bad, QByteArray());
    else if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(bad));
    else if (kind == QStringLiteral("newer"))
        writeBytes(bad, newerProjectBytes(dir.filePath(QStringLiteral("scratch.db"))));
    // Only a regular file has bytes to compare later; the folder and missing rows keep an empty
    // array.
    const QByteArray badBefore = QFileInfo(bad).isFile() ? testsupport::fileBytes(bad) : QByteArray();

    MainWindowFixture f;
    // The second argument true lets openDatabase create well7.db; the failing call below passes
    // false.
    QVERIFY(f.window().openDatabase(well7, true));
    // Puts bad.db at the head of the recent list before it fails, so the test can see whether the
    // failure removes it.
    f.window().updateRecentFiles(bad, true);   // as after an earlier good opening
    // The answer is queued before the call, since openDatabase shows its box modally and would
    // otherwise wait for an operator.
    f.modal().clickNext(QMessageBox::Ok);
    QVERIFY(!f.window().openDatabase(bad, false));
    QVERIFY(f.modal().waitAllAnswered());
    // lastSeenText joins a box's title and text with '|', so this checks both the title and the
    // start of the reason.
    QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("Cannot open database|Database \"bad.db\" error: ")),
             qPrintable(f.modal().lastSeenText()));
    // The project open before stays the current one.
    QCOMPARE(MwdDatabase::instance()->fileName(), well7);
    // Only a file that is not there leaves the list: one that is may open another time.
    const bool there = QFileInfo(bad).isFile();
    // For garbage, empty and newer the file exists and the list is {bad, well7}; for folder and
    // missing isFile is false and only {well7} remains.
    QCOMPARE(f.window().recentFileList(), there ? (QStringList{bad, well7}) : QStringList{well7});
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Velmora v4.59 -[%1]").arg(well7));
    // A failed open must leave the file's bytes as they were.
    if (QFileInfo(bad).isFile())
        QCOMPARE(testsupport::fileBytes(bad), badBefore);
    // The session line names the file by its name only, not its full path.
    QVERIFY(stampless(f.sessionLines().last()).startsWith(QStringLiteral("Database \"bad.db\" error: ")));
}

void ProjectFilesTest::lastProjectThatDoesNotOpenIsNamedAtStart_data()
{
    QTest::addColumn<QString>("kind");
    // The text may hold %1 for the native path; the missing row's has none, so arg leaves it as it
    // is.
    QTest::addColumn<QString>("line"); // after the one with the reason; %1 the file
    QTest::addColumn<bool>("kept");    // in Recent Files
    const QString notOpened =
        QStringLiteral("Previously used file \"%1\" could not be opened; it stays in the recent files. Use default file.");
    QTest::newRow("missing") << "missing" << "Previously used file not found. Use default file." << false;
    QTest::newRow("not a project file") << "garbage" << notOpened << true;
    QTest::newRow("copied alone in the form of an open file, in a read-only folder") << "read-only" << notOpened << true;
}

// The line after the reason says whether the file is missing or there: one that is
// there stays in Recent Files, to be opened once it can be.
void ProjectFilesTest::lastProjectThatDoesNotOpenIsNamedAtStart()
{
    QFETCH(QString, kind);
    QFETCH(QString, line);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    // A filesystem of 4 << 20 bytes, 4 MiB, that can be made read-only; rows are skipped where it
    // cannot be mounted.
    testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 4 << 20);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    const QString last = disk.filePath(QStringLiteral("well.db"));
    if (kind == QLatin1String("garbage")) {
        writeBytes(last, QByteArray("garbage").repeated(300));
    } else if (kind == QLatin1String("read-only")) {
        // The copy is taken while the source is open, so it is in the form of an open file without
        // the log it needs beside it; the read-only filesystem then leaves no way to make that
        // log.
        const QString open = dir.filePath(QStringLiteral("open.db"));
        makeProject(open);
        QVERIFY(QFile::copy(open, last)); // while it is open: it needs its log beside it
        MwdDatabase::instance()->close();
        QVERIFY(disk.makeReadOnly());
    }
    // Stored before the window starts, so startup tries this file as the last project.
    QSettings().setValue(QStringLiteral("database/recent"), QStringList{last});

    MainWindowFixture f;
    const QStringList lines = f.sessionLines();
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join(u'\n')));
    QVERIFY2(stampless(lines[0]).startsWith(QStringLiteral("Database \"well.db\" error: ")), qPrintable(lines[0]));
    // The second line says whether the file is missing or still there, with its native path filled
    // in.
    QCOMPARE(stampless(lines[1]), line.arg(QDir::toNativeSeparators(last)));
    QCOMPARE(MwdDatabase::instance()->fileName(), MainWindowFixture::defaultProjectFile());
    // A file that is still there stays in Recent Files, both in the list and in the menu; a
    // missing one leaves both empty.
    QCOMPARE(f.window().recentFileList(), kept ? QStringList{last} : QStringList());
    QCOMPARE(f.window().form()->menuRecentFiles->actions().size(), kept ? 1 : 0);
}

void ProjectFilesTest::rowsDecodedWhileARefusalIsToldAreStored_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("create");
    QTest::newRow("damaged") << QStringLiteral("garbage") << false;
    QTest::newRow("another version") << QStringLiteral("newer") << false;
    QTest::newRow("a folder") << QStringLiteral("folder") << false;
    // The folder "missing" does not exist, so creating new.db there fails; create is true only for
    // this row.
    QTest::newRow("new project where none can be made") << QStringLiteral("missing folder") << true;
}

// "Cannot open database" waits as long as the operator lets it, minutes on a rig:
// what is decoded meanwhile goes into the project open before, which stays open
// (or is open again before the question), and no row is lost.
void ProjectFilesTest::rowsDecodedWhileARefusalIsToldAreStored()
{
    QFETCH(QString, kind);
    QFETCH(bool, create);
    QTemporaryDir dir;
    const QString well7 = dir.filePath(QStringLiteral("well7.db"));
    // Not const: the last branch moves it into a folder that is not there.
    QString refused = dir.filePath(QStringLiteral("refused.db"));
    if (kind == QStringLiteral("garbage"))
        writeBytes(refused, QByteArray("garbage").repeated(300));
    else if (kind == QStringLiteral("newer"))
        writeBytes(refused, newerProjectBytes(dir.filePath(QStringLiteral("scratch.db"))));
    else if (kind == QStringLiteral("folder"))
        QVERIFY(QDir().mkpath(refused));
    else
        refused = dir.filePath(QStringLiteral("missing/new.db"));

    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(well7, true));
    // A logging table named Gamma with one column "Gama", into which the decoded values below are
    // stored.
    const int gamma = testsupport::TempProject::addLoggingTable(QStringLiteral("Gamma"), 1, {QStringLiteral("Gama")});
    QVERIFY(gamma >= 0);
    // Values are numbered 1, 2, 3 … as sent, so the stored column must read exactly 1 through
    // sent, in order.
    int sent = 0;
    // Through the logger, as the decoder thread reports, then taken in.
    const auto decode = [&](int count) {
        for (int i = 0; i < count; ++i) {
            DecodedValue value;
            value.parameterId = DecodedValue::noParameter;
            value.name = "Gama";
            value.value = ++sent;
            value.quality = 100;
            value.complete = true;
            f.window().sharedLogger()->decoded(value);
        }
        f.processEvents();
    };
    decode(20);
    // Runs while the refusal box is up: 20 more values arrive during the question, then OK closes
    // it.
    f.modal().answerNext([&](QWidget* question) {
        decode(20);
        qobject_cast<QMessageBox*>(question)->button(QMessageBox::Ok)->click();
    });
    QVERIFY(!f.window().openDatabase(refused, create));
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("Cannot open database|")),
             qPrintable(f.modal().lastSeenText()));
    // 20 after the question, making 60 in all, so expected is 1 through 60; any lost, repeated or
    // reordered row breaks the comparison.
    decode(20);
    QCOMPARE(MwdDatabase::instance()->fileName(), well7);

    // Read again from the file.
    QVERIFY(f.window().openDatabase(well7, false));
    const MwdTable* table = MwdTables::instance()->table(gamma);
    QVERIFY(table);
    // The values of each record are indexed by the column's place in the header.
    const int column = table->header().indexOf(QStringLiteral("Gama"));
    QList<double> stored;
    for (const MwdRecord& record : table->copyOfRecords())
        stored.append(record.values[size_t(column)]);
    QList<double> expected;
    for (int i = 1; i <= sent; ++i)
        expected.append(i);
    QCOMPARE(stored, expected);
}

// A file written before the row index gets it as it opens, seconds on a big
// well: the busy cursor shows meanwhile, and is gone before a question comes.
void ProjectFilesTest::openingShowsTheBusyCursorButNotOverAQuestion()
{
    QTemporaryDir dir;
    const QString well7 = dir.filePath(QStringLiteral("well7.db"));
    const QString bad = dir.filePath(QStringLiteral("bad.db"));
    writeBytes(bad, QByteArray("garbage").repeated(300));
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(well7, true));
    // Without the index the opening must build it again, which is the slow step the busy cursor
    // covers.
    QVERIFY(testsupport::sqlExec(QStringLiteral("DROP INDEX \"nvTrackId\"")));
    QList<int> shapes;
    // Notes the override cursor's shape, or -1 when no override cursor is set.
    const auto noteCursor = [&] {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapes << (cursor ? int(cursor->shape()) : -1);
    };
    // The well is read last, once the index is there.
    const QMetaObject::Connection read = connect(MwdDatabase::instance(), &MwdDatabase::currentWellChanged, noteCursor);
    QVERIFY(f.window().openDatabase(well7, false));
    disconnect(read);
    // Exactly one note, taken while the cursor was still the wait cursor.
    QCOMPARE(shapes, QList<int>{Qt::WaitCursor});
    QCOMPARE(testsupport::sqlValue(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'nvTrackId'")).toInt(), 1);
    // The cursor is restored once the opening is done.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

    shapes.clear();
    // Noted while the question is up: -1 means no busy cursor over it.
    f.modal().answerNext([&](QWidget* question) {
        noteCursor();
        qobject_cast<QDialog*>(question)->accept();
    });
    QVERIFY(!f.window().openDatabase(bad, false));
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(shapes, QList<int>{-1});
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

void ProjectFilesTest::recentListKeepsTenNewestFirst()
{
    QTemporaryDir dir;
    MainWindowFixture f;
    QStringList files;
    // Eleven files, one more than the list keeps.
    for (int i = 0; i < 11; ++i) {
        files << dir.filePath(QStringLiteral("well%1.db").arg(i));
        QVERIFY(f.window().openDatabase(files.last(), true));
    }
    QStringList expected;
    // Newest first: files[10] down to files[1]; files[0], the oldest, has dropped out.
    for (int i = 10; i >= 1; --i)
        expected << files[i];
    QCOMPARE(f.window().recentFileList(), expected);
    // The one already first stays; an older one moves to the front.
    QVERIFY(f.window().openDatabase(files[10], false));
    QCOMPARE(f.window().recentFileList(), expected);
    // An older entry moves to the front and the list stays at 10.
    QVERIFY(f.window().openDatabase(files[5], false));
    QCOMPARE(f.window().recentFileList().first(), files[5]);
    QCOMPARE(f.window().recentFileList().size(), 10);
    const QList<QAction*> menu = f.window().form()->menuRecentFiles->actions();
    QCOMPARE(menu.size(), 10);
    // Menu entries carry their place as a keyboard mnemonic, "&1 " before the first path.
    QCOMPARE(menu[0]->text(), QStringLiteral("&1 %1").arg(files[5]));
    QCOMPARE(menu[1]->text(), QStringLiteral("&2 %1").arg(files[10]));
    // Triggering the second entry opens files[10].
    menu[1]->trigger();
    QCOMPARE(MwdDatabase::instance()->fileName(), files[10]);
}

void ProjectFilesTest::storedSettingsOfAnyShapeAreSurvived_data()
{
    QTest::addColumn<QVariant>("recent");
    QTest::addColumn<QByteArray>("geometry");
    QStringList many;
    // Far more than the ten the list keeps.
    for (int i = 0; i < 500; ++i)
        many << QStringLiteral("/nowhere/file%1.db").arg(i);
    QTest::newRow("500 entries") << QVariant(many) << QByteArray();
    // A list of numbers, a map and an empty string where paths are expected.
    QTest::newRow("numbers and maps") << QVariant(QVariantList{42, QVariantMap{{"a", 1}}, QString(), 3.5})
                                      << QByteArray();
    // Twelve bytes beginning with the same four bytes as the truncated row's six, then text.
    QTest::newRow("garbage geometry") << QVariant() << QByteArray("\x01\xd9\xd0\xcb garbage", 12);
    QTest::newRow("truncated geometry") << QVariant() << QByteArray("\x01\xd9\xd0\xcb\x00\x03", 6);
}

void ProjectFilesTest::storedSettingsOfAnyShapeAreSurvived()
{
    QFETCH(QVariant, recent);
    QFETCH(QByteArray, geometry);
    {
        QSettings settings;
        if (recent.isValid())
            settings.setValue(QStringLiteral("database/recent"), recent);
        if (!geometry.isEmpty()) {
            // The same bad bytes are stored under all three window keys.
            settings.setValue(QStringLiteral("gui/MainWindow/geometry"), geometry);
            settings.setValue(QStringLiteral("gui/MainWindow/Layout"), geometry);
            settings.setValue(QStringLiteral("gui/MainWindow/HS"), geometry);
        }
    }
    MainWindowFixture f;
    QVERIFY(f.window().recentFileList().size() <= 10);
    QCOMPARE(MwdDatabase::instance()->fileName(), MainWindowFixture::defaultProjectFile());
    // Whatever was stored, the window comes up at 627 by 378.
    QCOMPARE(f.window().size(), QSize(627, 378));
}

void ProjectFilesTest::newCreatesAndOpenClosesApplets()
{
    QTemporaryDir dir;
    const QString well7 = dir.filePath(QStringLiteral("well7.db"));
    MainWindowFixture f;
    // Opens the QBus applet so the test can see that New closes it.
    f.trigger("actionQBus");
    QVERIFY(findTopLevelWindow("QBusNetworkDlg"));
    // The file chosen in the dialog New opens; queued before the trigger.
    f.modal().chooseNextFile(well7);
    f.trigger("actionFileNew");
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY(QFileInfo::exists(well7));
    QCOMPARE(MwdDatabase::instance()->fileName(), well7);
    QVERIFY(f.sessionLines().join(u'\n').contains(QStringLiteral("Creating new database \"well7.db\"...")));
    QVERIFY(stampless(f.sessionLines().last()) == QStringLiteral("Database \"well7.db\" is opened"));
    f.processEvents();
    // The applet may close only after events run, so this waits for it.
    QTRY_VERIFY(!findTopLevelWindow("QBusNetworkDlg"));

    f.modal().chooseNextFile(MainWindowFixture::defaultProjectFile());
    f.trigger("actionFileOpen");
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(MwdDatabase::instance()->fileName(), MainWindowFixture::defaultProjectFile());
    // The file just opened goes first, well7.db after it.
    QCOMPARE(f.window().recentFileList(), (QStringList{MainWindowFixture::defaultProjectFile(), well7}));

    // Cancelled dialogs change nothing.
    f.modal().rejectNext();
    f.trigger("actionFileNew");
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(MwdDatabase::instance()->fileName(), MainWindowFixture::defaultProjectFile());
}

void ProjectFilesTest::anotherProjectClearsTheCompass_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("new") << "New";
    QTest::newRow("open") << "Open";
    QTest::newRow("recent") << "Recent";
}

// Inclination, azimuth and tool faces of one well must not pass for the next one's.
void ProjectFilesTest::anotherProjectClearsTheCompass()
{
    QFETCH(QString, way);
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.db"));
    makeProject(other);
    MainWindowFixture f;
    if (way == QLatin1String("Recent")) {
        // The recent list: second.db, then other.db.
        f.modal().chooseNextFile(other);
        f.trigger("actionFileOpen");
        f.modal().chooseNextFile(dir.filePath(QStringLiteral("second.db")));
        f.trigger("actionFileNew");
        QVERIFY(f.modal().waitAllAnswered());
    }
    CompassView* compass = f.window().form()->compassView;
    // Tool face, inclination and azimuth are set, and the inclination's shown text checked, before
    // the other project comes.
    compass->setValue(SurveyParam::GHS, 45.0);
    compass->setValue(SurveyParam::Inc, 12.5);
    compass->setValue(SurveyParam::AZwrk, 200.0);
    QCOMPARE(compass->row(CompassView::IncRow).valueText(), QStringLiteral("12.5"));

    if (way == QLatin1String("New")) {
        f.modal().chooseNextFile(dir.filePath(QStringLiteral("new.db")));
        f.trigger("actionFileNew");
    } else if (way == QLatin1String("Open")) {
        f.modal().chooseNextFile(other);
        f.trigger("actionFileOpen");
    } else {
        f.window().form()->menuRecentFiles->actions().at(1)->trigger();
    }
    QVERIFY(f.modal().waitAllAnswered());
    // Each of the three rows shows "---" again.
    for (const int row : {CompassView::ToolFaceRow, CompassView::IncRow, CompassView::AziRow})
        QCOMPARE(compass->row(row).valueText(), QStringLiteral("---"));
    // The time of the last value is cleared to a null QTime.
    QCOMPARE(compass->row(CompassView::IncRow).time, QTime());
    // Every history entry is back to zero.
    for (const int entry : compass->history())
        QCOMPARE(entry, 0);
}

namespace {

// How the operator names a file: New adds ".db" to a name without a suffix.
enum class Naming { New, Backup };

// well7.db open in the window, with a well name saved into it, "log-link.db" a link to
// its log and "link.db" a link to it.
QString openWellWithOwnNames(MainWindowFixture& f, const QTemporaryDir& dir)
{
    // The checks are wrapped in lambdas called at once, since QVERIFY returns and this helper
    // returns a QString; the caller checks currentTestFailed instead.
    [&] { QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub"))); }();
    const QString well7 = dir.filePath(QStringLiteral("well7.db"));
    f.modal().chooseNextFile(well7);
    f.trigger("actionFileNew");
    [&] {
        QVERIFY(f.modal().waitAllAnswered());
        QCOMPARE(MwdDatabase::instance()->fileName(), well7);
        QVERIFY(testsupport::sqlExec(QStringLiteral("UPDATE wl SET wlName='kept'")));
        // QFile::link takes the target first: log-link.db points at well7.db-wal, link.db at
        // well7.db.
        QVERIFY(QFile::link(well7 + "-wal", dir.filePath(QStringLiteral("log-link.db"))));
        QVERIFY(QFile::link(well7, dir.filePath(QStringLiteral("link.db"))));
    }();
    return well7;
}

} // namespace

// Needed to use Naming as a QTest data column.
Q_DECLARE_METATYPE(Naming)

void ProjectFilesTest::newAndBackupOverTheOpenProjectsOwnFilesAreRefused_data()
{
    QTest::addColumn<Naming>("naming");
    QTest::addColumn<QString>("chosen");
    // The box's title, then "|", then the start of its text, as lastSeenText gives it.
    QTest::addColumn<QString>("box");  // its title and the beginning of its text
    QTest::addColumn<QString>("said");
    const QString itself = QStringLiteral("is the project open now");
    for (const auto& [kind, naming, beside, box] :
         {std::tuple{"New", Naming::New, "is a name of the files the open project", "New project|\""},
          std::tuple{"Make Backup", Naming::Backup, "is one of the files the open project", "Cannot make backup|\""}}) {
        // Adds one row for the current way of naming; kind and box are the loop's, so New and Make
        // Backup share the names below.
        const auto row = [&](const char* name, const char* chosen, const QString& said) {
            QTest::addRow("%s: %s", kind, name) << naming << QString::fromLatin1(chosen) << QString::fromLatin1(box) << said;
        };
        row("its own name", "well7.db", itself);
        // Only New adds ".db" to a name without a suffix, so "well7" names the open project only
        // for New.
        if (naming == Naming::New)
            row("without the suffix", "well7", itself);
        // The same file through "sub/..", which openWellWithOwnNames made.
        row("by another path", "sub/../well7.db", itself);
        row("a link to it", "link.db", itself);
        // The log, its index, the journal and a link to the log get the "beside" text, which
        // differs between New and Make Backup.
        row("its log", "well7.db-wal", QLatin1String(beside));
        row("its log's index", "well7.db-shm", QLatin1String(beside));
        row("its journal", "well7.db-journal", QLatin1String(beside));
        row("a link to its log", "log-link.db", QLatin1String(beside));
    }
}

// Creating a file empties it, and a backup archive replaces what is in its place: neither
// is ever put in the place of the open project or of a file it keeps. Refused in a box
// before anything is asked (the dialog's question whether to replace the file there
// included), copied or closed, the project open and saving as before, its log as it was,
// nothing left in the folder, and no backup said to be saved.
void ProjectFilesTest::newAndBackupOverTheOpenProjectsOwnFilesAreRefused()
{
    QFETCH(Naming, naming);
    QFETCH(QString, chosen);
    QFETCH(QString, box);
    QFETCH(QString, said);
    QTemporaryDir dir;
    MainWindowFixture f;
    const QString well7 = openWellWithOwnNames(f, dir);
    // Stops when the helper's checks failed, since the helper could not stop the test itself.
    if (QTest::currentTestFailed())
        return;
    // The log's bytes and the folder's listing, system and hidden entries included, taken before
    // the refusal so both can be compared after it.
    const QByteArray log = testsupport::fileBytes(well7 + "-wal");
    const QStringList listed = QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);

    // Only the windows seen from here on count as this step's.
    const qsizetype before = f.modal().seen().size();
    // Any window not answered as queued is rejected, so an unexpected question shows up among
    // those seen.
    f.modal().rejectUnexpected();
    f.modal().acceptNextFile(dir.filePath(chosen));
    f.modal().clickNextByText(QStringLiteral("OK"));
    f.trigger(naming == Naming::New ? "actionFileNew" : "actionMakeBackup");
    const QStringList asked = f.modal().seen().mid(before);
    // Exactly two windows, the file dialog and the refusal, and every queued answer used; a
    // replace question from the dialog would make a third.
    QVERIFY2(f.modal().pending() == 0 && asked.size() == 2, qPrintable(asked.join(u'\n'))); // the dialog, the refusal
    const QString told = f.modal().lastSeenText();
    QVERIFY2(told.startsWith(box) && told.contains(said), qPrintable(told));
    QCOMPARE(MwdDatabase::instance()->fileName(), well7);
    QVERIFY(testsupport::fileBytes(well7 + "-wal") == log);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), listed);
    // The project still saves: the change is read back from the committed file.
    QVERIFY(testsupport::sqlExec(QStringLiteral("UPDATE wl SET wlName='kept on'")));
    QCOMPARE(testsupport::committedValue(well7, QStringLiteral("SELECT wlName FROM wl")).toString(),
             QStringLiteral("kept on"));
    f.processEvents();
    // No backup may be reported after a refusal.
    QVERIFY(!f.sessionLines().join(u'\n').contains(QStringLiteral("Backup copy saved")));
}

// A file of no open project in the backup's place is replaced only once the operator
// said so, in the dialog's own question, and then the backup is made.
void ProjectFilesTest::replacingAFileTheProjectDoesNotKeepIsAskedFirst()
{
    QTemporaryDir dir;
    MainWindowFixture f;
    const QString old = dir.filePath(QStringLiteral("old.zip"));
    // A file no project keeps, where the backup will go.
    QVERIFY(testsupport::writeFileBytes(old, QByteArray("an older backup")));
    const qsizetype before = f.modal().seen().size();
    f.modal().rejectUnexpected();
    f.modal().acceptNextFile(old);
    // Yes answers the question whether to replace the file already there.
    f.modal().clickNext(QMessageBox::Yes);
    f.trigger("actionMakeBackup");
    const QStringList asked = f.modal().seen().mid(before);
    QVERIFY2(f.modal().pending() == 0 && asked.size() == 2, qPrintable(asked.join(u'\n')));
    // The second window is that question, asked before anything is written.
    QVERIFY2(asked[1].contains(QStringLiteral("already exists")), qPrintable(asked[1]));
    // A zip archive starts with "PK", so the old text has been replaced by the backup.
    QVERIFY(testsupport::fileBytes(old).startsWith("PK"));
    f.processEvents();
    QVERIFY(f.sessionLines().join(u'\n').contains(QStringLiteral("Backup copy saved")));
}

void ProjectFilesTest::newFileWithoutSuffixGetsDb()
{
    QTemporaryDir dir;
    MainWindowFixture f;
    // A name without a suffix.
    f.modal().chooseNextFile(dir.filePath(QStringLiteral("well9")));
    f.trigger("actionFileNew");
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(MwdDatabase::instance()->fileName(), dir.filePath(QStringLiteral("well9.db")));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("well9.db"))));
    // Only the ".db" file is made, nothing under the name as typed.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("well9"))));
}

// The well settings open the run and target editors and the calculator; a new
// file closes them all, asking about the name typed into the well editor, and
// discarded, nothing of them reaches either file.
void ProjectFilesTest::wellEditorsCloseBeforeAnotherFileOpens()
{
    QTemporaryDir dir;
    const QString well8 = dir.filePath(QStringLiteral("well8.db"));
    MainWindowFixture f;
    f.trigger("actionEditWell");
    QWidget* well = findTopLevelWindow("WellEditDlg");
    QVERIFY(well);
    // The well editor is marked as an applet.
    QVERIFY(well->property("myApplet").toBool());
    // Each button opens one more editor, checked below.
    for (const char* button : {"bRunEdit", "bTrgEdit", "bGeomag"})
        testsupport::child<QToolButton>(well, button)->click();
    for (const char* window : {"BitrunEditDlg", "TargetEditDlg", "GeomagDlg"}) {
        QVERIFY2(findTopLevelWindow(window), window);
        QVERIFY(findTopLevelWindow(window)->isVisible());
    }
    testsupport::child<QLineEdit>(well, "eWell")->setText(QStringLiteral("not saved"));

    f.modal().chooseNextFile(well8);
    // Discard answers the question about the unsaved name typed into the well editor.
    f.modal().clickNext(QMessageBox::Discard); // the name typed into the well editor
    f.trigger("actionFileNew");
    QVERIFY(f.modal().waitAllAnswered());
    // The last question seen is the warning about the modified document.
    QVERIFY(f.modal().seen().last().startsWith(QStringLiteral("Warning|The document has been modified.")));
    QCOMPARE(MwdDatabase::instance()->fileName(), well8);
    f.processEvents();
    // All four editors close, possibly only after events run, so each is waited for.
    for (const char* window : {"WellEditDlg", "BitrunEditDlg", "TargetEditDlg", "GeomagDlg"})
        QTRY_VERIFY2(!findTopLevelWindow(window), window);
    // The discarded name reached neither the new file nor the default file.
    QVERIFY(testsupport::sqlValue(QStringLiteral("SELECT wlName FROM wl")).isNull());
    QVERIFY(testsupport::committedValue(MainWindowFixture::defaultProjectFile(), QStringLiteral("SELECT wlName FROM wl")).isNull());
}

void ProjectFilesTest::backupHoldsAConsistentCopy()
{
    QTemporaryDir dir;
    const QString well7 = dir.filePath(QStringLiteral("well7.db"));
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(well7, true));
    QVERIFY(testsupport::sqlExec(QStringLiteral("UPDATE wl SET wlName='W-7'")));
    const QString archive = dir.filePath(QStringLiteral("copy.zip"));
    QString proposal;
    // Notes the name the dialog proposes, then picks the archive's path and accepts.
    f.modal().answerNext([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        proposal = files->selectedFiles().value(0);
        files->selectFile(archive);
        static_cast<QDialog*>(files)->done(QDialog::Accepted);
    });
    f.trigger("actionMakeBackup");
    QVERIFY(f.modal().waitAllAnswered());
    // The proposal is the project's name, an underscore, four digits, two two-digit groups and
    // four more digits, with ".zip".
    const QRegularExpression named(QStringLiteral("/well7_\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.zip$"));
    QVERIFY2(named.match(proposal).hasMatch(), qPrintable(proposal));
    // Proposed in the open project's folder, by its canonical path.
    QVERIFY(proposal.startsWith(QDir(dir.path()).canonicalPath()));

    // unzip -Z1 lists one entry name per line: the archive holds only well7.db.
    const QStringList entries = runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), archive}).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(entries, QStringList{QStringLiteral("well7.db")});
    const QString extracted = dir.filePath(QStringLiteral("extracted.db"));
    QProcess unzip;
    // unzip -p writes the entry to its output, which goes to extracted.db.
    unzip.setStandardOutputFile(extracted);
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, QStringLiteral("well7.db")});
    QVERIFY(unzip.waitForFinished(30000));
    // The copy passes SQLite's integrity check.
    QCOMPARE(runTool(QStringLiteral("sqlite3"), {extracted, QStringLiteral("PRAGMA integrity_check")}).trimmed(),
             QStringLiteral("ok"));
    // The change made before the backup is in the copy.
    QCOMPARE(runTool(QStringLiteral("sqlite3"), {extracted, QStringLiteral("SELECT wlName FROM wl")}).trimmed(),
             QStringLiteral("W-7"));
    // No other file beginning with copy.zip is left beside the archive.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("copy.zip*")}, QDir::Files), QStringList{QStringLiteral("copy.zip")});
    // The session log says where it went.
    f.processEvents();
    QCOMPARE(stampless(f.sessionLines().constLast()),
             QStringLiteral("Backup copy saved to \"%1\"").arg(QDir::toNativeSeparators(archive)));
}

void ProjectFilesTest::backupThatCannotBeWrittenIsReported()
{
    QTemporaryDir dir;
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well7.db")), true));
    // A file where a folder is needed, so no archive can be written at blocker/copy.zip.
    writeBytes(dir.filePath(QStringLiteral("blocker")), "a file where a folder should be");
    f.modal().chooseNextFile(dir.filePath(QStringLiteral("blocker/copy.zip")));
    // OK closes the box that reports the failure.
    f.modal().clickNext(QMessageBox::Ok);
    f.trigger("actionMakeBackup");
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("Cannot make backup|")), qPrintable(f.modal().lastSeenText()));
    // The open project keeps its log and its index beside it.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    // The log and its index belong to the open project and are left out of the comparison.
    left.removeIf([](const QString& name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
    // Nothing but the blocker and the project: no partial archive is left behind.
    QCOMPARE(left, (QStringList{QStringLiteral("blocker"), QStringLiteral("well7.db")}));
    f.processEvents();
    QVERIFY(!f.sessionLines().join(u'\n').contains(QStringLiteral("Backup copy saved")));
}

VELMORA_TEST_MAIN(ProjectFilesTest)
#include "tst_project_files.moc"
