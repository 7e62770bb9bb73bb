// The memory utility's window: its form and stored settings, the Recorder
// and Language menus, the questions before memory commands, the actions a
// running task disables, and the whole program against a bus server that
// hosts a scripted recorder.
#include "comm/QMixContext.h"
#include "comm/QMixWriteGuard.h"
#include "comm/UvrEthConnection.h"
#include "memutil/AbstractTaskHander.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MainWindow.h"
#include "memutil/MainWindowForm.h"
#include "memutil/ProgressDialog.h"
#include "memutil/ProjectFiles.h"
#include "memutil/ToolConnection.h"
#include "memutil/ToolGetInfoHandler.h"

#include "base/MyRecentFileList.h"
#include "base/TerminationSignals.h"
#include "downhole/MemoryFileReader.h"
#include "downhole/MemoryReaders.h"
#include "downhole/ToolRegistry.h"
#include "memutil/MemView.h"

#include "tests/support/FakeRecorder.h"
#include "tests/support/DesktopUrlCatcher.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TerminationWhileWaiting.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"
#include "tests/support/ThemeChoice.h"

#include <QActionGroup>
#include <QBuffer>
#include <QTabWidget>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QStatusBar>
#include <QColor>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>

#include <sys/stat.h>

using memutil::MainWindow;
using testsupport::FakeRecorder;
using testsupport::FakeToolTransport;
using testsupport::ModalAnswerer;

namespace {

constexpr int waitMs = 15000;

struct FixedCalendar : CalendarClock {
    QDateTime now() const override { return QDateTime(QDate(2024, 3, 5), QTime(16, 7, 8)); }
};

void storeSettings(const QVariantMap& values)
{
    QSettings settings;
    settings.clear();
    // No bus server unless a test names one.
    settings.setValue("network", QString());
    for (auto value = values.begin(); value != values.end(); ++value)
        settings.setValue(value.key(), value.value());
}

QStringList entryTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

QAction* entryNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

FakeRecorder::File recordedFile(std::string name, int bytes, std::uint32_t state = FakeRecorder::Open)
{
    FakeRecorder::File file;
    file.name = std::move(name);
    file.content = QByteArray(bytes, 'r');
    file.state = state;
    return file;
}

QString cell(const MainWindow& window, int row, int column, int role = Qt::DisplayRole)
{
    const QAbstractItemModel& model = window.memory();
    return model.index(row, column).data(role).toString();
}

// A tool of type 0 on the hub's bus, as the receiver box would carry it.
struct ToolOnBus {
    ToolOnBus() { bus.setTool(recorder.responder()); }
    ~ToolOnBus() { bus.reportBusConnected(false); }

    std::vector<std::string> sentTexts() const
    {
        std::vector<std::string> texts;
        for (const QMixMessage& message : bus.sentMessages())
            texts.push_back(message.text);
        return texts;
    }

    FakeToolTransport bus;
    FakeRecorder recorder;
};

// fake_recorder_server as a second process: its port, and every message its
// clients sent onto the tool bus.
class RecorderServer {
public:
    // onBox: behind a fake receiver box and the real receiver link.
    explicit RecorderServer(const QJsonObject& tool, bool onBox = false)
    {
        QFile file(folder.filePath("tool.json"));
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(tool).toJson());
        file.close();
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(FAKE_RECORDER_SERVER, onBox ? QStringList{"--box", file.fileName()} : QStringList{file.fileName()});
    }
    ~RecorderServer()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(10000))
            process.kill();
    }

    bool started()
    {
        if (!process.waitForStarted() || !process.waitForReadyRead(10000))
            return false;
        port = process.readLine().trimmed().toUShort();
        return port != 0;
    }

    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port); }

    // The texts sent to the tool so far, in order.
    QStringList log()
    {
        while (process.canReadLine()) {
            const QString line = QString::fromLatin1(process.readLine()).chopped(1);
            texts << line.section(u' ', 1);
        }
        return texts;
    }

    bool waitForText(const QString& text) { return QTest::qWaitFor([&] { return log().contains(text); }, waitMs); }

private:
    QTemporaryDir folder;
    QProcess process;
    quint16 port = 0;
    QStringList texts;
};

QJsonObject toolA123()
{
    return QJsonObject{{"type", 0},
                       {"serial", "A123"},
                       {"clock", "240305060708"},
                       {"files", QJsonArray{QJsonObject{{"name", "GAMA"}, {"blocks", 5}, {"records", 40}},
                                            QJsonObject{{"name", "DIRD"}, {"blocks", 3}, {"records", 12}}}}};
}

QStringList informationRequests()
{
    return {"ver;", "asw?", "DSSN?", QString::fromStdString(qmixWriteGuardEntry()) + ";CCod?;BMM:1;BMM?",
            "Rcdr(/V)", "Rcdr(/L)", "Rcdr(GAMA/S)", "Rcdr(DIRD/S)"};
}

QString projectFolder()
{
    return memutil::recordedDataFolder(false);
}

// The built program in a HOME of its own, offscreen, reaching the bus server at `network`.
void startTamrisk(QProcess& program, const QTemporaryDir& home, const QString& network,
                  const QStringList& arguments = {})
{
    {
        QSettings settings(home.filePath("config/UVK/Tamrisk.conf"), QSettings::IniFormat);
        settings.setValue("network", network);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(TAMRISK_PROGRAM, arguments);
}

// Waits for the end of a program sent SIGTERM; one that goes on is killed.
bool endsOnTerminate(QProcess& program)
{
    program.terminate();
    if (program.waitForFinished(waitMs))
        return program.exitStatus() == QProcess::NormalExit;
    program.kill();
    program.waitForFinished();
    return false;
}

QString defaultProject(const QString& serial, const QString& counter = {})
{
    return projectFolder() + "/sn" + serial + "_2024-03-05" + counter + ".tamk";
}

// A window on the fixed day, holding a fully copied GAMA and a DIRD with one
// of its two blocks.
void fillDocument(MainWindow& window)
{
    memutil::DownholeMemory& memory = window.memory();
    memory.setStatus("GAMA", FakeRecorder::longStatus(recordedFile("GAMA", 256)));
    memory.setStatus("DIRD", FakeRecorder::longStatus(recordedFile("DIRD", 256)));
    memory.setBlock("GAMA", 0, QByteArray(128, 'a'));
    memory.setBlock("GAMA", 1, QByteArray(128, 'b'));
    memory.setBlock("DIRD", 0, QByteArray(128, 'c'));
}

// Tool B77 on the bus with one recorded file, ready before the window that
// holds tool A123's document opens.
struct ToolBOnBus : ToolOnBus {
    ToolBOnBus()
    {
        recorder.setSerial("B77");
        recorder.addFile(recordedFile("TEMP", 256));
        bus.reportBusConnected(true);
    }
};

struct ToolBBesideDocumentA {
    ToolBBesideDocumentA()
    {
        window.setClock(std::make_shared<FixedCalendar>());
        window.memory().toolInfo().tool_serial = "A123";
        fillDocument(window);
    }

    ToolBOnBus tool;
    MainWindow window;
};

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// velmora's LWD import of a downhole memory file: the LAS text of the tool's reader.
QByteArray lasOfMemoryFile(const char* toolKey, const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    tool::MemoryFileReader reader(&in);
    const std::unique_ptr<tool::ToolLasMemory> memory =
        tool::findToolByName(tool::toolRegistryInstance(), toolKey)->createMemory();
    QByteArray las;
    QBuffer out(&las);
    out.open(QIODevice::ReadWrite);
    reader.seek(0);
    return memory->convert(reader, out) ? las : QByteArray();
}

// The import with the clock in UTC, so that record times read as the dump's.
QByteArray lasOfMemoryFileInUtc(const char* toolKey, const QString& path)
{
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", "UTC0");
    tzset();
    const QByteArray las = lasOfMemoryFile(toolKey, path);
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
    return las;
}

// The records of a LAS text: its lines after ~Ascii.
QList<QByteArray> lasRecords(const QByteArray& las)
{
    QList<QByteArray> lines = las.mid(las.indexOf("~Ascii")).split('\n').mid(1);
    lines.removeAll(QByteArray());
    return lines;
}

// The records of an exported dump: its lines after the titles.
QList<QByteArray> dumpRecords(const QString& path)
{
    QList<QByteArray> lines = fileBytes(path).split('\n').mid(1);
    lines.removeAll(QByteArray());
    return lines;
}

// A dump's wall-clock time field as seconds since the epoch, read as UTC.
qint64 dumpSeconds(const QByteArray& field)
{
    QDateTime time = QDateTime::fromString(QString::fromLatin1(field), "MM/dd/yyyy hh:mm:ss");
    time.setTimeSpec(Qt::UTC);
    return time.toSecsSinceEpoch();
}

// One record of velmora's LAS import beside the line of the dump it came from.
struct ImportedRecord {
    QStringList las;
    QList<QByteArray> dump;
};

// The exported dump imported by the tool's reader in UTC: a LAS text with one
// record for each dump line.
void importBesideDump(const char* toolKey, const QString& path, QList<ImportedRecord>& records)
{
    const QByteArray las = lasOfMemoryFileInUtc(toolKey, path);
    QVERIFY(las.startsWith("~Version Information"));
    const QList<QByteArray> lasLines = lasRecords(las);
    const QList<QByteArray> dumpLines = dumpRecords(path);
    QCOMPARE(lasLines.size(), dumpLines.size());
    for (qsizetype i = 0; i < dumpLines.size(); ++i)
        records.append({QString::fromLatin1(lasLines[i]).simplified().split(' '), dumpLines[i].split('\t')});
}

// The record viewer's table of a file, opened by a double click on its row;
// null when the viewer shows anything else.
QTableView* shownTable(MainWindow& window, const QString& name)
{
    int row = 0;
    while (window.memory().itemAt(row) && window.memory().itemAt(row)->name != name.toStdString())
        ++row;
    emit window.form()->fileListView->doubleClicked(window.memory().index(row, 0));
    auto* view = window.findChild<memutil::MemView*>("MemView");
    if (!view || view->tabs()->tabText(view->tabs()->currentIndex()) != name)
        return nullptr;
    return qobject_cast<QTableView*>(view->tabs()->currentWidget());
}

// What the viewer shows of a file: the titles and each row, cells joined by TAB.
QString viewerText(MainWindow& window, const QString& name)
{
    const QTableView* table = shownTable(window, name);
    if (!table)
        return {};
    const QAbstractItemModel* model = table->model();
    QStringList lines;
    for (int row = -1; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << (row < 0 ? model->headerData(column, Qt::Horizontal).toString()
                              : model->index(row, column).data().toString());
        lines << cells.join('\t');
    }
    return lines.join('\n') + '\n';
}

int viewerColumns(MainWindow& window, const QString& name)
{
    const QTableView* table = shownTable(window, name);
    return table ? table->model()->columnCount() : -1;
}

bool containsInOrder(const QStringList& log, const QStringList& sequence)
{
    qsizetype from = 0;
    for (const QString& text : sequence) {
        from = log.indexOf(text, from);
        if (from < 0)
            return false;
        ++from;
    }
    return true;
}

// Export All into the folder: the window opens the tool's folder in it, and
// each file's text there is its golden and, where asked, what the viewer shows.
void exportAllMatchesGoldens(MainWindow& window, const QTemporaryDir& dir, const QString& serial,
                             const QStringList& names, bool viewerShowsTheExport = true)
{
    testsupport::DesktopUrlCatcher catcher;
    ModalAnswerer answerer;
    answerer.chooseNextFile(dir.path());
    window.form()->actionExportAll->trigger();
    QVERIFY(answerer.waitAllAnswered());
    const QString folder = dir.filePath("sn" + serial);
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    const QString golden = testsupport::testDataPath("memutil/golden/");
    for (const QString& name : names) {
        const QByteArray exported = fileBytes(folder + "/" + name + "0001.txt");
        QVERIFY2(!exported.isEmpty(), qPrintable(name));
        QCOMPARE(exported, fileBytes(golden + name + "0001.txt"));
        if (viewerShowsTheExport)
            QCOMPARE(viewerText(window, name), QString::fromUtf8(exported));
    }
}

QStringList fileNames(const QJsonArray& files)
{
    QStringList names;
    for (const QJsonValue file : files)
        names << file["name"].toString();
    return names;
}

} // namespace

class MemutilMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void formTitleAndMenus();
    void storedSettingsReadLeniently_data();
    void storedSettingsReadLeniently();
    void recorderChoiceIsStored();
    void placeOfABiggerScreenComesBackWithin();
    void russianWithoutItsResourceStaysEnglish();
    void formatAsksFirst_data();
    void formatAsksFirst();
    void aLongFileNameLeavesTheOtherColumnsInView();
    void syncSetsThePcClock_data();
    void syncSetsThePcClock();
    void fileQuestionsEscapeNames();
    void actionsKeepOnlyQualifyingFiles();
    void runningTaskDisablesTheTaskActions();
    void linkUpReadsTheToolWhenAsked_data();
    void linkUpReadsTheToolWhenAsked();
    void endToEndThroughBusServer();
    void formatWithoutAConnectionSaysSo();
    void builtProgramReadsToolAndEndsOnTerminate();
    void terminationThatCannotKeepTheDocumentFails();
    void terminationDuringTheOpeningMessageEndsAtOnce();
    void saveProposesTheDefaultName();
    void cancelledSaveFromThePromptKeepsTheWindow();
    void refusedProjectKeepsTheDocument_data();
    void refusedProjectKeepsTheDocument();
    void recentProjectOpensAfterThePrompt();
    void anotherToolKeepsTheDocumentAside_data();
    void anotherToolKeepsTheDocumentAside();
    void exportOfAFileGoneMeanwhileWritesNothing();
    void anotherToolLeavesACopyItCannotWrite_data();
    void anotherToolLeavesACopyItCannotWrite();
    void terminationKeepsAModifiedDocument();
    void terminationSignalEndsWhatWaits_data();
    void terminationSignalEndsWhatWaits();
    void erasingNamesWhatIsNotKept();
    void copyEraseAndSaveOnABox();
    void missedBlocksOfARecordingMadeAnewAreRefused_data();
    void missedBlocksOfARecordingMadeAnewAreRefused();
    void missedBlocksNeverMixTwoRecordings_data();
    void missedBlocksNeverMixTwoRecordings();
    void aWholeCopyChecksNoRecordingByAReadingCutShort_data();
    void aWholeCopyChecksNoRecordingByAReadingCutShort();
    void copiedRecordsExportForTheLwdImport();
    void compactRecorderFilesCopyInBinaryMode();
    void resistivityAdapterFilesExport();
};

namespace {

// What waits when a termination signal comes: the window's state, and what it
// opens from inside the loop.
struct Waiting {
    const char* name;
    bool modified;                           // the document holds changes
    bool taskRunning;                        // a task's progress is up
    void (*wait)(MainWindow&);               // null: nothing waits
    QMessageBox::StandardButton firstAnswer; // of a question before what waits
    bool (*waits)(QWidget*);                 // what the signal comes in
};

bool isMessageBox(QWidget* window, const char* title)
{
    return qobject_cast<QMessageBox*>(window) && window->windowTitle() == QLatin1String(title);
}

bool isFileDialog(QWidget* window)
{
    return qobject_cast<QFileDialog*>(window) != nullptr;
}

void closeByTheOperator(MainWindow& window)
{
    window.close();
}

void openProject(MainWindow& window)
{
    window.onOpenProject();
}

void askToErase(MainWindow& window)
{
    window.confirmFileTask(memutil::TaskEraseFiles, {"GAMA"});
}

const Waiting kWaiting[] = {
    {"nothing open", true, false, nullptr, QMessageBox::NoButton, nullptr},
    {"the operator's Close question", true, false, closeByTheOperator, QMessageBox::NoButton,
     [](QWidget* w) { return isMessageBox(w, "Close project"); }},
    {"the Save dialog of the operator's Close", true, false, closeByTheOperator, QMessageBox::Save, isFileDialog},
    {"the Open project dialog", false, false, openProject, QMessageBox::NoButton, isFileDialog},
    {"the erase question", true, false, askToErase, QMessageBox::NoButton,
     [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }},
    {"a running task", true, true, nullptr, QMessageBox::NoButton, nullptr},
    {"the Open project dialog over a running task", false, true, openProject, QMessageBox::NoButton, isFileDialog},
};

} // namespace

void MemutilMainWindowTest::terminationSignalEndsWhatWaits_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kWaiting)); ++i)
        QTest::addRow("%s", kWaiting[i].name) << i;
}

// The signal, connected as main connects it, answers what waits as Cancel and ends
// the program's loop: a task is stopped, the window goes asking nothing, and a
// modified document goes to a file of its own.
void MemutilMainWindowTest::terminationSignalEndsWhatWaits()
{
    QFETCH(int, index);
    const Waiting& waiting = kWaiting[index];
    QDir(projectFolder()).removeRecursively();
    ToolOnBus tool;
    tool.recorder.setSilent(true);
    MainWindow window;
    window.setClock(std::make_shared<FixedCalendar>());
    window.show();
    if (waiting.modified)
        fillDocument(window);
    if (waiting.taskRunning)
        window.form()->actionAcqureAllDataStatus->trigger();
    ModalAnswerer modal;
    TerminationSignals termination;
    connect(&termination, &TerminationSignals::received, &window, &MainWindow::closeWithoutQuestion);
    if (waiting.wait && waiting.firstAnswer != QMessageBox::NoButton)
        modal.clickNext(waiting.firstAnswer);
    testsupport::terminateWhileWaiting(modal, &window, waiting.waits,
                                       waiting.wait ? std::function<void()>([&] { waiting.wait(window); }) : nullptr);
    QCOMPARE(testsupport::runLoopBounded([&] { return window.runEventLoop(); }), 0);
    QCOMPARE(modal.pending(), 0);
    QCOMPARE(testsupport::unexpectedWindows(modal), QStringList());
    QVERIFY(!window.isVisible());
    QCOMPARE(window.toolConnection()->runningTask(), nullptr);
    QCOMPARE(QDir(projectFolder()).entryList({"*.tamk"}, QDir::Files),
             waiting.modified ? QStringList{QFileInfo(defaultProject("NONE")).fileName()} : QStringList());
    if (waiting.modified) {
        memutil::DownholeMemory kept;
        QVERIFY(kept.loadFile(defaultProject("NONE")));
        QCOMPARE(kept.toCbor(), window.memory().toCbor());
    }
}

