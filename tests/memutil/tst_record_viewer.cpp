// The record viewer and the text export as the memory utility's window
// offers them: a tab per file, the table or the reason there is none, the
// double click and the menu entries, and the export of one or all files with
// their names, folders and reported failures.
#include "memutil/DownholeMemory.h"
#include "memutil/MainWindow.h"
#include "memutil/MainWindowForm.h"
#include "memutil/MemView.h"
#include "memutil/ProjectFiles.h"
#include "tests/memutil/RecordBytes.h"
#include "tests/support/DesktopUrlCatcher.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <cmath>

using memutil::MainWindow;
using memutil::MemView;
using namespace recordbytes;
using testsupport::ModalAnswerer;
using UrlCatcher = testsupport::DesktopUrlCatcher;

namespace {

// The record time stamp the tests share; the exports show it as 03/15/2021 12:42:30, so stampA
// followed by one value decodes to a single row with that date.
const QByteArray stampA = stamp(2021, 3, 15, 12, 42, 30);

// Returns the whole file, or an empty array when it cannot be opened, so a missing export makes
// the comparison fail rather than the test stop.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The status of a file too large to decode: 300 MiB in 128-byte blocks, one of them copied.
void addHugeFile(memutil::DownholeMemory& memory, const std::string& name)
{
    testsupport::FakeRecorder::File file;
    file.name = name;
    file.records = 1;
    // Starts from the recorder's long status for a one-record file; the loop below then overwrites
    // two of its fields.
    QByteArray status = testsupport::FakeRecorder::longStatus(file);
    // 300 × 1024 × 1024 / 128 = 2 457 600 blocks, and blocks × 128 = 314 572 800 still fits in 32
    // bits.
    const std::uint32_t blocks = 300u * 1024 * 1024 / 128;
    // Writes two 32-bit fields with the most significant byte first: blocks − 1 = 2 457 599 into
    // bytes 24 to 27, and blocks × 128 into bytes 50 to 53. For i = 0 the shift is 24, which takes
    // the top byte.
    for (int i = 0; i < 4; ++i) {
        status[24 + i] = char((blocks - 1) >> (24 - 8 * i));
        status[50 + i] = char((blocks * 128) >> (24 - 8 * i));
    }
    memory.setStatus(name, status);
    // Only block 0 is stored, as 128 bytes of 0xFF, so the file counts as copied although all its
    // other blocks are absent.
    memory.setBlock(name, 0, QByteArray(128, char(0xFF)));
}

// Walks the memory model row by row and returns the column-0 index of the first item with exactly
// that name, or an invalid index when none matches. The names are compared without trimming, so "
// Gamr  " must be passed with its blanks.
QModelIndex rowOf(const MainWindow& window, const std::string& name)
{
    for (int row = 0; row < window.memory().rowCount(); ++row)
        if (window.memory().itemAt(row)->name == name)
            return window.memory().index(row, 0);
    return {};
}

MemView* viewerOf(const MainWindow& window)
{
    // Searches only the window's direct children for the object named "MemView", so null means no
    // viewer is open. Because the viewer deletes itself on close, the result turns null again
    // after that deletion.
    return window.findChild<MemView*>(QStringLiteral("MemView"), Qt::FindDirectChildrenOnly);
}

QString tabTexts(const MemView& view)
{
    // Joins the tab captions with '|', for example "GAMR|CDIR", so one comparison checks both the
    // count and the order of the tabs.
    QStringList texts;
    for (int i = 0; i < view.tabs()->count(); ++i)
        texts << view.tabs()->tabText(i);
    return texts.join(u'|');
}

} // namespace

class RecordViewerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void tabPerFileName();
    void tableAndReasonShareTheTab();
    void stampColumnWidth();
    void fileWithoutRecordsOpensNothing();
    void menuActionShowsCurrentFile();
    void viewerKeepsItsGeometry();
    void exportProposesTheNameAsReceived();
    void exportReportsAFileError();
    void exportAllNamesItsFolderBySerial();
    void exportAllStartsInTheProjectFolderWhileItExists();
    void exportAllListsFilesNotWritten();
};

