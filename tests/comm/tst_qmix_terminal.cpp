/*
 * Tests the bus terminal, in two parts. QMixTerminalModel is a three-column log of sent, received
 * and error rows. QMixTermDlg picks a request address, sends typed commands through whatever
 * transport is live, and copies, saves and scrolls that log. The model fills itself from the
 * traffic and errors of any transport that exists while it lives; tests never link the two, they
 * just create a FakeToolTransport or a FailingTransport and call qmixSend. Row colours follow the
 * theme flag at the moment a row is added, and init resets that flag to light before each test.
 * ModalAnswerer answers the file and message dialogs that saveLog opens modally.
 */
#include "base/Theme.h"
#include "comm/QMixContext.h"
#include "comm/QMixTermDlg.h"
#include "comm/QMixTerminalModel.h"
#include "comm/QMixWriteGuard.h"

#include "tests/support/FakeToolTransport.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace std::string_literals;
using testsupport::FakeToolTransport;
using testsupport::ModalAnswerer;

namespace {

// A transport that fails the way a broken line does.
class FailingTransport : public QMixDeviceHandler {
public:
    // Every send fails. fail() raises an error report through the base class, as a line fault
    // would.
    bool send(const QMixMessage&) override { return false; }
    void fail(const QString& text) { reportError(text); }
};

// Matches the full button text, including the & mnemonic marker, and returns null when no button
// matches.
QPushButton* buttonNamed(QWidget& parent, const QString& text)
{
    for (QPushButton* button : parent.findChildren<QPushButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

QString cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.index(row, column).data(role).toString();
}

} // namespace

class TestQMixTerminal : public QObject {
    Q_OBJECT
private slots:
    // isDarkTheme() returns shared state, so a test that switches it would otherwise leak dark
    // colours into the next test.
    void init() { isDarkTheme().dark = false; }

    void oldestHalfGoesAtTheCap()
    {
        QMixTerminalModel model;
        for (int i = 0; i < QMixTerminalModel::maxRows; ++i)
            model.addSent({"MPTx20WCom01/?", "n" + std::to_string(i)});
        // At maxRows, 300, one more row drops the oldest 150 in a single removal, leaving 151
        // rows, n150 to n300.
        QCOMPARE(model.rowCount(), 300);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.addSent({"MPTx20WCom01/?", "n300"});
        QCOMPARE(model.rowCount(), 151);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(cell(model, 0, 2), "n150");
        QCOMPARE(cell(model, 150, 2), "n300");
    }

    void receivedTextsAsShown_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty") << QByteArray() << "";
        // Printable bytes, DEL included, are shown as they are, at any length.
        QTest::newRow("printable with DEL") << QByteArray("Flow=12.5\x7F") << "Flow=12.5\x7F";
        QTest::newRow("100 printable bytes") << QByteArray(100, 'x') << QString(100, 'x');
        // Any control byte or high byte turns the row into a 32-character preview with dots and
        // the byte count. For example, "ab\x01cd" becomes "ab.cd" plus 27 dots plus " [5 bytes]".
        QTest::newRow("control byte")
            << QByteArray("ab\x01" "cd") << "ab.cd" + QString(27, '.') + " [5 bytes]";
        QTest::newRow("high byte") << QByteArray("Flow\x80") << "Flow" + QString(28, '.') + " [5 bytes]";
        QTest::newRow("long binary")
            << (QByteArray(35, 'y') + '\0') << QString(32, 'y') + " [36 bytes]";
    }