void MemutilMainWindowTest::initTestCase()
{
    QCoreApplication::setOrganizationName("UVK");
    QCoreApplication::setApplicationName("Tamrisk");
    QCoreApplication::setApplicationVersion("1.7");
}

void MemutilMainWindowTest::init()
{
    storeSettings({});
    setQMixWriteGuardNumber(defaultQMixWriteGuard);
}

void MemutilMainWindowTest::formTitleAndMenus()
{
    MainWindow window;
    QCOMPARE(window.size(), QSize(825, 458));
    QCOMPARE(window.windowTitle(), QString("Tamrisk v1.7 -[]"));
    memutil::MainWindowForm& form = *window.form();
    QCOMPARE(entryTexts(form.menuBar->findChild<QMenu*>("menu_Settings")).size(), 6);
    const QStringList recorders = entryTexts(form.menuRecorder);
    QCOMPARE(recorders.size(), 5);
    QCOMPARE(recorders.first(), QString("Directional probe"));
    QVERIFY(recorders.last().endsWith(" Bridge"));
    QVERIFY(form.menuRecorder->actions().first()->isChecked());
    QCOMPARE(entryTexts(form.menuLanguage), (QStringList{"English", "Russian"}));
    QVERIFY(form.menuLanguage->actions().first()->isChecked());
    QCOMPARE(form.eToolSerial->text(), QString());
    QVERIFY(form.actionAcqureOnStartup->isChecked());
    QVERIFY(!window.networkLabel()->pixmap().isNull());
    QCOMPARE(form.btnSyncTime->defaultAction(), form.actionSyncTime);
    QVERIFY(form.actionShowMemoryViewer->isEnabled());
    QVERIFY(form.actionExportAll->isEnabled());
}

void MemutilMainWindowTest::storedSettingsReadLeniently_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("server");
    QTest::newRow("type 3") << QVariantMap{{"recorder_type", 3}} << 3 << "";
    QTest::newRow("type is text") << QVariantMap{{"recorder_type", "abc"}} << 0 << "";
    QTest::newRow("type unknown") << QVariantMap{{"recorder_type", 99}} << 0 << "";
    QTest::newRow("address without port") << QVariantMap{{"network", "no such host"}} << 0 << "no such host";
    QTest::newRow("address of colons") << QVariantMap{{"network", "::::"}} << 0 << "::::";
    QTest::newRow("geometry of noise") << QVariantMap{{"gui/main", QByteArray("\x01\xD9\xD0\xCB garbage", 12)}} << 0
                                       << "";
    QTest::newRow("auto acquire of text") << QVariantMap{{"startup_acqure", "perhaps"}} << 0 << "";
}

void MemutilMainWindowTest::storedSettingsReadLeniently()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, type);
    QFETCH(QString, server);
    storeSettings(stored);
    MainWindow window;
    QCOMPARE(window.memory().toolInfo().type, type);
    QVERIFY(window.form()->menuRecorder->actions().at(type)->isChecked());
    QCOMPARE(window.busClient()->server(), server);
    QCOMPARE(window.size(), QSize(825, 458));
    QTest::qWait(50);
}

void MemutilMainWindowTest::recorderChoiceIsStored()
{
    MainWindow window;
    window.form()->menuRecorder->actions().at(2)->trigger();
    QCOMPARE(QSettings().value("recorder_type").toInt(), 2);
    QCOMPARE(window.memory().toolInfo().address, std::string("____22MAcc01/?"));

    MainWindow again;
    QVERIFY(again.form()->menuRecorder->actions().at(2)->isChecked());
    QCOMPARE(again.memory().toolInfo().recorderItem, std::string("RcdX"));
}

// Left on a 1600x1000 screen with its edges beyond this one's, the window
// comes back on this one with its edges on the screen.
void MemutilMainWindowTest::placeOfABiggerScreenComesBackWithin()
{
    {
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setGeometry(testsupport::PlaceOnBiggerScreen);
        QVERIFY(window.close());
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(testsupport::beyondScreen(window), QString());
}

void MemutilMainWindowTest::russianWithoutItsResourceStaysEnglish()
{
    MainWindow window;
    QAction* russian = entryNamed(window.form()->menuLanguage, "Russian");
    russian->trigger();
    QVERIFY(russian->isChecked());
    QCOMPARE(QSettings().value("language").toString(), QString("ru"));
    QVERIFY(window.form()->menu_File->title() != "&File");
    entryNamed(window.form()->menuLanguage, "English")->trigger();
    QCOMPARE(window.form()->menu_File->title(), QString("&File"));

    Q_CLEANUP_RESOURCE(velmora_memutil_translations);
    russian->trigger();
    Q_INIT_RESOURCE(velmora_memutil_translations);
    QVERIFY(!russian->isChecked());
    QCOMPARE(window.form()->menu_File->title(), QString("&File"));
}

void MemutilMainWindowTest::formatAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("formats");
    QTest::newRow("No") << int(QMessageBox::No) << 0;
    QTest::newRow("Yes") << int(QMessageBox::Yes) << 1;
}

// The access number is the shared write-guard setting.
void MemutilMainWindowTest::formatAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, formats);
    setQMixWriteGuardNumber(12);
    ToolOnBus tool;
    tool.bus.reportBusConnected(true);
    tool.recorder.setGuardNumber(12);
    tool.recorder.addFile(recordedFile("GAMA", 128));
    MainWindow window;
    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::StandardButton(answer));
    window.form()->actionFormatToolMemory->trigger();
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(answerer.seen().first(), QString("Format Tool Memory|Are you sure you wish to format the tool's memory?"));
    const auto sent = tool.sentTexts();
    QCOMPARE(std::count(sent.begin(), sent.end(), "CCod 12;DmIE!"), formats);
    QCOMPARE(tool.recorder.formatCount(), formats);
    QCOMPARE(tool.recorder.files().empty(), formats == 1);
}

// A tool's file of 200 characters took the table's width for its name alone:
// the name is elided in a bounded column, and whole in its tool tip.
void MemutilMainWindowTest::aLongFileNameLeavesTheOtherColumnsInView()
{
    using memutil::DownholeMemory;
    MainWindow window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const std::string name = QByteArray("GAMMA_RAY_").repeated(20).toStdString();
    window.memory().setStatus(name, FakeRecorder::longStatus(recordedFile(name, 256)));
    QTableView* view = window.form()->fileListView;
    QTRY_VERIFY(view->columnWidth(DownholeMemory::ColumnName) > 0);
    QCoreApplication::processEvents();
    const int copiedEnd = view->columnViewportPosition(DownholeMemory::ColumnCopied) + view->columnWidth(DownholeMemory::ColumnCopied);
    QVERIFY2(copiedEnd <= view->viewport()->width(),
             qPrintable(QString("%1 > %2").arg(copiedEnd).arg(view->viewport()->width())));
    QVERIFY(view->columnWidth(DownholeMemory::ColumnName) < view->fontMetrics().horizontalAdvance(QString::fromStdString(name)) / 2);
    QCOMPARE(window.memory().index(0, DownholeMemory::ColumnName).data(Qt::ToolTipRole).toString(), QString::fromStdString(name));
    QVERIFY(view->rowHeight(0) < 2 * view->fontMetrics().height());
}

void MemutilMainWindowTest::syncSetsThePcClock_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("connected") << true;
    QTest::newRow("no connection") << false;
}

// Without a connection the button did nothing and said nothing.
void MemutilMainWindowTest::syncSetsThePcClock()
{
    QFETCH(bool, connected);
    storeSettings({{"startup_acqure", false}});
    ToolOnBus tool;
    MainWindow window;
    window.setClock(std::make_shared<FixedCalendar>());
    tool.bus.reportBusConnected(connected);
    window.form()->btnSyncTime->click();
    if (!connected) {
        QCOMPARE(window.statusBar()->currentMessage(), QString("No tool is connected: the tool's clock was not set."));
        QVERIFY(tool.sentTexts().empty());
        QCOMPARE(tool.recorder.clock(), std::string("240101000000"));
        return;
    }
    QCOMPARE(tool.sentTexts().at(0), std::string("ccod:47;Time=240305160708"));
    QCOMPARE(tool.bus.sentMessages().at(0).address, std::string("MPTx20MAcc01/?"));
    QCOMPARE(tool.recorder.clock(), std::string("240305160708"));
}