// A fixed organization and application name give QSettings one storage place, which init and the
// geometry test both use.
void RecordViewerTest::initTestCase()
{
    QCoreApplication::setOrganizationName("UVK");
    QCoreApplication::setApplicationName("Tamrisk");
}

// Runs before every slot. Clearing the settings drops any viewer geometry an earlier slot saved,
// so each window starts from the defaults.
void RecordViewerTest::init()
{
    QSettings settings;
    settings.clear();
    settings.setValue("network", QString());
}

void RecordViewerTest::tabPerFileName()
{
    MainWindow window;
    addRecordedFile(window.memory(), "GAMR", stampA + float32(1.5f));
    addRecordedFile(window.memory(), "CDIR", stampA + QByteArray(32, 0));
    // Emitting the list view's doubleClicked signal runs the window's open-file handling without a
    // real mouse event.
    emit window.form()->fileListView->doubleClicked(rowOf(window, "GAMR"));
    MemView* view = viewerOf(window);
    QVERIFY(view);
    QVERIFY(view->isVisible());
    // The viewer deletes itself when closed, which is why viewerOf is asked again rather than the
    // pointer being kept.
    QVERIFY(view->testAttribute(Qt::WA_DeleteOnClose));
    emit window.form()->fileListView->doubleClicked(rowOf(window, "CDIR"));
    emit window.form()->fileListView->doubleClicked(rowOf(window, "GAMR"));
    // The second and third double clicks reuse the same viewer. CDIR adds a tab, while GAMR
    // selects its existing tab instead of adding a third.
    QCOMPARE(viewerOf(window), view);
    QCOMPARE(tabTexts(*view), QStringLiteral("GAMR|CDIR"));
    // GAMR was shown last, so showing a file also makes its tab the current one.
    QCOMPARE(view->tabs()->currentIndex(), 0);
    auto* table = qobject_cast<QTableView*>(view->tabs()->currentWidget());
    QVERIFY(table);
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Column 2 holds the decoded value with two decimals, so 1.5f reads "1.50".
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("1.50"));

    // Showing a file again reads its blocks anew.
    window.memory().setBlock("GAMR", 0, stampA + float32(-2.0f));
    // The tab count stays at 2: GAMR's tab is rebuilt from the replaced block, and -2.0f now reads
    // "-2.00".
    view->showFile("GAMR");
    QCOMPARE(view->tabs()->count(), 2);
    QCOMPARE(qobject_cast<QTableView*>(view->tabs()->currentWidget())->model()->index(0, 2).data().toString(),
             QStringLiteral("-2.00"));
}

void RecordViewerTest::tableAndReasonShareTheTab()
{
    auto memory = std::make_shared<memutil::DownholeMemory>();
    addRecordedFile(*memory, "XYZW", stampA);
    addRecordedFile(*memory, "GAMR", stampA + float32(1.0f));
    // A viewer works on the shared memory alone, with no main window.
    MemView view(memory);
    // XYZW has a copied block but no decoder, so its tab holds a centred label with the reason
    // instead of a table.
    view.showFile("XYZW");
    auto* label = qobject_cast<QLabel*>(view.tabs()->widget(0));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Unsupported format"));
    QCOMPARE(label->alignment(), Qt::AlignCenter);

    view.showFile("GAMR");
    QVERIFY(qobject_cast<QTableView*>(view.tabs()->widget(1)));
    // Giving GAMR the oversized status and showing it again replaces its table with the "too
    // large" label. The tab stays at index 1 and becomes current.
    addHugeFile(*memory, "GAMR");
    view.showFile("GAMR");
    QCOMPARE(view.tabs()->count(), 2);
    label = qobject_cast<QLabel*>(view.tabs()->widget(1));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("File too large to decode"));
    QCOMPARE(view.tabs()->currentIndex(), 1);

    // A fresh recording of GAMR puts a table back into the same tab, and the tab order XYZW|GAMR
    // stays unchanged.
    addRecordedFile(*memory, "GAMR", stampA + float32(4.0f));
    view.showFile("GAMR");
    QCOMPARE(tabTexts(view), QStringLiteral("XYZW|GAMR"));
    auto* table = qobject_cast<QTableView*>(view.tabs()->widget(1));
    QVERIFY(table);
    QCOMPARE(table->model()->index(0, 2).data().toString(), QStringLiteral("4.00"));

    // A name the memory does not hold adds no tab.
    view.showFile("NONE");
    QCOMPARE(view.tabs()->count(), 2);
}

