/*
 * Drives QMixTransfer through downloads, uploads and compares, either step by step with hand-made
 * tool replies or against a ScriptedMwdTool through runAgainst, and checks the request texts it
 * produces. An upload must first get through a greeting (asw?, then Flow?, then a guard write
 * carrying the number set in initTestCase) before any value write goes out. The tests also check
 * how replies are filtered by address, how compare mode counts mismatches, how partly answered
 * requests are asked again, and how skipping or a refusing tool stalls the greeting. Each test
 * builds its own transfer, so only the guard number is shared.
 */
#include "comm/QMixTransfer.h"
#include "comm/QMixWriteGuard.h"

#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QtTest>

#include <string>
#include <vector>

using namespace std::string_literals;
using testsupport::ScriptedMwdTool;

namespace {

// Installed process-wide in initTestCase and also passed to each transfer; the upload tests expect
// it echoed back as CCod:47.
constexpr int guard = 47;

// Every request of a transfer, each answered by the tool, until nothing is
// pending; an unanswered request is sent again as after a time-out, three
// times at most in a row.
QStringList runAgainst(QMixTransfer& transfer, ScriptedMwdTool& tool, int maxRequests = 100)
{
    QStringList texts;
    int unanswered = 0;
    // The loop stops when the transfer finishes, when maxRequests texts have gone out, after three
    // requests in a row with no reply taken, or when the transfer reports the greeting stalled.
    while (!transfer.finished() && texts.size() < maxRequests && unanswered < 3 && !transfer.handshakeStalled()) {
        const std::string text = transfer.nextRequest().text;
        texts << QString::fromStdString(text);
        int handled = 0;
        // The tool is asked with the transfer's own address, so its replies come back to that
        // requester.
        for (const QMixMessage& reply : tool.answer({transfer.address(), text}))
            handled += transfer.takeReply(reply);
        // handled counts the replies the transfer accepted; any accepted reply resets the run, so
        // only three silent rounds in a row end the loop.
        unanswered = handled == 0 ? unanswered + 1 : 0;
    }
    return texts;
}

QMixMessage fromTool(const std::string& text)
{
    // A transfer built for tool MPTx20 accepts this address, as the first row of
    // repliesCountOnlyFromTheToolToThisRequester shows.
    return {"txrx01MPTx20", text};
}

// Takes an upload through its greeting with a tool whose flow is off.
void greet(QMixTransfer& transfer)
{
    // Each reply follows its own request: asw? is answered with a version, Flow? with Off so no
    // flow switching is needed, and the guard write with the guard number.
    transfer.nextRequest();
    transfer.takeReply(fromTool("ASW:MWD v1"));
    transfer.nextRequest();
    transfer.takeReply(fromTool("Flow:\"Off\""));
    transfer.nextRequest();
    transfer.takeReply(fromTool("CCod:47"));
}

} // namespace