// File names come from the tool: the rich-text question shows them as text.
void MemutilMainWindowTest::fileQuestionsEscapeNames()
{
    MainWindow window;
    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::No);
    answerer.clickNext(QMessageBox::Yes);
    QVERIFY(!window.confirmFileTask(memutil::TaskEraseFiles, {"A<b>", "B&C"}));
    QVERIFY(window.confirmFileTask(memutil::TaskCloseDeleteFiles, {"GAMA"}));
    QCOMPARE(answerer.seen().at(0),
             QString("Erase Tool Files?|Do you wish to erase the selected files?<br><i>A&lt;b&gt;,B&amp;C</i>"));
    QCOMPARE(answerer.seen().at(1),
             QString("Close and Delete Tool Files?|Do you wish to close and delete the selected files?<br><i>GAMA</i>"));
}

// A mixed selection: each action keeps the names of the files it applies to.
void MemutilMainWindowTest::actionsKeepOnlyQualifyingFiles()
{
    MainWindow window;
    memutil::DownholeMemory& memory = window.memory();
    memory.setStatus("OPEN", FakeRecorder::longStatus(recordedFile("OPEN", 128)));
    memory.setStatus("SHUT", FakeRecorder::longStatus(recordedFile("SHUT", 128, FakeRecorder::Close)));
    window.form()->fileListView->selectAll();

    memutil::MainWindowForm& form = *window.form();
    QCOMPARE(form.actionErase->data().toStringList(), QStringList{"OPEN"});
    QCOMPARE(form.actionCopy->data().toStringList(), QStringList{"OPEN"});
    QCOMPARE(form.actionOpen->data().toStringList(), QStringList{"SHUT"});
    QCOMPARE(form.actionErase->property("tamk_task").toInt(), 6);
    QCOMPARE(window.windowTitle(), QString("Tamrisk v1.7 -[]*"));
}

void MemutilMainWindowTest::runningTaskDisablesTheTaskActions()
{
    ToolOnBus tool;
    tool.recorder.setSilent(true);
    MainWindow window;
    memutil::MainWindowForm& form = *window.form();
    const QList<QAction*> taskActions{form.actionAcqureAllDataStatus, form.actionFormatToolMemory, form.actionSyncTime,
                                      form.actionOpenProject, form.menuRecentFiles->menuAction()};
    for (QAction* action : taskActions)
        QVERIFY(action->isEnabled());

    form.actionAcqureAllDataStatus->trigger();
    for (QAction* action : taskActions)
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
    QVERIFY(!form.eToolTime->isEnabled());
    QCOMPARE(window.statusBar()->currentMessage(), QString("Read tool version..."));

    auto* task = static_cast<memutil::ToolGetInfoHandler*>(window.toolConnection()->runningTask());
    task->progressWindow()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    for (QAction* action : taskActions)
        QVERIFY(action->isEnabled());
    QCOMPARE(window.statusBar()->currentMessage(), QString("Operation cancelled"));
}

void MemutilMainWindowTest::linkUpReadsTheToolWhenAsked_data()
{
    QTest::addColumn<bool>("autoAcquire");
    QTest::newRow("acquire on start-up") << true;
    QTest::newRow("wait for the user") << false;
}

void MemutilMainWindowTest::linkUpReadsTheToolWhenAsked()
{
    QFETCH(bool, autoAcquire);
    storeSettings({{"startup_acqure", autoAcquire}});
    ToolOnBus tool;
    tool.recorder.setSerial("A123");
    tool.recorder.addFile(recordedFile("GAMA", 256));
    MainWindow window;
    QVERIFY(window.toolLinkLabel()->pixmap().isNull());
    tool.bus.reportBusConnected(true);
    QTRY_VERIFY_WITH_TIMEOUT(!window.toolLinkLabel()->pixmap().isNull(), waitMs);

    if (autoAcquire) {
        QTRY_COMPARE_WITH_TIMEOUT(window.form()->eToolSerial->text(), QString("A123"), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
        QCOMPARE(cell(window, 0, 0), QString("GAMA"));
        QCOMPARE(window.statusBar()->currentMessage(), QString("Ready"));
    } else {
        QTest::qWait(100);
        QVERIFY(tool.sentTexts().empty());
        QCOMPARE(window.memory().rowCount(), 0);
    }
}

void MemutilMainWindowTest::endToEndThroughBusServer()
{
    testsupport::ThemeChoice light(false);
    RecorderServer server(toolA123());
    QVERIFY(server.started());
    storeSettings({{"network", server.address()}});
    MainWindow window;
    window.toolConnection()->setPeriods({200, 2500});
    QTRY_VERIFY_WITH_TIMEOUT(!window.toolLinkLabel()->pixmap().isNull(), waitMs);
    QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 2, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QVERIFY(containsInOrder(server.log(), informationRequests()));
    QVERIFY(server.log().contains("vr_binmode: 0;vr_binmode?"));

    const QColor green(0x2E7D32);
    QCOMPARE(cell(window, 0, 0), QString("GAMA"));
    QCOMPARE(cell(window, 1, 0), QString("DIRD"));
    for (int row : {0, 1}) {
        QCOMPARE(cell(window, row, 1), QString("Open"));
        QCOMPARE(window.memory().index(row, 1).data(Qt::ForegroundRole).value<QColor>(), green);
    }
    QCOMPARE(cell(window, 0, 2), QString("640"));
    QCOMPARE(cell(window, 0, 3), QString("40"));
    QCOMPARE(cell(window, 1, 2), QString("384"));
    QCOMPARE(window.form()->eToolSerial->text(), QString("A123"));
    QTRY_COMPARE_WITH_TIMEOUT(window.form()->eToolTime->text(), QString("05.03.2024 06:07:08"), waitMs);

    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::Yes);
    window.form()->actionFormatToolMemory->trigger();
    QVERIFY(answerer.waitAllAnswered());
    QVERIFY(server.waitForText(QString("CCod %1;DmIE!").arg(qmixWriteGuardNumber(), 2, 10, QChar('0'))));
    // The list is read again by itself and shows the emptied memory.
    QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 0, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
}

// Without a bus server nothing can reach the tool: the operator is told so, not asked.
void MemutilMainWindowTest::formatWithoutAConnectionSaysSo()
{
    storeSettings({{"network", "127.0.0.1:9"}});
    MainWindow window;
    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::Ok);
    window.form()->actionFormatToolMemory->trigger();
    QVERIFY(answerer.waitAllAnswered());
    QVERIFY2(answerer.seen().first().startsWith("Format Tool Memory|There is no connection to the tool")
                 && answerer.seen().first().contains("127.0.0.1:9"),
             qPrintable(answerer.seen().first()));
}