void RecordViewerTest::stampColumnWidth()
{
    auto memory = std::make_shared<memutil::DownholeMemory>();
    addRecordedFile(*memory, "GAMR", stampA + float32(1.0f));
    MemView view(memory);
    // The expected width is the advance of a widest-case stamp pattern in the viewer's font, times
    // 1.2, rounded to the nearest integer; an advance of 150 px gives 180.
    const int width =
        int(std::lround(view.fontMetrics().horizontalAdvance(QStringLiteral("99/99/9999 99:99:99")) * 1.2));
    QCOMPARE(view.dateColumnWidth(), width);
    view.showFile("GAMR");
    auto* table = qobject_cast<QTableView*>(view.tabs()->currentWidget());
    QVERIFY(table);
    // Column 1 is the date column, and each new table gets dateColumnWidth applied to it.
    QCOMPARE(table->columnWidth(1), width);
}

void RecordViewerTest::fileWithoutRecordsOpensNothing()
{
    MainWindow window;
    // An empty payload leaves the file with 0 records, and double clicking such a row opens no
    // viewer at all.
    addRecordedFile(window.memory(), "GAMR", QByteArray());
    QCOMPARE(window.memory().findItem("GAMR")->records, 0u);
    emit window.form()->fileListView->doubleClicked(rowOf(window, "GAMR"));
    QVERIFY(!viewerOf(window));
}

void RecordViewerTest::menuActionShowsCurrentFile()
{
    MainWindow window;
    addRecordedFile(window.memory(), "GAMR", stampA + float32(1.0f));
    addRecordedFile(window.memory(), "PLSR", longWord(7));
    QAction* action = window.form()->actionShowMemoryViewer;
    // The action is enabled even while no row is current; triggering it then opens nothing.
    QVERIFY(action->isEnabled());
    action->trigger();
    QVERIFY(!viewerOf(window));
    window.form()->fileListView->setCurrentIndex(rowOf(window, "PLSR"));
    // Once PLSR is the current row, the action opens a viewer holding just that file's tab.
    action->trigger();
    QVERIFY(viewerOf(window));
    QCOMPARE(tabTexts(*viewerOf(window)), QStringLiteral("PLSR"));
}

void RecordViewerTest::viewerKeepsItsGeometry()
{
    MainWindow window;
    addRecordedFile(window.memory(), "GAMR", stampA + float32(1.0f));
    window.form()->fileListView->setCurrentIndex(rowOf(window, "GAMR"));
    window.form()->actionShowMemoryViewer->trigger();
    QPointer<MemView> view = viewerOf(window);
    QVERIFY(view);
    // QTRY_VERIFY waits for the deferred deletion that WA_DeleteOnClose schedules after close.
    view->resize(640, 333);
    view->close();
    QTRY_VERIFY(!view);
    // Closing the viewer stores its geometry under "gui/memView".
    QVERIFY(!QSettings().value("gui/memView").toByteArray().isEmpty());
    window.form()->actionShowMemoryViewer->trigger();
    QVERIFY(viewerOf(window));
    // The new viewer restores the height of 333 from the stored geometry. It has a single tab,
    // because the earlier tabs went with the deleted viewer.
    QCOMPARE(viewerOf(window)->height(), 333);
    QCOMPARE(viewerOf(window)->tabs()->count(), 1);
}

