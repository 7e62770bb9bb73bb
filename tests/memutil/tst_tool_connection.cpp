// The tool link: the information task against a scripted recorder of every
// type, its repeats on wrong or missing replies, replies from other nodes,
// the tool clock, plain command texts, stop and Cancel.
#include "comm/QMixWriteGuard.h"
#include "memutil/DownholeMemory.h"
#include "memutil/ProgressDialog.h"
#include "memutil/ToolConnection.h"
#include "memutil/ToolGetInfoHandler.h"

#include "tests/support/FakeRecorder.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/TestMain.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

using memutil::DownholeMemory;
using memutil::ToolConnection;
using testsupport::FakeRecorder;
using testsupport::FakeToolTransport;

namespace {

// An upper bound only: qWaitFor and QTRY return as soon as their condition holds.
constexpr int waitMs = 10000;

// A tool of one type on the hub's bus, and the memory utility's link to it.
struct LinkedTool {
    // The recorder type is set both in the scripted recorder and in the memory's tool information,
    // so the connection asks in that type's way. The recorder answers what the bus carries, and
    // the bus starts out connected.
    explicit LinkedTool(int type)
        : recorder(type)
        , memory(std::make_shared<DownholeMemory>())
        , connection(memory)
    {
        memory->toolInfo().setRecorderType(type);
        bus.setTool(recorder.responder());
        bus.reportBusConnected(true);
    }
    // Reports the bus as disconnected before any member is destroyed.
    ~LinkedTool() { bus.reportBusConnected(false); }

    // Each block is 128 bytes of 'd' and counts 8 records, so 5 blocks give 640 bytes and 3 blocks
    // give 24 records.
    void addFile(std::string name, int blocks, bool compact = false)
    {
        FakeRecorder::File file;
        file.name = std::move(name);
        file.content = QByteArray(blocks * 128, 'd');
        file.records = std::uint32_t(blocks * 8);
        file.compact = compact;
        recorder.addFile(file);
    }

    std::vector<std::string> sentTexts() const
    {
        std::vector<std::string> texts;
        // The texts of all messages sent on the bus, in sending order.
        for (const QMixMessage& message : bus.sentMessages())
            texts.push_back(message.text);
        return texts;
    }

    long timesSent(const std::string& text) const
    {
        const std::vector<std::string> texts = sentTexts();
        // Counts exact matches only, so "ver;" must include its semicolon.
        return std::count(texts.begin(), texts.end(), text);
    }

    // Runs the information task to its end.
    bool acquire()
    {
        connection.startTask(memutil::TaskInformation, {});
        // Returns false when the connection is not idle again within waitMs.
        return QTest::qWaitFor([this] { return connection.isIdle(); }, waitMs);
    }

    FakeToolTransport bus;
    FakeRecorder recorder;
    std::shared_ptr<DownholeMemory> memory;
    // Declared last, so the connection is built after the bus, the recorder and the memory, and
    // destroyed before them.
    ToolConnection connection;
};

std::string accessText()
{
    // The access request: the write-guard entry followed by the code, mode and query commands, as
    // one text.
    return qmixWriteGuardEntry() + ";CCod?;BMM:1;BMM?";
}

QPushButton* cancelButton(QWidget* dialog)
{
    // Takes the first button box found in the dialog and returns its Cancel button.
    return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
}

} // namespace

class ToolConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void informationTaskAsksEachTypeInItsWay_data();
    void informationTaskAsksEachTypeInItsWay();
    void versionAndSoftwareInSeparateReplies();
    void emptyFileListEndsAtOnce();
    void unansweredStepsRepeat_data();
    void unansweredStepsRepeat();
    void otherNodesNeverReachTheTask_data();
    void otherNodesNeverReachTheTask();
    void anotherSerialEmptiesTheTable_data();
    void anotherSerialEmptiesTheTable();
    void toolClockFromReplies_data();
    void toolClockFromReplies();
    void idleLinkPollsTheClockOnlyWhileConnected();
    void commandTextsGoOutInOrder();
    void stopEndsAllTraffic();
    void cancelFromTheWindowEndsTheTask();
};