// The program itself: the same requests, and SIGTERM ends it cleanly.
void MemutilMainWindowTest::builtProgramReadsToolAndEndsOnTerminate()
{
    RecorderServer server(toolA123());
    QVERIFY(server.started());
    QTemporaryDir home;
    {
        QSettings settings(home.filePath("config/UVK/Tamrisk.conf"), QSettings::IniFormat);
        settings.setValue("network", server.address());
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(TAMRISK_PROGRAM, {});
    QVERIFY(program.waitForStarted());
    QVERIFY(server.waitForText("Rcdr(DIRD/S)"));
    QVERIFY(containsInOrder(server.log(), informationRequests()));

    program.terminate();
    QVERIFY(program.waitForFinished(waitMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// SIGTERM on a full disk: the document the tool's answers changed cannot be
// kept; stderr says why and the exit status records the loss.
void MemutilMainWindowTest::terminationThatCannotKeepTheDocumentFails()
{
    RecorderServer server(toolA123());
    QVERIFY(server.started());
    QTemporaryDir home;
    testsupport::SmallFilesystem disk(home.filePath("Documents/Recorded Tool Data"), 256 * 1024);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.error()));
    disk.fill();
    QProcess program;
    startTamrisk(program, home, server.address());
    QVERIFY(program.waitForStarted());
    // The files' states have come: the document is modified.
    QVERIFY(server.waitForText("Rcdr(DIRD/S)"));
    QVERIFY(endsOnTerminate(program));
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    QCOMPARE(program.exitCode(), 1);
    QVERIFY2(errors.contains("could not write the project")
                 && errors.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(errors));
}

// SIGTERM while the message about the project it could not open is up: the
// program ends at once, and no window opens afterwards.
void MemutilMainWindowTest::terminationDuringTheOpeningMessageEndsAtOnce()
{
    QTcpServer bus;
    QVERIFY(bus.listen(QHostAddress::LocalHost));
    QTemporaryDir home;
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    startTamrisk(program, home, QString("127.0.0.1:%1").arg(bus.serverPort()), {"/dev/zero"});
    QVERIFY(program.waitForStarted());
    // The window's bus client connects from the message's event loop: the message is up.
    QVERIFY(bus.waitForNewConnection(waitMs));
    QVERIFY(endsOnTerminate(program));
    QCOMPARE(program.exitCode(), 0);
}

// No serial number: "NONE"; a name already there gets the next counter.
void MemutilMainWindowTest::saveProposesTheDefaultName()
{
    QDir(projectFolder()).removeRecursively();
    for (const QString& counter : {QString(), QString("(1)")}) {
        MainWindow window;
        window.setClock(std::make_shared<FixedCalendar>());
        fillDocument(window);
        QCOMPARE(window.windowTitle(), QString("Tamrisk v1.7 -[]*"));
        ModalAnswerer answerer;
        QString offered;
        answerer.chooseNextFile(defaultProject("NONE", counter), &offered);
        window.form()->actionSaveProject->trigger();
        QVERIFY(answerer.waitAllAnswered());
        QCOMPARE(offered, defaultProject("NONE", counter));
        QVERIFY(QFileInfo::exists(defaultProject("NONE", counter)));
        QVERIFY(!window.isModified());
        QCOMPARE(window.windowTitle(), QString("Tamrisk v1.7 -[%1]").arg(defaultProject("NONE", counter)));
        QCOMPARE(window.recentFiles()->current(), defaultProject("NONE", counter));
    }
    // A serial number from the tool never leaves the folder.
    QCOMPARE(memutil::proposedProjectPath("/f", "../x y", QDate(2024, 3, 5)), QString("/f/sn.._x_y_2024-03-05.tamk"));
}

// Save chosen in the prompt, then the file dialog cancelled: the close is abandoned.
void MemutilMainWindowTest::cancelledSaveFromThePromptKeepsTheWindow()
{
    MainWindow window;
    window.show();
    fillDocument(window);
    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::Save);
    answerer.rejectNext();
    QVERIFY(!window.close());
    QVERIFY(answerer.waitAllAnswered());
    QVERIFY(window.isVisible());
    QVERIFY(window.isModified());
    QCOMPARE(answerer.seen().at(0),
             QString("Close project|The current document has been modified.\nDo you want to save your changes?"));

    answerer.clickNext(QMessageBox::Discard);
    QVERIFY(window.close());
}

void MemutilMainWindowTest::refusedProjectKeepsTheDocument_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("special"); // what is named instead of a file of that content
    QTest::addColumn<QString>("reason");
    QCborMap project{{QLatin1String("tool"), QCborMap()}, {QLatin1String("items"), QCborArray{}}};
    QTest::newRow("empty") << QByteArray() << "" << "";
    QTest::newRow("truncated") << QCborValue(project).toCbor().chopped(2) << "" << "";
    QTest::newRow("not a map") << QCborValue(QCborArray{1}).toCbor() << "" << "";
    QTest::newRow("items not an array") << QCborValue(QCborMap{{QLatin1String("items"), 5}}).toCbor() << "" << "";
    // A device fed the reader until memory ran out; a pipe blocked it in open.
    QTest::newRow("a device") << QByteArray() << "/dev/zero" << "It is a device, not a regular file.";
    QTest::newRow("a pipe") << QByteArray() << "fifo" << "It is a named pipe, not a regular file.";
}

// A file the document refuses: a message, the path and the files stay, the
// file leaves the recent list and the document counts as unchanged.
void MemutilMainWindowTest::refusedProjectKeepsTheDocument()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, special);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    MainWindow window;
    fillDocument(window);
    const QString good = folder.filePath("good.tamk");
    QVERIFY(window.memory().saveFile(good));
    window.openProject(good);
    const QByteArray before = window.memory().toCbor();
    window.memory().setBlock("DIRD", 1, QByteArray(128, 'd'));
    QVERIFY(window.isModified());

    QString bad = folder.filePath("bad.tamk");
    if (special == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    } else if (!special.isEmpty()) {
        bad = special;
    } else {
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
    }
    window.recentFiles()->add(bad);
    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::Ok);
    window.openProject(bad);
    QVERIFY(answerer.waitAllAnswered());
    const QString failed = QString("Open project|Failed to load file:\n'%1'").arg(bad);
    QCOMPARE(answerer.seen().first(), reason.isEmpty() ? failed : failed + '\n' + reason);
    QCOMPARE(window.projectFile(), good);
    QVERIFY(window.memory().findItem("DIRD")->blocks.count(1));
    QCOMPARE(window.recentFiles()->files(), QStringList{good});
    QVERIFY(!window.isModified());
    QCOMPARE(window.windowTitle(), QString("Tamrisk v1.7 -[%1]").arg(good));

    // Opening clears the mark though loading changed the table.
    window.memory().setBlock("DIRD", 1, QByteArray(128, 'e'));
    window.openProject(good);
    QVERIFY(!window.isModified());
    QCOMPARE(window.memory().toCbor(), before);
}

void MemutilMainWindowTest::recentProjectOpensAfterThePrompt()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.tamk");
    {
        MainWindow first;
        first.memory().toolInfo().tool_serial = "S9";
        fillDocument(first);
        QVERIFY(first.memory().saveFile(path));
        first.openProject(path);
        first.close();
    }
    QCOMPARE(QSettings().value("recent_files").toStringList(), QStringList{path});

    MainWindow window;
    fillDocument(window);
    window.memory().clearBlocks("GAMA");
    QCOMPARE(window.form()->menuRecentFiles->actions().first()->text(), "&1 " + path);
    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::Discard);
    window.form()->menuRecentFiles->actions().first()->trigger();
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(window.projectFile(), path);
    QCOMPARE(window.form()->eToolSerial->text(), QString("S9"));
    QCOMPARE(window.memory().findItem("GAMA")->blocks.size(), std::size_t(2));
}

void MemutilMainWindowTest::anotherToolKeepsTheDocumentAside_data()
{
    QTest::addColumn<bool>("saved");
    QTest::newRow("unsaved copy") << false;
    QTest::newRow("saved copy") << true;
}

// Tool B answers where tool A's copy is open: A's blocks are in a file
// (a new one when unsaved, never over another), and B's files begin a new
// document, so that Save cannot write them over A's project.
void MemutilMainWindowTest::anotherToolKeepsTheDocumentAside()
{
    QFETCH(bool, saved);
    QDir(projectFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(projectFolder()));
    QFile taken(defaultProject("A123"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();

    ToolBBesideDocumentA both;
    MainWindow& window = both.window;
    QTemporaryDir folder;
    const QString ownPath = folder.filePath("a.tamk");
    if (saved) {
        QVERIFY(window.memory().saveFile(ownPath));
        window.openProject(ownPath);
    }
    const auto blocksA = window.memory().findItem("GAMA")->blocks;

    window.acquireAllDataStatus();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QCOMPARE(window.memory().rowCount(), 1);
    QCOMPARE(window.projectFile(), QString());
    QCOMPARE(window.form()->eToolSerial->text(), QString("B77"));
    QCOMPARE(QFileInfo::exists(defaultProject("A123", "(1)")), !saved);
    if (!saved) {
        memutil::DownholeMemory kept;
        QVERIFY(kept.loadFile(defaultProject("A123", "(1)")));
        QCOMPARE(kept.toolInfo().tool_serial, QString("A123"));
        QCOMPARE(kept.findItem("GAMA")->blocks, blocksA);
        QCOMPARE(kept.findItem("DIRD")->blocks.size(), std::size_t(1));
        QCOMPARE(window.recentFiles()->current(), defaultProject("A123", "(1)"));
    }
    QFile check(defaultProject("A123"));
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), QByteArray("someone else's"));
}

// The file to export is named across the file dialog: another tool answering meanwhile
// begins a new document without it, and nothing is written for it.
void MemutilMainWindowTest::exportOfAFileGoneMeanwhileWritesNothing()
{
    QDir(projectFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(projectFolder()));
    ToolBBesideDocumentA both;
    MainWindow& window = both.window;
    QCOMPARE(window.memory().itemAt(0)->name, std::string("GAMA"));
    window.form()->fileListView->setCurrentIndex(window.memory().index(0, 0));
    QTemporaryDir folder;
    const QString path = folder.filePath("gama.txt");
    ModalAnswerer answerer;
    answerer.answerNext([&](QWidget* dialog) {
        window.acquireAllDataStatus();
        QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle() && !window.memory().findItem("GAMA"), waitMs);
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        files->selectFile(path);
        static_cast<QDialog*>(files)->done(QDialog::Accepted);
    });
    answerer.clickNext(QMessageBox::Ok);
    window.exportFile();
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(answerer.lastSeenText(), QString("Export file|GAMA is no longer in the list: nothing was written."));
    QVERIFY(!QFileInfo::exists(path));
}

