// The main window as the operator meets it: first start, rights, the quit
// question, the logger's events, pump and link indicators, the windows its
// menus open, and termination signals.
#include "app/Logger.h"
#include "base/TerminationSignals.h"
#include "app/WindowBindings.h"
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "comm/Biu03Connection.h"
#include "comm/charts/Biu04TestDlg.h"
#include "comm/BiuDevices.h"
#include "comm/ToolScanDlg.h"
#include "decoder/DecoderCommand.h"
#include "decoder/gui/DecoderFilterDlg.h"
#include "decoder/gui/DigitizeToolBar.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "decoder/PressureDecoder.h"
#include "decoder/gui/PressureSettingsDlg.h"
#include "downhole/CurrentDao.h"
#include "downhole/well/ToolInfoPage.h"
#include "logs/las/LasFileDialog.h"
#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/SessionManager.h"
#include "session/SessionView.h"
#include "tests/support/CriticalLog.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QBuffer>
#include <QDialogButtonBox>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QSpinBox>
#include <QtTest>

#include <csignal>
#include <thread>

using testsupport::MainWindowFixture;

namespace {

const QRegularExpression kStamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d "));

QString withoutStamp(const QString& line)
{
    return kStamp.match(line).hasMatch() ? line.mid(9) : line;
}

// Whether a line with exactly this text (after its time stamp) came after the first `before` lines.
bool loggedSince(const MainWindowFixture& f, qsizetype before, const QString& text)
{
    const QStringList lines = f.sessionLines().mid(before);
    return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return withoutStamp(line) == text; });
}

// The bus scan after Connect, with room for a loaded machine and no tool to wait for.
auto quickScan()
{
    ToolScanTimings timings;
    timings.interfaceBlockMs = timings.otherUnitMs = 5000;
    timings.toolMs = timings.anyToolMs = 20;
    timings.closeDelayMs = 100;
    ToolScanDlg::setTimings(timings);
    return qScopeGuard([] { ToolScanDlg::setTimings({}); });
}

QColor rowColour(const SessionView* view, int row)
{
    return view->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
}

QString warning(const QString& text)
{
    return QStringLiteral("<font color=\"#c62828\">%1</font>").arg(text);
}

// The rows go to the file in one save; the count in it, as another reader sees it.
int committedRows(const QString& file)
{
    return testsupport::committedValue(file, QStringLiteral("SELECT count(*) FROM nv")).toInt();
}

MwdTable* gammaTable()
{
    return MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
}

// A project of the window on a filesystem that is full by the time `rows` rows
// come: they stay unsaved. Empty when the test may not mount one.
QString fillWithUnsavedRows(MainWindowFixture& f, testsupport::SmallFilesystem& disk, int rows)
{
    const QString file = disk.filePath(QStringLiteral("well.db"));
    // Cut back, the log beside it takes no rows in room it already has.
    if (!f.window().openDatabase(file, true) || !gammaTable()
        || !QTest::qWaitFor([] { return testsupport::cutLog(); }))
        return {};
    // The log emptied and cut to nothing first: a log copied in whole is written from
    // its beginning again, into room it already has, which a full disk does not refuse.
    if (!QSqlQuery().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        return {};
    disk.fill();
    if (gammaTable()->appendRecords(QList<MwdRecord>(rows)))
        return {};
    return file;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }

    void firstStartOpensTheDefaultFile();
    void adminRightsShowAdvancedActions();
    void quitNoKeepsEverything();
    void quitYesSavesBeforeClosing();
    void placeOfABiggerScreenComesBackWithin_data();
    void placeOfABiggerScreenComesBackWithin();
    void failedSavesShowOnceInRedThenACount();
    void savingIsSaidToWorkOnlyOnceNothingIsRefused();
    void lasImportRefusedHalfwayIsToldAsTheImportsFailure_data();
    void lasImportRefusedHalfwayIsToldAsTheImportsFailure();
    void quitWithUnsavedRowsNamesTheirCount();
    void tableTooBigIsToldOnceInRed();
    void deletedProjectFileIsNamedInTheFailureLine_data();
    void deletedProjectFileIsNamedInTheFailureLine();
    void openingAnotherProjectWithUnsavedRowsRetriesThenAsks_data();
    void openingAnotherProjectWithUnsavedRowsRetriesThenAsks();
    void terminationSignalReportsRowsItCouldNotSave_data();
    void terminationSignalReportsRowsItCouldNotSave();
    void reportsFromAThreadArriveInOrder();
    void messageOfUnknownLevelIsDropped();
    void pumpReportsPlayOnChangeAndUpdateTheLabel_data();
    void pumpReportsPlayOnChangeAndUpdateTheLabel();
    void beforeConnectingOnlySetupIsOffered();
    void failedConnectIsReportedInRed();
    void languageSwitchWhileConnectedOffersDisconnect();
    void samplingDuringPulseTestEndsTheTest();
    void connectScansTheBusAndTheMenuScansAgain();
    void boundActionsOpenOneWindowEach();
    void decoderDialogsOpenOnTheSessionDecoder();
    void resistivityDiagnosticsOfTheCurrentBitRun();
    void toolWindowsOpenFromTheirMenus_data();
    void toolWindowsOpenFromTheirMenus();
    void mwdConfigurationOpensOnTheSessionDecoder();
    void supportedToolsPageGoesToTheBrowser();
    void toolsReadTheDaoOfTheOpenProject();
    void calibrationUtilityTalksThroughTheSessionLink();
    void digitizeToolBarWaitsInTheUtilitiesMenu();
    void actionsWithoutWindowAreDisabled();
    void terminationSignalEndsWithoutQuestion();
    void iconsWithoutAThemeComeFromTheBuiltInOne();
    void aboutNamesTheVersionAndBuild();
};