void RecordViewerTest::exportProposesTheNameAsReceived()
{
    MainWindow window;
    // Leading and trailing blanks and mixed case check that the proposed file name keeps the name
    // exactly as received.
    addRecordedFile(window.memory(), " Gamr  ", stampA + float32(0.25f));
    window.form()->fileListView->setCurrentIndex(rowOf(window, " Gamr  "));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chosen.txt"));
    ModalAnswerer answerer;
    QStringList entries;
    // The first modal to appear is the context menu: its entry texts are collected and the menu is
    // closed unanswered.
    answerer.answerNext([&](QWidget* popup) {
        for (const QAction* action : popup->actions())
            entries << action->text();
        popup->close();
    });
    emit window.form()->fileListView->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(answerer.waitAllAnswered());
    QVERIFY(entries.contains(QStringLiteral("&Export to Text File...")));

    QString offered;
    // The next modal is the save dialog. It gets path as the chosen file, and the name it proposed
    // is recorded in offered.
    answerer.chooseNextFile(path, &offered);
    window.exportFile();
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(answerer.lastSeenText(), QStringLiteral("Export file"));
    // The proposed name is the recorded-data folder, a slash, the name with its blanks, then
    // "0001.txt".
    QCOMPARE(offered, memutil::recordedDataFolder(false) + QStringLiteral("/ Gamr  0001.txt"));
    // The export is a tab-separated header line, then one line per record: number 1, the stamp,
    // and 0.25.
    QCOMPARE(readAll(path), QByteArray("Record#\tDate\tGamma Counts\n1\t03/15/2021 12:42:30\t0.25\n"));
}

void RecordViewerTest::exportReportsAFileError()
{
    MainWindow window;
    addRecordedFile(window.memory(), "GAMR", stampA + float32(0.25f));
    window.form()->fileListView->setCurrentIndex(rowOf(window, "GAMR"));
    QTemporaryDir dir;
    ModalAnswerer answerer;
    // The folder "missing" does not exist, so the write fails and the error box that follows is
    // answered with Ok.
    answerer.chooseNextFile(dir.filePath(QStringLiteral("missing/GAMR0001.txt")));
    answerer.clickNext(QMessageBox::Ok);
    window.exportFile();
    QVERIFY(answerer.waitAllAnswered());
    // The text is checked as the box title "Export file", a '|', then a message naming the file
    // that was not written.
    QVERIFY(answerer.lastSeenText().startsWith(QStringLiteral("Export file|")));
    QVERIFY(answerer.lastSeenText().contains(QStringLiteral("GAMR0001.txt was not written")));
}