void MemutilMainWindowTest::anotherToolLeavesACopyItCannotWrite_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    QTest::newRow("documents folder full") << true << "No space left on device";
    QTest::newRow("file size limit") << false << "File too large";
}

// Tool B answers where tool A's unsaved copy is open and A's project cannot be
// written: A's blocks stay, B's files are not read, and the operator is told why.
void MemutilMainWindowTest::anotherToolLeavesACopyItCannotWrite()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    QDir(projectFolder()).removeRecursively();
    std::optional<testsupport::SmallFilesystem> disk;
    if (fullDisk) {
        disk.emplace(projectFolder(), 256 * 1024);
        if (!disk->mounted())
            QSKIP(qPrintable(disk->error()));
        disk->fill();
    }
    ToolBBesideDocumentA both;
    MainWindow& window = both.window;
    const auto blocksGama = window.memory().findItem("GAMA")->blocks;
    const auto blocksDird = window.memory().findItem("DIRD")->blocks;

    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::Ok);
    {
        std::optional<testsupport::FileSizeLimit> limit;
        if (!fullDisk)
            limit.emplace(64);
        window.acquireAllDataStatus();
        QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
        QVERIFY(answerer.waitAllAnswered());
    }
    QVERIFY2(answerer.lastSeenText().contains(reason), qPrintable(answerer.lastSeenText()));
    QVERIFY2(window.statusBar()->currentMessage().contains(reason), qPrintable(window.statusBar()->currentMessage()));
    QCOMPARE(window.memory().rowCount(), 2);
    QCOMPARE(window.memory().findItem("GAMA")->blocks, blocksGama);
    QCOMPARE(window.memory().findItem("DIRD")->blocks, blocksDird);
    QVERIFY(!window.memory().findItem("TEMP"));
    QCOMPARE(window.memory().toolInfo().tool_serial, QString("A123"));
    QCOMPARE(window.form()->eToolSerial->text(), QString("A123"));
    QVERIFY(window.isModified());
    QCOMPARE(QDir(projectFolder()).entryList(QStringList{"*.tamk"}, QDir::Files), QStringList());
}

// SIGTERM leaves nobody to ask: a modified document goes to a file of its own.
void MemutilMainWindowTest::terminationKeepsAModifiedDocument()
{
    QDir(projectFolder()).removeRecursively();
    MainWindow window;
    window.setClock(std::make_shared<FixedCalendar>());
    window.show();
    fillDocument(window);
    QTimer::singleShot(0, &window, &MainWindow::closeWithoutQuestion);
    QCOMPARE(window.runEventLoop(), EXIT_SUCCESS);
    QVERIFY(!window.isVisible());
    memutil::DownholeMemory kept;
    QVERIFY(kept.loadFile(defaultProject("NONE")));
    QCOMPARE(kept.toCbor(), window.memory().toCbor());
}

// Erase and format name the files whose recording is not wholly in a saved
// project; the question is still Yes or No.
void MemutilMainWindowTest::erasingNamesWhatIsNotKept()
{
    QTemporaryDir folder;
    MainWindow window;
    fillDocument(window);
    ModalAnswerer answerer;
    answerer.clickNext(QMessageBox::No);
    QVERIFY(!window.confirmFileTask(memutil::TaskEraseFiles, {"GAMA", "DIRD"}));
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(answerer.seen().last(), QString("Erase Tool Files?|Do you wish to erase the selected files?<br><i>GAMA,DIRD</i>"
                                             "<br>Not fully copied and saved: GAMA,DIRD"));

    const QString path = folder.filePath("a.tamk");
    QVERIFY(window.memory().saveFile(path));
    window.openProject(path);
    answerer.clickNext(QMessageBox::No);
    QVERIFY(!window.confirmFileTask(memutil::TaskCloseDeleteFiles, {"GAMA", "DIRD"}));
    QVERIFY(answerer.waitAllAnswered());
    QVERIFY(answerer.seen().last().endsWith("<br><i>GAMA,DIRD</i><br>Not fully copied and saved: DIRD"));

    // A tool bus that is up, on which no tool answers.
    FakeToolTransport busUp;
    busUp.reportBusConnected(true);
    answerer.clickNext(QMessageBox::No);
    window.formatToolMemory();
    QVERIFY(answerer.waitAllAnswered());
    busUp.reportBusConnected(false);
    QCOMPARE(answerer.seen().last(), QString("Format Tool Memory|Are you sure you wish to format the tool's memory?\n"
                                             "Not fully copied and saved: DIRD"));
}

// The whole round over the real receiver link: copy, fill the gap, save,
// reopen in the program and in a second window, erase, read the tool again.
void MemutilMainWindowTest::copyEraseAndSaveOnABox()
{
    QDir(projectFolder()).removeRecursively();
    testsupport::ThemeChoice light(false);
    QJsonObject toolJson = toolA123();
    QJsonArray files = toolJson.value("files").toArray();
    QJsonObject gamma = files.at(0).toObject();
    gamma.insert("drop_once", QJsonArray{2});
    files.replace(0, gamma);
    toolJson.insert("files", files);
    RecorderServer server(toolJson, true);
    QVERIFY(server.started());
    storeSettings({{"network", server.address()}});
    FakeRecorder recorder;
    recorder.configure(toolJson);

    auto window = std::make_unique<MainWindow>();
    window->setClock(std::make_shared<FixedCalendar>());
    memutil::MainWindowForm& form = *window->form();
    QTRY_COMPARE_WITH_TIMEOUT(window->memory().rowCount(), 2, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window->toolConnection()->isIdle(), waitMs);

    form.actionCopyAll->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window->toolConnection()->isIdle(), waitMs);
    QCOMPARE(window->statusBar()->currentMessage(), QString("Ready - incomplete: GAMA 4/5 blocks"));
    QVERIFY(server.log().contains("Rcdr(GAMA/D:00000000:00000004)"));
    QCOMPARE(cell(*window, 0, 4), QString(" 80.00%"));
    QCOMPARE(window->memory().index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(0xC62828));

    form.fileListView->selectRow(0);
    QVERIFY(form.actionCopyMissed->isEnabled());
    form.actionCopyMissed->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window->toolConnection()->isIdle(), waitMs);
    QVERIFY(server.log().contains("Rcdr(GAMA/D:00000002:00000002)"));
    QCOMPARE(cell(*window, 0, 4), QString("100.00%"));
    QCOMPARE(window->memory().index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(0x2E7D32));
    QCOMPARE(window->statusBar()->currentMessage(), QString("Ready"));

    ModalAnswerer answerer;
    QString offered;
    answerer.chooseNextFile(defaultProject("A123"), &offered);
    form.actionSaveProject->trigger();
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(offered, defaultProject("A123"));
    const QString path = defaultProject("A123");

    const auto sameAsRecorder = [&recorder](const memutil::DownholeMemory& memory) {
        for (const FakeRecorder::File& file : recorder.files()) {
            const memutil::DownholeMemory::Item* item = memory.findItem(file.name);
            if (!item || item->data() != std::optional<QByteArray>(file.content))
                return false;
        }
        return true;
    };
    QVERIFY(sameAsRecorder(window->memory()));
    MainWindow second;
    second.openProject(path);
    QVERIFY(sameAsRecorder(second.memory()));

    // The built program opens the file it is given and leaves the tool alone.
    {
        QTemporaryDir home;
        {
            QSettings settings(home.filePath("config/UVK/Tamrisk.conf"), QSettings::IniFormat);
            settings.setValue("network", server.address());
        }
        const int listsBefore = int(server.log().count("Rcdr(/L)"));
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(TAMRISK_PROGRAM, {path});
        QVERIFY(program.waitForStarted());
        // The third client beside the two windows here: the program's window
        // is up and ready for the signal.
        QVERIFY(server.waitForText("clients:3"));
        program.terminate();
        QVERIFY(program.waitForFinished(waitMs));
        QCOMPARE(program.exitCode(), 0);
        QSettings settings(home.filePath("config/UVK/Tamrisk.conf"), QSettings::IniFormat);
        QCOMPARE(settings.value("recent_files").toStringList(), QStringList{path});
        QCOMPARE(int(server.log().count("Rcdr(/L)")), listsBefore);
    }

    form.fileListView->selectRow(0);
    answerer.clickNext(QMessageBox::Yes);
    form.actionErase->trigger();
    QVERIFY(answerer.waitAllAnswered());
    QTRY_VERIFY_WITH_TIMEOUT(window->toolConnection()->isIdle(), waitMs);
    QVERIFY(containsInOrder(server.log(), {"Rcdr(GAMA/Z)", "Rcdr(GAMA/S)"}));
    QCOMPARE(cell(*window, 0, 2), QString("0"));

    form.actionAcqureAllDataStatus->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window->toolConnection()->isIdle(), waitMs);
    const memutil::DownholeMemory::Item* kept = window->memory().findItem("GAMA");
    QCOMPARE(kept->blocks.size(), std::size_t(5));
    QCOMPARE(cell(*window, 0, 4), QString("100.00%"));
    QCOMPARE(window->memory().index(0, 4).data(Qt::ForegroundRole).value<QColor>(), QColor(0x2E7D32));

    answerer.chooseNextFile(path);
    form.actionSaveProject->trigger();
    QVERIFY(answerer.waitAllAnswered());
    memutil::DownholeMemory reread;
    QVERIFY(reread.loadFile(path));
    QCOMPARE(*reread.findItem("GAMA")->data(), recorder.files().front().content);
    window.reset();
}