// Nobody named a project yet: the default file opens without a word about another,
// in the session log or on stderr.
void MainWindowTest::firstStartOpensTheDefaultFile()
{
    testsupport::CriticalLog critical;
    MainWindowFixture f;
    QCOMPARE(critical.take(), QStringList());
    QCOMPARE(f.window().size(), QSize(627, 378));
    QVERIFY(!f.action("actionDecoderLog")->isVisible());
    QVERIFY(!f.window().form()->menuAdvanced->menuAction()->isVisible());
    const QStringList lines = f.sessionLines();
    QVERIFY2(lines.size() >= 1, qPrintable(lines.join(u'\n')));
    QVERIFY(kStamp.match(lines[0]).hasMatch());
    QCOMPARE(withoutStamp(lines[0]), QStringLiteral("Start"));
    QCOMPARE(rowColour(f.sessionView(), 0), QColor(Qt::lightGray));
    const QString defaultFile = MainWindowFixture::defaultProjectFile();
    QVERIFY(QFileInfo::exists(defaultFile));
    QCOMPARE(MwdDatabase::instance()->fileName(), defaultFile);
    QCOMPARE(f.window().windowTitle(), QStringLiteral("Velmora v4.59 -[%1]").arg(defaultFile));
    QVERIFY(f.window().recentFileList().isEmpty());
    QVERIFY(f.window().form()->menuRecentFiles->actions().isEmpty());
    QCOMPARE(f.statusText("syncLabel"), QStringLiteral("Not Sync"));
}

void MainWindowTest::adminRightsShowAdvancedActions()
{
    QSettings().setValue(QStringLiteral("admin"), 1);
    MainWindowFixture f;
    QVERIFY(f.action("actionDecoderLog")->isVisible());
    QVERIFY(f.window().form()->menuAdvanced->menuAction()->isVisible());
}

void MainWindowTest::quitNoKeepsEverything()
{
    MainWindowFixture f;
    f.window().show();
    f.modal().clickNext(QMessageBox::No);
    QVERIFY(!f.window().close());
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(f.modal().lastSeenText(), QStringLiteral("Quit|Are you sure to quit?"));
    QVERIFY(f.window().isVisible());
    QVERIFY(!QSettings().contains(QStringLiteral("gui/MainWindow/geometry")));
    QVERIFY(!QSettings().contains(QStringLiteral("database/recent")));
}

void MainWindowTest::quitYesSavesBeforeClosing()
{
    MainWindowFixture f;
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    f.window().resize(700, 420);
    f.modal().clickNext(QMessageBox::Yes);
    f.trigger("actionFileExit");
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY(!f.window().isVisible());
    QSettings settings;
    QVERIFY(settings.contains(QStringLiteral("gui/MainWindow/geometry")));
    QVERIFY(settings.contains(QStringLiteral("gui/MainWindow/HS")));
    QVERIFY(settings.contains(QStringLiteral("database/recent")));
    QCOMPARE(settings.value(QStringLiteral("remote_display/show_azimuth")).toBool(), true);

    // The next start takes the saved size.
    f.build();
    QCOMPARE(f.window().size(), QSize(700, 420));
}

// Rows of a full disk: one red line for the cause however often it fails, the
// count when the saves go through again, then a normal line, and every row stored once.
void MainWindowTest::placeOfABiggerScreenComesBackWithin_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("moved and shrunk") << false;
    QTest::newRow("maximized stays so") << true;
}

// Left at 1400x900 on a 1600x1000 screen, the window opens on this smaller
// one with its edges and status bar on the screen.
void MainWindowTest::placeOfABiggerScreenComesBackWithin()
{
    QFETCH(bool, maximized);
    MainWindowFixture f;
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    f.window().setGeometry(QRect(100, 60, 1400, 900));
    if (maximized)
        f.window().setWindowState(Qt::WindowMaximized);
    f.modal().clickNext(QMessageBox::Yes);
    f.trigger("actionFileExit");
    QVERIFY(f.modal().waitAllAnswered());

    f.build();
    f.window().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window()));
    QCOMPARE(f.window().isMaximized(), maximized);
    QCOMPARE(testsupport::beyondScreen(f.window()), QString());
}

void MainWindowTest::failedSavesShowOnceInRedThenACount()
{
    MainWindowFixture f;
    MwdTable* gamma = MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
    QVERIFY(gamma);
    const int before = int(f.sessionLines().size());
    testsupport::CriticalLog critical;
    {
        testsupport::FullDisk full;
        for (int i = 0; i < 3; ++i)
            QVERIFY(!gamma->appendRecords(QList<MwdRecord>(300)));
    }
    // stderr, where a service manager's journal keeps it, gets it once too.
    QStringList said = critical.take();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].startsWith(QStringLiteral("The disk of the project file is full (SqlError: ")), qPrintable(said[0]));
    QStringList lines = f.sessionLines().mid(before);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(withoutStamp(lines[0]).startsWith(QStringLiteral("Rows could not be saved to the project file; they are kept "
                                                              "and saved again with the next save:\n"
                                                              "The disk of the project file is full (SqlError: ")),
             qPrintable(lines[0]));
    QCOMPARE(rowColour(f.sessionView(), before), QColor(Qt::red));

    // Said once the file holds every row it refused.
    QVERIFY(gamma->appendRecords(QList<MwdRecord>(1)));
    QTRY_COMPARE(f.sessionLines().mid(before + 1).size(), 2);
    lines = f.sessionLines().mid(before + 1);
    QVERIFY2(withoutStamp(lines[0]).startsWith(QStringLiteral("Saves that failed again for the same cause: 2 "
                                                              "(The disk of the project file is full (SqlError: ")),
             qPrintable(lines[0]));
    QCOMPARE(withoutStamp(lines[1]), QStringLiteral("Rows are saved to the project file again."));
    said = critical.take();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].startsWith(QStringLiteral("Said again 2 times: The disk of the project file is full (SqlError: ")),
             qPrintable(said[0]));
    // Good news in the normal colour, the repeats of the failure still red.
    QCOMPARE(rowColour(f.sessionView(), before + 1), QColor(Qt::red));
    QCOMPARE(rowColour(f.sessionView(), before + 2), QColor(Qt::lightGray));
    QCOMPARE(testsupport::committedValue(MwdDatabase::instance()->fileName(), QStringLiteral("SELECT count(*) FROM nv")).toInt(),
             901);
}

// A save that goes through while the file still refuses other rows is no news:
// the log says that saving works again only once the file holds them all.
void MainWindowTest::savingIsSaidToWorkOnlyOnceNothingIsRefused()
{
    MainWindowFixture f;
    MwdTable* surface = MwdTables::instance()->table(MwdTables::instance()->headers().at(0).trackId);
    MwdTable* gamma = gammaTable();
    QVERIFY(surface && gamma);
    const int before = int(f.sessionLines().size());
    const QString savedAgain = QStringLiteral("Rows are saved to the project file again.");
    {
        testsupport::FullDisk full;
        QVERIFY(!gamma->appendRecords(QList<MwdRecord>(300)));
        // Nothing to write: it goes through, and the refused rows are tried again.
        QVERIFY(surface->save());
        f.processEvents();
        QVERIFY2(!loggedSince(f, before, savedAgain), qPrintable(f.sessionLines().mid(before).join(u'\n')));
        QCOMPARE(MwdTables::instance()->unsavedRowCount(), 300);
    }
    QVERIFY(surface->save());
    QTRY_VERIFY(loggedSince(f, before, savedAgain));
    QCOMPARE(MwdTables::instance()->unsavedRowCount(), 0);
    QCOMPARE(testsupport::committedValue(MwdDatabase::instance()->fileName(), QStringLiteral("SELECT count(*) FROM nv")).toInt(),
             300);
}

