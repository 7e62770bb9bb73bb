/*
 * Tests the configuration transfer dialog, which downloads, compares or uploads tool settings
 * through a fake bus transport to a scripted tool, and the write guard around an upload. Each test
 * builds a Rig that plugs the scripted tool into the transport, then opens the dialog with a
 * config text, a mode and a tool id, and spies on QDialog::finished. The reply time-out is cut
 * once for the whole case, and the guard number is reset before each test, so the retry paths run
 * fast and a changed guard number does not leak into later tests. Most assertions read the exact
 * texts sent, in order, to pin down the handshake, the guard entries and the single closing
 * CCod:0.
 */
#include "comm/MwdConfiguration.h"
#include "comm/QMixProgressDlg.h"
#include "comm/QMixWriteGuard.h"

#include "tests/support/FakeToolTransport.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <memory>
#include <string>

using namespace std::string_literals;
using testsupport::FakeToolTransport;
using testsupport::ScriptedMwdTool;

namespace {

// Kept short so the three tries before an error finish quickly. Tests wait in multiples of it to
// prove that nothing more gets sent.
constexpr int replyTimeoutMs = 150;
// Three time-outs in a row and then some, on a loaded machine.
constexpr int patienceMs = 10000;

// A tool behind the hub, and the transfer dialog talking to it.
struct Rig {
    // The tool must be plugged in before any dialog opens, because a transfer starts as soon as
    // the dialog is shown.
    Rig() { transport.setTool(tool.responder()); }

    QMixProgressDlg& open(std::string_view text, int mode, std::string toolId = "MPTx20")
    {
        dialog = std::make_unique<QMixProgressDlg>(text, mode, std::move(toolId));
        // The spy must exist before show(). An empty text finishes the dialog by the time open
        // returns, and a later spy would miss that.
        finished = std::make_unique<QSignalSpy>(dialog.get(), &QDialog::finished);
        dialog->show();
        return *dialog;
    }

    // Holds only the text part of each message; tests check addresses separately through
    // sentMessages().
    QStringList sentTexts() const
    {
        QStringList texts;
        for (const QMixMessage& message : transport.sentMessages())
            texts << QString::fromStdString(message.text);
        return texts;
    }

    // Both conditions are required: a visible Retry button alone does not prove that the
    // communication error is showing.
    bool errorShown() const
    {
        return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Retry)->isVisible()
            && messageText().contains("not communicating");
    }

    QString messageText() const
    {
        // The status label comes first, the message label second.
        return dialog->findChildren<QLabel*>().value(1)->text();
    }

    void click(QDialogButtonBox::StandardButton which)
    {
        dialog->findChild<QDialogButtonBox*>()->button(which)->click();
    }

    ScriptedMwdTool tool;
    FakeToolTransport transport;
    std::unique_ptr<QMixProgressDlg> dialog;
    std::unique_ptr<QSignalSpy> finished;
};

int countOf(const QStringList& texts, const QString& text)
{
    return int(std::count(texts.begin(), texts.end(), text));
}

} // namespace

class TestQMixProgressDlg : public QObject {
    Q_OBJECT
private slots:
    // The time-out is static, so setting it once here applies to every dialog the case creates.
    void initTestCase() { QMixProgressDlg::setReplyTimeout(replyTimeoutMs); }
    // Runs before every test function and every data row, so any guard number set by a test is
    // undone.
    void init() { setQMixWriteGuardNumber(defaultQMixWriteGuard); }

