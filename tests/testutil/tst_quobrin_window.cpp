// The tool test window: polling and taking replies over the tool bus, the
// document files, presets and recent files, the table's actions and exports.
#include "base/MyRecentFileList.h"
#include "base/QtTranslation.h"
#include "base/Settings.h"
#include "tests/support/TestMain.h"
#include "testutil/MainWindow.h"
#include "testutil/TestScriptFile.h"
#include "testutil/ToolDataModel.h"
#include "testutil/ToolSettingsDlg.h"
#include "tests/support/CutTexts.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/UntranslatedTexts.h"
#include "tests/support/WidgetLookup.h"
#include "tests/support/WorkbookReader.h"
#include "comm/QMixTermDlg.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QToolButton>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <cerrno>
#include <cstring>

using testsupport::FakeToolTransport;
using testsupport::ModalAnswerer;
using testsupport::SmallFilesystem;
using testsupport::child;
using testutil::MainWindow;
using testutil::ToolConfig;
using testutil::ToolDataRow;
using testutil::ToolSettingsDlg;

namespace {

// Builds a config where a reply "Xv:3" shows Xv 3 and Yv 6. The model's columns are Time, Xv, Yv
// and Raw, so index column 1 is Xv and column 2 is Yv.
ToolConfig pollConfig(const QByteArray& addr, int mode, int periodMs)
{
    ToolConfig config;
    config.addr = addr;
    config.request = "Xv?";
    config.expr = "Yv := 2 * Xv";
    config.cols = {"Xv", "Yv"};
    config.poll_mode = mode;
    config.poll_ms = periodMs;
    return config;
}

// A literal's bytes, NULs included.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N - 1 drops only the literal's terminating NUL. A QByteArray made from a plain const char*
    // would stop at the first embedded NUL.
    return QByteArray(text, qsizetype(N - 1));
}

// Writes each reply as a stored row with the current time. It returns the path so a call can be
// passed straight to MainWindow. If the file cannot be opened it returns an empty string.
QString writeReplies(const QString& path, const ToolConfig& config, const QList<QByteArray>& replies)
{
    QList<ToolDataRow> stored;
    for (const QByteArray& reply : replies)
        stored.append(ToolDataRow(reply, QDateTime::currentDateTime()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(testutil::writeTestScript(config, stored));
    return path;
}

// The rows hold replies "Xv:0" to "Xv:<rows-1>". For example, 6 rows give Xv 0..5 and Yv 0..10.
QString writeTest(const QString& path, const ToolConfig& config, int rows)
{
    QList<QByteArray> replies;
    for (int i = 0; i < rows; ++i)
        replies.append("Xv:" + QByteArray::number(i));
    return writeReplies(path, config, replies);
}

// Returns the visible top-level terminal, or null when none is open.
QMixTermDlg* openTerminal()
{
    return testsupport::visibleTopLevel<QMixTermDlg>();
}

QAction* action(MainWindow& window, const char* name)
{
    // Finds the action by its object name; null if there is none.
    return window.findChild<QAction*>(QLatin1StringView(name));
}

// The window's table exported through "Export to Excel" into `path`, read back;
// its error says when the export did not answer.
testsupport::Workbook exportedWorkbook(MainWindow& window, const QString& path)
{
    ModalAnswerer modal;
    modal.chooseNextFile(path);
    action(window, "actionExportXLS")->trigger();
    // A dialog that never came is returned as a workbook with an error, so the caller's QVERIFY2
    // prints the reason.
    if (!modal.waitAllAnswered()) {
        testsupport::Workbook unanswered;
        unanswered.error = QStringLiteral("the export's file dialog was not answered");
        return unanswered;
    }
    return testsupport::readWorkbook(path);
}

QTimer* pollTimer(MainWindow& window)
{
    return window.findChild<QTimer*>(QStringLiteral("pollTimer"));
}

QStringList menuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* entry : menu->actions())
        texts.append(entry->text());
    return texts;
}

// Matches the title exactly, & mnemonic included, and returns the first match or null.
QMenu* menuNamed(MainWindow& window, const QString& title)
{
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->title() == title)
            return menu;
    return nullptr;
}

// A message that node `number` of any type sends to this program.
// A message from tool "MWD_<number>" to a requester on the bus, this program by default.
QMixMessage fromTool(const char* number, const std::string& text, const std::string& requester = "vTst01")
{
    // For example, fromTool("20", "Xv:3") gives address "vTst01MWD_20" with text "Xv:3".
    return {requester + "MWD_" + number, text};
}

QStringList headerTexts(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts.append(model.headerData(column, Qt::Horizontal).toString());
    return texts;
}

void clickDialogButton(QWidget* dialog, QDialogButtonBox::StandardButton which)
{
    child<QDialogButtonBox>(dialog, "bb")->button(which)->click();
}

// Types a name into the current row of the column list, as the operator does.
void typeColumnName(QWidget* dialog, const QString& name)
{
    auto* view = child<QTableView>(dialog, "tableView");
    // Opens an editor on the current row; btnIns has just made that row current.
    view->edit(view->currentIndex());
    // Editors closed before are only deleted later: the open one is shown.
    QLineEdit* editor = nullptr;
    // The last visible line edit found is taken as the open editor.
    for (QLineEdit* candidate : view->viewport()->findChildren<QLineEdit*>())
        if (candidate->isVisible())
            editor = candidate;
    if (!editor)
        qFatal("no editor opened on the column list");
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the text from the event loop.
    const QPointer<QLineEdit> open = editor;
    // Waits until the editor is deleted or hidden, which shows the delegate took the text.
    if (!QTest::qWaitFor([&open] { return !open || !open->isVisible(); }))
        qFatal("the column name was not committed");
}

// The gamma probe at node 25: every request is answered with new counts.
std::vector<QMixMessage> gammaProbe(const QMixMessage& request)
{
    // This static counter grows on every request, ignored ones included, and carries over between
    // tests. Callers therefore compare counts relative to their first row, not to fixed numbers.
    static int replies = 0;
    ++replies;
    // Any other address or request gets no answer.
    if (request.address != "____25vTst01/?" || request.text != "GamaCPS?;GamaHV?")
        return {};
    // For example, the first answered call gives GamaCPS 101 and GamaHV 1501. HV is always CPS +
    // 1400, and each matching request raises CPS by one.
    return {{"vTst01____25", "GamaCPS:" + std::to_string(100 + replies) + ";GamaHV:" + std::to_string(1500 + replies)}};
}