// A LAS import the project file refuses half-way (a full disk) leaves nothing in the
// file and is told in the import's own warning. The session log does not say that
// its rows are kept for the next save (they are not), nor that rows are saved again
// while none are: after an earlier failed save, only the next save that goes through
// says so.
void MainWindowTest::lasImportRefusedHalfwayIsToldAsTheImportsFailure_data()
{
    QTest::addColumn<int>("failedRowsBefore");
    QTest::newRow("every save went through") << 0;
    QTest::newRow("a save failed before") << 300;
}

void MainWindowTest::lasImportRefusedHalfwayIsToldAsTheImportsFailure()
{
    QFETCH(int, failedRowsBefore);
    MainWindowFixture f;
    QByteArray text = "~V\nWRAP. NO :\n~C\nDEPT.M :\nGR.API :\n~A\n";
    for (int row = 0; row < 40000; ++row)
        text += QByteArray::number(1000 + row * 0.1) + " " + QByteArray::number(row % 100) + "\n";
    QBuffer las(&text);
    QVERIFY(las.open(QIODevice::ReadOnly));
    const QString file = MwdDatabase::instance()->fileName();
    MwdTable* gamma = gammaTable();
    QVERIFY(gamma);
    if (failedRowsBefore > 0) {
        testsupport::FullDisk full;
        QVERIFY(!gamma->appendRecords(QList<MwdRecord>(failedRowsBefore)));
    }
    const int rowsBefore = committedRows(file);
    const qsizetype before = f.sessionLines().size();
    {
        // Room for a batch or two of the rows, not for all of them.
        const int pages = testsupport::sqlValue(QStringLiteral("PRAGMA page_count")).toInt();
        QVERIFY(testsupport::sqlExec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages + 150)));
        const auto room = qScopeGuard([] { testsupport::sqlExec(QStringLiteral("PRAGMA max_page_count=1073741823")); });
        f.modal().answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        f.modal().acceptNextInput(QStringLiteral("Imported"));
        f.modal().clickNext(QMessageBox::Ok);
        QVERIFY(!las::LasFileDialog::importLas(&f.window(), las, QStringLiteral("Imported")));
        QVERIFY(f.modal().waitAllAnswered());
        QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("Import from LAS-file|The table Imported could not be "
                                                                    "stored.\nThe disk of the project file is full "
                                                                    "(SqlError: database or disk is full")),
                 qPrintable(f.modal().lastSeenText()));
        QCoreApplication::processEvents();
    }
    QCOMPARE(f.sessionLines().mid(before), QStringList());
    QCOMPARE(committedRows(file), rowsBefore);
    QCOMPARE(MwdTables::instance()->unsavedRowCount(), failedRowsBefore);

    QVERIFY(gamma->appendRecords(QList<MwdRecord>(1)));
    f.processEvents();
    QStringList told;
    for (const QString& line : f.sessionLines().mid(before))
        told << withoutStamp(line);
    QCOMPARE(told, failedRowsBefore > 0 ? QStringList{QStringLiteral("Rows are saved to the project file again.")}
                                        : QStringList());
    QCOMPARE(committedRows(file), rowsBefore + failedRowsBefore + 1);
}

// A table too big to hold is refused before its memory is spent: the operator
// reads why in red, once however often the table is asked for, and it is not
// counted again until the project's tables are read afresh.
void MainWindowTest::tableTooBigIsToldOnceInRed()
{
    MainWindowFixture f;
    MwdTables* tables = MwdTables::instance();
    const int trackId = tables->headers().at(1).trackId;
    QVERIFY(tables->table(trackId)->appendRecords(QList<MwdRecord>(100)));
    const int columns = int(tables->header(trackId)->columns.size());
    tables->clear();
    tables->setMaxTableBytes(LoggingRows::bytesFor(100, columns) - 1);
    const auto restore = qScopeGuard([tables] { tables->setMaxTableBytes(LoggingRows::MaxBytes); });
    const int before = int(f.sessionLines().size());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!tables->table(trackId));
    const QStringList lines = f.sessionLines().mid(before);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(withoutStamp(lines[0]).startsWith(
                 QStringLiteral("The table %1 is too big to open: 100 rows of %2 columns need about ")
                     .arg(tables->header(trackId)->name)
                     .arg(columns)),
             qPrintable(lines[0]));
    QCOMPARE(rowColour(f.sessionView(), before), QColor(Qt::red));

    tables->setMaxTableBytes(LoggingRows::MaxBytes);
    tables->clear();
    QVERIFY(tables->table(trackId));
    QCOMPARE(tables->table(trackId)->rowCount(), 100);
}

// Rows the file still refuses at quit are lost with the program: the question says how many.
void MainWindowTest::quitWithUnsavedRowsNamesTheirCount()
{
    MainWindowFixture f;
    f.window().show();
    const QString file = MwdDatabase::instance()->fileName();
    MwdTable* gamma = MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
    QVERIFY(gamma);
    {
        testsupport::FullDisk full;
        QVERIFY(!gamma->appendRecords(QList<MwdRecord>(300)));
        f.modal().clickNext(QMessageBox::No);
        QVERIFY(!f.window().close());
        QVERIFY(f.modal().waitAllAnswered());
        QCOMPARE(f.modal().lastSeenText(),
                 QStringLiteral("Quit|Changes that could not be saved to the project file: 300.\nThey will be lost. Quit anyway?"));
        QVERIFY(f.window().isVisible());
    }
    // With room again the quit saves them first and asks as always.
    f.modal().clickNext(QMessageBox::Yes);
    QVERIFY(f.window().close());
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(f.modal().lastSeenText(), QStringLiteral("Quit|Are you sure to quit?"));
    QCOMPARE(committedRows(file), 300);
}