void ToolConnectionTest::informationTaskAsksEachTypeInItsWay_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("asw");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("binaryMode");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("software");

    // Types 0, 2 and 3 are asked "ver;", and types 0, 1 and 4 "asw?". The serial query differs by
    // type, and types 2 and 3 use RcdX instead of Rcdr. Where a part is not asked for, the version
    // reads "n/a", or the software repeats the version.
    const QString access = QString::fromStdString(accessText());
    QTest::newRow("directional probe") << 0 << "REC 2.04"
                                       << QStringList{"ver;", "asw?", "DSSN?", access, "Rcdr(/V)", "Rcdr(/L)",
                                                      "Rcdr(GAMA/S)", "Rcdr(DIRD/S)"}
                                       << "vr_binmode: 0;vr_binmode?" << "MWD 3.12" << "REC 2.04";
    // A recorder whose software contains "VDMPT" skips the access request, and its binary mode is
    // set to 1.
    QTest::newRow("compact recorder skips the access")
        << 0 << "VDMPT 1.1"
        << QStringList{"ver;", "asw?", "DSSN?", "Rcdr(/V)", "Rcdr(/L)", "Rcdr(GAMA/S)", "Rcdr(DIRD/S)"}
        << "vr_binmode: 1;vr_binmode?" << "MWD 3.12" << "VDMPT 1.1";
    QTest::newRow("type 1 tells its software only")
        << 1 << "PWR 1.0"
        << QStringList{"asw?", "SN?", access, "Rcdr(/V)", "Rcdr(/L)", "Rcdr(GAMA/S)", "Rcdr(DIRD/S)"}
        << "vr_binmode: 0;vr_binmode?" << "n/a" << "PWR 1.0";
    QTest::newRow("type 2 tells its version only")
        << 2 << "ignored"
        << QStringList{"ver;", "RSSN?", access, "RcdX(/V)", "RcdX(/L)", "RcdX(GAMA/S)", "RcdX(DIRD/S)"}
        << "vr_binmode: 0;vr_binmode?" << "MWD 3.12" << "MWD 3.12";
    QTest::newRow("type 3 tells its version only")
        << 3 << "ignored"
        << QStringList{"ver;", "RESSN?", access, "RcdX(/V)", "RcdX(/L)", "RcdX(GAMA/S)", "RcdX(DIRD/S)"}
        << "vr_binmode: 0;vr_binmode?" << "MWD 3.12" << "MWD 3.12";
    QTest::newRow("type 4 tells its software only")
        << 4 << "BRG 7"
        << QStringList{"asw?", "SN?", access, "Rcdr(/V)", "Rcdr(/L)", "Rcdr(GAMA/S)", "Rcdr(DIRD/S)"}
        << "vr_binmode: 0;vr_binmode?" << "n/a" << "BRG 7";
}

void ToolConnectionTest::informationTaskAsksEachTypeInItsWay()
{
    QFETCH(int, type);
    QFETCH(QString, asw);
    QFETCH(QStringList, requests);
    QFETCH(QString, binaryMode);
    QFETCH(QString, version);
    QFETCH(QString, software);

    LinkedTool tool(type);
    const bool compact = asw.contains("VDMPT");
    tool.recorder.setAsw(asw.toStdString());
    tool.recorder.setSerial("A123");
    tool.addFile("GAMA", 5, compact);
    tool.addFile("DIRD", 3, compact);
    QSignalSpy messages(&tool.connection, &ToolConnection::message);
    QSignalSpy states(&tool.connection, &ToolConnection::stateChanged);

    QVERIFY(tool.acquire());

    QStringList asked;
    for (const std::string& text : tool.recorder.requestTexts())
        asked << QString::fromStdString(text);
    QCOMPARE(asked, requests);
    const QMixMessage& first = tool.bus.sentMessages().first();
    QCOMPARE(first.address, tool.memory->toolInfo().address);
    // The binary-mode message is found by its fixed address, and its text carries both the setting
    // and the query.
    const auto mode = std::find_if(tool.bus.sentMessages().begin(), tool.bus.sentMessages().end(),
                                   [](const QMixMessage& message) { return message.address == "____01WCom01/>"; });
    QVERIFY(mode != tool.bus.sentMessages().end());
    QCOMPARE(QString::fromStdString(mode->text), binaryMode);

    const memutil::ToolInfo& info = tool.memory->toolInfo();
    QCOMPARE(info.mpu_version, version);
    QCOMPARE(info.mpu_asw, software);
    QCOMPARE(info.tool_serial, QString("A123"));
    // The recorder version comes out as 1.05.
    QCOMPARE(info.recorderVersion, 1.05);
    QCOMPARE(tool.memory->rowCount(), 2);
    const DownholeMemory::Item* gamma = tool.memory->itemAt(0);
    QCOMPARE(gamma->name, std::string("GAMA"));
    QVERIFY(gamma->statusKnown);
    QCOMPARE(gamma->hasCompactStatus(), compact);
    // GAMA has 5 blocks: 5 × 128 = 640 bytes.
    QCOMPARE(gamma->bytes, 5u * 128u);
    QCOMPARE(gamma->blockCount, 5u);
    // DIRD has 3 blocks: 3 × 8 = 24 records.
    QCOMPARE(tool.memory->itemAt(1)->records, 24u);
    QCOMPARE(messages.last().at(0).toString(), QString("Ready"));
    // Two state changes, one when the task starts and one when it ends, with "Ready" as the last
    // message.
    QCOMPARE(states.size(), 2);
}

