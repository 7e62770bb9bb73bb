/*
 * Exercises the scripted MWD tool double: answer takes a message of address and text, records the
 * ones meant for it, and returns the replies its script gives. Queries ending in "?" are answered
 * from the tool's identity, writes take effect only inside the write guard, and actions ending in
 * "!" get no reply. The tool also keeps the writes it heard, can drop, limit or silence its
 * replies, and hands out a responder that another thread may call while the test changes its
 * state.
 */
#include "comm/QMixWriteGuard.h"

#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QtTest>

#include <string>
#include <thread>

using namespace std::string_literals;
using testsupport::ScriptedMwdTool;

namespace {

// The tool's one reply to a request from the terminal's identity, or "-" for none.
std::string replyTo(ScriptedMwdTool& tool, const std::string& text, const std::string& address = "____20WCom01/?")
{
    // Only the first reply counts; its address puts the asker first and the tool after, as in
    // "WCom01MPTx20".
    const std::vector<QMixMessage> replies = tool.answer({address, text});
    if (replies.empty())
        return "-";
    return replies.front().address + " " + replies.front().text;
}

} // namespace

class TestScriptedMwdTool : public QObject {
    Q_OBJECT
private slots:
    void answersWhatIsAsked_data()
    {
        QTest::addColumn<std::string>("request");
        QTest::addColumn<std::string>("reply");
        // Keys match in any case and may be split by a space; the reply joins them with ";" in the
        // tool's own spelling.
        QTest::newRow("keys in the tool's spelling") << "rxdt? SYTY?"s << "WCom01MPTx20 RxDT:30;SyTy:\"1111\""s;
        QTest::newRow("version") << "asw?"s << "WCom01MPTx20 ASW:MWD Pulser v3.12"s;
        QTest::newRow("flow and guard") << "Flow?;CCod?"s << "WCom01MPTx20 Flow:\"Off\";CCod:0"s;
        // An unknown key is dropped without spoiling the known key after it.
        QTest::newRow("unknown key unanswered") << "Zzzz?;NSyP?"s << "WCom01MPTx20 NSyP:3"s;
        QTest::newRow("writes alone get no reply") << "RxDT:31"s << "-"s;
        QTest::newRow("actions get no reply") << "acqs!"s << "-"s;
    }

    void answersWhatIsAsked()
    {
        QFETCH(std::string, request);
        QFETCH(std::string, reply);
        ScriptedMwdTool tool;
        QCOMPARE(replyTo(tool, request), reply);
    }

    void answersOnlyItsOwnAddress()
    {
        ScriptedMwdTool tool("MPTx20");
        // A request for another identity gets no reply and is not recorded, so the count below is
        // 1.
        QCOMPARE(replyTo(tool, "RxDT?", "MPTx21WCom01/?"), "-"s);
        QCOMPARE(replyTo(tool, "RxDT?", "____##txrx01/?"), "txrx01MPTx20 RxDT:30"s);
        QCOMPARE(tool.requests().size(), size_t(1));
    }

    void writesPassOnlyThroughTheOpenGuard()
    {
        ScriptedMwdTool tool;
        const std::string open = qmixWriteGuardEntry();
        // Outside the guard the write is ignored, and the query in the same request still reads
        // 30.
        QCOMPARE(replyTo(tool, "RxDT:31;RxDT?"), "WCom01MPTx20 RxDT:30"s);
        QCOMPARE(replyTo(tool, open + ";RxDT:31;RxDT?;CCod:0;TxDT:50"), "WCom01MPTx20 RxDT:31"s);
        // After the guarded request the guard is shut again, and TxDT:50 later in it did not take
        // effect, so TxDT keeps 45.
        QVERIFY(!tool.guardOpen());
        QCOMPARE(tool.value("TxDT"), QMixValue(45));
        const std::vector<ScriptedMwdTool::Write> writes = tool.writes();
        // Five writes over the two requests; the flag is true only for the one taken inside the
        // guard.
        QCOMPARE(writes.size(), size_t(5));
        QCOMPARE(writes[0], (ScriptedMwdTool::Write{"RxDT", 31, false}));
        QCOMPARE(writes[2], (ScriptedMwdTool::Write{"RxDT", 31, true}));
        QCOMPARE(writes[4], (ScriptedMwdTool::Write{"TxDT", 50, false}));

        tool.setGuardRefused(true);
        QCOMPARE(replyTo(tool, open + ";CCod?"), "WCom01MPTx20 CCod:0"s);
    }

    void invertedFlowSwitchTurnsTheFlowAround()
    {
        ScriptedMwdTool tool;
        tool.setPumping(true);
        QVERIFY(tool.flowOn());
        tool.set("InvF:\"On\"");
        QVERIFY(!tool.flowOn());
        tool.setPumping(false);
        QCOMPARE(replyTo(tool, "Flow?"), "WCom01MPTx20 Flow:\"On\""s);
    }

    void silentAndPartialModes()
    {
        ScriptedMwdTool tool;
        tool.setAnswerLimit(1);
        // A limit of one answers only the first of the two keys; -1 is set before the dropped
        // requests.
        QCOMPARE(replyTo(tool, "RxDT?;TxDT?"), "WCom01MPTx20 RxDT:30"s);
        tool.setAnswerLimit(-1);
        tool.dropRequests(2);
        QCOMPARE(replyTo(tool, "RxDT?"), "-"s);
        QCOMPARE(replyTo(tool, "RxDT?"), "-"s);
        QCOMPARE(replyTo(tool, "RxDT?"), "WCom01MPTx20 RxDT:30"s);
        tool.setSilent(true);
        QCOMPARE(replyTo(tool, qmixWriteGuardEntry() + ";RxDT:31"), "-"s);
        QCOMPARE(tool.value("RxDT"), QMixValue(30));   // an unheard request changes nothing
        // Dropped and unheard requests are still recorded: 1 + 3 + 1 = 5.
        QCOMPARE(tool.requests().size(), size_t(5));
    }

    void askedFromAnotherThread()
    {
        ScriptedMwdTool tool;
        // The other thread sends 500 requests while this one changes pumping and RxDT; every one
        // must be recorded.
        ScriptedMwdTool::Responder responder = tool.responder();
        std::thread asker([&] {
            for (int i = 0; i < 500; ++i)
                responder({"MPTx20txrx01/?", "RxDT?;Flow?"});
        });
        for (int i = 0; i < 500; ++i) {
            tool.setPumping(i % 2 == 0);
            tool.set(i % 2 == 0 ? "RxDT:31" : "RxDT:32");
        }
        asker.join();
        QCOMPARE(tool.requests().size(), size_t(500));
    }
};

VELMORA_TEST_GUILESS_MAIN(TestScriptedMwdTool)
#include "tst_scripted_mwd_tool.moc"