void MemutilMainWindowTest::missedBlocksOfARecordingMadeAnewAreRefused_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QStringList>("asked"); // the block requests of "Copy missed blocks"
    // The block before the gap, read again before the gap, tells.
    QTest::newRow("the block before the gap read otherwise") << false << QStringList{"Rcdr(GAMA/D:00000001:00000001)"};
    // The compact recorder reads the block before it too, which has not changed.
    QTest::newRow("compact, the block before the gap read otherwise")
        << true << QStringList{"Rcdr(GAMA/D:00000000:00000001)"};
}

// Tool A123's GAMA copied with a block lost on the way, and the tool then
// records GAMA anew, longer, under the same name. "Copy missed blocks"
// refuses it and says so, and the copy keeps the first recording's blocks
// alone; "Copy All Files" then takes the new recording whole.
void MemutilMainWindowTest::missedBlocksOfARecordingMadeAnewAreRefused()
{
    QFETCH(bool, compact);
    QFETCH(QStringList, asked);
    QDir(projectFolder()).removeRecursively();
    const auto toolWith = [compact](const QByteArray& content, const QJsonArray& dropOnce) {
        const QJsonObject gamma{{"name", "GAMA"}, {"content_hex", QString::fromLatin1(content.toHex())},
                                {"records", int(content.size() / 16)}, {"compact", compact}, {"drop_once", dropOnce}};
        QJsonObject json{{"type", 0}, {"serial", "A123"}, {"clock", "240305060708"}, {"files", QJsonArray{gamma}}};
        if (compact)
            json.insert("asw", "vdmpt 1.3");
        return json;
    };
    QByteArray first(4 * 128, '\0');
    for (qsizetype i = 0; i < first.size(); ++i)
        first[i] = char(i * 7 + 1);
    // The compact recording made anew begins as the first did.
    QByteArray anew = compact ? first.left(128) : QByteArray();
    while (anew.size() < 6 * 128)
        anew += char(anew.size() * 11 + 3);
    const auto gamaRequests = [](const QStringList& log) { return log.filter("Rcdr(GAMA/D:"); };

    QTemporaryDir folder;
    const QString path = folder.filePath("a.tamk");
    std::map<std::uint32_t, QByteArray> copied;
    {
        RecorderServer server(toolWith(first, {2}));
        QVERIFY(server.started());
        storeSettings({{"network", server.address()}});
        MainWindow window;
        QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 1, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
        QCOMPARE(window.memory().toolInfo().compactRecorder, compact);
        window.form()->actionCopyAll->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
        QCOMPARE(window.statusBar()->currentMessage(), QString("Ready - incomplete: GAMA 3/4 blocks"));
        copied = window.memory().findItem("GAMA")->blocks;
        QCOMPARE(copied.size(), std::size_t(3));
        QVERIFY(window.memory().saveFile(path));
    }

    RecorderServer server(toolWith(anew, {}));
    QVERIFY(server.started());
    storeSettings({{"network", server.address()}});
    MainWindow window;
    window.openProject(path);
    QTRY_VERIFY_WITH_TIMEOUT(qmixIsConnected(), waitMs);
    window.acquireAllDataStatus();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QCOMPARE(window.memory().findItem("GAMA")->blockCount, std::uint32_t(6));
    memutil::MainWindowForm& form = *window.form();
    form.fileListView->selectRow(0);
    QVERIFY(form.actionCopyMissed->isEnabled());
    form.actionCopyMissed->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("Ready - skipped: GAMA (the tool holds another recording: copy the file whole to replace the "
                     "project's)"));
    QCOMPARE(gamaRequests(server.log()), asked);
    QCOMPARE(window.memory().findItem("GAMA")->blocks, copied);

    form.actionCopyAll->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QCOMPARE(window.statusBar()->currentMessage(), QString("Ready"));
    // Its first block read again shows the copy one recording.
    QCOMPARE(gamaRequests(server.log()),
             (asked + QStringList{"Rcdr(GAMA/D:00000000:00000005)", "Rcdr(GAMA/D:00000000:00000000)"}));
    QCOMPARE(window.memory().findItem("GAMA")->data().value_or(QByteArray()), anew);
}

void MemutilMainWindowTest::missedBlocksNeverMixTwoRecordings_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QStringList>("held");  // blocks of the first recording: "n" whole, "n:length" its first bytes
    QTest::addColumn<QJsonObject>("gama");  // how the tool holds GAMA and answers for it
    QTest::addColumn<bool>("swapped");      // each reply of two blocks or more comes with its first two swapped
    QTest::addColumn<bool>("refused");
    const QStringList gaps{"0", "1", "3"};
    const QJsonObject anew{{"anew", 5}};
    for (const bool compact : {false, true}) {
        const auto row = [compact](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", compact ? "compact" : "long status", name) << compact;
        };
        // Every moment of the copy, and more shapes of held blocks and
        // replies, are tried by the copy's own tests.
        row("same length, made anew before the copy") << gaps << anew << false << true;
        row("made anew after the first block of the copy") << gaps << QJsonObject{{"anew_after_blocks", 1}} << false
                                                            << true;
        row("the first held block empty") << QStringList{"0:0", "1", "3"} << anew << false << true;
        row("replies swapped") << gaps << anew << true << true;
        row("a gap at block 0") << QStringList{"1", "2", "4"} << anew << false << true;
        row("the check block cut once, made anew longer") << gaps << QJsonObject{{"anew", 6}, {"cut_once", QJsonArray{1}}}
                                                           << false << true;
        row("the same recording, replies swapped, cut and empty once")
            << gaps << QJsonObject{{"cut_once", QJsonArray{1, 2}}, {"empty_once", QJsonArray{3, 4}}} << true << false;
        row("the same recording grown, a gap at block 0") << QStringList{"1", "2", "4"} << QJsonObject{{"grown", 7}}
                                                         << false << false;
    }
}

// The project holds blocks of GAMA's first recording; the tool holds GAMA
// recorded anew (before the copy or while it runs, at the same length or
// longer), or the same recording. "Copy missed blocks" either copies the
// first recording's missing blocks, or refuses GAMA and says so with its
// blocks as they were: never "Ready" over a file of two recordings.
void MemutilMainWindowTest::missedBlocksNeverMixTwoRecordings()
{
    QFETCH(bool, compact);
    QFETCH(QStringList, held);
    QFETCH(QJsonObject, gama);
    QFETCH(bool, swapped);
    QFETCH(bool, refused);
    QByteArray first(5 * 128, '\0');
    for (qsizetype i = 0; i < first.size(); ++i)
        first[i] = char(i * 7 + 1);
    QByteArray onTool = first;
    const int grown = gama.take("grown").toInt();
    for (qsizetype i = onTool.size(); i < grown * 128; ++i)
        onTool += char(i * 7 + 1);
    if (const int anew = gama.take("anew").toInt()) {
        onTool = FakeRecorder::recordedAnew(first);
        for (qsizetype i = onTool.size(); i < anew * 128; ++i)
            onTool += char(i * 11 + 3);
    }
    gama.insert("name", "GAMA");
    gama.insert("content_hex", QString::fromLatin1(onTool.toHex()));
    gama.insert("records", int(onTool.size() / 16));
    gama.insert("compact", compact);
    QJsonObject tool{{"type", 0}, {"serial", "A123"}, {"clock", "240305060708"}, {"swap_blocks", swapped},
                     {"files", QJsonArray{gama}}};
    if (compact)
        tool.insert("asw", "vdmpt 1.3");

    RecorderServer server(tool);
    QVERIFY(server.started());
    storeSettings({{"network", server.address()}});
    MainWindow window;
    QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QCOMPARE(window.memory().toolInfo().compactRecorder, compact);
    for (const QString& block : held) {
        const QStringList parts = block.split(':');
        const qsizetype length = parts.size() > 1 ? parts[1].toInt() : 128;
        window.memory().setBlock("GAMA", parts[0].toUInt(), first.mid(parts[0].toInt() * 128, length));
    }
    const std::map<std::uint32_t, QByteArray> before = window.memory().findItem("GAMA")->blocks;

    window.form()->fileListView->selectRow(0);
    window.form()->actionCopyMissed->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    const memutil::DownholeMemory::Item* item = window.memory().findItem("GAMA");
    if (refused) {
        QCOMPARE(window.statusBar()->currentMessage(),
                 QString("Ready - skipped: GAMA (the tool holds another recording: copy the file whole to replace "
                         "the project's)"));
        QCOMPARE(item->blocks, before);
    } else {
        QCOMPARE(window.statusBar()->currentMessage(), QString("Ready"));
        QCOMPARE(item->data().value_or(QByteArray()), onTool);
    }
}