    void receivedTextsAsShown()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QMixTerminalModel model;
        model.addReceived({"WCom01MPTx20", text.toStdString()});
        QCOMPARE(cell(model, 0, 1), "WCom01MPTx20");
        QCOMPARE(cell(model, 0, 2), shown);
        QCOMPARE(qmixTerminalText(text.toStdString()).size(), shown.size());
    }

    void rowsFollowTheHub()
    {
        QMixTerminalModel model;
        FakeToolTransport transport(FakeToolTransport::Replies{{"Flow?", "Flow=\"Off\""}});
        FailingTransport broken;
        QVERIFY(qmixSend("____2#WCom01/?", "Flow?"));
        // The reply row arrives asynchronously, so this waits; the error row below appears at
        // once.
        QTRY_COMPARE(model.rowCount(), 2);
        broken.fail("line is down");
        QCOMPARE(model.rowCount(), 3);

        const QStringList headers{cell(model, 0, 1), cell(model, 1, 1), cell(model, 2, 1)};
        // Sent rows carry the request address, replies carry the mirrored address, and errors
        // carry ERROR. In the light theme they get the green, blue and red shown below.
        QCOMPARE(headers, (QStringList{"____2#WCom01/?", "WCom01____2#", "ERROR"}));
        QCOMPARE(cell(model, 1, 2), "Flow=\"Off\"");
        QCOMPARE(cell(model, 2, 2), "line is down");
        QCOMPARE(model.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0x2E7D32));
        QCOMPARE(model.index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0x1976D2));
        QCOMPARE(model.index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0xC62828));
        // Column 0 holds the time as hh:mm:ss.
        QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(cell(model, 0, 0)).hasMatch());
    }

    void rowColourIsFixedWhenTheRowIsAdded()
    {
        QMixTerminalModel model;
        isDarkTheme().dark = true;
        model.addSent({"MPTx20WCom01/?", "Flow?"});
        model.addError("broken");
        isDarkTheme().dark = false;
        model.addSent({"MPTx20WCom01/?", "Flow?"});
        // Rows added under the dark theme keep dark colours after the theme switches back.
        QCOMPARE(model.index(0, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0x66BB6A));
        QCOMPARE(model.index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0xEF5350));
        QCOMPARE(model.index(2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(0x2E7D32));
    }

    void modelShape()
    {
        QMixTerminalModel model;
        model.addSent({"MPTx20WCom01/?", "Flow?"});
        const QModelIndex first = model.index(0, 0);
        // The model is a flat table: index children have no rows or columns, and there is no
        // vertical header or tooltip.
        QCOMPARE(model.rowCount(first), 0);
        QCOMPARE(model.columnCount(first), 0);
        QCOMPARE(model.columnCount(), 3);
        QVERIFY(!model.data(QModelIndex()).isValid());
        QVERIFY(!model.index(0, 1).data(Qt::ToolTipRole).isValid());
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), "Message");
        QVERIFY(!model.headerData(0, Qt::Vertical).isValid());
        model.clear();
        QCOMPARE(model.rowCount(), 0);
    }

    void addressChoicesAndTargets_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<std::string>("address");
        // The address is "____", then the two-character choice, then "WCom01/?". One character is
        // padded with '#', and three characters are cut to two.
        QTest::newRow("any") << "##" << "____##WCom01/?"s;
        QTest::newRow("a tens group") << "2#" << "____2#WCom01/?"s;
        QTest::newRow("a number") << "07" << "____07WCom01/?"s;
        QTest::newRow("76") << "76" << "____76WCom01/?"s;
        QTest::newRow("short is padded") << "3" << "____3#WCom01/?"s;
        QTest::newRow("long is cut") << "123" << "____12WCom01/?"s;
    }

    void addressChoicesAndTargets()
    {
        QFETCH(QString, choice);
        QFETCH(std::string, address);
        QCOMPARE(QMixTermDlg::requestAddress(choice), address);
    }

    void addressBoxOrder()
    {
        QMixTermDlg dialog;
        auto* box = dialog.findChild<QComboBox*>();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        // The 37 items are "##", then 00 to 09, "1#", 10 to 19, "2#", 20 to 29, and finally "3#",
        // "4#", "5#" and "76". "##" is the default.
        QCOMPARE(items.size(), 37);
        QCOMPARE(items.mid(0, 3), (QStringList{"##", "00", "01"}));
        QCOMPARE(items.mid(10, 3), (QStringList{"09", "1#", "10"}));
        QCOMPARE(items.mid(32), (QStringList{"29", "3#", "4#", "5#", "76"}));
        QCOMPARE(box->currentText(), "##");
    }

    void sendGoesThroughTheHubAndIsLogged()
    {
        FakeToolTransport transport;
        QMixTermDlg dialog;
        dialog.show();
        auto* box = dialog.findChild<QComboBox*>();
        box->setCurrentText("76");
        auto* edit = dialog.findChild<QLineEdit*>();
        edit->setText("BatV? Bat2?");
        // The text stays in the edit after sending, so pressing Return below resends the same
        // command.
        buttonNamed(dialog, "&Send")->click();
        QCOMPARE(transport.sentMessages(), (QList<QMixMessage>{{"____76WCom01/?", "BatV? Bat2?"}}));
        QCOMPARE(edit->text(), "BatV? Bat2?");
        auto* view = dialog.findChild<QTableView*>();
        QCOMPARE(view->model()->rowCount(), 1);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(transport.sentMessages().size(), 2);
    }

    void withoutATransportNothingIsLogged()
    {
        QMixTermDlg dialog;
        dialog.findChild<QLineEdit*>()->setText("Flow?");
        // With no transport alive, nothing is sent and nothing is logged.
        buttonNamed(dialog, "&Send")->click();
        QCOMPARE(dialog.findChild<QTableView*>()->model()->rowCount(), 0);
    }

    void presetsCarryTheGuardNumber()
    {
        setQMixWriteGuardNumber(63);
        // Presets take the guard number in force at call time; the default is restored at once so
        // other tests are not affected.
        const QStringList presets = QMixTermDlg::commandPresets();
        setQMixWriteGuardNumber(defaultQMixWriteGuard);
        QCOMPARE(presets.size(), 15);
        QCOMPARE(presets.value(1), "CCod:63;InvF:\"On\";InvF?");
        QCOMPARE(presets.value(2), "CCod:63;InvF:\"Off\";InvF?");
        QMixTermDlg dialog;
        QCompleter* completer = dialog.findChild<QLineEdit*>()->completer();
        QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
        // The completer offers the same 15 presets and matches them case-insensitively.
        QCOMPARE(completer->model()->rowCount(), 15);
    }

    void copyTakesEachRowOnce()
    {
        QMixTerminalModel model;
        model.addSent({"MPTx20WCom01/?", "Flow?"});
        model.addReceived({"WCom01MPTx20", "Flow=1"});
        QMixTermDlg dialog(nullptr, &model);
        auto* view = dialog.findChild<QTableView*>();
        QItemSelectionModel* selection = view->selectionModel();
        const auto select = [&](std::initializer_list<std::pair<int, int>> cells) {
            selection->clearSelection();
            for (auto [row, column] : cells)
                selection->select(model.index(row, column), QItemSelectionModel::Select);
            dialog.copySelection();
            return QApplication::clipboard()->text();
        };
        // A single cell copies just its text, with no newline.
        QCOMPARE(select({{1, 2}}), "Flow=1");
        const QString first = cell(model, 0, 0) + "\tMPTx20WCom01/?\tFlow?\n";
        const QString second = cell(model, 1, 0) + "\tWCom01MPTx20\tFlow=1\n";
        // Any selected cell copies its whole row, tab-separated and ending in a newline. Rows come
        // out once each, in model order, whatever order they were selected in.
        QCOMPARE(select({{0, 1}, {0, 2}}), first);
        QCOMPARE(select({{1, 0}, {0, 2}}), first + second);
        QApplication::clipboard()->setText("kept");
        // An empty selection leaves the clipboard unchanged.
        QCOMPARE(select({}), "kept");
    }

    void saveReplacesAnOlderLongerFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.txt");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // A 5000-byte file checks that saving truncates rather than overwrites only the start.
            old.write(QByteArray(5000, 'z'));
        }
        QMixTerminalModel model;
        model.addSent({"MPTx20WCom01/?", "Flow?"});
        QMixTermDlg dialog(nullptr, &model);
        ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        dialog.saveLog();
        QVERIFY(answerer.waitAllAnswered());
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The saved file holds the tab-separated rows in the local 8-bit encoding, and nothing of
        // the old content.
        QCOMPARE(saved.readAll(), (cell(model, 0, 0) + "\tMPTx20WCom01/?\tFlow?\n").toLocal8Bit());
    }

    void aFailedSaveIsReported()
    {
        QTemporaryDir dir;
        QMixTermDlg dialog;
        ModalAnswerer answerer;
        // The missing subdirectory makes the write fail, and the reported box is answered with Ok.
        answerer.chooseNextFile(dir.filePath("missing/log.txt"));
        answerer.clickNext(QMessageBox::Ok);
        dialog.saveLog();
        QVERIFY(answerer.waitAllAnswered());
        QVERIFY(answerer.lastSeenText().startsWith("Save File|Cannot save the log"));
    }

    void aReaderWhoScrolledUpStaysThere()
    {
        QMixTerminalModel model;
        for (int i = 0; i < 100; ++i)
            model.addSent({"MPTx20WCom01/?", "n" + std::to_string(i)});
        QMixTermDlg dialog(nullptr, &model);
        dialog.resize(500, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QScrollBar* bar = dialog.findChild<QTableView*>()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        // The view follows new rows only while it sits at the bottom.
        QTRY_COMPARE(bar->value(), bar->maximum());
        model.addSent({"MPTx20WCom01/?", "more"});
        QTRY_COMPARE(bar->value(), bar->maximum());
        bar->setValue(bar->maximum() / 2);
        const int readingAt = bar->value();
        model.addSent({"MPTx20WCom01/?", "again"});
        // This gives any pending scroll time to happen, proving that a reader who scrolled up is
        // not moved.
        QTest::qWait(50);
        QCOMPARE(bar->value(), readingAt);
    }

    void closingKeepsGeometryAndAGivenModel()
    {
        QMixTerminalModel model;
        QPointer<QMixTermDlg> dialog = new QMixTermDlg(nullptr, &model);
        dialog->show();
        dialog->reject();
        // Rejecting deletes the dialog, which empties the QPointer, and stores its geometry in the
        // settings.
        QTRY_VERIFY(!dialog);
        QVERIFY(!QSettings().value("gui/qtalk/geometry").toByteArray().isEmpty());
        FakeToolTransport transport;
        qmixSend("____##WCom01/?", "Flow?");
        // The given model outlives the dialog and keeps logging traffic.
        QCOMPARE(model.rowCount(), 1);
    }
};

VELMORA_TEST_MAIN(TestQMixTerminal)
#include "tst_qmix_terminal.moc"