void MainWindowTest::deletedProjectFileIsNamedInTheFailureLine_data()
{
    QTest::addColumn<QString>("deleted"); // beside the project file's name
    QTest::addColumn<QString>("cause");
    // The file or the log alone is named: SQLite's word for the refused commit names
    // nothing more, and none of it follows.
    QTest::newRow("the project file") << "" << "The project file \"%1\" is gone (deleted or moved)";
    QTest::newRow("the log beside it") << "-wal" << "The log \"%1\" beside the project file is gone (deleted or moved)";
}

// SQLite says "readonly" of a file deleted while open, and would take rows into a
// log deleted under it: the operator reads which is gone. A new log is begun beside
// the file, and the next save takes the refused rows along.
void MainWindowTest::deletedProjectFileIsNamedInTheFailureLine()
{
    QFETCH(QString, deleted);
    QFETCH(QString, cause);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("well.db"));
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(file, true));
    f.processEvents(); // the lines of the opening
    const qsizetype before = f.sessionLines().size();
    QVERIFY(QFile::remove(file + deleted));
    QVERIFY(!gammaTable()->appendRecords(QList<MwdRecord>(3)));
    QStringList lines = f.sessionLines().mid(before);
    QCOMPARE(lines.size(), 1);
    const QString expected = QStringLiteral("Rows could not be saved to the project file; they are kept and saved again "
                                            "with the next save:\n")
        + cause.arg(QDir::toNativeSeparators(file + deleted));
    QCOMPARE(withoutStamp(lines[0]), expected);
    if (deleted.isEmpty())
        return;
    QTRY_VERIFY(QFile::exists(file + deleted));
    QVERIFY(gammaTable()->appendRecords(QList<MwdRecord>(2)));
    QCOMPARE(gammaTable()->unsavedCount(), 0);
    // Said once the retry after that save found nothing left to store.
    QTRY_COMPARE(f.sessionLines().mid(before + 1).size(), 1);
    lines = f.sessionLines().mid(before + 1);
    QCOMPARE(withoutStamp(lines[0]), QStringLiteral("Rows are saved to the project file again."));
    QCOMPARE(committedRows(file), 5);
}

void MainWindowTest::openingAnotherProjectWithUnsavedRowsRetriesThenAsks_data()
{
    QTest::addColumn<bool>("roomAgain");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("otherOpened");
    QTest::addColumn<int>("rowsInFile");
    QTest::addColumn<bool>("savedAgainLogged");
    QTest::addColumn<QString>("lostLine");
    QTest::newRow("room again: saved, no question") << true << QMessageBox::NoButton << true << 651 << true << QString();
    QTest::newRow("still full, No stays") << false << QMessageBox::No << false << 0 << false << QString();
    QTest::newRow("still full, Yes loses them and says so")
        << false << QMessageBox::Yes << true << 0 << false
        << QStringLiteral("Changes that could not be saved to the project file are lost: 651");
}

// Another project does not take the rows this one refused: they are tried once
// more, and only the operator lets them go, knowing how many.
void MainWindowTest::openingAnotherProjectWithUnsavedRowsRetriesThenAsks()
{
    QFETCH(bool, roomAgain);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, otherOpened);
    QFETCH(int, rowsInFile);
    QFETCH(bool, savedAgainLogged);
    QFETCH(QString, lostLine);
    QTemporaryDir dir;
    testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("small")), 1024 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    const QString other = dir.filePath(QStringLiteral("other.db"));
    QVERIFY(MwdDatabase::instance()->create(other));
    MainWindowFixture f;
    const QString full = fillWithUnsavedRows(f, disk, 651);
    QVERIFY(!full.isEmpty());
    if (roomAgain)
        disk.free();
    const qsizetype before = f.sessionLines().size();

    f.modal().chooseNextFile(other);
    if (answer != QMessageBox::NoButton)
        f.modal().clickNext(answer);
    f.trigger("actionFileOpen");
    QVERIFY(f.modal().waitAllAnswered());
    if (answer != QMessageBox::NoButton)
        QCOMPARE(f.modal().lastSeenText(),
                 QStringLiteral("Open project|Changes that could not be saved to the project file: 651.\n"
                                "They will be lost. Open another project anyway?"));
    else
        QCOMPARE(f.modal().seen().size(), 1); // the file dialog only
    QCOMPARE(MwdDatabase::instance()->fileName(), otherOpened ? other : full);
    QCOMPARE(MwdTables::instance()->unsavedRowCount(), otherOpened ? 0 : 651);
    QCOMPARE(committedRows(full), rowsInFile);

    // Saves in the other file are no news of this file's rows.
    if (otherOpened)
        QVERIFY(gammaTable()->appendRecords(QList<MwdRecord>(1)));
    f.processEvents();
    QCOMPARE(loggedSince(f, before, QStringLiteral("Rows are saved to the project file again.")), savedAgainLogged);
    if (!lostLine.isEmpty()) {
        const QStringList lines = f.sessionLines();
        const auto lost = std::find_if(lines.begin() + before, lines.end(),
                                       [&](const QString& line) { return withoutStamp(line) == lostLine; });
        QVERIFY2(lost != lines.end(), qPrintable(lines.mid(before).join(u'\n')));
        QCOMPARE(rowColour(f.sessionView(), int(lost - lines.begin())), QColor(Qt::red));
    }
}

void MainWindowTest::terminationSignalReportsRowsItCouldNotSave_data()
{
    QTest::addColumn<bool>("roomAgain");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<int>("rowsInFile");
    QTest::newRow("room again: a last save takes them") << true << EXIT_SUCCESS << 351;
    QTest::newRow("still full: the count and a failure status") << false << EXIT_FAILURE << 0;
}

// The window goes without a question, so the loss is told where the service
// manager's journal keeps it, and in the program's exit status.
void MainWindowTest::terminationSignalReportsRowsItCouldNotSave()
{
    QFETCH(bool, roomAgain);
    QFETCH(int, exitStatus);
    QFETCH(int, rowsInFile);
    QTemporaryDir dir;
    testsupport::SmallFilesystem disk(dir.filePath(QStringLiteral("small")), 1024 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    MainWindowFixture f;
    f.window().show();
    const QString full = fillWithUnsavedRows(f, disk, 351);
    QVERIFY(!full.isEmpty());
    if (roomAgain)
        disk.free();
    else
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^351 changes could not be saved to the project file and "
                                                               "are lost: .+")));
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::received, &f.window(), &vMainWnd::quitWithoutQuestion);
    ::raise(SIGTERM);
    QCOMPARE(f.window().runEventLoop(), exitStatus);
    QVERIFY(!f.window().isVisible());
    QCOMPARE(f.modal().seen().size(), 0);
    QCOMPARE(committedRows(full), rowsInFile);
}