class TestQMixTransfer : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, so the global guard matches the number each transfer is given.
    void initTestCase() { setQMixWriteGuardNumber(guard); }

    void requestsOfADownload_data()
    {
        QTest::addColumn<std::string>("configuration");
        QTest::addColumn<QStringList>("requests");
        // A request holds at most five keys, so twelve keys take three requests of 5, 5 and 2.
        QTest::newRow("twelve keys in 5, 5, 2")
            << "AqT1:1 AqT2:1 AqT3:1 AqT4:1 BEvT:1 Bfs:1 BThr:1 DipT:1 DLTP:1 FEvT:1 GMax:1 GMin:1"s
            << QStringList{"AqT1?;AqT2?;AqT3?;AqT4?;BEvT?", "Bfs?;BThr?;DipT?;DLTP?;FEvT?", "GMax?;GMin?"};
        // Each key in this row goes out in a request of its own.
        QTest::newRow("coefficients alone") << "AqT1:10;AxK|1 2|;AzK|3|"s
                                            << QStringList{"AqT1?", "AxK?", "AzK?"};
        // Per the row name, a large key ends a request, so these six keys make six requests.
        QTest::newRow("large keys end a request") << "BEvT:1 DFmt:\"x\" DLTP:1 DLTy:\"y\" SSq1:\"z\" TSq2:\"w\""s
                                                  << QStringList{"BEvT?", "DFmt?", "DLTP?", "DLTy?", "SSq1?", "TSq2?"};
        // An empty configuration sends nothing and still ends finished.
        QTest::newRow("empty") << ""s << QStringList{};
    }

    void requestsOfADownload()
    {
        QFETCH(std::string, configuration);
        QFETCH(QStringList, requests);
        ScriptedMwdTool tool;
        tool.set("AxK|1 2| AzK|3| DipT:5");
        QMixTransfer transfer(configuration, QMixTransfer::Download, "MPTx20", guard);
        QCOMPARE(runAgainst(transfer, tool), requests);
        QVERIFY(transfer.finished());
        QCOMPARE(transfer.mismatches(), 0);
        // Every configured key must come back, so received holds as many entries as totalCount.
        QCOMPARE(transfer.received().size(), transfer.totalCount());
    }

    void uploadItemForms_data()
    {
        QTest::addColumn<std::string>("configuration");
        QTest::addColumn<QString>("request");
        QTest::newRow("whole number") << "RxDT: 30"s << "RxDT:30;RxDT?";
        QTest::newRow("equals form") << "NDip=79.64"s << "NDip=79.64;NDip?";
        QTest::newRow("text") << "SyTy:\"1111\""s << "SyTy:\"1111\";SyTy?";
        // Coefficient values are rewritten in scientific form with six decimals, each followed by
        // a space, then read back with ? in the same request.
        QTest::newRow("coefficient list") << "AxK|1.0 2.0|"s << "AxK|1.000000E+00 2.000000E+00 |;AxK?";
        QTest::newRow("coefficient whole numbers") << "AyK|1 -25|"s << "AyK|1.000000E+00 -2.500000E+01 |;AyK?";
        // A single plain value on a coefficient key, here the lower-case mzk, becomes a
        // one-element list.
        QTest::newRow("coefficient single value") << "mzk:0.5"s << "mzk|5.000000E-01 |;mzk?";
        // A text value on a coefficient key yields an empty list.
        QTest::newRow("coefficient text has no element") << "AzK:\"x\""s << "AzK||;AzK?";
        // Each key is written and then read back before the next key is written.
        QTest::newRow("two ordinary keys") << "RxDT:30 TxDT:45"s << "RxDT:30;RxDT?;TxDT:45;TxDT?";
    }

    void uploadItemForms()
    {
        QFETCH(std::string, configuration);
        QFETCH(QString, request);
        QMixTransfer transfer(configuration, QMixTransfer::Upload, "MPTx20", guard);
        // The write request only appears after the greeting has been answered.
        greet(transfer);
        QVERIFY(transfer.handshakeFinished());
        QCOMPARE(QString::fromStdString(transfer.nextRequest().text), request);
        // The address joins the tool id with txrx01/>.
        QCOMPARE(transfer.address(), "MPTx20txrx01/>"s);
    }

    void uploadGreetsTheToolFirst_data()
    {
        QTest::addColumn<bool>("invertedFlow");
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("flow off") << false
                                  << QStringList{"asw?", "Flow?", "CCod:47;CCod?", "RxDT:31;RxDT?"};
        // With the tool's inverted switch on, the guard request also sets InvF off and writes CCod
        // back to 0; Flow? and the guard are then asked again before the write.
        QTest::newRow("flow on through the inverted switch")
            << true << QStringList{"asw?", "Flow?", "CCod:47;InvF:\"Off\";CCod:0", "Flow?", "CCod:47;CCod?",
                                    "RxDT:31;RxDT?"};
    }

    void uploadGreetsTheToolFirst()
    {
        QFETCH(bool, invertedFlow);
        QFETCH(QStringList, requests);
        ScriptedMwdTool tool;
        if (invertedFlow)
            tool.set("InvF:\"On\"");
        QMixTransfer transfer("RxDT:31", QMixTransfer::Upload, "MPTx20", guard);
        QCOMPARE(runAgainst(transfer, tool), requests);
        QVERIFY(transfer.finished());
        QCOMPARE(transfer.mismatches(), 0);
        // The upload must leave the guard opened, the value written and the tool's flow off.
        QVERIFY(transfer.guardOpened());
        QCOMPARE(tool.value("RxDT"), QMixValue(31));
        QVERIFY(!tool.flowOn());
    }

    void flowOffRequestShowsItsNotice()
    {
        QMixTransfer transfer("RxDT:31", QMixTransfer::Upload, "MPTx20", guard);
        // notice tells the caller what to show: KeepNotice on the first request, TurningOffFlow
        // while flow is on, ClearNotice once the guard request follows.
        QCOMPARE(transfer.nextRequest().notice, QMixTransfer::KeepNotice);
        transfer.takeReply(fromTool("ASW:v1"));
        transfer.nextRequest();
        transfer.takeReply(fromTool("Flow:\"On\""));
        // A Flow reply of On makes the next request carry TurningOffFlow.
        QCOMPARE(transfer.nextRequest().notice, QMixTransfer::TurningOffFlow);
        QCOMPARE(transfer.nextRequest().text, "Flow?"s); // asked again, nothing answered yet
        transfer.takeReply(fromTool("Flow=12.5"));        // no on/off word: taken as off
        const QMixTransfer::Request guardRequest = transfer.nextRequest();
        QCOMPARE(guardRequest.notice, QMixTransfer::ClearNotice);
        QCOMPARE(guardRequest.text, "CCod:47;CCod?"s);
    }

    void valuesWaitForTheGreeting()
    {
        QMixTransfer transfer("RxDT:31", QMixTransfer::Upload, "MPTx20", guard);
        transfer.nextRequest();
        // A value before the guard is open is not taken as written.
        QCOMPARE(transfer.takeReply(fromTool("ASW:v1;RxDT:31")), 1);
        // Only one reply was handled, the greeting answer, so RxDT is still pending.
        QCOMPARE(transfer.pendingCount(), size_t(1));
    }

    void repliesCountOnlyFromTheToolToThisRequester_data()
    {
        QTest::addColumn<std::string>("toolId");
        QTest::addColumn<std::string>("address");
        QTest::addColumn<int>("handled");
        // An address is the requester id followed by the tool id, six characters each; a wildcard
        // on either side still matches, but the requester must be txrx01-like and the tool part
        // must match the transfer's tool id.
        QTest::newRow("tool to requester") << "MPTx20"s << "txrx01MPTx20"s << 1;
        QTest::newRow("wildcard tool") << "____20"s << "txrx01MPTx20"s << 1;
        QTest::newRow("other tool") << "MPTx20"s << "txrx01MPTx21"s << 0;
        QTest::newRow("to the terminal") << "MPTx20"s << "WCom01MPTx20"s << 0;
        QTest::newRow("to any requester") << "MPTx20"s << "____01MPTx20"s << 1;
        // Six characters leave no tool part, so the reply is refused.
        QTest::newRow("short address") << "MPTx20"s << "txrx01"s << 0;
    }

    void repliesCountOnlyFromTheToolToThisRequester()
    {
        QFETCH(std::string, toolId);
        QFETCH(std::string, address);
        QFETCH(int, handled);
        QMixTransfer transfer("RxDT:30", QMixTransfer::Download, toolId, guard);
        transfer.nextRequest();
        QCOMPARE(transfer.takeReply({address, "RxDT:30"}), handled);
        // A refused reply leaves the key pending, so the download finishes only when the reply
        // counted.
        QCOMPARE(transfer.finished(), handled == 1);
    }

    void compareCountsEachDifferingKeyOnce()
    {
        QMixTransfer transfer("RxDT:30 TxDT:45 NDip:79.64", QMixTransfer::Compare, "MPTx20", guard);
        // Compare asks for all keys in one request, sorted by key rather than in configuration
        // order.
        QCOMPARE(transfer.nextRequest().text, "NDip?;RxDT?;TxDT?"s);
        // Three commands yield 2, one for each of the two keys answered; RxDT differs once even
        // though it is repeated, and 79.640 equals 79.64, so there is one mismatch.
        QCOMPARE(transfer.takeReply(fromTool("RxDT:31;RxDT:32;NDip:79.640")), 2);
        QCOMPARE(transfer.mismatches(), 1);
        // The rest is asked for first, in key order.
        QCOMPARE(transfer.nextRequest().text, "TxDT?"s);
        QCOMPARE(transfer.takeReply(fromTool("TxDT:45")), 1);
        QVERIFY(transfer.finished());
        QCOMPARE(transfer.mismatches(), 1);
        // received keeps the first RxDT the tool sent, 31, not the configured 30.
        QCOMPARE(qmixValue(transfer.received(), "RxDT"), QMixValue(31));
    }

    void partialAnswersAskForTheRestFirst()
    {
        ScriptedMwdTool tool;
        // With two keys answered per reply, five keys take three requests: all five, then AqT3 to
        // BEvT, then BEvT alone.
        tool.setAnswerLimit(2);
        QMixTransfer transfer("AqT1:1 AqT2:1 AqT3:1 AqT4:1 BEvT:1", QMixTransfer::Download, "MPTx20", guard);
        QCOMPARE(runAgainst(transfer, tool),
                 (QStringList{"AqT1?;AqT2?;AqT3?;AqT4?;BEvT?", "AqT3?;AqT4?;BEvT?", "BEvT?"}));
        QVERIFY(transfer.finished());
    }

    void ignoreGivesUpTheFirstPendingKey()
    {
        QMixTransfer transfer("RxDT:30 TxDT:45", QMixTransfer::Upload, "MPTx20", guard);
        QCOMPARE(transfer.nextRequest().text, "asw?"s);
        // During the greeting, skipping gives up the first pending key rather than the greeting
        // step, so asw? is asked again.
        transfer.skipFirstPending();
        QCOMPARE(transfer.nextRequest().text, "asw?"s);
        QCOMPARE(transfer.pendingCount(), size_t(1));
        // Skipping the last key ends the transfer; each skipped key counts as a mismatch and the
        // guard is never opened.
        transfer.skipFirstPending();
        QVERIFY(transfer.finished());
        QCOMPARE(transfer.mismatches(), 2);
        QVERIFY(!transfer.guardOpened());
    }

    void aRefusingToolStallsTheGreeting_data()
    {
        QTest::addColumn<bool>("refusesGuard");
        QTest::addColumn<bool>("pumping");
        // A tool can block the greeting in two ways: it refuses the guard, or its flow stays on.
        QTest::newRow("guard refused") << true << false;
        QTest::newRow("flow stays on") << false << true;
    }

    void aRefusingToolStallsTheGreeting()
    {
        QFETCH(bool, refusesGuard);
        QFETCH(bool, pumping);
        ScriptedMwdTool tool;
        tool.setGuardRefused(refusesGuard);
        tool.setPumping(pumping);
        QMixTransfer transfer("RxDT:31", QMixTransfer::Upload, "MPTx20", guard);
        runAgainst(transfer, tool);
        QVERIFY(transfer.handshakeStalled());
        QVERIFY(!transfer.finished());
        const std::vector<ScriptedMwdTool::Write> writes = tool.writes();
        // While the greeting is stalled, no write of RxDT may reach the tool.
        QVERIFY(std::none_of(writes.begin(), writes.end(), [](const auto& write) { return write.key == "RxDT"; }));
        // Resetting the handshake count clears the stall so a caller can try the greeting again.
        transfer.restartHandshakeCount();
        QVERIFY(!transfer.handshakeStalled());
    }
};

VELMORA_TEST_GUILESS_MAIN(TestQMixTransfer)
#include "tst_qmix_transfer.moc"