// What the operator reads in the window, its tool terminal and the dialogs its
// menus open, in the language installed when the window was made.
testsupport::VisibleTexts quobrinTexts()
{
    // Each language opens at the window's own size: one left by the other
    // language fits that one's menus, and a longer menu bar folds its last
    // menu away.
    QSettings().remove(QStringLiteral("gui/main/geometry"));
    ModalAnswerer modal;
    MainWindow window;
    testsupport::VisibleTexts texts = testsupport::visibleTexts(&window);
    // Each dialog's texts are collected before the dialog is closed, which lets the action that
    // opened it return.
    const auto walkAndClose = [&texts](QWidget* dialog) {
        texts.insert(testsupport::visibleTexts(dialog));
        dialog->close();
    };
    for (const char* opening : {"actionFileProps", "actionConnection"}) {
        modal.answerNext(walkAndClose);
        action(window, opening)->trigger();
        // A missing dialog aborts the whole run; without it the language comparison would miss
        // texts.
        if (!modal.waitAllAnswered())
            qFatal("%s opened no dialog", opening);
    }
    action(window, "actionTerminal")->trigger();
    // The terminal is not answered through the answerer; its texts are read straight from the open
    // window.
    texts.insert(testsupport::visibleTexts(openTerminal()));
    window.close();
    return texts;
}

} // namespace

class QuobrinWindowTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("UVK"));
        QCoreApplication::setApplicationName(QStringLiteral("Quobrin"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3"));
        // No bus server: the tests' transport stands in for the tool bus.
        setSettingValue("network", QString());
    }

    void init()
    {
        // Clears the recent list before each test, so no test sees files listed by an earlier one.
        setSettingValue("recent", QStringList());
    }

    void startSendsAtOnceThenEveryPeriod_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("periodMs");
        QTest::addColumn<int>("sent");
        QTest::addColumn<int>("intervalMs");
        // One request goes out at once, then the timer repeats it. A 500 ms or 0 ms period polls
        // every 1000 ms. Listening sends nothing and starts no timer, shown as -1.
        QTest::newRow("period") << int(ToolConfig::Period) << 1500 << 1 << 1500;
        QTest::newRow("half a second polls every second") << int(ToolConfig::Period) << 500 << 1 << 1000;
        QTest::newRow("no period polls every second") << int(ToolConfig::Period) << 0 << 1 << 1000;
        QTest::newRow("listening sends nothing") << int(ToolConfig::Listen) << 1500 << 0 << -1;
    }

    void startSendsAtOnceThenEveryPeriod()
    {
        QFETCH(int, mode);
        QFETCH(int, periodMs);
        QFETCH(int, intervalMs);
        FakeToolTransport tool;
        MainWindow window(writeTest(dir.filePath(QStringLiteral("poll.qbs")), pollConfig("20", mode, periodMs), 0));
        QVERIFY(tool.sentMessages().isEmpty());
        action(window, "actionStart")->setChecked(true);
        QTEST(int(tool.sentMessages().size()), "sent");
        if (!tool.sentMessages().isEmpty())
            QCOMPARE(tool.sentMessages().first(), (QMixMessage{"____20vTst01/?", "Xv?"}));
        // -1 stands for an inactive timer, so the listening row compares equal.
        QCOMPARE(pollTimer(window)->isActive() ? pollTimer(window)->interval() : -1, intervalMs);
        action(window, "actionStart")->setChecked(false);
        QVERIFY(!pollTimer(window)->isActive());
    }

    void theNextRequestFollowsTheTimer()
    {
        FakeToolTransport tool;
        // Mode 1 with a 0 ms period: the second request comes from the timer, not from the start.
        MainWindow window(writeTest(dir.filePath(QStringLiteral("timer.qbs")), pollConfig("20", 1, 0), 0));
        action(window, "actionStart")->setChecked(true);
        QCOMPARE(tool.sentMessages().size(), 1);
        // Allows up to 10 s for the timer to fire once.
        QTRY_COMPARE_WITH_TIMEOUT(tool.sentMessages().size(), 2, 10000);
        QCOMPARE(tool.sentMessages().last(), tool.sentMessages().first());
    }

    // A source is a tool's number, and the requester its message goes to after a ">" (this program without).
    void repliesOfTheToolBecomeRows_data()
    {
        QTest::addColumn<QByteArray>("addr");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<int>("rows");
        const int listen = ToolConfig::Listen;
        const int poll = ToolConfig::Period;
        // "20>txrx01" means tool 20 answering requester txrx01. With address 20, the replies from
        // 20, 21 and 20 give 2 rows. With no address all 3 count. Stopped gives none. Listening
        // keeps answers to other requesters, while polling keeps only tool 20's answer to this
        // program, so 1 row.
        QTest::newRow("the polled tool only") << QByteArray("20") << listen << true << QStringList{"20", "21", "20"} << 2;
        QTest::newRow("no address takes every tool") << QByteArray() << listen << true << QStringList{"20", "21", "07"} << 3;
        QTest::newRow("nothing while stopped") << QByteArray("20") << listen << false << QStringList{"20"} << 0;
        QTest::newRow("listening takes the answers to others too")
            << QByteArray("20") << listen << true << QStringList{"20>txrx01", "20", "20>WCom01"} << 3;
        QTest::newRow("polling takes the answers to its own polls only")
            << QByteArray("20") << poll << true << QStringList{"20>txrx01", "20", "20>WCom01", "21"} << 1;
    }

    void repliesOfTheToolBecomeRows()
    {
        QFETCH(QByteArray, addr);
        QFETCH(int, mode);
        QFETCH(bool, started);
        QFETCH(QStringList, sources);
        FakeToolTransport tool;
        MainWindow window(writeTest(dir.filePath(QStringLiteral("listen.qbs")), pollConfig(addr, mode, 1000), 0));
        action(window, "actionStart")->setChecked(started);
        for (const QString& source : sources) {
            // A source without ">" goes to this program's default requester.
            const QStringList parts = source.split(QLatin1Char('>'));
            tool.receiveFromBus(parts.size() == 1 ? fromTool(qPrintable(parts[0]), "Xv:3")
                                                  : fromTool(qPrintable(parts[0]), "Xv:3", parts[1].toStdString()));
        }
        // This reply names none of the requested values and must add no row; the expected counts
        // leave it out.
        tool.receiveFromBus(fromTool("20", "other:1"));
        // Lets the delivered replies reach the model before counting.
        QCoreApplication::processEvents();
        QTEST(window.model()->rowCount(), "rows");
        if (window.model()->rowCount() > 0)
            QCOMPARE(window.model()->index(0, 2).data().toDouble(), 6.0);
    }

    void aCommandLineFileStaysOffTheRecentList()
    {
        const QString path = writeTest(dir.filePath(QStringLiteral("cmdline.qbs")), pollConfig("20", 0, 1000), 2);
        MainWindow window(path);
        QCOMPARE(window.model()->rowCount(), 2);
        // The title is built from the application name and version set in initTestCase, followed
        // by the path in brackets.
        QCOMPARE(window.windowTitle(), QStringLiteral("Quobrin v1.3 -[%1]").arg(path));
        QVERIFY(menuNamed(window, QStringLiteral("&Recent Files"))->actions().isEmpty());
        window.close();
        QCOMPARE(settingValue("recent").toStringList(), QStringList());

        MainWindow fresh;
        // A window made without a file shows empty brackets.
        QCOMPARE(fresh.windowTitle(), QStringLiteral("Quobrin v1.3 -[]"));
    }

    void newRowsMarkTheTitle()
    {
        FakeToolTransport tool;
        const QString path = writeTest(dir.filePath(QStringLiteral("title.qbs")), pollConfig("20", 0, 1000), 0);
        MainWindow window(path);
        action(window, "actionStart")->setChecked(true);
        tool.receiveFromBus(fromTool("20", "Xv:1"));
        // The trailing "*" appears once the new row arrives through the event loop.
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("Quobrin v1.3 -[%1]*").arg(path));
    }

    // Left on a 1600x1000 screen with its edges beyond this one's, the window
    // comes back on this one with its edges on the screen.
    void placeOfABiggerScreenComesBackWithin()
    {
        {
            MainWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The first window is closed inside its own scope, so the geometry it stores is what
            // the next window starts from.
            window.setGeometry(testsupport::PlaceOnBiggerScreen);
            window.close();
        }
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // beyondScreen returns an empty string when every edge is on the screen.
        QCOMPARE(testsupport::beyondScreen(window), QString());
    }

    void openAndSaveKeepTheRecentList()
    {
        const QString first = writeTest(dir.filePath(QStringLiteral("first.qbs")), pollConfig("20", 0, 1000), 1);
        const QString broken = dir.filePath(QStringLiteral("broken.qbs"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Content the program cannot read as a test, used to make opening it fail.
        file.write("\xff\xff");
        file.close();
        setSettingValue("recent", QStringList{broken});

        ModalAnswerer modal;
        MainWindow window;
        QMenu* recent = menuNamed(window, QStringLiteral("&Recent Files"));
        QCOMPARE(recent->actions().size(), 1);
        modal.clickNext(QMessageBox::Ok);
        // Opening the broken recent entry shows a warning naming the file, and the entry is
        // removed from the menu.
        recent->actions().first()->trigger();
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(modal.lastSeenText().contains(broken));
        QVERIFY(recent->actions().isEmpty());

        modal.chooseNextFile(first);
        action(window, "actionFileOpen")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(window.model()->fileName(), first);
        // Recent entries read "&<n> <path>", numbered from 1.
        QCOMPARE(menuTexts(recent), QStringList{"&1 " + first});

        // A failed Save As says why and lists nothing.
        modal.chooseNextFile(dir.filePath(QStringLiteral("none/x.qbs")));
        modal.clickNext(QMessageBox::Ok);
        action(window, "actionFileSaveAs")->trigger();
        QVERIFY(modal.waitAllAnswered());
        // Seen texts read "title|text", so this is the Save warning for the missing folder.
        QVERIFY(modal.lastSeenText().startsWith(QStringLiteral("Save|")));
        QCOMPARE(recent->actions().size(), 1);

        const QString second = dir.filePath(QStringLiteral("second.qbs"));
        modal.chooseNextFile(second);
        action(window, "actionFileSaveAs")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(QFile::exists(second));
        QCOMPARE(window.model()->fileName(), second);
        window.close();
        // The stored list puts the newest file first: second, then first.
        QCOMPARE(settingValue("recent").toStringList(), (QStringList{second, first}));
    }

    void presetsAreSavedUnderANewName()
    {
        ModalAnswerer modal;
        MainWindow window;
        QMenu* presets = menuNamed(window, QStringLiteral("&Presets"));
        const QStringList names = menuTexts(presets);
        // The preset menu holds nine entries; the first and last names pin its order.
        QCOMPARE(names.size(), 9);
        QCOMPARE(names.first(), QStringLiteral("dir poll.qbs"));
        QCOMPARE(names.last(), QStringLiteral("RSS HX-195 sens.qbs"));
        presets->actions().first()->trigger();
        QCOMPARE(window.model()->fileName(), QStringLiteral(":/config/dir poll.qbs"));
        // The dir poll preset has 13 columns.
        QCOMPARE(window.model()->columnCount(), 13);

        const QString copy = dir.filePath(QStringLiteral("dir poll copy.qbs"));
        QString offered;
        // The chooser records the path the dialog offered, so the checks below can read it.
        modal.chooseNextFile(copy, &offered);
        action(window, "actionFileSave")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(offered.endsWith(QStringLiteral("dir poll.qbs")));
        // Save on a preset asks for a file, offering the preset's name outside the resource tree.
        // The saved bytes equal the preset's.
        QVERIFY(!offered.startsWith(u':'));
        QCOMPARE(window.model()->fileName(), copy);
        QFile saved(copy);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QFile preset(QStringLiteral(":/config/dir poll.qbs"));
        QVERIFY(preset.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), preset.readAll());
    }

    void newClearsTheDocumentAndOpensTheProperties()
    {
        MainWindow window(writeTest(dir.filePath(QStringLiteral("new.qbs")), pollConfig("20", 1, 1000), 3));
        action(window, "actionStart")->setChecked(true);
        ModalAnswerer modal;
        QCborMap shown;
        modal.answerNext([&shown](QWidget* dialog) {
            ToolConfig config;
            qobject_cast<ToolSettingsDlg*>(dialog)->getConfig(config);
            shown = config.toCbor();
            // The dialog is rejected after the defaults are read. The checks below show New
            // cleared the document whether or not Properties is accepted.
            qobject_cast<ToolSettingsDlg*>(dialog)->reject();
        });
        action(window, "actionFileNew")->trigger();
        QVERIFY(modal.waitAllAnswered());
        // The dialog title shows the file name in quotes; a new document has none.
        QCOMPARE(modal.seen(), QStringList{"Properties - ''"});
        QCOMPARE(shown, ToolConfig().toCbor());
        // New also stops the running poll.
        QVERIFY(!action(window, "actionStart")->isChecked());
        QCOMPARE(window.model()->rowCount(), 0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Quobrin v1.3 -[]"));
    }

    void propertiesEditTheOpenTest()
    {
        const QString path = writeTest(dir.filePath(QStringLiteral("props.qbs")), pollConfig("20", 0, 1000), 2);
        MainWindow window(path);
        QVERIFY(action(window, "actionFileProps")->isEnabled());
        ModalAnswerer modal;
        bool hasIcon = false;
        modal.answerNext([&hasIcon](QWidget* dialog) {
            hasIcon = !dialog->windowIcon().isNull();
            child<QLineEdit>(dialog, "eAddr")->setText(QStringLiteral("21"));
            child<QPlainTextEdit>(dialog, "eExpr")->setPlainText(QStringLiteral("Yv := 3 * Xv"));
            child<QDialogButtonBox>(dialog, "bb")->button(QDialogButtonBox::Cancel)->click();
        });
        action(window, "actionFileProps")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(modal.seen(), QStringList{QStringLiteral("Properties - '%1'").arg(path)});
        QVERIFY(hasIcon);
        // Cancel keeps the address the test had, though the field was changed to 21.
        QCOMPARE(window.model()->toolConfig().addr, QByteArray("20"));

        modal.answerNext([](QWidget* dialog) {
            child<QPlainTextEdit>(dialog, "eExpr")->setPlainText(QStringLiteral("Yv := 3 * Xv"));
            child<QDialogButtonBox>(dialog, "bb")->button(QDialogButtonBox::Ok)->click();
        });
        action(window, "actionFileProps")->trigger();
        QVERIFY(modal.waitAllAnswered());
        // Row 1 holds Xv 1, and the new script makes its Yv 3 * 1 = 3. Stored rows are recomputed
        // on OK, and the title gains "*".
        QCOMPARE(window.model()->index(1, 2).data().toDouble(), 3.0);
        QCOMPARE(window.windowTitle(), QStringLiteral("Quobrin v1.3 -[%1]*").arg(path));
    }

    void aTestIsWrittenFromNothing()
    {
        FakeToolTransport tool;
        tool.setTool(gammaProbe);
        ModalAnswerer modal;
        MainWindow window;
        QStringList appliedHeader;
        modal.answerNext([&](QWidget* dialog) {
            child<QLineEdit>(dialog, "eAddr")->setText(QStringLiteral("25"));
            // Index 1 of the mode box is the one shown as "Period" when the saved file is reopened
            // below.
            child<QComboBox>(dialog, "ePollMode")->setCurrentIndex(1);
            // 2.5 s in the dialog becomes a 2500 ms timer interval.
            child<QDoubleSpinBox>(dialog, "ePollInterval")->setValue(2.5);
            child<QLineEdit>(dialog, "eReq")->setText(QStringLiteral("GamaCPS?;GamaHV?"));
            for (const QString& name : {QStringLiteral("CPS"), QStringLiteral("HV")}) {
                child<QToolButton>(dialog, "btnIns")->click();
                typeColumnName(dialog, name);
            }
            child<QPlainTextEdit>(dialog, "eExpr")->setPlainText(QStringLiteral("# gamma\nCPS := GamaCPS;\nHV := GamaHV;"));
            clickDialogButton(dialog, QDialogButtonBox::Apply);
            // The header is read between Apply and OK, to show Apply alone already changed the
            // model.
            appliedHeader = headerTexts(*window.model());
            clickDialogButton(dialog, QDialogButtonBox::Ok);
        });
        action(window, "actionFileNew")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(appliedHeader, (QStringList{"Time", "CPS", "HV", "Raw"}));

        action(window, "actionStart")->setChecked(true);
        QCOMPARE(tool.sentMessages().size(), 1);
        QCOMPARE(tool.sentMessages().first(), (QMixMessage{"____25vTst01/?", "GamaCPS?;GamaHV?"}));
        QCOMPARE(pollTimer(window)->interval(), 2500);
        // The first request goes at start and the second after 2.5 s, so two rows arrive within
        // the 20 s allowed.
        QTRY_COMPARE_WITH_TIMEOUT(window.model()->rowCount(), 2, 20000);
        action(window, "actionStart")->setChecked(false);
        // Polling is stopped after the second row, so exactly two requests went out.
        QCOMPARE(tool.sentMessages().size(), 2);
        const double firstCps = window.model()->index(0, 1).data().toDouble();
        QCOMPARE(window.model()->index(1, 1).data().toDouble(), firstCps + 1);
        // Each gamma reply gives HV = CPS + 1400.
        QCOMPARE(window.model()->index(0, 2).data().toDouble(), firstCps + 1400);

        const QString path = dir.filePath(QStringLiteral("gamma.qbs"));
        modal.chooseNextFile(path);
        action(window, "actionFileSaveAs")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The saved bytes must hold the period entry and the column list in the file's encoded
        // form.
        QVERIFY(bytes.contains(QByteArray("\x67poll_ms\x19\x09\xc4", 11)));
        QVERIFY(bytes.contains(QByteArray("\x64" "cols\x82\x63" "CPS\x62" "HV", 13)));

        MainWindow reopened(path);
        QCOMPARE(reopened.model()->rowCount(), 2);
        ToolConfig shown;
        QString shownMode;
        modal.answerNext([&](QWidget* dialog) {
            qobject_cast<ToolSettingsDlg*>(dialog)->getConfig(shown);
            shownMode = child<QComboBox>(dialog, "ePollMode")->currentText();
            clickDialogButton(dialog, QDialogButtonBox::Cancel);
        });
        action(reopened, "actionFileProps")->trigger();
        QVERIFY(modal.waitAllAnswered());
        // The reopened file shows the same config that was saved.
        QCOMPARE(shown, window.model()->toolConfig());
        QCOMPARE(shownMode, QStringLiteral("Period"));

        // HV moved up: the columns swap and every stored row keeps its values under their names.
        modal.answerNext([&](QWidget* dialog) {
            auto* view = child<QTableView>(dialog, "tableView");
            // Selects row 1 (HV) in the column list so that Up moves it above CPS.
            view->setCurrentIndex(view->model()->index(1, 0));
            child<QToolButton>(dialog, "btnUp")->click();
            clickDialogButton(dialog, QDialogButtonBox::Apply);
            appliedHeader = headerTexts(*reopened.model());
            clickDialogButton(dialog, QDialogButtonBox::Ok);
        });
        action(reopened, "actionFileProps")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(appliedHeader, (QStringList{"Time", "HV", "CPS", "Raw"}));
        for (int row = 0; row < 2; ++row) {
            QCOMPARE(reopened.model()->index(row, 1).data(), window.model()->index(row, 2).data());
            QCOMPARE(reopened.model()->index(row, 2).data(), window.model()->index(row, 1).data());
        }
    }

    void deleteRemovesTheSelectedRows()
    {
        MainWindow window(writeTest(dir.filePath(QStringLiteral("delete.qbs")), pollConfig("20", 0, 1000), 6));
        // The selection is made on column 0 with Rows, so whole rows are selected.
        QItemSelectionModel* selection = window.table()->selectionModel();
        for (int row : {0, 1, 3, 5})
            selection->select(window.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        action(window, "actionDelete")->trigger();
        // Of Xv 0..5, rows 0, 1, 3 and 5 go, leaving Xv 2 and 4.
        QCOMPARE(window.model()->rowCount(), 2);
        QCOMPARE(window.model()->index(0, 1).data().toDouble(), 2.0);
        QCOMPARE(window.model()->index(1, 1).data().toDouble(), 4.0);
    }

    void averagesAskForTheirFileOnce()
    {
        MainWindow window(writeTest(dir.filePath(QStringLiteral("avg.qbs")), pollConfig("20", 0, 1000), 5));
        ModalAnswerer modal;
        const QString path = dir.filePath(QStringLiteral("averages.txt"));
        QAction* averages = window.findChild<QAction*>(QStringLiteral("actionExportAverages"));
        averages->trigger(); // nothing selected: nothing asked
        // With no rows selected, nothing is asked or written.
        QCOMPARE(modal.seen().size(), 0);
        window.table()->selectAll();
        modal.chooseNextFile(path);
        averages->trigger();
        QVERIFY(modal.waitAllAnswered());
        // Once the file is chosen, the action appends to it without asking again. Its text then
        // names that file.
        averages->trigger();
        QCOMPARE(modal.seen().size(), 1);
        QCOMPARE(averages->text(), QStringLiteral("Export averaged values to '%1'").arg(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The rows hold Xv 0..4, which average to 2 with Yv averaging 4. Each value ends in a tab,
        // and the two triggers wrote two lines.
        QCOMPARE(file.readAll(), QByteArray("2\t4\t\n2\t4\t\n"));
    }

    // The window gone while the averages' file is asked for (deleted, or the
    // program leaving) reads as cancelled: nothing of it is touched after.
    void averagesFileQuestionOutlivedByNothingOfItsWindow()
    {
        // The window is made with new so that the answerer can delete it while the file question
        // is open.
        auto* window = new MainWindow(writeTest(dir.filePath(QStringLiteral("gone.qbs")), pollConfig("20", 0, 1000), 5));
        window->table()->selectAll();
        ModalAnswerer modal;
        modal.answerNext([&window](QWidget*) {
            delete window;
            // The pointer is nulled so the test can see the window is gone.
            window = nullptr;
        });
        window->findChild<QAction*>(QStringLiteral("actionExportAverages"))->trigger();
        QVERIFY(modal.waitAllAnswered());
        QVERIFY(!window);
        // Only the file question was seen; no message followed the window's deletion.
        QCOMPARE(modal.seen(), QStringList{QStringLiteral("Export to CSV")});
    }

    // A later reply that spells the requested name in another case is the
    // same name: its row shows its own values, as the first reply's does.
    void aLaterReplyInAnotherCaseShowsItsValues()
    {
        MainWindow window(writeReplies(dir.filePath(QStringLiteral("case.qbs")), pollConfig("20", 0, 1000),
                                       {"Xv:5", "XV:6", "xv:7"}));
        const QAbstractItemModel& model = *window.model();
        QCOMPARE(model.rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            // Xv, XV and xv give 5, 6 and 7, and Yv is twice each. An empty decoration role in the
            // Raw column means the row is not marked.
            QCOMPARE(model.index(row, 1).data().toDouble(), 5.0 + row);
            QCOMPARE(model.index(row, 2).data().toDouble(), 2 * (5.0 + row));
            QVERIFY(!model.index(row, 3).data(Qt::DecorationRole).isValid());
        }
    }

    // Rows marked in error hold no values: the averages are those of the
    // valid rows, and the status bar says how many rows they took.
    void averagesTakeOnlyValidRows()
    {
        ToolConfig config = pollConfig("20", 0, 1000);
        // Asking for Wv marks the replies that lack it.
        config.request = "Xv?;Wv?";
        const QString path = dir.filePath(QStringLiteral("valid-averages.txt"));
        {
            // The request is wider than some stored replies.
            MainWindow window(writeReplies(dir.filePath(QStringLiteral("valid.qbs")), config,
                                           {"Xv:10;Wv:0", "Xv:1", "Xv:20;Wv:0", "Xv:2"}));
            QCOMPARE(window.model()->rowCount(), 4);
            window.table()->selectAll();
            ModalAnswerer modal;
            modal.chooseNextFile(path);
            action(window, "actionExportAverages")->trigger();
            QVERIFY(modal.waitAllAnswered());
            // Only Xv 10 and 20 have Wv, so 2 of 4 rows are taken. They average Xv 15 and Yv 30.
            QCOMPARE(window.statusBar()->currentMessage(),
                     QStringLiteral("Averages of 2 of 4 selected rows appended to '%1': rows marked in error are left out")
                         .arg(path));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("15\t30\t\n"));
        file.close();

        // Under a script that does not compile every row is marked: nothing is appended.
        config.expr = "Yv := (";
        MainWindow failing(writeReplies(dir.filePath(QStringLiteral("failing.qbs")), config, {"Xv:10;Wv:0"}));
        failing.table()->selectAll();
        ModalAnswerer modal;
        modal.chooseNextFile(path);
        action(failing, "actionExportAverages")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(failing.statusBar()->currentMessage(),
                 QStringLiteral("No averages appended to '%1': every selected row is marked in error").arg(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file still holds only the line written before.
        QCOMPARE(file.readAll(), QByteArray("15\t30\t\n"));
    }

    // The disk fills up in the middle of the line: the file is left as it
    // was, the disk's own reason is told, and once there is room the next
    // line is whole.
    void averagesOnAFullDiskLeaveTheFileAsItWas()
    {
        QTemporaryDir scratch;
        // A 1 MiB filesystem; the test is skipped with its reason when it cannot be mounted.
        SmallFilesystem disk(scratch.filePath(QStringLiteral("disk")), 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        ToolConfig config;
        config.expr = "C0 := C0";
        QByteArray reply;
        for (int column = 0; column < 40; ++column) {
            config.cols << QStringLiteral("C%1").arg(column);
            reply += "C" + QByteArray::number(column) + ":-12345.678;";
        }
        MainWindow window(writeReplies(dir.filePath(QStringLiteral("wide.qbs")), config, {reply, reply}));
        window.table()->selectAll();
        // The file ends short of a page of the disk, so that the line fills the page and runs out.
        const QString path = disk.filePath(QStringLiteral("averages.txt"));
        // The file starts at 3851 + 1 = 3852 bytes. Forty averages of "-12345.7\t" take 9 bytes
        // each, 360 in all, plus a newline: 361. That makes 4213 bytes, past a 4096-byte page.
        const QByteArray before = QByteArray(3851, '#') + '\n';
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        }
        // The disk is filled only after the start of the file is written.
        disk.fill();
        ModalAnswerer modal;
        modal.chooseNextFile(path);
        modal.clickNext(QMessageBox::Ok);
        action(window, "actionExportAverages")->trigger();
        QVERIFY(modal.waitAllAnswered());
        const QString noSpace = QString::fromLocal8Bit(std::strerror(ENOSPC));
        // The warning carries the system's own text for ENOSPC.
        QCOMPARE(modal.seen().last(), QStringLiteral("Export to CSV|Cannot write '%1': %2").arg(path, noSpace));
        const auto contents = [&path] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
        };
        // The failed append leaves the file byte for byte as it was.
        QCOMPARE(contents(), before);

        disk.free();
        // The file was chosen on the first try, so this append asks nothing. With room again, the
        // whole line is written.
        action(window, "actionExportAverages")->trigger();
        // -12345.678 appears as -12345.7 in the file.
        QCOMPARE(contents(), before + QByteArray("-12345.7\t").repeated(40) + '\n');
    }

    void excelExportWritesTheTable()
    {
        const ToolConfig config = pollConfig("20", 0, 1000);
        // Row 1's reply lacks Xv, and row 2 carries a 0x01 byte inside a quoted note.
        const QString path = writeReplies(dir.filePath(QStringLiteral("excel.qbs")), config,
                                          {"Xv:1.5", "Zv:4", bytes("Xv:-2;note:\"a\x01" "b\"")});
        MainWindow window(path);
        QCOMPARE(window.model()->rowCount(), 3);
        const testsupport::Workbook book = exportedWorkbook(window, dir.filePath(QStringLiteral("excel.xlsx")));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.size(), 1);
        const testsupport::WorkbookSheet& sheet = book.sheets.first();
        // The workbook adds a Marked column after the model's own columns.
        QCOMPARE(sheet.rowTexts(0), (QStringList{"Time", "Xv", "Yv", "Raw", "Marked"}));
        QCOMPARE(sheet.lastRow(), 3);
        for (int row = 0; row < 3; ++row) {
            // Type "d" is a date cell and type "n" is a number cell.
            QCOMPARE(sheet.cell(row + 1, 0).type, QStringLiteral("d"));
            for (int column = 1; column <= 2; ++column) {
                const QModelIndex shown = window.model()->index(row, column);
                if (row == 1) { // "Zv:4" lacks the requested Xv: the window shows zeros, the workbook nothing
                    QCOMPARE(shown.data().toDouble(), 0.0);
                    QVERIFY(!sheet.cell(row + 1, column).value.isValid());
                    continue;
                }
                QCOMPARE(sheet.cell(row + 1, column).type, QStringLiteral("n"));
                QCOMPARE(sheet.cell(row + 1, column).value.toDouble(), shown.data().toDouble());
            }
        }
        // The row marked in error says so, in a column of its own.
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(sheet.cell(row + 1, 4).type, QStringLiteral("n"));
            QCOMPARE(sheet.cell(row + 1, 4).value.toInt(), row == 1 ? 1 : 0);
        }
        // Row 0 has Xv 1.5, so Yv is 3. Row 2 has Xv -2, so Yv is -4.
        QCOMPARE(sheet.cell(1, 2).value.toDouble(), 3.0);
        QCOMPARE(sheet.cell(3, 2).value.toDouble(), -4.0);
        // The Raw column keeps the reply text as it came.
        QCOMPARE(sheet.cell(2, 3).value.toString(), QStringLiteral("Zv:4"));
        // The file format keeps control characters as "_xHHHH_".
        QString raw = sheet.cell(3, 3).value.toString();
        // Turns the escape back into the byte, so the text can be compared with the reply.
        raw.replace(QStringLiteral("_x0001_"), QChar(1));
        QCOMPARE(raw, QString::fromLatin1(bytes("Xv:-2;note:\"a\x01" "b\"")));
    }

    // A column that is no name of the script holds no value: its rows are
    // marked, and the workbook keeps its title and what the reply gave.
    void excelExportWritesAColumnThatIsNoName()
    {
        ToolConfig config = pollConfig("20", 0, 1000);
        config.cols = {"Xv", "Yv", "Темп °C"};
        MainWindow window(writeReplies(dir.filePath(QStringLiteral("excelname.qbs")), config, {"Xv:1.5"}));
        const testsupport::Workbook book = exportedWorkbook(window, dir.filePath(QStringLiteral("excelname.xlsx")));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const testsupport::WorkbookSheet& sheet = book.sheets.first();
        QCOMPARE(sheet.rowTexts(0), (QStringList{"Time", "Xv", "Yv", "Темп °C", "Raw", "Marked"}));
        QCOMPARE(sheet.cell(1, 1).value.toDouble(), 1.5);
        // The row is marked, so Yv stays empty even though it is a script name.
        QVERIFY(!sheet.cell(1, 2).value.isValid());
        QVERIFY(!sheet.cell(1, 3).value.isValid());
        // Column 5 is Marked, after Raw at column 4.
        QCOMPARE(sheet.cell(1, 5).value.toInt(), 1);
    }

    void aFailedExcelExportIsReported()
    {
        MainWindow window(writeTest(dir.filePath(QStringLiteral("excelfail.qbs")), pollConfig("20", 0, 1000), 2));
        ModalAnswerer modal;
        const QString unwritable = dir.filePath(QStringLiteral("missing/table.xlsx"));
        modal.chooseNextFile(unwritable);
        modal.clickNext(QMessageBox::Ok);
        action(window, "actionExportXLS")->trigger();
        QVERIFY(modal.waitAllAnswered());
        // Two dialogs were seen: the file chooser and the warning.
        QCOMPARE(modal.seen().size(), 2);
        QVERIFY2(modal.lastSeenText().contains(QStringLiteral("Cannot write")), qPrintable(modal.lastSeenText()));
        QVERIFY(modal.lastSeenText().contains(QStringLiteral("table.xlsx")));
        // A failed export leaves no file behind.
        QVERIFY(!QFile::exists(unwritable));
    }

    void theTerminalOpensOnce()
    {
        QPointer<QMixTermDlg> first;
        {
            MainWindow window;
            QVERIFY(!openTerminal());
            action(window, "actionTerminal")->trigger();
            first = openTerminal();
            QVERIFY(first);
            QCOMPARE(first->windowTitle(), QStringLiteral("QBus Tool Communication"));
            action(window, "actionTerminal")->trigger();
            // A second trigger raises the same terminal instead of opening another.
            QCOMPARE(openTerminal(), first.data());

            // Closing deletes it; the action then opens a fresh one.
            first->close();
            QTRY_VERIFY(!first);
            action(window, "actionTerminal")->trigger();
            first = openTerminal();
            QVERIFY(first);
            window.close();
            // Closing the window deletes its terminal at once, so a plain check suffices.
            QVERIFY(!first);
            // The action still works on a closed window and opens a new terminal.
            action(window, "actionTerminal")->trigger();
            first = openTerminal();
            QVERIFY(first);
        }
        // A window gone without closing takes its terminal along.
        QVERIFY(!first);
    }

    void oddRepliesGiveARowOrNone_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("xv");
        // Builds a reply whose bar-delimited number list runs past 64 KiB, after a valid Xv 4.
        QByteArray list = "Xv:4;Vc:|";
        while (list.size() < 64 * 1024)
            list += "12345 ";
        QTest::newRow("64 KiB list") << list + "|" << 1 << 4.0;
        QTest::newRow("64 KiB name") << "Xv:5;" + QByteArray(64 * 1024, 'n') + ":1" << 1 << 5.0;
        // A 64 KiB run of digits gives a row whose Xv reads 0.
        QTest::newRow("64 KiB number") << "Xv:" + QByteArray(64 * 1024, '7') << 1 << 0.0;
        // Replies that name none of the requested values give no row.
        QTest::newRow("64 KiB without the name") << QByteArray(64 * 1024, 'X') << 0 << 0.0;
        QTest::newRow("NULs and control bytes") << bytes("Xv:6;\0\x01\x02\x1b[2J\r\n\x7f\xff;Yv\0:1") << 1 << 6.0;
        // A NUL right after the colon gives a row with Xv 0.
        QTest::newRow("NUL inside the value") << bytes("Xv:\0" "9") << 1 << 0.0;
        QTest::newRow("binary without the name") << bytes("\0\0\x01\xfe\xff\x80") << 0 << 0.0;
    }

    void oddRepliesGiveARowOrNone()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, rows);
        FakeToolTransport tool;
        MainWindow window(writeTest(dir.filePath(QStringLiteral("odd.qbs")), pollConfig("20", 0, 1000), 0));
        // The window is shown, so the odd reply is also painted. grab() checks that painting did
        // not fail.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        action(window, "actionStart")->setChecked(true);
        tool.receiveFromBus({"vTst01MWD_20", reply.toStdString()});
        // The plain reply after the odd one proves the parser took nothing from it.
        tool.receiveFromBus(fromTool("20", "Xv:1"));
        QTRY_COMPARE(window.model()->rowCount(), rows + 1);
        QCOMPARE(window.model()->columnCount(), 4);
        if (rows > 0) {
            QTEST(window.model()->index(0, 1).data().toDouble(), "xv");
            QCOMPARE(window.model()->index(0, 2).data().toDouble(), 2 * window.model()->index(0, 1).data().toDouble());
            // The Raw column's UserRole keeps the odd reply byte for byte.
            QCOMPARE(window.model()->index(0, 3).data(Qt::UserRole).toByteArray(), reply);
        }
        // The last row is the plain reply after it: nothing of the odd one leaked.
        QCOMPARE(window.model()->index(rows, 1).data().toDouble(), 1.0);
        QCOMPARE(window.model()->index(rows, 2).data().toDouble(), 2.0);
        QVERIFY(!window.grab().isNull());
    }

    void theTableFollowsOnlyFromTheBottom()
    {
        FakeToolTransport tool;
        MainWindow window(writeTest(dir.filePath(QStringLiteral("follow.qbs")), pollConfig("20", 0, 1000), 200));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        action(window, "actionStart")->setChecked(true);
        QScrollBar* scroll = window.table()->verticalScrollBar();
        QVERIFY(scroll->maximum() > 0);
        // At the bottom, a new row scrolls the table to stay at the bottom.
        scroll->setValue(scroll->maximum());
        tool.receiveFromBus(fromTool("20", "Xv:1"));
        QTRY_COMPARE(window.model()->rowCount(), 201);
        QTRY_COMPARE(scroll->value(), scroll->maximum());

        scroll->setValue(10);
        tool.receiveFromBus(fromTool("20", "Xv:2"));
        QTRY_COMPARE(window.model()->rowCount(), 202);
        QCoreApplication::processEvents();
        // Scrolled up to 10, the table stays there when a row arrives.
        QCOMPARE(scroll->value(), 10);
    }

    void aScriptErrorShowsInTheStatusBar()
    {
        FakeToolTransport tool;
        ToolConfig config = pollConfig("20", 0, 1000);
        // An incomplete script, so evaluation fails on the first reply.
        config.expr = "Yv := ";
        MainWindow window(writeTest(dir.filePath(QStringLiteral("error.qbs")), config, 0));
        action(window, "actionStart")->setChecked(true);
        tool.receiveFromBus(fromTool("20", "Xv:1"));
        QTRY_VERIFY(window.statusBar()->currentMessage().startsWith(QStringLiteral("ERR")));
        // Kept with its error mark, for the script once it is mended.
        QCOMPARE(window.model()->rowCount(), 1);
    }

    void theToolLabelFollowsTheBus()
    {
        FakeToolTransport tool;
        MainWindow window;
        auto* label = window.findChild<QLabel*>(QStringLiteral("toolLabel"));
        QVERIFY(label);
        // The tooltip follows each report from the transport.
        tool.reportBusConnected(true);
        QCOMPARE(label->toolTip(), QStringLiteral("The tool bus is connected"));
        tool.reportBusConnected(false);
        QCOMPARE(label->toolTip(), QStringLiteral("The tool bus is not connected"));
    }

    // Start with no server to be found says where it looked; the requests go out once one answers.
    void startWithoutAServerSaysWhereItLooked()
    {
        // Port 9 is used here, and the test expects no server to answer on it. The setting is
        // restored right after the window is made, so later windows start without a server.
        setSettingValue("network", QStringLiteral("127.0.0.1:9"));
        MainWindow window(writeTest(dir.filePath(QStringLiteral("noserver.qbs")), pollConfig("20", 1, 1000), 0));
        setSettingValue("network", QString());
        action(window, "actionStart")->setChecked(true);
        QVERIFY2(window.statusBar()->currentMessage().startsWith(QStringLiteral("No bus server answers at 127.0.0.1:9: "
                                                                               "start zuberan or velmora")),
                 qPrintable(window.statusBar()->currentMessage()));
        // Start stays checked, so requests go out once a server answers.
        QVERIFY(action(window, "actionStart")->isChecked());
    }

    // The warning stayed in the status bar after the server had come up.
    void theServerWarningGoesWhenOneAnswers()
    {
        QTcpServer server;
        // Listening then closing yields a local port with nothing behind it.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const quint16 port = server.serverPort();
        server.close();
        const QString endpoint = QStringLiteral("127.0.0.1:%1").arg(port);
        setSettingValue("network", endpoint);
        MainWindow window(writeTest(dir.filePath(QStringLiteral("lateserver.qbs")), pollConfig("20", 1, 1000), 0));
        setSettingValue("network", QString());
        action(window, "actionStart")->setChecked(true);
        QVERIFY2(window.statusBar()->currentMessage().startsWith(QStringLiteral("No bus server answers at ") + endpoint),
                 qPrintable(window.statusBar()->currentMessage()));
        // Listening again on the same port brings a server up, and the window must notice within
        // 10 s.
        QVERIFY(server.listen(QHostAddress::LocalHost, port));
        QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(),
                                  QStringLiteral("The bus server at %1 answers.").arg(endpoint), 10000);
    }

    void russianWordingShipsWithTheProgram()
    {
        QTranslator russian;
        // Loads the Russian catalogue shipped in the program's resources under :/i18n.
        QVERIFY(russian.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("Quobrin"), QStringLiteral("_"),
                             QStringLiteral(":/i18n")));
        QCOMPARE(russian.translate("testutil::MainWindow", "&File"), QStringLiteral("&Файл"));
        QCOMPARE(russian.translate("testutil::ToolDataModel", "Time"), QStringLiteral("Время"));
        QCOMPARE(russian.translate("testutil::ToolSettingsDlg", "Period"), QStringLiteral("Период"));
        // One text from each of four contexts shows that every part of the program is covered.
        QCOMPARE(russian.translate("testutil::TableRowActions", "Move &Up"), QStringLiteral("Вв&ерх"));
    }

    // The presets' file names, the program's name and Qt's "OK" stay as they are.
    void everyTextReadsInRussian()
    {
        QSet<QString> kept{QStringLiteral("Quobrin"), QStringLiteral("QBus"), QStringLiteral("OK")};
        for (const QString& preset : QDir(QStringLiteral(":/config/")).entryList())
            kept << preset;
        const testsupport::VisibleTexts english = quobrinTexts();
        // More than 60 texts guards against a walk that collected almost nothing.
        QVERIFY(english.size() > 60);
        QTranslator program;
        QTranslator qt;
        QVERIFY(switchTranslation(program, qt, QStringLiteral("Quobrin"), QStringLiteral("ru_RU")));
        const testsupport::VisibleTexts russian = quobrinTexts();
        // English is restored so that later tests read English texts.
        switchTranslation(program, qt, QStringLiteral("Quobrin"), QStringLiteral("en"));
        // Both walks must find the same set of keys. A text found in only one language is listed,
        // and the list must be empty.
        const QStringList onlyRussian = QSet<QString>(russian.keyBegin(), russian.keyEnd())
                                            .subtract(QSet<QString>(english.keyBegin(), english.keyEnd()))
                                            .values();
        const QStringList onlyEnglish = QSet<QString>(english.keyBegin(), english.keyEnd())
                                            .subtract(QSet<QString>(russian.keyBegin(), russian.keyEnd()))
                                            .values();
        QCOMPARE(onlyRussian.join('\n'), QString());
        QCOMPARE(onlyEnglish.join('\n'), QString());
        // Texts left the same in both languages are reported unless they are in the kept set.
        QCOMPARE(testsupport::untranslatedTexts(english, russian, kept).join('\n'), QString());
    }

    // The file dialogs the window opens read Russian, their titles and
    // filters: the shared Excel export's too.
    void fileDialogsReadRussian_data()
    {
        QTest::addColumn<QByteArray>("opening");
        for (const char* opening : {"actionFileOpen", "actionFileSaveAs", "actionExportCSV", "actionExportXLS"})
            QTest::newRow(opening) << QByteArray(opening);
    }
    void fileDialogsReadRussian()
    {
        QFETCH(QByteArray, opening);
        const QString test = writeTest(dir.filePath(QStringLiteral("dialogs.qbs")), pollConfig("20", 0, 1000), 2);
        const auto shown = [&](const QString& language) {
            QTranslator program;
            QTranslator qt;
            // The translation is installed before the window is made, so the window's texts are
            // built in that language.
            switchTranslation(program, qt, QStringLiteral("Quobrin"), language);
            MainWindow window(test);
            ModalAnswerer modal;
            testsupport::VisibleTexts texts;
            modal.answerNext([&](QWidget* dialog) {
                auto* files = qobject_cast<QFileDialog*>(dialog);
                texts.insert(QStringLiteral("title"), files->windowTitle());
                texts.insert(QStringLiteral("filters"), files->nameFilters().join(QStringLiteral(";;")));
                files->reject();
            });
            action(window, opening.constData())->trigger();
            const bool answered = modal.waitAllAnswered();
            switchTranslation(program, qt, QStringLiteral("Quobrin"), QStringLiteral("en"));
            // An unanswered dialog gives an empty result, which fails the size check below.
            return answered ? texts : testsupport::VisibleTexts();
        };
        const testsupport::VisibleTexts english = shown(QStringLiteral("en"));
        QCOMPARE(english.size(), 2);
        const testsupport::VisibleTexts russian = shown(QStringLiteral("ru_RU"));
        QCOMPARE(russian.size(), 2);
        // Both the title and the filters must differ from English.
        QCOMPARE(testsupport::untranslatedTexts(english, russian, {}).join('\n'), QString());
    }

    // The address prompt is wide enough for its title, in either language.
    void connectionPromptShowsItsWholeTitle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << QStringLiteral("en") << QStringLiteral("Connection to server");
        QTest::newRow("Russian") << QStringLiteral("ru_RU") << QStringLiteral("Соединение с сервером");
    }
    void connectionPromptShowsItsWholeTitle()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QTranslator program;
        QTranslator qt;
        QVERIFY(switchTranslation(program, qt, QStringLiteral("Quobrin"), language));
        ModalAnswerer modal;
        MainWindow window;
        QString shown;
        QStringList cut;
        modal.answerNext([&](QWidget* dialog) {
            shown = dialog->windowTitle();
            // cutTitle lists the parts of the title that do not fit; it must return none.
            cut = testsupport::cutTitle(*dialog);
            dialog->close();
        });
        action(window, "actionConnection")->trigger();
        QVERIFY(modal.waitAllAnswered());
        // English is restored before the checks, so a failure does not leave Russian installed.
        switchTranslation(program, qt, QStringLiteral("Quobrin"), QStringLiteral("en"));
        QCOMPARE(shown, title);
        QCOMPARE(cut.join('\n'), QString());
    }

    void connectionAddressIsStored()
    {
        ModalAnswerer modal;
        MainWindow window;
        // The answerer types the address into the prompt and accepts it.
        modal.acceptNextInput(QStringLiteral("127.0.0.1:1"));
        action(window, "actionConnection")->trigger();
        QVERIFY(modal.waitAllAnswered());
        QCOMPARE(settingValue("network").toString(), QStringLiteral("127.0.0.1:1"));
        // The address is cleared again, so later tests run without a bus server.
        setSettingValue("network", QString());
    }
};

VELMORA_TEST_MAIN(QuobrinWindowTest)
#include "tst_quobrin_window.moc"