void MainWindowTest::reportsFromAThreadArriveInOrder()
{
    MainWindowFixture f;
    const int before = int(f.sessionLines().size());
    std::shared_ptr<Logger> logger = f.window().sharedLogger();
    std::thread worker([logger] {
        for (int i = 0; i < 1000; ++i) {
            if (i % 2)
                logger->error(QStringLiteral("line %1").arg(i));
            else
                logger->info(QStringLiteral("line %1").arg(i));
        }
    });
    worker.join();
    QTRY_COMPARE(f.sessionLines().size(), before + 1000);
    const QStringList lines = f.sessionLines().mid(before);
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(kStamp.match(lines[i]).hasMatch());
        QCOMPARE(withoutStamp(lines[i]), QStringLiteral("line %1").arg(i));
        QCOMPARE(rowColour(f.sessionView(), before + i), i % 2 ? QColor(Qt::red) : QColor(Qt::lightGray));
    }
}

void MainWindowTest::messageOfUnknownLevelIsDropped()
{
    MainWindowFixture f;
    const QStringList before = f.sessionLines();
    QCoreApplication::postEvent(&f.window(), new Logger::Message(2, QStringLiteral("nobody reads this")));
    f.processEvents();
    QCOMPARE(f.sessionLines(), before);
}

void MainWindowTest::pumpReportsPlayOnChangeAndUpdateTheLabel_data()
{
    QTest::addColumn<QList<bool>>("states");
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QStringList>("sounds");
    QTest::addColumn<QString>("label");
    QTest::newRow("first off is silent") << QList<bool>{false} << QList<int>{59} << QStringList{}
                                         << warning(QStringLiteral("P-Off ")) + QStringLiteral(" 00:00:59");
    QTest::newRow("first on plays") << QList<bool>{true} << QList<int>{3725} << QStringList{QStringLiteral("pumps_on.wav")}
                                    << QStringLiteral("P-On  01:02:05");
    QTest::newRow("repeat is silent") << QList<bool>{true, true} << QList<int>{1, 2}
                                      << QStringList{QStringLiteral("pumps_on.wav")} << QStringLiteral("P-On  00:00:02");
    QTest::newRow("on then off") << QList<bool>{true, false} << QList<int>{5, 0}
                                 << QStringList{QStringLiteral("pumps_on.wav"), QStringLiteral("pumps_off.wav")}
                                 << warning(QStringLiteral("P-Off ")) + QStringLiteral(" 00:00:00");
}

void MainWindowTest::pumpReportsPlayOnChangeAndUpdateTheLabel()
{
    QFETCH(QList<bool>, states);
    QFETCH(QList<int>, seconds);
    QFETCH(QStringList, sounds);
    QFETCH(QString, label);
    MainWindowFixture f;
    QCOMPARE(f.statusLabel("pumpsLabel")->text(), QStringLiteral("P---"));
    for (qsizetype i = 0; i < states.size(); ++i)
        f.window().sharedLogger()->pumps(states[i], seconds[i]);
    f.processEvents();
    QCOMPARE(f.playedSounds(), sounds);
    QCOMPARE(f.statusLabel("pumpsLabel")->text(), label);
}

void MainWindowTest::beforeConnectingOnlySetupIsOffered()
{
    MainWindowFixture f;
    QCOMPARE(f.statusLabel("portLabel")->text(), warning(QStringLiteral("COM1")));
    QVERIFY(f.action("actionSerialConfig")->isEnabled());
    QCOMPARE(f.action("actionSerialToggle")->text(), QStringLiteral("&Connect"));
    for (const char* name : {"actionPsbSample", "actionPsbTest"}) {
        QVERIFY(!f.action(name)->isEnabled());
        QVERIFY(!f.action(name)->isChecked());
    }
    QCOMPARE(f.statusText("witsLabel"), QStringLiteral("WITS"));
}

void MainWindowTest::failedConnectIsReportedInRed()
{
    QSettings().setValue(QStringLiteral("BUI/device"), QStringLiteral("/dev/no-such-port"));
    MainWindowFixture f;
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(f.sessionLines().last().contains(QStringLiteral("Can't open serial port /dev/no-such-port")));
    QCOMPARE(rowColour(f.sessionView(), int(f.sessionLines().size()) - 1), QColor(Qt::red));
    QTRY_VERIFY(!SessionManager::instance()->biuConnection()->isRunning());
    f.processEvents();
    QCOMPARE(f.action("actionSerialToggle")->text(), QStringLiteral("&Connect"));
    QVERIFY(f.action("actionSerialConfig")->isEnabled());
}

// The form's own wording of the action is "&Connect"; a running link keeps "&Disconnect".
void MainWindowTest::languageSwitchWhileConnectedOffersDisconnect()
{
    testsupport::FakeReceiverBox box;
    QVERIFY(box.isValid());
    box.addUnit(kBiuInterfaceBlock, 0x010000, 0x02030A);
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());
    const auto standardTimings = quickScan();
    MainWindowFixture f;
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(f.action("actionSerialToggle")->text() == QStringLiteral("&Disconnect"));
    QTRY_VERIFY_WITH_TIMEOUT(!findTopLevelWindow("ToolScanDlg"), 60000);
    const auto choose = [&](const QString& language) {
        for (QAction* action : f.window().form()->menuLanguage->actions()) {
            if (action->text() == language)
                action->trigger();
        }
    };
    choose(QStringLiteral("Russian"));
    QCOMPARE(f.action("actionSerialToggle")->text(), QStringLiteral("&Отключить"));
    choose(QStringLiteral("English"));
    QCOMPARE(f.action("actionSerialToggle")->text(), QStringLiteral("&Disconnect"));
}