    void titleAndStatusFollowTheMode_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        // Modes 0, 1 and 2 are download, compare and upload; compare reads from the tool just as
        // download does.
        QTest::newRow("download") << 0 << "Download Configuration" << "Retrieving Configuration from the Tool...";
        QTest::newRow("compare") << 1 << "Compare Configurations" << "Retrieving Configuration from the Tool...";
        QTest::newRow("upload") << 2 << "Upload Configuration" << "Storing Configuration to the Tool...";
    }

    void titleAndStatusFollowTheMode()
    {
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(QString, status);
        QMixProgressDlg dialog("RxDT:30", mode, "MPTx20");
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(dialog.findChildren<QLabel*>().value(0)->text(), status);
    }

    void emptyTextFinishesWithoutSending()
    {
        Rig rig;
        rig.open("", QMixTransfer::Upload);
        // An empty text is accepted at once and nothing goes on the bus.
        QCOMPARE(rig.finished->size(), 1);
        QCOMPARE(rig.finished->at(0).at(0).toInt(), int(QDialog::Accepted));
        QVERIFY(rig.transport.sentMessages().isEmpty());
    }

    void downloadReadsEveryKey()
    {
        Rig rig;
        rig.tool.set("RxDT:31 SSq2:\"Inc:11:P\" GaHL:511");
        // Download asks the tool for every default key, and the received config must equal the
        // tool's values. Every request goes to the same address built from the tool id.
        QMixProgressDlg& dialog = rig.open(defaultMwdConfiguration, QMixTransfer::Download);
        QTRY_COMPARE_WITH_TIMEOUT(rig.finished->size(), 1, patienceMs);
        QCOMPARE(rig.finished->at(0).at(0).toInt(), int(QDialog::Accepted));
        QVERIFY(sameMwdConfiguration(dialog.receivedConfig(), rig.tool.configuration()));
        for (const QMixMessage& message : rig.transport.sentMessages())
            QCOMPARE(message.address, "MPTx20txrx01/?"s);
    }

    void uploadOpensTheGuardAndClosesItOnce_data()
    {
        QTest::addColumn<bool>("invertedFlow");
        QTest::newRow("flow off") << false;
        QTest::newRow("flow on, switched off first") << true;
    }

    void uploadOpensTheGuardAndClosesItOnce()
    {
        QFETCH(bool, invertedFlow);
        Rig rig;
        if (invertedFlow)
            rig.tool.set("InvF:\"On\"");
        // The upload sends the default configuration with three keys overridden.
        const QMixValueMap uploaded = mergeMwdDefaultConfig("RxDT:33 NDip:67.5 SSq1:\"Inc:11:P\"");
        rig.open(qmixCommandText(uploaded, ";"), QMixTransfer::Upload);
        QTRY_COMPARE_WITH_TIMEOUT(rig.finished->size(), 1, patienceMs);
        QCOMPARE(rig.finished->at(0).at(0).toInt(), int(QDialog::Accepted));
        QCOMPARE(rig.dialog->mismatchCount(), 0);

        const QStringList sent = rig.sentTexts();
        // The order is fixed: asw?, then Flow?, then the guard entry at index 2. With InvF on, two
        // extra messages come first: a guarded switch-off and a second Flow?. That moves the guard
        // entry to index 4.
        QCOMPARE(sent.value(0), "asw?");
        QCOMPARE(sent.value(1), "Flow?");
        const int guardAt = int(sent.indexOf("CCod:47;CCod?"));
        QCOMPARE(guardAt, invertedFlow ? 4 : 2);
        if (invertedFlow)
            QCOMPARE(sent.mid(2, 2), (QStringList{"CCod:47;InvF:\"Off\";CCod:0", "Flow?"}));
        // The closing CCod:0 is the last text, is sent exactly once, and goes to the address
        // ending "/>" instead of "/?".
        QCOMPARE(sent.last(), "CCod:0");
        QCOMPARE(countOf(sent, "CCod:0"), 1);
        QCOMPARE(rig.transport.sentMessages().last().address, "MPTx20txrx01/>"s);

        QVERIFY(!rig.tool.guardOpen());
        QVERIFY(sameMwdConfiguration(rig.tool.configuration(), uploaded));
        const std::vector<ScriptedMwdTool::Write> writes = rig.tool.writes();
        QVERIFY(std::all_of(writes.begin(), writes.end(), [](const auto& write) { return write.accepted; }));
    }

    void anUploadEndedEarlyClosesTheGuard_data()
    {
        QTest::addColumn<QString>("howItEnds");
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("ignore the last key") << "ignore";
        QTest::newRow("dialog deleted") << "delete";
    }

    void anUploadEndedEarlyClosesTheGuard()
    {
        QFETCH(QString, howItEnds);
        Rig rig;
        // A key the tool does not know is never read back: the guard is open when the error shows.
        rig.open("Zzzz:1", QMixTransfer::Upload);
        QTRY_VERIFY_WITH_TIMEOUT(rig.errorShown(), patienceMs);
        QVERIFY(rig.tool.guardOpen());
        if (howItEnds == "cancel")
            rig.click(QDialogButtonBox::Cancel);
        else if (howItEnds == "ignore")
            rig.click(QDialogButtonBox::Ignore);
        else
            rig.dialog.reset();
        if (rig.dialog) {
            QCOMPARE(rig.finished->size(), 1);
            // Cancel finishes with 0 (Rejected) and Ignore with 1 (Accepted). A deleted dialog
            // emits nothing the spy can hold.
            QCOMPARE(rig.finished->at(0).at(0).toInt(), howItEnds == "cancel" ? 0 : 1);
        }
        const QStringList sent = rig.sentTexts();
        QCOMPARE(sent.last(), "CCod:0");
        QCOMPARE(countOf(sent, "CCod:0"), 1);
        QVERIFY(!rig.tool.guardOpen());
        // Deleting a dialog that has already closed the guard must not send a second CCod:0.
        rig.dialog.reset();
        QCOMPARE(countOf(rig.sentTexts(), "CCod:0"), 1);
    }

    void aTransferThatNeverOpenedTheGuardLeavesItAlone()
    {
        Rig rig;
        rig.tool.setSilent(true);
        rig.open("RxDT:33", QMixTransfer::Upload);
        QTRY_VERIFY_WITH_TIMEOUT(rig.errorShown(), patienceMs);
        rig.click(QDialogButtonBox::Cancel);
        // With a silent tool only three asw? are sent. Cancel sends no CCod:0 because the guard
        // was never opened.
        QCOMPARE(rig.sentTexts(), (QStringList{"asw?", "asw?", "asw?"}));
    }

    void silenceThenRetryAndIgnore()
    {
        Rig rig;
        rig.tool.setSilent(true);
        QMixProgressDlg& dialog = rig.open("RxDT:30 TxDT:45", QMixTransfer::Compare);
        QTRY_VERIFY_WITH_TIMEOUT(rig.errorShown(), patienceMs);
        // Compare joins all keys into one request and tries it three times before showing the
        // error.
        QCOMPARE(rig.sentTexts(), (QStringList{"RxDT?;TxDT?", "RxDT?;TxDT?", "RxDT?;TxDT?"}));
        QTest::qWait(2 * replyTimeoutMs);
        QCOMPARE(rig.transport.sentMessages().size(), 3);   // nothing more until the operator answers

        // Retry clears the message and makes three more tries, so six messages have been sent in
        // total.
        rig.click(QDialogButtonBox::Retry);
        QVERIFY(!rig.errorShown());
        QVERIFY(rig.messageText().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(rig.errorShown(), patienceMs);
        QCOMPARE(rig.transport.sentMessages().size(), 6);

        rig.tool.setSilent(false);
        // Ignore gives up the joined request and asks for TxDT alone as the seventh message. Of
        // the two keys, one is received and one counts as a mismatch.
        rig.click(QDialogButtonBox::Ignore);
        QTRY_COMPARE_WITH_TIMEOUT(rig.finished->size(), 1, patienceMs);
        QCOMPARE(rig.sentTexts().value(6), "TxDT?");
        QCOMPARE(dialog.mismatchCount(), 1);
        QCOMPARE(dialog.receivedConfig().size(), size_t(1));
    }

    void aLateReplyDoesNotFinishTwice()
    {
        Rig rig;
        rig.tool.setSilent(true);
        rig.open("RxDT:30", QMixTransfer::Download);
        QTRY_COMPARE_WITH_TIMEOUT(rig.transport.sentMessages().size(), 1, patienceMs);
        rig.click(QDialogButtonBox::Cancel);
        QCOMPARE(rig.finished->size(), 1);
        // This reply arrives after Cancel, addressed back from the tool. It must not be stored,
        // must not trigger another finish, and must not cause further sends.
        rig.transport.receiveFromBus({"txrx01MPTx20", "RxDT:30"});
        QTest::qWait(3 * replyTimeoutMs);
        QCOMPARE(rig.finished->size(), 1);
        QCOMPARE(rig.transport.sentMessages().size(), 1);
        QVERIFY(rig.dialog->receivedConfig().empty());
    }

    void aToolThatRefusesTheGuardGetsTheError()
    {
        Rig rig;
        rig.tool.setGuardRefused(true);
        rig.open("RxDT:33", QMixTransfer::Upload);
        QTRY_VERIFY_WITH_TIMEOUT(rig.errorShown(), patienceMs);
        const qsizetype asked = rig.transport.sentMessages().size();
        // A refused guard ends in the error within maxHandshakeReplies + 1 messages, and the sends
        // stop there. RxDT keeps its old value 30.
        QVERIFY(asked <= QMixTransfer::maxHandshakeReplies + 1);
        QTest::qWait(2 * replyTimeoutMs);
        QCOMPARE(rig.transport.sentMessages().size(), asked);
        QCOMPARE(rig.tool.value("RxDT"), QMixValue(30));
        rig.click(QDialogButtonBox::Cancel);
        // Cancel still closes the guard even though the tool refused to open it.
        QCOMPARE(rig.sentTexts().last(), "CCod:0");
    }

    void theGuardNumberIsASetting_data()
    {
        QTest::addColumn<QVariant>("setting");
        QTest::addColumn<int>("number");
        // Only 0 to 99 fit the two-digit entry, so 150, -3, text or no setting at all fall back to
        // 47. For example, 5 formats as CCod:05.
        QTest::newRow("absent") << QVariant() << 47;
        QTest::newRow("rig's number") << QVariant(63) << 63;
        QTest::newRow("one digit") << QVariant(5) << 5;
        QTest::newRow("three digits") << QVariant(150) << 47;
        QTest::newRow("negative") << QVariant(-3) << 47;
        QTest::newRow("not a number") << QVariant("abc") << 47;
    }

    void theGuardNumberIsASetting()
    {
        QFETCH(QVariant, setting);
        QFETCH(int, number);
        QSettings().setValue("qmix/write_guard", setting);
        // The key is removed for the absent row, so the setting is truly missing rather than
        // stored as an invalid value.
        if (!setting.isValid())
            QSettings().remove("qmix/write_guard");
        QCOMPARE(qmixWriteGuardNumber(), number);
        QCOMPARE(qmixWriteGuardEntry(), fmt::format("CCod:{:02}", number));

        Rig rig;
        // The tool expects the same number, so the upload writes RxDT only if the dialog uses the
        // configured guard.
        rig.tool.setGuardNumber(number);
        rig.open("RxDT:33", QMixTransfer::Upload);
        QTRY_COMPARE_WITH_TIMEOUT(rig.finished->size(), 1, patienceMs);
        QVERIFY(rig.sentTexts().contains(QString::fromStdString(qmixWriteGuardEntry() + ";CCod?")));
        QCOMPARE(rig.tool.value("RxDT"), QMixValue(33));
    }
};

VELMORA_TEST_MAIN(TestQMixProgressDlg)
#include "tst_qmix_progress_dlg.moc"