// A tool whose version and software come in two replies completes the step
// on the second one.
void ToolConnectionTest::versionAndSoftwareInSeparateReplies()
{
    LinkedTool tool(0);
    tool.recorder.setSilent(true);
    tool.connection.setPeriods({50, 100000});
    tool.connection.startTask(memutil::TaskInformation, {});
    QTRY_COMPARE_WITH_TIMEOUT(tool.timesSent("asw?"), 1, waitMs);

    // "MAcc01MPTx20" is the source the tool's replies carry. The version alone does not finish the
    // step: 20 ms later no serial query has gone out, and only the software reply lets it go.
    tool.bus.receiveFromBus({"MAcc01MPTx20", "ver:\"MWD 4.0\""});
    QTest::qWait(20);
    QCOMPARE(tool.timesSent("DSSN?"), 0);
    tool.bus.receiveFromBus({"MAcc01MPTx20", "ASW:REC 9"});
    QTRY_COMPARE_WITH_TIMEOUT(tool.timesSent("DSSN?"), 1, waitMs);
    QCOMPARE(tool.memory->toolInfo().mpu_version, QString("MWD 4.0"));
    QCOMPARE(tool.memory->toolInfo().mpu_asw, QString("REC 9"));
}

void ToolConnectionTest::emptyFileListEndsAtOnce()
{
    LinkedTool tool(0);
    QSignalSpy messages(&tool.connection, &ToolConnection::message);
    QSignalSpy states(&tool.connection, &ToolConnection::stateChanged);
    QVERIFY(tool.acquire());
    QCOMPARE(tool.memory->rowCount(), 0);
    // With no files listed, the list request is the last one and no status request follows; the
    // task still ends with "Ready".
    QCOMPARE(tool.recorder.requestTexts().back(), std::string("Rcdr(/L)"));
    QCOMPARE(messages.last().at(0).toString(), QString("Ready"));
    QCOMPARE(states.size(), 2);
}

void ToolConnectionTest::unansweredStepsRepeat_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("silent tool") << true;
    QTest::newRow("replies of the wrong kind") << false;
}

// Each time-out sends the step's requests again until the tool answers.
void ToolConnectionTest::unansweredStepsRepeat()
{
    QFETCH(bool, silent);
    LinkedTool tool(0);
    tool.addFile("GAMA", 2);
    tool.recorder.setSilent(silent);
    tool.recorder.setWrongKinds(!silent);
    tool.connection.setPeriods({50, 50});
    tool.connection.startTask(memutil::TaskInformation, {});
    // While the recorder is silent or answers with the wrong kind of reply, "ver;" is resent on
    // each time-out and the serial step is never reached.
    QTRY_VERIFY_WITH_TIMEOUT(tool.timesSent("ver;") >= 3, waitMs);
    QVERIFY(!tool.connection.isIdle());
    QCOMPARE(tool.timesSent("DSSN?"), 0);

    tool.recorder.setSilent(false);
    tool.recorder.setWrongKinds(false);
    // Once proper replies come, the task runs to its end and the file arrives with a known status.
    QTRY_VERIFY_WITH_TIMEOUT(tool.connection.isIdle(), waitMs);
    QCOMPARE(tool.memory->rowCount(), 1);
    QVERIFY(tool.memory->itemAt(0)->statusKnown);
}