void MainWindowTest::samplingDuringPulseTestEndsTheTest()
{
    testsupport::FakeReceiverBox box;
    QVERIFY(box.isValid());
    box.addUnit(kBiuInterfaceBlock, 0x010000, 0x02030A);
    box.addUnit(kBiuDirectionalProbe, 0x010000, 0x010000);
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());
    const auto standardTimings = quickScan();
    MainWindowFixture f;
    Biu03Connection* link = SessionManager::instance()->biuConnection();
    PressureDecoder* decoder = SessionManager::instance()->pressureDecoder();
    // Commands stay queued where the test can see them.
    decoder->requestInterruption();
    decoder->wait();
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(f.action("actionSerialToggle")->text() == QStringLiteral("&Disconnect"));
    // The line is a posted report: it may come after the status refresh.
    QTRY_VERIFY(f.sessionLines().join(u'\n').contains(QStringLiteral("Connected to ") + box.portPath()));
    QCOMPARE(f.statusLabel("portLabel")->text(), box.portPath());
    QVERIFY(!f.action("actionSerialConfig")->isEnabled());
    // The bus scan after Connect is open by now; once it is done, the units
    // stand in the link's map as it left them (entered here, should a loaded
    // machine have let an answer time out).
    QTRY_VERIFY_WITH_TIMEOUT(!findTopLevelWindow("ToolScanDlg"), 60000);
    link->devices()[kBiuInterfaceBlock] = {0x010000, 0x02030A};
    link->devices()[kBiuDirectionalProbe] = {0x010000, 0x010000};
    f.window().updateConnectionStatus();
    QVERIFY(f.action("actionPsbTest")->isEnabled());

    qsizetype before = f.sessionLines().size();
    f.trigger("actionPsbTest");
    QVERIFY(f.action("actionPsbTest")->isChecked());
    QTRY_VERIFY(loggedSince(f, before, QStringLiteral("Pulse test started")));
    const size_t queued = decoder->pendingCommands().size();
    before = f.sessionLines().size();
    f.trigger("actionPsbSample");
    QVERIFY(f.action("actionPsbSample")->isChecked());
    QVERIFY(!f.action("actionPsbTest")->isChecked());
    QCOMPARE(link->modeFlags() & (Biu03Connection::SamplingMode | Biu03Connection::PulseTestMode),
             int(Biu03Connection::SamplingMode));
    QTRY_VERIFY(loggedSince(f, before, QStringLiteral("Sampling started")));
    const std::deque<DecoderCommand> commands = decoder->pendingCommands();
    QCOMPARE(commands.size(), queued + 1);
    QCOMPARE(commands.back().type, uint32_t(DecoderCommand::SamplingStarted));

    before = f.sessionLines().size();
    f.trigger("actionPsbSample");
    QTRY_VERIFY(loggedSince(f, before, QStringLiteral("Sampling stopped")));
    QCOMPARE(decoder->pendingCommands().size(), queued + 1);
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(f.action("actionSerialToggle")->text() == QStringLiteral("&Connect"));
    QVERIFY(!f.action("actionPsbSample")->isEnabled());
}

// The receiver box's calibration utility: one window from the Advanced menu,
// reading the interface block through the link the operator connected.
void MainWindowTest::calibrationUtilityTalksThroughTheSessionLink()
{
    testsupport::FakeReceiverBox box;
    QVERIFY(box.isValid());
    box.addUnit(kBiuInterfaceBlock, 0x030100, 0x02030A, false, 42);
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());
    QSettings().setValue(QStringLiteral("admin"), 1);
    MainWindowFixture f;
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(f.action("actionSerialToggle")->text() == QStringLiteral("&Disconnect"));
    QVERIFY(f.window().form()->menuAdvanced->actions().contains(f.action("actionBIU04")));
    f.trigger("actionBIU04");
    f.trigger("actionBIU04");
    f.processEvents();
    QList<Biu04TestDlg*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* utility = qobject_cast<Biu04TestDlg*>(w); utility && utility->isVisible())
            open << utility;
    QCOMPARE(open.size(), 1);
    QVERIFY(open.front()->property("myApplet").toBool());
    QTRY_COMPARE(open.front()->serialLabel()->text(), QStringLiteral("Serial: #0042 [hw 3.1.0, fw 2.3.10]"));
    open.front()->close();
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(f.action("actionSerialToggle")->text() == QStringLiteral("&Connect"));
}

void MainWindowTest::connectScansTheBusAndTheMenuScansAgain()
{
    testsupport::FakeReceiverBox box;
    QVERIFY(box.isValid());
    // Hardware that reports its serial number, software too old to do it.
    box.addUnit(kBiuInterfaceBlock, 0x030000, 0x020309, true, 7);
    box.addUnit(kBiuRemoteDisplay, 0x010200, 0x010005);
    box.addUnit(kBiuDepthLogging, 0x010000, 0x010200);
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());
    ToolScanTimings timings;   // the units answer through a loaded machine; no tool is there
    timings.interfaceBlockMs = timings.otherUnitMs = 5000;
    timings.toolMs = timings.anyToolMs = 20;
    timings.closeDelayMs = 100;
    ToolScanDlg::setTimings(timings);
    const auto standardTimings = qScopeGuard([] { ToolScanDlg::setTimings({}); });
    MainWindowFixture f;
    Biu03Connection* link = SessionManager::instance()->biuConnection();

    f.trigger("actionSerialToggle");
    QTRY_VERIFY(findTopLevelWindow("ToolScanDlg"));
    QPointer<QWidget> scan = findTopLevelWindow("ToolScanDlg");
    QCOMPARE(scan->windowTitle(), QStringLiteral("Diagnostics"));
    QVERIFY(scan->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!scan, 15000);   // closed and deleted once the scan is done
    QCOMPARE(link->devices().size(), size_t(3));
    QVERIFY(f.action("actionPsbSample")->isEnabled());
    const QStringList lines = f.sessionLines();
    const qsizetype warned = lines.indexOf(QRegularExpression(QStringLiteral(".*WARNING: Need to update PSB firmware$")));
    QVERIFY2(warned >= 0, qPrintable(lines.join('\n')));
    QCOMPARE(rowColour(f.sessionView(), int(warned)), QColor(Qt::red));

    // From the menu the window stays when the scan is done.
    f.trigger("actionToolDiag");
    auto* again = qobject_cast<ToolScanDlg*>(findTopLevelWindow("ToolScanDlg"));
    QVERIFY(again && again->isVisible());
    QVERIFY(!again->autoClose);
    QTRY_VERIFY_WITH_TIMEOUT(!again->isScanning(), 15000);
    QTest::qWait(300);
    QVERIFY(again->isVisible());
    again->close();
    f.trigger("actionSerialToggle");
    QTRY_VERIFY(f.action("actionSerialToggle")->text() == QStringLiteral("&Connect"));
}