void RecordViewerTest::exportAllNamesItsFolderBySerial()
{
    MainWindow window;
    // The serial gives the export folder its name, "sn" followed by the serial.
    window.memory().toolInfo().tool_serial = QStringLiteral("A123");
    addRecordedFile(window.memory(), "GAMR", stampA + float32(0.25f));
    addRecordedFile(window.memory(), "PLSR", longWord(7));
    addRecordedFile(window.memory(), "XYZW", stampA);    // no parser
    addRecordedFile(window.memory(), "CIRC", QByteArray());    // nothing copied
    // A file whose status is unknown is not exported either.
    addRecordedFile(window.memory(), "GRAV", stampA + float32(1.0f)).statusKnown = false;
    QTemporaryDir dir;
    UrlCatcher catcher;
    ModalAnswerer answerer;
    // Two exports go into the same parent folder. The second finds snA123 already there and
    // creates snA123(1) instead of writing into it.
    for (const QString& folder : {QStringLiteral("snA123"), QStringLiteral("snA123(1)")}) {
        answerer.chooseNextFile(dir.path());
        window.exportAllFiles();
        QVERIFY(answerer.waitAllAnswered());
        // Each export opens its folder exactly once through the desktop URL handler, which the
        // catcher records.
        QCOMPARE(catcher.opened.size(), 1);
        const QUrl url = catcher.opened.takeFirst();
        QCOMPARE(url.toString(), QStringLiteral("file://") + dir.filePath(folder));
        // Only GAMR and PLSR get files; XYZW, CIRC and GRAV are skipped without leaving a file.
        QCOMPARE(QDir(url.toLocalFile()).entryList(QDir::Files), (QStringList{"GAMR0001.txt", "PLSR0001.txt"}));
        QCOMPARE(readAll(url.toLocalFile() + "/PLSR0001.txt"), QByteArray("Record#\tTotal Pulses\n1\t7\n"));
    }
    // The folder dialog is the first modal seen, with this title.
    QCOMPARE(answerer.seen().first(), QStringLiteral("Select directory to dump files"));

    // No copied file: an empty folder, still opened.
    MainWindow empty;
    // A window with no serial set uses "snNONE", and the folder is created and opened even though
    // nothing is written into it.
    answerer.chooseNextFile(dir.path());
    empty.exportAllFiles();
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(catcher.opened.value(0).toLocalFile(), dir.filePath(QStringLiteral("snNONE")));
    QVERIFY(QDir(dir.filePath(QStringLiteral("snNONE"))).isEmpty());
}

void RecordViewerTest::exportAllStartsInTheProjectFolderWhileItExists()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("kept/one.tamk"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("kept"))));
    {
        // This window saves the project and is destroyed in its own scope, so the second window
        // reads the project from disk.
        MainWindow first;
        addRecordedFile(first.memory(), "GAMR", stampA + float32(0.25f));
        QVERIFY(first.memory().saveFile(project));
    }
    MainWindow window;
    window.openProject(project);
    QCOMPARE(window.projectFile(), project);
    UrlCatcher catcher;
    ModalAnswerer answerer;
    QStringList startFolders;
    // Each folder dialog has its starting folder noted and is then cancelled, so nothing is
    // exported.
    const auto noteAndCancel = [&](QWidget* dialog) {
        startFolders << qobject_cast<QFileDialog*>(dialog)->directory().absolutePath();
        qobject_cast<QDialog*>(dialog)->reject();
    };
    answerer.answerNext(noteAndCancel);
    window.exportAllFiles();
    // Deleting the project file between the two exports makes the second dialog start in
    // recordedDataFolder(false) instead of the project's folder.
    QVERIFY(QFile::remove(project));
    answerer.answerNext(noteAndCancel);
    window.exportAllFiles();
    QVERIFY(answerer.waitAllAnswered());
    QCOMPARE(startFolders, (QStringList{dir.filePath(QStringLiteral("kept")), memutil::recordedDataFolder(false)}));
    // A cancelled export opens no folder.
    QVERIFY(catcher.opened.isEmpty());
}

void RecordViewerTest::exportAllListsFilesNotWritten()
{
    MainWindow window;
    addRecordedFile(window.memory(), "GAMR", stampA + float32(0.25f));
    addHugeFile(window.memory(), "GAMA");
    QTemporaryDir dir;
    UrlCatcher catcher;
    ModalAnswerer answerer;
    answerer.chooseNextFile(dir.path());
    // After the export, a box listing the failures appears and is answered with Ok.
    answerer.clickNext(QMessageBox::Ok);
    window.exportAllFiles();
    QVERIFY(answerer.waitAllAnswered());
    // The box lists each failed file as its name, a colon, and the reason, one per line after the
    // heading.
    QCOMPARE(answerer.lastSeenText(),
             QStringLiteral("Export All Files|These files were not written:\nGAMA: File too large to decode"));
    // GAMR is still written, under snNONE because no serial was set, and the folder is opened once
    // despite the failure.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("snNONE/GAMR0001.txt"))));
    QCOMPARE(catcher.opened.size(), 1);
}

VELMORA_TEST_MAIN(RecordViewerTest)
#include "tst_record_viewer.moc"