void ToolConnectionTest::otherNodesNeverReachTheTask_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("programming box side") << "MPTx01";
    QTest::newRow("another tool") << "MPTx21";
}

void ToolConnectionTest::otherNodesNeverReachTheTask()
{
    QFETCH(QString, node);
    LinkedTool tool(0);
    tool.addFile("GAMA", 2);
    tool.recorder.setReplyNode(node.toStdString());
    tool.recorder.setClock("240305060708");
    tool.connection.setPeriods({50, 50});
    QSignalSpy times(&tool.connection, &ToolConnection::toolTime);
    tool.connection.startTask(memutil::TaskInformation, {});
    QTRY_VERIFY_WITH_TIMEOUT(tool.timesSent("ver;") >= 3, waitMs);

    // Replies that carry everything a step needs, from that node.
    const std::string source = "MAcc01" + node.toStdString();
    // A single reply from another node carries every part the step needs, yet 100 ms later no part
    // has been used: the step has not advanced, the version is empty, and no clock time has been
    // emitted.
    tool.bus.receiveFromBus({source, "ver:\"X\";ASW:Y;DSSN:B9;Time:240305060708"});
    QTest::qWait(100);
    QCOMPARE(tool.timesSent("DSSN?"), 0);
    QVERIFY(!tool.connection.isIdle());
    QCOMPARE(tool.memory->toolInfo().mpu_version, QString());
    QCOMPARE(times.size(), 0);
}

void ToolConnectionTest::anotherSerialEmptiesTheTable_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("blocksKept");
    QTest::newRow("same tool") << "A123" << "A123" << true;
    QTest::newRow("same tool, quoted with blanks") << "\" A123 \"" << "\" A123 \"" << true;
    QTest::newRow("another tool") << "A123" << "B77" << false;
}

void ToolConnectionTest::anotherSerialEmptiesTheTable()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, blocksKept);
    LinkedTool tool(0);
    tool.addFile("GAMA", 2);
    tool.recorder.setSerial(first.toStdString());
    QVERIFY(tool.acquire());
    // The first serial is stored as "A123" in every row, so quotes and blanks around it are
    // trimmed.
    QCOMPARE(tool.memory->toolInfo().tool_serial, QString("A123"));
    tool.memory->setBlock("GAMA", 0, QByteArray(128, 'd'));

    tool.recorder.setSerial(second.toStdString());
    QSignalSpy removed(tool.memory.get(), &QAbstractItemModel::rowsRemoved);
    QVERIFY(tool.acquire());
    QCOMPARE(tool.memory->rowCount(), 1);
    // The same serial keeps the copied block and removes no rows. Another serial empties the
    // table, and GAMA comes back without blocks.
    QCOMPARE(tool.memory->itemAt(0)->blocks.size(), blocksKept ? 1u : 0u);
    QCOMPARE(removed.isEmpty(), blocksKept);
}

void ToolConnectionTest::toolClockFromReplies_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDateTime>("time");
    // Only exactly 12 digits in the form yyMMddhhmmss give a time. 10 or 14 digits, or an
    // impossible date such as 30 February, give an invalid QDateTime.
    QTest::newRow("yyMMddhhmmss") << "240305060708" << QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8));
    QTest::newRow("10 digits") << "2403050607" << QDateTime();
    QTest::newRow("14 digits") << "20240305060708" << QDateTime();
    QTest::newRow("no date") << "240230060708" << QDateTime();
}

void ToolConnectionTest::toolClockFromReplies()
{
    QFETCH(QString, value);
    QFETCH(QDateTime, time);
    QCOMPARE(memutil::toolClockTime(value.toStdString()), time);

    // The same value as the tool's own reply to the clock query.
    LinkedTool tool(0);
    QSignalSpy times(&tool.connection, &ToolConnection::toolTime);
    // A clock reply from the tool emits toolTime even with no task running, using the same
    // parsing.
    tool.bus.receiveFromBus({"MAcc01MPTx20", "Time:" + value.toStdString()});
    QTRY_COMPARE_WITH_TIMEOUT(times.size(), 1, waitMs);
    QCOMPARE(times.first().at(0).toDateTime(), time);
}