// Every window of the table opens once from its action, however often it is triggered.
// With admin rights, so that the actions only they see are shown (and enabled).
void MainWindowTest::boundActionsOpenOneWindowEach()
{
    QSettings().setValue(QStringLiteral("admin"), 1);
    MainWindowFixture f;
    for (const WindowBinding& binding : windowBindings()) {
        if (!binding.window)
            continue;
        QAction* action = f.action(binding.action);
        QVERIFY2(action, binding.action);
        QVERIFY2(action->isEnabled(), binding.action);
        action->trigger();
        action->trigger();
        f.processEvents();
        int open = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qstrcmp(w->metaObject()->className(), binding.window->className()) == 0 && w->isVisible()) {
                ++open;
                QVERIFY(w->property("myApplet").toBool());
            }
        }
        QCOMPARE(open, 1);
    }
}

// The openers that hand the dialog the session's decoder: one window each,
// and the filter dialog's Apply reaches the decoder once however often it was opened.
void MainWindowTest::decoderDialogsOpenOnTheSessionDecoder()
{
    MainWindowFixture f;
    PressureDecoder* decoder = SessionManager::instance()->pressureDecoder();
    decoder->requestInterruption();   // commands stay queued where the test can see them
    decoder->wait();
    const std::pair<const char*, const QMetaObject*> openers[] = {
        {"actionEditDecoder", &PressureSettingsDlg::staticMetaObject},
        {"actionSetupFilters", &DecoderFilterDlg::staticMetaObject},
    };
    for (const auto& [name, meta] : openers) {
        QVERIFY2(f.action(name)->isEnabled(), name);
        f.trigger(name);
        f.trigger(name);
        f.processEvents();
        QList<QWidget*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qstrcmp(w->metaObject()->className(), meta->className()) == 0 && w->isVisible())
                open << w;
        QCOMPARE(open.size(), 1);
        QVERIFY(open.front()->property("myApplet").toBool());
        QCOMPARE(open.front()->parentWidget(), &f.window());
    }
    auto* filters = qobject_cast<DecoderFilterDlg*>(findTopLevelWindow("DecoderFilterDlg"));
    const auto filterCommands = [decoder] {
        int count = 0;
        for (const DecoderCommand& command : decoder->pendingCommands())
            count += command.type == DecoderCommand::FilterSettings;
        return count;
    };
    const int before = filterCommands();
    filters->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Apply)->click();
    QCOMPARE(filterCommands(), before + 1);
}

// "&Resistivity tool test..." opens the diagnostics of the current bit run's
// resistivity tool, once; for a run without one it says why.
void MainWindowTest::resistivityDiagnosticsOfTheCurrentBitRun()
{
    MainWindowFixture f;
    QVERIFY(f.action("actionResToolTest")->isEnabled());
    const auto openWindows = [] {
        QStringList names;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->property("myApplet").toBool())
                names << QString::fromLatin1(w->metaObject()->className());
        return names;
    };
    MwdBitruns::Item* run = MwdBitruns::instance()->current();
    run->rpModel = 0;
    f.modal().clickNext(QMessageBox::Ok);
    f.trigger("actionResToolTest");
    QVERIFY(f.modal().waitAllAnswered());
    QCOMPARE(f.modal().lastSeenText(),
             QStringLiteral("Resistivity tool test|Bit run %1 has no resistivity tool: choose the model of its "
                            "resistivity probe in the bit run settings first.").arg(run->brNo));
    QCOMPARE(openWindows(), QStringList());

    run->rpModel = 3;
    f.trigger("actionResToolTest");
    f.trigger("actionResToolTest");
    QCOMPARE(openWindows(), QStringList{"tool::ResVererTestDlg"});
    QWidget* verer = findTopLevelWindow("tool::ResVererTestDlg");
    QCOMPARE(verer->windowTitle(), QStringLiteral("LWD diagnostics - Resistivity VERER"));
    verer->close();

    run->rpModel = 2;
    f.trigger("actionResToolTest");
    QCOMPARE(openWindows(), QStringList{"tool::ResKorvetTestDlg"});
}

void MainWindowTest::toolWindowsOpenFromTheirMenus_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QByteArray>("windowClass");
    QTest::addColumn<QString>("title");
    QTest::newRow("MWD configuration") << QByteArray("actionEditMode") << "menuDirectional"
                                       << QByteArray("MwdToolConfigDlg") << "MWD Configuration";
    QTest::newRow("tool terminal") << QByteArray("actionQBusTerminal") << "menuTest" << QByteArray("QMixTermDlg")
                                   << "QBus Tool Communication";
    QTest::newRow("generic variables") << QByteArray("actionToolGenericVarsTest") << "menuTest"
                                       << QByteArray("ToolGenVarsTestDlg") << "Tool Generic Variables";
}

// Each window opens from its entry in its menu, once however often it is chosen.
void MainWindowTest::toolWindowsOpenFromTheirMenus()
{
    QFETCH(QByteArray, action);
    QFETCH(QString, menu);
    QFETCH(QByteArray, windowClass);
    QFETCH(QString, title);
    MainWindowFixture f;
    auto* owner = f.window().findChild<QMenu*>(menu);
    QVERIFY(owner);
    QAction* entry = f.action(action.constData());
    QVERIFY(owner->actions().contains(entry));
    QVERIFY(entry->isEnabled());
    entry->trigger();
    entry->trigger();
    f.processEvents();
    QList<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->metaObject()->className() == windowClass)
            open << w;
    QCOMPARE(open.size(), 1);
    QCOMPARE(open.front()->windowTitle(), title);
    QVERIFY(open.front()->property("myApplet").toBool());
}