void MemutilMainWindowTest::aWholeCopyChecksNoRecordingByAReadingCutShort_data()
{
    QTest::addColumn<bool>("heldWhole");   // the project holds GAMA's first recording whole
    QTest::newRow("nothing held") << false;
    QTest::newRow("the first recording held whole") << true;
}

// Through the recorder test server: block 0 comes cut to its first byte,
// block 1 whole, then GAMA is recorded anew with the same first byte in each
// block, and block 0 comes again whole with the rest. "Copy All Files"
// stores nothing and says why: never "Ready" over a file of two recordings,
// and a copy held before stays, as its Copied column says.
void MemutilMainWindowTest::aWholeCopyChecksNoRecordingByAReadingCutShort()
{
    QFETCH(bool, heldWhole);
    QByteArray first(5 * 128, '\0');
    for (qsizetype i = 0; i < first.size(); ++i)
        first[i] = char(i * 7 + 1);
    const QJsonObject gama{{"name", "GAMA"},
                           {"content_hex", QString::fromLatin1(first.toHex())},
                           {"records", int(first.size() / 16)},
                           {"cut_once", QJsonArray{0}},
                           {"cut_length", 1},
                           {"again_once", QJsonArray{0}},
                           {"anew_after_blocks", 2},
                           {"anew_shared_bytes", 1}};
    RecorderServer server(QJsonObject{{"type", 0}, {"serial", "A123"}, {"clock", "240305060708"}, {"files", QJsonArray{gama}}});
    QVERIFY(server.started());
    storeSettings({{"network", server.address()}});
    MainWindow window;
    QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 1, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    if (heldWhole)
        for (std::uint32_t block = 0; block < 5; ++block)
            window.memory().setBlock("GAMA", block, first.mid(block * 128, 128));
    const std::map<std::uint32_t, QByteArray> before = window.memory().findItem("GAMA")->blocks;

    window.form()->actionCopyAll->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QCOMPARE(window.statusBar()->currentMessage(),
             QString("Ready - skipped: GAMA (the tool recorded it anew during the copy: blocks that could not be shown "
                     "to be of one recording were not stored)"));
    QCOMPARE(window.memory().findItem("GAMA")->blocks, before);
    QCOMPARE(window.memory().index(0, memutil::DownholeMemory::ColumnCopied).data().toString(),
             heldWhole ? QString("100.00%") : QString("  0.00%"));
}

// A tool's GAMA and CDIR copied through the bus, kept in a project and
// reopened: the export writes what the fixture's bytes hold, the viewer shows
// the same, and velmora's gamma reader takes the counts and the times.
void MemutilMainWindowTest::copiedRecordsExportForTheLwdImport()
{
    QDir(projectFolder()).removeRecursively();
    const QJsonObject toolJson =
        QJsonDocument::fromJson(fileBytes(testsupport::testDataPath("memutil/golden/records_tool_a123.json"))).object();
    QVERIFY(!toolJson.isEmpty());
    const QString path = defaultProject("A123");
    {
        RecorderServer server(toolJson);
        QVERIFY(server.started());
        storeSettings({{"network", server.address()}});
        MainWindow window;
        window.setClock(std::make_shared<FixedCalendar>());
        QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 2, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
        window.form()->actionCopyAll->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
        ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        window.form()->actionSaveProject->trigger();
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY(QFile::exists(path));
    }

    storeSettings({});
    MainWindow window;
    window.openProject(path);
    QCOMPARE(window.memory().rowCount(), 2);
    QTemporaryDir dir;
    exportAllMatchesGoldens(window, dir, "A123", {"GAMA", "CDIR"});
    if (QTest::currentTestFailed())
        return;

    QList<ImportedRecord> records;
    importBesideDump("gama_uvk", dir.filePath("snA123/GAMA0001.txt"), records);
    if (QTest::currentTestFailed())
        return;
    for (const auto& [record, dump] : records) {
        QCOMPARE(record.value(0).toLongLong(), dumpSeconds(dump[1]));
        QCOMPARE(record.value(1).toDouble(), dump[2].toDouble());
    }
}

// A compact type-0 tool's orientation and dynamics files, whose bytes take
// every value (the bus's frame bytes among them), copied in binary mode: the
// blocks arrive as recorded, the export writes what the fixture's bytes hold,
// the viewer shows the compact layouts, and velmora's directional reader
// turns the DIRD export into LAS.
void MemutilMainWindowTest::compactRecorderFilesCopyInBinaryMode()
{
    const QJsonObject toolJson =
        QJsonDocument::fromJson(fileBytes(testsupport::testDataPath("memutil/golden/records_tool_c77.json"))).object();
    const QJsonArray files = toolJson.value("files").toArray();
    QCOMPARE(files.size(), 8);
    RecorderServer server(toolJson);
    QVERIFY(server.started());
    storeSettings({{"network", server.address()}});
    MainWindow window;
    QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 8, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QVERIFY(window.memory().toolInfo().compactRecorder);
    QVERIFY(server.log().contains("vr_binmode: 1;vr_binmode?"));
    QVERIFY(server.log().filter("CCod").isEmpty());

    window.form()->actionCopyAll->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    for (const QJsonValue file : files) {
        const std::string name = file["name"].toString().toStdString();
        const memutil::DownholeMemory::Item* item = window.memory().findItem(name);
        QVERIFY(item);
        QCOMPARE(item->data().value_or(QByteArray()),
                 QByteArray::fromHex(file["content_hex"].toString().toLatin1()));
    }

    QTemporaryDir dir;
    exportAllMatchesGoldens(window, dir, "C77", fileNames(files));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(viewerColumns(window, "RINC"), 8);
    QCOMPARE(viewerColumns(window, "ATFA"), 5);

    const QByteArray las = lasOfMemoryFile("dir_std", dir.filePath("snC77/DIRD0001.txt"));
    QVERIFY(las.startsWith("~Version Information"));
    const QByteArray curves = las.mid(las.indexOf("~Curve"), las.indexOf("~Ascii") - las.indexOf("~Curve"));
    for (const char* curve : {"Inc", "Azm", "Dip", "Temp", "GHS", "MHS", "Gt", "Bt"})
        QVERIFY2(curves.contains(QByteArray("\n") + curve), curve);
    QVERIFY(!curves.contains("Register"));
    QCOMPARE(lasRecords(las).size(), dumpRecords(dir.filePath("snC77/DIRD0001.txt")).size());
}

// A resistivity adapter's files copied through RcdX and exported: every text
// is what the fixture's bytes hold, each event line keeps its three fields,
// and velmora's resistivity reader takes the RESV export without its erased
// records.
void MemutilMainWindowTest::resistivityAdapterFilesExport()
{
    const QJsonObject toolJson =
        QJsonDocument::fromJson(fileBytes(testsupport::testDataPath("memutil/golden/records_tool_r9.json"))).object();
    const QJsonArray files = toolJson.value("files").toArray();
    QCOMPARE(files.size(), 5);
    RecorderServer server(toolJson);
    QVERIFY(server.started());
    storeSettings({{"network", server.address()}, {"recorder_type", 3}});
    MainWindow window;
    QTRY_COMPARE_WITH_TIMEOUT(window.memory().rowCount(), 5, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);
    QVERIFY(containsInOrder(server.log(), {"RcdX(/V)", "RcdX(/L)"}));
    window.form()->actionCopyAll->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(window.toolConnection()->isIdle(), waitMs);

    QTemporaryDir dir;
    // The viewer splits an event's note into its own column, the export keeps three fields.
    exportAllMatchesGoldens(window, dir, "R9", fileNames(files), false);
    if (QTest::currentTestFailed())
        return;
    for (const QByteArray& line : fileBytes(dir.filePath("snR9/EVNT0001.txt")).split('\n'))
        QVERIFY(line.isEmpty() || line.count('\t') == 2);
    QCOMPARE(viewerColumns(window, "RESV"), 16);

    QList<ImportedRecord> records;
    importBesideDump("res_verer", dir.filePath("snR9/RESV0001.txt"), records);
    if (QTest::currentTestFailed())
        return;
    for (const auto& [record, dump] : records) {
        QCOMPARE(record.value(0).toLongLong(), dumpSeconds(dump[1]));
        for (int column = 2; column < 14; ++column)
            QCOMPARE(record.value(column - 1).toDouble(), dump[column].toDouble());
        QCOMPARE(record.last(), QString("-999.25"));
    }
}

VELMORA_TEST_MAIN(MemutilMainWindowTest)
#include "tst_memutil_main_window.moc"