void ToolConnectionTest::idleLinkPollsTheClockOnlyWhileConnected()
{
    LinkedTool tool(0);
    tool.recorder.setClock("240305060708");
    tool.connection.setPeriods({30, 30});
    QSignalSpy times(&tool.connection, &ToolConnection::toolTime);
    QVERIFY(tool.acquire());
    QTRY_VERIFY_WITH_TIMEOUT(times.size() >= 2, waitMs);
    QCOMPARE(times.last().at(0).toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8)));

    tool.bus.reportBusConnected(false);
    // The 30 ms wait lets a poll already on its way be counted. After that, no new "Time?" goes
    // out while the bus is disconnected, and polling resumes once it reconnects.
    QTest::qWait(30);
    const long polls = tool.timesSent("Time?");
    QTest::qWait(200);
    QCOMPARE(tool.timesSent("Time?"), polls);
    tool.bus.reportBusConnected(true);
    QTRY_VERIFY_WITH_TIMEOUT(tool.timesSent("Time?") > polls, waitMs);
}

// Task 7: the texts in order, no task, then the clock polling.
void ToolConnectionTest::commandTextsGoOutInOrder()
{
    LinkedTool tool(0);
    tool.connection.setPeriods({50, 50});
    QSignalSpy states(&tool.connection, &ToolConnection::stateChanged);
    // The texts are sent at once, in order. The connection is idle right afterwards and reports no
    // state change.
    tool.connection.startTask(memutil::TaskSendTexts, {"CCod 47;DmIE!", "BMM?"});
    QVERIFY(tool.connection.isIdle());
    QCOMPARE(states.size(), 0);
    QCOMPARE(tool.sentTexts(), (std::vector<std::string>{"CCod 47;DmIE!", "BMM?"}));
    // The second text goes to the tool node with "/?" as its suffix.
    QCOMPARE(tool.bus.sentMessages().at(1).address, std::string("MPTx20MAcc01/?"));
    QTRY_VERIFY_WITH_TIMEOUT(tool.timesSent("Time?") >= 1, waitMs);
    QCOMPARE(tool.sentTexts().at(2), std::string("Time?"));
}

// Task 0 removes the running task and its window silently, and polls no more.
void ToolConnectionTest::stopEndsAllTraffic()
{
    LinkedTool tool(0);
    tool.recorder.setSilent(true);
    tool.connection.setPeriods({30, 30});
    QSignalSpy messages(&tool.connection, &ToolConnection::message);
    tool.connection.startTask(memutil::TaskInformation, {});
    // The information task's handler owns the progress window. A QPointer shows when that window
    // is deleted.
    QPointer<QWidget> window = static_cast<memutil::ToolGetInfoHandler*>(tool.connection.runningTask())->progressWindow();
    QVERIFY(window && window->isVisible());

    // Stopping is synchronous: the task is gone and the window deleted before startTask returns.
    // No "Operation cancelled" message is sent, and no traffic follows, not even clock polls.
    tool.connection.startTask(memutil::TaskStop, {});
    QVERIFY(tool.connection.isIdle());
    QVERIFY(!window);
    const qsizetype sent = tool.bus.sentMessages().size();
    QTest::qWait(200);
    QCOMPARE(tool.bus.sentMessages().size(), sent);
    QCOMPARE(tool.timesSent("Time?"), 0);
    for (const QList<QVariant>& message : messages)
        QVERIFY(message.at(0).toString() != "Operation cancelled");
}

// Cancel is pressed inside the window's own signal: the task goes at once,
// the window once that signal has returned.
void ToolConnectionTest::cancelFromTheWindowEndsTheTask()
{
    LinkedTool tool(0);
    tool.recorder.setSilent(true);
    QSignalSpy messages(&tool.connection, &ToolConnection::message);
    QSignalSpy states(&tool.connection, &ToolConnection::stateChanged);
    tool.connection.startTask(memutil::TaskInformation, {});
    QPointer<QWidget> window = static_cast<memutil::ToolGetInfoHandler*>(tool.connection.runningTask())->progressWindow();

    // The click ends the task before mouseClick returns, with "Operation cancelled" and two state
    // changes. The window is deleted only later, so its null pointer has to be awaited.
    QTest::mouseClick(cancelButton(window), Qt::LeftButton);
    QVERIFY(tool.connection.isIdle());
    QCOMPARE(messages.last().at(0).toString(), QString("Operation cancelled"));
    QCOMPARE(states.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!window, waitMs);
}

VELMORA_TEST_MAIN(ToolConnectionTest)
#include "tst_tool_connection.moc"