// Ctrl+Q opens the editor on the configuration the session's decoder holds; a
// second Ctrl+Q raises it with the operator's changes kept.
void MainWindowTest::mwdConfigurationOpensOnTheSessionDecoder()
{
    MainWindowFixture f;
    f.window().show();
    QVERIFY(QTest::qWaitForWindowActive(&f.window()));
    QTest::keySequence(&f.window(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    auto* editor = qobject_cast<MwdToolConfigDlg*>(findTopLevelWindow("MwdToolConfigDlg"));
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->parentWidget(), nullptr);
    const std::string decoderText = SessionManager::instance()->pressureDecoder()->toolConfiguration();
    QVERIFY(!decoderText.empty());
    QCOMPARE(qmixCommandText(editor->currentConfiguration(), ";"),
             qmixCommandText(parseQMixCommands(decoderText), ";"));

    auto* delay = editor->findChild<QSpinBox*>(QStringLiteral("TxDT"));
    QVERIFY(delay);
    const int edited = delay->value() == delay->maximum() ? delay->value() - 1 : delay->value() + 1;
    delay->setValue(edited);
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QTest::keySequence(editor, QKeySequence(Qt::CTRL | Qt::Key_Q)); // from any window of the program
    QCOMPARE(findTopLevelWindow("MwdToolConfigDlg"), editor);
    QCOMPARE(delay->value(), edited);

    f.modal().clickNext(QMessageBox::No);
    editor->close();
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("Save modified configuration|")),
             qPrintable(f.modal().lastSeenText()));
    QCOMPARE(SessionManager::instance()->pressureDecoder()->toolConfiguration(), decoderText);
}

// "&Supported tools..." writes the page of every tool and hands it to the browser.
void MainWindowTest::supportedToolsPageGoesToTheBrowser()
{
    MainWindowFixture f;
    QList<QUrl> opened;
    const ToolInfoPageOpener previous = std::exchange(toolInfoPageOpener(), [&](const QUrl& url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([&] { toolInfoPageOpener() = previous; });
    QVERIFY(f.window().form()->menuHelp->actions().contains(f.action("actionShowSupportedTools")));
    f.trigger("actionShowSupportedTools");
    QCOMPARE(opened.size(), 1);
    QFile page(opened.front().toLocalFile());
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QByteArray html = page.readAll();
    QVERIFY(html.contains("<h1>Supported tools</h1>"));
    QVERIFY(html.contains("<hr>"));
}

// The tools correct tool faces by the DAO of the bit run of whichever project is open.
void MainWindowTest::toolsReadTheDaoOfTheOpenProject()
{
    MainWindowFixture f;
    QVERIFY(MwdBitruns::instance()->setDao(12.5));
    QCOMPARE(tool::currentDao(), 12.5);

    const QString first = MwdDatabase::instance()->fileName();
    QTemporaryDir folder;
    QVERIFY(f.window().openDatabase(folder.filePath(QStringLiteral("second.db")), true));
    QCOMPARE(MwdBitruns::instance()->existingCurrent(), nullptr);
    QCOMPARE(tool::currentDao(), 0.0);
    QVERIFY(MwdBitruns::instance()->setDao(-30.0));
    QCOMPARE(tool::currentDao(), -30.0);

    QVERIFY(f.window().openDatabase(first, false));
    QCOMPARE(tool::currentDao(), 12.5);
}

void MainWindowTest::digitizeToolBarWaitsInTheUtilitiesMenu()
{
    MainWindowFixture f;
    auto* bar = f.window().findChild<DigitizeToolBar*>(QStringLiteral("tbDigitize"));
    QVERIFY(bar);
    QVERIFY(bar->isHidden());
    QVERIFY(f.window().form()->menuTest->actions().contains(bar->toggleViewAction()));
    bar->toggleViewAction()->trigger();
    QVERIFY(!bar->isHidden());
    for (QAction* action : {bar->playAction(), bar->recordAction(), bar->stopAction()})
        QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));

    // Play follows the session's link: not while it samples.
    Biu03Connection* link = SessionManager::instance()->biuConnection();
    link->devices()[kBiuInterfaceBlock] = {0x010000, 0x02030A};
    QVERIFY(bar->playAction()->isEnabled());
    f.window().toggleSampling();
    QVERIFY(!bar->playAction()->isEnabled());
    f.window().toggleSampling();
    QVERIFY(bar->playAction()->isEnabled());
}

void MainWindowTest::actionsWithoutWindowAreDisabled()
{
    QSettings().setValue(QStringLiteral("admin"), 1);
    MainWindowFixture f;
    QSet<QString> bound;
    for (const WindowBinding& binding : windowBindings())
        bound.insert(QLatin1String(binding.action));
    const QSet<QString> own{"actionSerialConfig", "actionSerialToggle", "actionFileExit", "actionFileNew",
                            "actionFileOpen", "actionMakeBackup", "actionAbout"};
    for (QAction* action : f.window().form()->actions()) {
        const QString name = action->objectName();
        if (name == QStringLiteral("actionPsbSample") || name == QStringLiteral("actionPsbTest"))
            continue;   // follow the link
        QCOMPARE(action->isEnabled(), bound.contains(name) || own.contains(name));
    }
    QVERIFY(f.action("actionDepthControl")->isEnabled());
    QVERIFY(f.action("actionQBus")->isEnabled());
}

void MainWindowTest::terminationSignalEndsWithoutQuestion()
{
    MainWindowFixture f;
    f.window().show();
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::received, &f.window(), &vMainWnd::quitWithoutQuestion);
    QSignalSpy received(&termination, &TerminationSignals::received);
    ::raise(SIGTERM);
    QCOMPARE(f.window().runEventLoop(), EXIT_SUCCESS);
    QCOMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toInt(), SIGTERM);
    QVERIFY(!f.window().isVisible());
    QCOMPARE(f.modal().seen().size(), 0);
    QVERIFY(!QSettings().contains(QStringLiteral("gui/MainWindow/geometry")));
}

void MainWindowTest::iconsWithoutAThemeComeFromTheBuiltInOne()
{
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    MainWindowFixture f;
    QCOMPARE(QIcon::themeName(), QStringLiteral("fallbackStd"));
    for (const char* name : {"actionFileExit", "actionFileNew", "actionFileOpen", "actionAbout", "actionMakeBackup"})
        QVERIFY2(!f.action(name)->icon().pixmap(16, 16).isNull(), name);
    for (const char* name : {"actionSerialConfig", "actionSerialToggle", "actionPsbSample", "actionEditMode"})
        QVERIFY2(!f.action(name)->icon().pixmap(16, 16).isNull(), name);
    QVERIFY(!f.window().windowIcon().isNull());
}

void MainWindowTest::aboutNamesTheVersionAndBuild()
{
    MainWindowFixture f;
    f.modal().clickNext(QMessageBox::Ok);
    f.trigger("actionAbout");
    QVERIFY(f.modal().waitAllAnswered());
    QVERIFY2(f.modal().lastSeenText().startsWith(QStringLiteral("About|<h3>Velmora 4.59</h3>Built on ")),
             qPrintable(f.modal().lastSeenText()));
}

VELMORA_TEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
