// The file tasks on the tool: whole copies and copies of the missing blocks
// against a scripted recorder (dropped, swapped and raw blocks, a stream that
// stops), what a copy does to blocks the project held before, names that
// would change a request, and opening, closing and erasing files.
#include "memutil/CopyProgressDialog.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MissedBlocksCopy.h"
#include "memutil/ProgressDialog.h"
#include "memutil/RecorderReply.h"
#include "memutil/ToolConnection.h"
#include "memutil/ToolCopyFilesHandler.h"
#include "memutil/ToolFileControlHander.h"
#include "memutil/WholeFileCopy.h"

#include "tests/support/FakeRecorder.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/TestMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <map>

using memutil::DownholeMemory;
using memutil::ToolConnection;
using memutil::ToolCopyFilesHandler;
using memutil::ToolFileControlHander;
using memutil::WholeFileCopy;
using testsupport::FakeRecorder;

namespace {

constexpr int waitMs = 15000;

FakeRecorder::File recordedFile(std::string name, int blocks, bool compact = false)
{
    FakeRecorder::File file;
    file.name = std::move(name);
    file.compact = compact;
    file.content.resize(blocks * 128);
    for (int i = 0; i < file.content.size(); ++i)
        file.content[i] = char(i * 7 + int(file.name.size()));
    file.records = std::uint32_t(blocks * 8);
    return file;
}

// A task driven as the tool link drives it, without its timer: requests go
// to the recorder at once, each reply is handed to the task, and a time-out
// is a call the test makes.
class TaskDriver {
public:
    explicit TaskDriver(FakeRecorder& recorder, std::shared_ptr<DownholeMemory> memory)
        : recorder(recorder)
        , memory(std::move(memory))
    {
    }

    void attach(memutil::AbstractTaskHander* driven)
    {
        task.reset(driven);
        QObject::connect(task.get(), &memutil::AbstractTaskHander::qbusSend, task.get(),
                         [this](const QMixMessage& msg) { outgoing.push_back(msg); });
        QObject::connect(task.get(), &memutil::AbstractTaskHander::message, task.get(),
                         [this](const QString& text) { messages << text; });
        task->step(false);
        pump();
    }

    void timeOut()
    {
        task->step(true);
        pump();
    }

    void step()
    {
        task->step(false);
        pump();
    }

    bool done() const { return task->isDone(); }

    std::vector<std::string> requests() const
    {
        std::vector<std::string> texts;
        for (const QMixMessage& msg : sent)
            texts.push_back(msg.text);
        return texts;
    }

    QStringList requestList() const
    {
        QStringList texts;
        for (const QMixMessage& msg : sent)
            texts << QString::fromStdString(msg.text);
        return texts;
    }

    FakeRecorder& recorder;
    std::shared_ptr<DownholeMemory> memory;
    std::unique_ptr<memutil::AbstractTaskHander> task;
    std::vector<QMixMessage> sent;
    QStringList messages;

private:
    void pump()
    {
        while (!outgoing.empty() && !task->isDone()) {
            const QMixMessage request = outgoing.front();
            outgoing.pop_front();
            sent.push_back(request);
            for (const QMixMessage& reply : recorder.answer(request)) {
                const QMixTokenList tokens = tokenizeQMixText(reply.text);
                memutil::RecorderReply parsed;
                if (const QMixToken* item = findQMixToken(tokens, memory->toolInfo().recorderItem))
                    if (!memutil::parseRecorderReply(item->value, parsed))
                        parsed.clear();
                if (task->handleReply(tokens, parsed))
                    task->step(false);
            }
        }
    }

    std::deque<QMixMessage> outgoing;
};

// A type-0 tool whose file statuses the document has read.
struct CopyFixture {
    explicit CopyFixture(bool compact = false)
        : memory(std::make_shared<DownholeMemory>())
        , driver(recorder, memory)
    {
        memory->toolInfo().setRecorderType(0);
        if (compact)
            memory->toolInfo().setVersion(QStringLiteral("MWD"), QStringLiteral("VDMPT 1"));
    }

    void add(FakeRecorder::File file)
    {
        memory->setStatus(file.name, recorder.statusOf(file));
        recorder.addFile(std::move(file));
    }

    ToolCopyFilesHandler* copy(std::vector<std::string> names, bool missedOnly)
    {
        auto* task = new ToolCopyFilesHandler(memory, nullptr);
        task->setFiles(std::move(names));
        task->setMissedOnly(missedOnly);
        driver.attach(task);
        return task;
    }

    QByteArray block(const std::string& name, std::uint32_t number) const
    {
        return QByteArray::fromHex(QByteArray::fromStdString(recorder.blockHex(name, number)));
    }

    std::vector<std::uint32_t> held(const std::string& name) const
    {
        std::vector<std::uint32_t> numbers;
        for (const auto& [number, bytes] : memory->findItem(name)->blocks)
            numbers.push_back(number);
        return numbers;
    }

    long count(const std::string& text) const
    {
        const std::vector<std::string> texts = driver.requests();
        return std::count(texts.begin(), texts.end(), text);
    }

    FakeRecorder recorder;
    std::shared_ptr<DownholeMemory> memory;
    TaskDriver driver;
};

using Numbers = std::vector<std::uint32_t>;

// "Rcdr(GAMA/D:00000100:0000012B)": the request of GAMA's blocks first to last.
QString gamaBlocks(int first, int last)
{
    const auto hex = [](int number) { return QString::number(number, 16).toUpper().rightJustified(8, QChar('0')); };
    return QStringLiteral("Rcdr(GAMA/D:%1:%2)").arg(hex(first), hex(last));
}

// How a reply brings the blocks: the faults it makes to one block (cut
// short, sent empty, lost, sent twice at once, sent again after the next
// block), and whether it swaps its first two blocks.
struct ReplyShape {
    const char* name;
    std::vector<std::vector<std::uint32_t> FakeRecorder::File::*> faults;
    bool swapped = false;
    // Every block comes whole at last, so that a whole copy holds the file.
    bool everyBlockComesWhole = true;
    bool cuts = false;
};

const std::vector<ReplyShape>& replyShapes()
{
    using File = FakeRecorder::File;
    static const std::vector<ReplyShape> shapes{
        {"in order", {}},
        {"swapped", {}, true},
        {"cut", {&File::cutOnce}, false, false, true},
        {"empty", {&File::emptyOnce}, false, false},
        {"lost", {&File::dropOnce}, false, false},
        {"duplicated", {&File::duplicateOnce}},
        {"cut, then whole at once", {&File::cutOnce, &File::duplicateOnce}, false, true, true},
        {"cut, then whole after the next block", {&File::cutOnce, &File::againOnce}, false, true, true},
        {"empty, then whole after the next block", {&File::emptyOnce, &File::againOnce}},
        {"swapped and duplicated", {&File::duplicateOnce}, true},
    };
    return shapes;
}

const ReplyShape& replyShape(const QString& name)
{
    const std::vector<ReplyShape>& shapes = replyShapes();
    return *std::find_if(shapes.begin(), shapes.end(), [&name](const ReplyShape& shape) { return name == shape.name; });
}

} // namespace

class CopyTasksTest : public QObject {
    Q_OBJECT
private slots:
    void wholeCopyEndsAtTheLastBlock();
    void missedOnlyAsksForEachGap_data();
    void missedOnlyAsksForEachGap();
    void filesWithoutBlocksOrNamesEndAtOnce();
    void unreadStatusAddsNothingToTheTotal();
    void swappedAndRawBlocksAreStored();
    void giveUpCountsPerFile();
    void aStatusThatNeverComesLeavesTheFileNotCopied();
    void aShortBlockIsAskedForAgain_data();
    void aShortBlockIsAskedForAgain();
    void wholeCopyKeepsHeldBlocksUntilItsRangeIsIn_data();
    void wholeCopyKeepsHeldBlocksUntilItsRangeIsIn();
    void missedOnlyRefusesAShorterRecording();
    void missedOnlyNeverMixesTwoRecordings_data();
    void missedOnlyNeverMixesTwoRecordings();
    void copiesNeverMixARecordingMadeAnewAtAnyMoment_data();
    void copiesNeverMixARecordingMadeAnewAtAnyMoment();
    void aReadingCutShortShowsNoRecording_data();
    void aReadingCutShortShowsNoRecording();
    void aRecordingMadeAnewInsideACopyIsNotStored_data();
    void aRecordingMadeAnewInsideACopyIsNotStored();
    void aBlockHeldCutShortBeyondARunChecksIt_data();
    void aBlockHeldCutShortBeyondARunChecksIt();
    void blocksThatNeverComeWholeAreGivenUp_data();
    void blocksThatNeverComeWholeAreGivenUp();
    void namesThatWouldChangeARequestAreSkipped_data();
    void namesThatWouldChangeARequestAreSkipped();
    void fileControlAdvancesOnTheFilesStatus();
    void fileControlNeedsTheAccessStep_data();
    void fileControlNeedsTheAccessStep();
    void linkReportsAShortCopy();
    void cancelKeepsWhatWasChecked_data();
    void cancelKeepsWhatWasChecked();
    void progressShowsBlocksAndBytes();
};

// One request for the range; after block 4 a pause ends it although block 2
// never came. The first block is read again before what came is stored.
void CopyTasksTest::wholeCopyEndsAtTheLastBlock()
{
    CopyFixture tool;
    FakeRecorder::File gamma = recordedFile("GAMA", 5);
    gamma.dropOnce = {2};
    tool.add(gamma);
    tool.add(recordedFile("DIRD", 3));
    tool.copy({"GAMA", "DIRD"}, false);
    QCOMPARE(tool.count("Rcdr(DIRD/S)"), 0);
    tool.driver.timeOut();

    QVERIFY(tool.driver.done());
    QCOMPARE(tool.driver.requests(),
             (std::vector<std::string>{"Rcdr(GAMA/S)", "Rcdr(GAMA/D:00000000:00000004)", "Rcdr(GAMA/D:00000000:00000000)",
                                       "Rcdr(DIRD/S)", "Rcdr(DIRD/D:00000000:00000002)",
                                       "Rcdr(DIRD/D:00000000:00000000)"}));
    QCOMPARE(tool.held("GAMA"), (Numbers{0, 1, 3, 4}));
    QCOMPARE(tool.held("DIRD"), (Numbers{0, 1, 2}));
    QCOMPARE(tool.memory->findItem("GAMA")->blocks.at(3), tool.block("GAMA", 3));
    QCOMPARE(tool.driver.task->outcome(), QString("incomplete: GAMA 4/5 blocks"));
}

void CopyTasksTest::missedOnlyAsksForEachGap_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QStringList>("ranges");
    // Each gap between two reads of the block before it.
    QTest::newRow("long status") << false
                                 << QStringList{"Rcdr(GAMA/D:00000001:00000001)", "Rcdr(GAMA/D:00000002:00000002)",
                                                "Rcdr(GAMA/D:00000001:00000001)", "Rcdr(GAMA/D:00000003:00000003)",
                                                "Rcdr(GAMA/D:00000004:00000004)", "Rcdr(GAMA/D:00000003:00000003)"};
    QTest::newRow("compact recorder starts a block early")
        << true << QStringList{"Rcdr(GAMA/D:00000000:00000001)", "Rcdr(GAMA/D:00000001:00000002)",
                               "Rcdr(GAMA/D:00000000:00000001)", "Rcdr(GAMA/D:00000002:00000003)",
                               "Rcdr(GAMA/D:00000003:00000004)", "Rcdr(GAMA/D:00000002:00000003)"};
}

void CopyTasksTest::missedOnlyAsksForEachGap()
{
    QFETCH(bool, compact);
    QFETCH(QStringList, ranges);
    CopyFixture tool(compact);
    tool.add(recordedFile("GAMA", 5, compact));
    tool.add(recordedFile("DIRD", 1, compact));
    for (std::uint32_t block : {0u, 1u, 3u})
        tool.memory->setBlock("GAMA", block, tool.block("GAMA", block));
    tool.copy({"GAMA", "DIRD"}, true);

    QVERIFY(tool.driver.done());
    const QStringList asked = tool.driver.requestList();
    // DIRD, of which nothing is held: its block read, then read again.
    const QStringList expected = QStringList{"Rcdr(GAMA/S)"} + ranges
        + QStringList{"Rcdr(DIRD/S)", "Rcdr(DIRD/D:00000000:00000000)", "Rcdr(DIRD/D:00000000:00000000)"};
    QCOMPARE(asked, expected);
    QCOMPARE(tool.held("GAMA"), (Numbers{0, 1, 2, 3, 4}));
    QCOMPARE(tool.memory->findItem("GAMA")->data()->left(5 * 128), tool.recorder.files().front().content);
    QCOMPARE(tool.driver.task->outcome(), QString());
}

void CopyTasksTest::filesWithoutBlocksOrNamesEndAtOnce()
{
    CopyFixture tool;
    tool.add(recordedFile("EMPT", 0));
    tool.copy({"EMPT"}, false);
    QVERIFY(tool.driver.done());
    QCOMPARE(tool.driver.requests(), std::vector<std::string>{"Rcdr(EMPT/S)"});

    CopyFixture none;
    none.copy({}, false);
    QVERIFY(none.driver.done());
    QVERIFY(none.driver.requests().empty());
}

void CopyTasksTest::unreadStatusAddsNothingToTheTotal()
{
    CopyFixture tool;
    tool.add(recordedFile("GAMA", 2));
    tool.recorder.addFile(recordedFile("DIRD", 3));
    tool.memory->setFileList({"GAMA", "DIRD"});
    tool.memory->setStatus("GAMA", tool.recorder.statusOf(tool.recorder.files().front()));
    tool.recorder.setSilent(true);
    auto* task = tool.copy({"GAMA", "DIRD"}, false);
    auto* total = task->progressWindow()->findChild<QProgressBar*>("pbTotal");
    QCOMPARE(total->maximum(), 256);
    QCOMPARE(task->progressWindow()->findChild<QLabel*>("lblTotalSizes")->text(), QString("0.00 b / 256.00 b"));
}

void CopyTasksTest::swappedAndRawBlocksAreStored()
{
    CopyFixture tool;
    tool.add(recordedFile("GAMA", 4));
    // Bars and brackets inside raw bytes: the payload ends at the last bar.
    FakeRecorder::File odd = recordedFile("ODD", 3);
    odd.content.replace(0, 6, QByteArray("|)(|\0\xFF", 6));
    tool.add(odd);
    // Its last block first.
    tool.add(recordedFile("DUO", 2));
    tool.recorder.setSwapBlocks(true);
    tool.recorder.answer({"____01WCom01/>", "vr_binmode: 1;vr_binmode?"});
    tool.copy({"GAMA", "ODD", "DUO"}, false);
    QVERIFY(tool.driver.done());
    for (const auto& file : tool.recorder.files())
        QCOMPARE(*tool.memory->findItem(file.name)->data(), file.content);
    QCOMPARE(tool.driver.task->outcome(), QString());
}

// A file given up after three silent time-outs does not shorten the next
// file's wait: that one starts afresh. What came of it is not stored: the
// tool, silent, never read its first block again to show it one recording.
void CopyTasksTest::giveUpCountsPerFile()
{
    CopyFixture tool;
    tool.add(recordedFile("GAMA", 5));
    tool.add(recordedFile("DIRD", 3));
    tool.recorder.setBlockLimit(2);
    tool.copy({"GAMA", "DIRD"}, false);
    tool.driver.timeOut();
    tool.driver.timeOut();
    QCOMPARE(tool.count("Rcdr(GAMA/D:00000000:00000000)"), 0);
    tool.driver.timeOut();
    QCOMPARE(tool.count("Rcdr(GAMA/D:00000000:00000000)"), 1);
    tool.driver.timeOut();
    tool.driver.timeOut();
    QCOMPARE(tool.count("Rcdr(DIRD/S)"), 0);
    tool.driver.timeOut();
    QCOMPARE(tool.count("Rcdr(GAMA/D:00000000:00000000)"), WholeFileCopy::checkRounds);
    QCOMPARE(tool.count("Rcdr(DIRD/D:00000000:00000002)"), 1);
    QVERIFY(!tool.driver.done());

    tool.driver.timeOut();
    tool.driver.timeOut();
    QVERIFY(!tool.driver.done());
    tool.driver.timeOut();
    QVERIFY(tool.driver.done());
    QCOMPARE(tool.held("GAMA"), Numbers{});
    QCOMPARE(tool.driver.task->outcome(),
             QString("incomplete: DIRD 0/3 blocks; skipped: GAMA (block 0 could not be read again to show that its "
                     "blocks are of one recording: none was stored)"));
}

void CopyTasksTest::aStatusThatNeverComesLeavesTheFileNotCopied()
{
    CopyFixture tool;
    tool.add(recordedFile("GAMA", 2));
    tool.add(recordedFile("DIRD", 2));
    tool.recorder.setSilent(true);
    tool.copy({"GAMA", "DIRD"}, false);
    for (int i = 0; i < ToolCopyFilesHandler::timeoutsToGiveUp; ++i)
        tool.driver.timeOut();
    QCOMPARE(tool.count("Rcdr(GAMA/S)"), ToolCopyFilesHandler::timeoutsToGiveUp);
    QVERIFY(tool.driver.messages.contains("Not copied: GAMA (its status never came)"));
    // The next file is asked for, and is given up the same way.
    QCOMPARE(tool.count("Rcdr(DIRD/S)"), 1);
    for (int i = 0; i < ToolCopyFilesHandler::timeoutsToGiveUp; ++i)
        tool.driver.timeOut();
    QVERIFY(tool.driver.done());
    QCOMPARE(tool.count("Rcdr(DIRD/S)"), ToolCopyFilesHandler::timeoutsToGiveUp);
    QCOMPARE(tool.driver.task->outcome(),
             QString("skipped: GAMA (its status never came), DIRD (its status never came)"));
}

void CopyTasksTest::aShortBlockIsAskedForAgain_data()
{
    QTest::addColumn<int>("recorded");      // bytes on the tool at the whole copy
    QTest::addColumn<Numbers>("cut");       // blocks cut short on their way
    QTest::addColumn<int>("grown");         // bytes on the tool at the copy of the missing blocks
    QTest::addColumn<QString>("outcome");   // of the whole copy
    QTest::addColumn<QString>("copied");    // the Copied column before the missing blocks are asked for
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("a recording grown since the copy")
        << 576 << Numbers{} << 768 << "" << " 75.00%"
        << QStringList{"Rcdr(GAMA/D:00000003:00000003)", "Rcdr(GAMA/D:00000004:00000005)",
                       "Rcdr(GAMA/D:00000003:00000003)"};
    QTest::newRow("a block cut short") << 640 << Numbers{2} << 640 << "incomplete: GAMA 4/5 blocks" << " 90.00%"
                                       << QStringList{"Rcdr(GAMA/D:00000001:00000001)", "Rcdr(GAMA/D:00000002:00000002)",
                                                      "Rcdr(GAMA/D:00000001:00000001)"};
}

// A block is held as far as it came: a block the recording was still being
// written into, or one cut short on the way, shows as partly copied, and the
// copy of the missing blocks asks for it again until the bytes are the tool's.
void CopyTasksTest::aShortBlockIsAskedForAgain()
{
    QFETCH(int, recorded);
    QFETCH(Numbers, cut);
    QFETCH(int, grown);
    QFETCH(QString, outcome);
    QFETCH(QString, copied);
    QFETCH(QStringList, asked);
    CopyFixture tool;
    FakeRecorder::File gamma = recordedFile("GAMA", 6);
    gamma.content.truncate(recorded);
    gamma.cutOnce = cut;
    tool.add(gamma);
    tool.copy({"GAMA"}, false);
    QVERIFY(tool.driver.done());
    QCOMPARE(tool.driver.task->outcome(), outcome);

    FakeRecorder::File later = recordedFile("GAMA", 6);
    later.content.truncate(grown);
    tool.recorder.clearFiles();
    tool.add(later);
    QCOMPARE(tool.memory->index(0, DownholeMemory::ColumnCopied).data().toString(), copied);
    tool.driver.sent.clear();
    tool.copy({"GAMA"}, true);
    QVERIFY(tool.driver.done());
    const QStringList requests = tool.driver.requestList();
    QCOMPARE(requests, QStringList{"Rcdr(GAMA/S)"} + asked);
    QCOMPARE(tool.memory->findItem("GAMA")->data()->left(grown), later.content);
    QCOMPARE(tool.memory->index(0, DownholeMemory::ColumnCopied).data().toString(), QString("100.00%"));
    QCOMPARE(tool.driver.task->outcome(), QString());
}

void CopyTasksTest::wholeCopyKeepsHeldBlocksUntilItsRangeIsIn_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<Numbers>("lost");
    QTest::addColumn<Numbers>("cut");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("outcome"); // empty: the new blocks replaced the old
    const QString kept = QStringLiteral("incomplete: GAMA 0/5 blocks; not replaced: GAMA (%1 of 5 blocks came whole; "
                                        "the copy held before stays)");
    QTest::newRow("all blocks come") << -1 << Numbers{} << Numbers{} << false << "";
    QTest::newRow("given up") << 3 << Numbers{} << Numbers{} << false << kept.arg(3);
    QTest::newRow("cancelled") << 3 << Numbers{} << Numbers{} << true << "cancelled";
    QTest::newRow("a block lost on the way") << -1 << Numbers{2} << Numbers{} << false << kept.arg(4);
    QTest::newRow("a block cut short") << -1 << Numbers{} << Numbers{3} << false << kept.arg(4);
}

// A whole copy over held blocks, as of a file recorded anew under the same
// name: the old blocks give way only to the whole new file.
void CopyTasksTest::wholeCopyKeepsHeldBlocksUntilItsRangeIsIn()
{
    QFETCH(int, limit);
    QFETCH(Numbers, lost);
    QFETCH(Numbers, cut);
    QFETCH(bool, cancel);
    QFETCH(QString, outcome);
    CopyFixture tool;
    FakeRecorder::File gamma = recordedFile("GAMA", 5);
    gamma.dropOnce = lost;
    gamma.cutOnce = cut;
    tool.add(gamma);
    const std::map<std::uint32_t, QByteArray> before{{0, "old 0"}, {2, "old 2"}, {9, "old 9"}};
    tool.memory->replaceBlocks("GAMA", before);
    tool.recorder.setBlockLimit(limit);
    tool.copy({"GAMA"}, false);
    if (cancel)
        tool.driver.task.reset();
    else
        for (int i = 0; i < 3 && !tool.driver.done(); ++i)
            tool.driver.timeOut();

    const DownholeMemory::Item* item = tool.memory->findItem("GAMA");
    if (outcome.isEmpty()) {
        QCOMPARE(tool.held("GAMA"), (Numbers{0, 1, 2, 3, 4}));
        QCOMPARE(*item->data(), tool.recorder.files().front().content);
    } else {
        QCOMPARE(item->blocks, before);
    }
    if (!cancel) {
        QVERIFY(tool.driver.done());
        QCOMPARE(tool.driver.task->outcome(), outcome);
    }
}

// Blocks of one recording never fill the gaps of another.
void CopyTasksTest::missedOnlyRefusesAShorterRecording()
{
    CopyFixture tool;
    tool.add(recordedFile("GAMA", 5));
    for (std::uint32_t block : {0u, 1u, 3u})
        tool.memory->setBlock("GAMA", block, tool.block("GAMA", block));
    tool.recorder.clearFiles();
    tool.recorder.addFile(recordedFile("GAMA", 3));
    tool.add(recordedFile("DIRD", 1));
    tool.copy({"GAMA", "DIRD"}, true);
    QVERIFY(tool.driver.done());
    QCOMPARE(tool.count("Rcdr(GAMA/D:00000002:00000002)"), 0);
    QCOMPARE(tool.count("Rcdr(DIRD/D:00000000:00000000)"), 2);
    QCOMPARE(tool.held("GAMA"), (Numbers{0, 1, 3}));
    QVERIFY(tool.driver.messages.contains("Not copied: GAMA (the tool holds less than the project)"));
    QCOMPARE(tool.driver.task->outcome(), QString("skipped: GAMA (the tool holds less than the project)"));
}

void CopyTasksTest::missedOnlyNeverMixesTwoRecordings_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QString>("recorded"); // what the tool recorded after the copy: "grown", "anew", "anew, same first block"
    QTest::addColumn<int>("fileType");
    QTest::addColumn<QStringList>("asked");  // after the status
    QTest::addColumn<bool>("refused");
    const auto range = gamaBlocks;
    QTest::newRow("grown") << false << "grown" << 0
                           << QStringList{range(1, 1), range(2, 2), range(1, 1), range(3, 3), range(4, 5), range(3, 3)}
                           << false;
    QTest::newRow("grown, compact") << true << "grown" << 0
                                    << QStringList{range(0, 1), range(1, 2), range(0, 1), range(2, 3), range(3, 5),
                                                   range(2, 3)}
                                    << false;
    QTest::newRow("made anew, longer") << false << "anew" << 0 << QStringList{range(1, 1)} << true;
    QTest::newRow("made anew, longer, compact") << true << "anew" << 0 << QStringList{range(0, 1)} << true;
    // The read of the block before a gap tells it.
    QTest::newRow("made anew with the same first block")
        << false << "anew, same first block" << 0 << QStringList{range(1, 1)} << true;
    QTest::newRow("made anew with the same first block, compact")
        << true << "anew, same first block" << 0 << QStringList{range(0, 1)} << true;
    QTest::newRow("another kind of records") << false << "grown" << 7 << QStringList{} << true;
}

// The tool recorded the file again after the copy, longer than before. Its
// blocks fill the gaps only of the recording they belong to: one made anew
// is refused and told, and the blocks held stay as they were.
void CopyTasksTest::missedOnlyNeverMixesTwoRecordings()
{
    QFETCH(bool, compact);
    QFETCH(QString, recorded);
    QFETCH(int, fileType);
    QFETCH(QStringList, asked);
    QFETCH(bool, refused);
    CopyFixture tool(compact);
    tool.add(recordedFile("GAMA", 4, compact));
    for (std::uint32_t block : {0u, 1u, 3u})
        tool.memory->setBlock("GAMA", block, tool.block("GAMA", block));
    const auto held = tool.memory->findItem("GAMA")->blocks;

    FakeRecorder::File now = recordedFile("GAMA", 6, compact);
    now.fileType = std::uint32_t(fileType);
    if (recorded != "grown")
        for (qsizetype i = recorded.endsWith("first block") ? 128 : 0; i < now.content.size(); ++i)
            now.content[i] = char(now.content[i] ^ 0x5A);
    tool.recorder.clearFiles();
    tool.recorder.addFile(now);
    tool.add(recordedFile("DIRD", 1, compact));
    tool.copy({"GAMA", "DIRD"}, true);

    QVERIFY(tool.driver.done());
    const QStringList requests = tool.driver.requestList();
    QCOMPARE(requests, (QStringList{"Rcdr(GAMA/S)"} + asked
                        + QStringList{"Rcdr(DIRD/S)", "Rcdr(DIRD/D:00000000:00000000)", "Rcdr(DIRD/D:00000000:00000000)"}));
    const DownholeMemory::Item* item = tool.memory->findItem("GAMA");
    if (!refused) {
        QCOMPARE(*item->data(), now.content);
        QCOMPARE(tool.driver.task->outcome(), QString());
        return;
    }
    QCOMPARE(item->blocks, held);
    const QString why = QStringLiteral("GAMA (the tool holds another recording: copy the file whole to replace the project's)");
    QVERIFY(tool.driver.messages.contains("Not copied: " + why));
    QCOMPARE(tool.driver.task->outcome(), "skipped: " + why);
    QCOMPARE(tool.held("DIRD"), Numbers{0});
}

void CopyTasksTest::copiesNeverMixARecordingMadeAnewAtAnyMoment_data()
{
    QTest::addColumn<bool>("missedOnly");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<QStringList>("held");    // of GAMA's 5 blocks: "n" whole, "n:length" its first bytes
    QTest::addColumn<QString>("reply");       // how the tool's replies come: a name of replyShapes()
    QTest::addColumn<std::uint32_t>("fault"); // the block a reply cuts, empties, loses or sends twice, once
    QTest::addColumn<int>("shared");          // the bytes a new recording shares with the old, and a block cut short keeps (0: half)
    QTest::addColumn<bool>("firstBlockOnly"); // ... at the start of the file's first block only, else of every block
    // The fault hits the block the copy reads first and again: the first
    // held block read again, or the file's first block.
    using Layout = std::tuple<const char*, QStringList, std::uint32_t>;
    const Layout nothingHeld{"nothing held", {}, 0};
    const Layout onlyCutShort{"only blocks cut short", {"1:64", "3:32"}, 0};
    const Layout gaps{"gaps between held blocks", {"0", "1", "3"}, 1};
    const Layout oneCutShort{"a held block cut short", {"0", "1:64", "3"}, 0};
    const Layout everyBlock{"every block held", {"0", "1", "2", "3", "4"}, 0};
    const QList<Layout> layouts{
        nothingHeld,
        onlyCutShort,
        {"only empty blocks", {"0:0", "2:0"}, 0},
        gaps,
        {"a gap at block 0", {"1", "2", "4"}, 1},
        {"the first held block empty", {"0:0", "1", "3"}, 1},
        oneCutShort,
        everyBlock,
    };
    // A whole copy reads of the blocks held only whether there are any:
    // none, every one, or some, with the fault on block 0 or on block 1.
    const QList<Layout> wholeCopyLayouts{nothingHeld, everyBlock, gaps};
    // A header both recordings begin with matters only where a block is cut
    // short to it: in a reply, which then agrees with either recording, or
    // in the project, where a block the tool reads anew still begins with
    // it. Those replies over nothing held, every block held and a whole
    // copy's gaps, and over blocks held cut short with replies in order too.
    const auto headerMatters = [&](const Layout& layout, const ReplyShape& reply) {
        const bool cutHeld = layout == onlyCutShort || layout == oneCutShort;
        return (reply.cuts && (cutHeld || layout == nothingHeld || layout == everyBlock || layout == gaps))
               || (cutHeld && reply.name == QLatin1String("in order"));
    };
    const QList<std::tuple<const char*, int, bool>> headers{
        {"no shared header", 0, false},
        {"a byte shared by every block", 1, false},
        {"64 bytes shared by every block", 64, false},
        {"the file's first byte shared", 1, true},
    };
    for (const bool missedOnly : {false, true})
        for (const bool compact : {false, true})
            for (const Layout& layout : missedOnly ? layouts : wholeCopyLayouts)
                for (const ReplyShape& reply : replyShapes())
                    for (const auto& [header, shared, firstBlockOnly] : headers) {
                        if (shared > 0 && !headerMatters(layout, reply))
                            continue;
                        const auto& [name, held, fault] = layout;
                        QTest::addRow("%s, %s, %s, %s, %s", missedOnly ? "missed blocks" : "whole copy",
                                      compact ? "compact" : "long status", name, reply.name, header)
                            << missedOnly << compact << held << QString(reply.name) << fault << shared << firstBlockOnly;
                    }
}

// The tool records GAMA anew at the same length (its status unchanged)
// after any number of blocks it sent during a copy, from before the first
// one to after the last, whatever the project held of it, however the
// replies come (more than one fault in one reply among them) and whatever
// header the new recording shares with the old: 376 rows, each copied
// once for every moment, 1 to 13 copies. No copy leaves blocks of
// both recordings in the file, nor fills the gaps of the project's with the
// other; a copy of the missing blocks keeps every held byte, and a whole
// copy replaces held blocks only with the whole file. Whatever is not whole
// after the copy is named in its outcome: never "Ready" over a file short
// of a block. A copy in which nothing was recorded anew ends with the first
// recording whole, unless the replies lost a block a whole copy does not
// ask for again.
void CopyTasksTest::copiesNeverMixARecordingMadeAnewAtAnyMoment()
{
    QFETCH(bool, missedOnly);
    QFETCH(bool, compact);
    QFETCH(QStringList, held);
    QFETCH(QString, reply);
    QFETCH(std::uint32_t, fault);
    QFETCH(int, shared);
    QFETCH(bool, firstBlockOnly);
    // Each lost reply costs a copy at most two time-outs.
    constexpr int maxTimeOuts = 12;
    const ReplyShape& shape = replyShape(reply);
    FakeRecorder::File first = recordedFile("GAMA", 5, compact);
    first.anewSharedBytes = std::uint32_t(shared);
    first.anewSharesFirstBlockOnly = firstBlockOnly;
    if (shared > 0)
        first.cutLength = std::uint32_t(shared);
    for (const auto faulted : shape.faults)
        (first.*faulted).push_back(fault);
    const QByteArray anew = first.contentAnew();
    const auto copyWithAnewAfter = [&](int blocks, std::map<std::uint32_t, QByteArray>& before) {
        auto tool = std::make_unique<CopyFixture>(compact);
        FakeRecorder::File gamma = first;
        gamma.anewAfterBlocks = blocks;
        tool->recorder.setSwapBlocks(shape.swapped);
        tool->add(gamma);
        for (const QString& block : held) {
            const QStringList parts = block.split(':');
            QByteArray bytes = tool->block("GAMA", parts[0].toUInt());
            if (parts.size() > 1)
                bytes.truncate(parts[1].toInt());
            tool->memory->setBlock("GAMA", parts[0].toUInt(), bytes);
        }
        before = tool->memory->findItem("GAMA")->blocks;
        tool->copy({"GAMA"}, missedOnly);
        for (int i = 0; i < maxTimeOuts && !tool->driver.done(); ++i)
            tool->driver.timeOut();
        return tool;
    };
    std::map<std::uint32_t, QByteArray> before;
    const bool everyBlockComes = missedOnly || shape.everyBlockComesWhole;
    const auto agrees = [](const std::map<std::uint32_t, QByteArray>& blocks, const QByteArray& content) {
        return std::all_of(blocks.begin(), blocks.end(), [&content](const auto& block) {
            return content.mid(qsizetype(block.first) * 128, block.second.size()) == block.second;
        });
    };
    // The moments run until the tool sent all its blocks before the moment
    // came: in that last copy nothing was recorded anew.
    bool recordedAnew = true;
    for (int moment = 0; recordedAnew; ++moment) {
        const std::unique_ptr<CopyFixture> tool = copyWithAnewAfter(moment, before);
        recordedAnew = tool->recorder.files().front().anewAfterBlocks < 0;
        const QByteArray context = QByteArray("recorded anew after ") + QByteArray::number(moment) + " blocks";
        QVERIFY2(tool->driver.done(), context.constData());
        const DownholeMemory::Item* item = tool->memory->findItem("GAMA");
        QVERIFY2(agrees(item->blocks, first.content) || agrees(item->blocks, anew), context.constData());
        if (missedOnly) {
            for (const auto& [number, bytes] : before)
                QVERIFY2(item->blocks.at(number).startsWith(bytes), context.constData());
        } else if (!before.empty()) {
            QVERIFY2(item->blocks == before || item->heldBlockCount() == item->blockCount, context.constData());
        }
        const bool whole = item->heldBlockCount() == item->blockCount;
        const QString outcome = tool->driver.task->outcome();
        QVERIFY2(whole || outcome.contains("GAMA"), context.constData());
        // Named though whole: the copy held before, which stays.
        QVERIFY2(!whole || !outcome.contains("GAMA") || item->blocks == before, context.constData());
        if (!recordedAnew && everyBlockComes) {
            QVERIFY2(*item->data() == first.content, context.constData());
            QVERIFY2(outcome.isEmpty(), context.constData());
        } else if (missedOnly && std::any_of(before.begin(), before.end(), [](const auto& block) { return !block.second.isEmpty(); })) {
            // The project's recording, no longer the tool's before the last
            // block that shows it, is refused and told; held bytes of a
            // header both recordings begin with tie the file to neither.
            QVERIFY2((outcome.isEmpty() && (*item->data() == first.content || (agrees(before, anew) && *item->data() == anew)))
                         || (outcome.startsWith("skipped: GAMA (")
                             && tool->driver.messages.contains("Not copied: " + outcome.mid(9))),
                     context.constData());
        }
    }
}

void CopyTasksTest::aReadingCutShortShowsNoRecording_data()
{
    QTest::addColumn<int>("shared");         // the bytes block 0 comes cut to, which the new recording shares
    QTest::addColumn<bool>("firstBlockOnly"); // ... at the start of block 0 only, else of every block
    QTest::addColumn<bool>("again");         // block 0 comes again whole after block 1
    QTest::addColumn<bool>("heldWhole");     // the project holds the old recording whole
    QTest::newRow("block 0 cut to one byte, a new recording sharing that byte") << 1 << false << true << false;
    QTest::newRow("block 0 cut to 8 bytes, a new recording sharing them") << 8 << false << true << false;
    QTest::newRow("block 0 cut to 64 bytes, a new recording sharing them") << 64 << false << true << false;
    QTest::newRow("the file's first byte shared") << 1 << true << true << false;
    QTest::newRow("the old recording held whole") << 1 << false << true << true;
    QTest::newRow("block 0 never again whole") << 1 << false << false << false;
}

// A whole copy: block 0 comes cut to a header, block 1 whole, then the tool
// records the file anew, its blocks beginning with that header, and block 0
// comes again whole with the rest. The cut reading agrees with either
// recording, so it is no check: block 1, the first that came whole, is read
// again, shows the new recording, and nothing is stored; a copy held before
// stays.
void CopyTasksTest::aReadingCutShortShowsNoRecording()
{
    QFETCH(int, shared);
    QFETCH(bool, firstBlockOnly);
    QFETCH(bool, again);
    QFETCH(bool, heldWhole);
    CopyFixture tool;
    FakeRecorder::File gamma = recordedFile("GAMA", 5);
    gamma.cutOnce = {0};
    gamma.cutLength = std::uint32_t(shared);
    if (again)
        gamma.againOnce = {0};
    gamma.anewAfterBlocks = 2;
    gamma.anewSharedBytes = std::uint32_t(shared);
    gamma.anewSharesFirstBlockOnly = firstBlockOnly;
    tool.add(gamma);
    if (heldWhole)
        for (std::uint32_t block = 0; block < 5; ++block)
            tool.memory->setBlock("GAMA", block, tool.block("GAMA", block));
    const std::map<std::uint32_t, QByteArray> before = tool.memory->findItem("GAMA")->blocks;
    tool.copy({"GAMA"}, false);

    QVERIFY(tool.driver.done());
    const QStringList requests = tool.driver.requestList();
    QCOMPARE(requests, (QStringList{"Rcdr(GAMA/S)", gamaBlocks(0, 4), gamaBlocks(1, 1)}));
    QCOMPARE(tool.memory->findItem("GAMA")->blocks, before);
    const QString why = QStringLiteral("GAMA (the tool recorded it anew during the copy: blocks that could not be "
                                       "shown to be of one recording were not stored)");
    QVERIFY(tool.driver.messages.contains("Not copied: " + why));
    QCOMPARE(tool.driver.task->outcome(), "skipped: " + why);
    QCOMPARE(tool.memory->index(0, DownholeMemory::ColumnCopied).data().toString(),
             heldWhole ? QString("100.00%") : QString("  0.00%"));
}

void CopyTasksTest::aRecordingMadeAnewInsideACopyIsNotStored_data()
{
    QTest::addColumn<bool>("missedOnly");
    QTest::addColumn<Numbers>("held");    // GAMA's blocks held whole
    QTest::addColumn<Numbers>("empty");   // blocks that come empty once
    QTest::addColumn<Numbers>("twice");   // blocks that come twice, one after the other, once
    QTest::addColumn<int>("anewAfter");   // blocks sent before the tool records GAMA anew
    QTest::addColumn<QStringList>("asked");
    const auto range = gamaBlocks;
    // Block 1, the first that came whole, read again after the second round.
    QTest::newRow("copy missed blocks, nothing held, block 0 empty once")
        << true << Numbers{} << Numbers{0} << Numbers{} << 7 << QStringList{range(0, 4), range(0, 4), range(1, 1)};
    QTest::newRow("copy missed blocks, nothing held, inside one reply")
        << true << Numbers{} << Numbers{} << Numbers{} << 2 << QStringList{range(0, 4), range(0, 0)};
    QTest::newRow("whole copy, nothing held") << false << Numbers{} << Numbers{} << Numbers{} << 1
                                              << QStringList{range(0, 4), range(0, 0)};
    QTest::newRow("whole copy over held blocks") << false << Numbers{0, 2} << Numbers{} << Numbers{} << 1
                                                 << QStringList{range(0, 4), range(0, 0)};
    // Told by the check block the reply brings again: the rest of the reply
    // is not the next file's.
    QTest::newRow("whole copy, the check block twice around the new recording")
        << false << Numbers{} << Numbers{} << Numbers{0} << 1 << QStringList{range(0, 4)};
    QTest::newRow("copy missed blocks, the check block twice around the new recording")
        << true << Numbers{} << Numbers{} << Numbers{0} << 1 << QStringList{range(0, 4)};
}

// The cases the copies stored as one file before: a run of a file the
// project holds no whole block of, read in rounds or in one reply around a
// new recording, and a whole copy with a new recording inside its reply.
// Nothing of them is stored, the copy says why, and goes on with the next
// file.
void CopyTasksTest::aRecordingMadeAnewInsideACopyIsNotStored()
{
    QFETCH(bool, missedOnly);
    QFETCH(Numbers, held);
    QFETCH(Numbers, empty);
    QFETCH(Numbers, twice);
    QFETCH(int, anewAfter);
    QFETCH(QStringList, asked);
    CopyFixture tool;
    FakeRecorder::File gamma = recordedFile("GAMA", 5);
    gamma.emptyOnce = empty;
    gamma.duplicateOnce = twice;
    gamma.anewAfterBlocks = anewAfter;
    tool.add(gamma);
    tool.add(recordedFile("DIRD", 1));
    for (std::uint32_t block : held)
        tool.memory->setBlock("GAMA", block, tool.block("GAMA", block));
    const std::map<std::uint32_t, QByteArray> before = tool.memory->findItem("GAMA")->blocks;
    tool.copy({"GAMA", "DIRD"}, missedOnly);

    QVERIFY(tool.driver.done());
    const QStringList requests = tool.driver.requestList();
    QCOMPARE(requests, (QStringList{"Rcdr(GAMA/S)"} + asked
                        + QStringList{"Rcdr(DIRD/S)", "Rcdr(DIRD/D:00000000:00000000)", "Rcdr(DIRD/D:00000000:00000000)"}));
    QCOMPARE(tool.memory->findItem("GAMA")->blocks, before);
    QCOMPARE(tool.held("DIRD"), Numbers{0});
    const QString why = QStringLiteral("GAMA (the tool recorded it anew during the copy: blocks that could not be "
                                       "shown to be of one recording were not stored)");
    QVERIFY(tool.driver.messages.contains("Not copied: " + why));
    QCOMPARE(tool.driver.task->outcome(), "skipped: " + why);
}

void CopyTasksTest::aBlockHeldCutShortBeyondARunChecksIt_data()
{
    QTest::addColumn<bool>("anew");
    QTest::addColumn<QStringList>("asked");
    const auto range = gamaBlocks;
    QTest::newRow("the same recording")
        << false << QStringList{range(290, 290), range(0, 255), range(290, 290), range(255, 255), range(256, 299),
                                range(255, 255)};
    QTest::newRow("recorded anew before the copy") << true << QStringList{range(290, 290)};
}

// A file of more blocks than one run, of which the project holds only block
// 290, cut short: the first run is read between two reads of that block, so
// that it never stores blocks of a recording other than the project's.
void CopyTasksTest::aBlockHeldCutShortBeyondARunChecksIt()
{
    QFETCH(bool, anew);
    QFETCH(QStringList, asked);
    constexpr int blocks = 300;
    static_assert(blocks > int(memutil::MissedBlocksCopy::maxRunBlocks));
    CopyFixture tool;
    const FakeRecorder::File first = recordedFile("GAMA", blocks);
    tool.add(first);
    tool.memory->setBlock("GAMA", 290, tool.block("GAMA", 290).left(64));
    if (anew) {
        FakeRecorder::File gamma = first;
        gamma.content = FakeRecorder::recordedAnew(first.content);
        tool.recorder.clearFiles();
        tool.recorder.addFile(gamma);
    }
    tool.copy({"GAMA"}, true);

    QVERIFY(tool.driver.done());
    const QStringList requests = tool.driver.requestList();
    QCOMPARE(requests, QStringList{"Rcdr(GAMA/S)"} + asked);
    const DownholeMemory::Item* item = tool.memory->findItem("GAMA");
    if (!anew) {
        QCOMPARE(*item->data(), first.content);
        QCOMPARE(tool.driver.task->outcome(), QString());
        return;
    }
    QCOMPARE(tool.held("GAMA"), Numbers{290});
    QCOMPARE(tool.driver.task->outcome(),
             QString("skipped: GAMA (the tool holds another recording: copy the file whole to replace the project's)"));
}

void CopyTasksTest::blocksThatNeverComeWholeAreGivenUp_data()
{
    QTest::addColumn<bool>("missedOnly");
    QTest::addColumn<int>("limit");       // blocks the tool sends at all (negative: every one)
    QTest::addColumn<Numbers>("cut");     // replies of block 0 cut to half
    QTest::addColumn<Numbers>("empty");   // replies of block 0 with no bytes
    QTest::addColumn<int>("requests");    // of block 0, read again once it came whole
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("told");
    const QString noMore = QStringLiteral("'GAMA' given up: no more blocks came");
    const QString neverWhole = QStringLiteral("'GAMA' given up: block 0 never came whole");
    QTest::newRow("copy, silent") << false << 0 << Numbers{} << Numbers{} << 1 << false << noMore;
    QTest::newRow("copy, an empty block") << false << -1 << Numbers{} << Numbers{0} << 1 << false << "";
    QTest::newRow("missed, silent") << true << 0 << Numbers{} << Numbers{} << 3 << false << neverWhole;
    QTest::newRow("missed, cut every time") << true << -1 << Numbers{0, 0, 0} << Numbers{} << 3 << false << neverWhole;
    QTest::newRow("missed, empty every time") << true << -1 << Numbers{} << Numbers{0, 0, 0} << 3 << false << neverWhole;
    QTest::newRow("missed, cut twice") << true << -1 << Numbers{0, 0} << Numbers{} << 4 << true << "";
    QTest::newRow("missed, empty once") << true << -1 << Numbers{} << Numbers{0} << 3 << true << "";
}

// A block that never comes, or comes only cut short or empty, is asked for a
// bounded number of times and stored never: the copy ends and says so.
void CopyTasksTest::blocksThatNeverComeWholeAreGivenUp()
{
    QFETCH(bool, missedOnly);
    QFETCH(int, limit);
    QFETCH(Numbers, cut);
    QFETCH(Numbers, empty);
    QFETCH(int, requests);
    QFETCH(bool, copied);
    QFETCH(QString, told);
    CopyFixture tool;
    FakeRecorder::File gamma = recordedFile("GAMA", 1);
    gamma.cutOnce = cut;
    gamma.emptyOnce = empty;
    tool.add(gamma);
    tool.recorder.setBlockLimit(limit);
    tool.copy({"GAMA"}, missedOnly);
    for (int i = 0; i < ToolCopyFilesHandler::timeoutsToGiveUp && !tool.driver.done(); ++i)
        tool.driver.timeOut();
    QVERIFY(tool.driver.done());
    QCOMPARE(tool.count("Rcdr(GAMA/D:00000000:00000000)"), requests);
    if (copied) {
        QCOMPARE(*tool.memory->findItem("GAMA")->data(), gamma.content);
        QCOMPARE(tool.driver.task->outcome(), QString());
        return;
    }
    QCOMPARE(tool.held("GAMA"), Numbers{});
    QCOMPARE(tool.driver.task->outcome(), QString("incomplete: GAMA 0/1 blocks"));
    if (!told.isEmpty())
        QVERIFY(tool.driver.messages.contains(told));
}

void CopyTasksTest::namesThatWouldChangeARequestAreSkipped_data()
{
    QTest::addColumn<int>("task");
    QTest::newRow("copy") << int(memutil::TaskCopyFiles);
    QTest::newRow("copy missed blocks") << int(memutil::TaskCopyMissedBlocks);
    QTest::newRow("erase") << int(memutil::TaskEraseFiles);
}

// "GAMA/Z" asked for as a status would erase GAMA; such names reach the
// document from a project file.
void CopyTasksTest::namesThatWouldChangeARequestAreSkipped()
{
    QFETCH(int, task);
    CopyFixture tool;
    tool.recorder.answer({"MPTx20MAcc01/?", "CCod:47"});
    tool.add(recordedFile("GAMA", 1));
    const std::vector<std::string> bad{"DIRD/Z", "A B", "X(1)", "Y)", "P;Q", "R|S", std::string("T\x01", 2), ""};
    std::vector<std::string> names = bad;
    names.push_back("GAMA");
    if (task == memutil::TaskEraseFiles) {
        auto* control = new ToolFileControlHander(QStringLiteral("Erasing"), tool.memory, nullptr);
        control->setFiles(names, "Z");
        tool.driver.attach(control);
    } else {
        tool.copy(names, task == memutil::TaskCopyMissedBlocks);
    }
    QVERIFY(tool.driver.done());
    for (const std::string& request : tool.driver.requests())
        for (const std::string& name : bad)
            if (!name.empty())
                QVERIFY2(request.find(name) == std::string::npos, request.c_str());
    QCOMPARE(tool.count("Rcdr(GAMA/S)"), 1);
    QVERIFY(tool.driver.task->outcome().startsWith("skipped: DIRD/Z, A B, X(1)"));
}

// For each file the command and the status call; only the file's own status
// reply (any case) moves on.
void CopyTasksTest::fileControlAdvancesOnTheFilesStatus()
{
    CopyFixture tool;
    tool.recorder.answer({"MPTx20MAcc01/?", "CCod:47"});
    for (const char* name : {"AAAA", "BBBB", "CCCC"})
        tool.add(recordedFile(name, 1));
    tool.recorder.setSilent(true);
    auto* control = new ToolFileControlHander(QStringLiteral("Opening"), tool.memory, nullptr);
    control->setFiles({"AAAA", "bbbb", "CCCC"}, "O");
    tool.driver.attach(control);
    QCOMPARE(control->progressWindow()->labelText(), QString("Opening 'AAAA'..."));

    const auto reply = [&](const QByteArray& text) {
        memutil::RecorderReply parsed;
        memutil::parseRecorderReply(text.toStdString(), parsed);
        return control->handleReply({}, parsed);
    };
    const QByteArray status = "|$" + tool.recorder.statusOf(tool.recorder.files().front()).toHex() + "|";
    QVERIFY(!reply("BBBB/S" + status));
    QVERIFY(!reply("AAAA/O:\"ok\""));
    QVERIFY(reply("aaaa/S" + status));
    tool.driver.step();
    QVERIFY(!reply("AAAA/S" + status));
    QVERIFY(reply("BBBB/S" + status));
    tool.driver.step();
    QVERIFY(reply("CCCC/S" + status));
    tool.driver.step();
    QVERIFY(control->isDone());
    QCOMPARE(tool.driver.requests(), (std::vector<std::string>{"Rcdr(AAAA/O)", "Rcdr(AAAA/S)", "Rcdr(bbbb/O)",
                                                               "Rcdr(bbbb/S)", "Rcdr(CCCC/O)", "Rcdr(CCCC/S)"}));
}

void CopyTasksTest::fileControlNeedsTheAccessStep_data()
{
    QTest::addColumn<bool>("access");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<std::uint32_t>("state");
    QTest::addColumn<int>("bytes");
    QTest::newRow("erase") << true << "Z" << std::uint32_t(FakeRecorder::Open) << 0;
    QTest::newRow("close and delete") << true << "C" << std::uint32_t(FakeRecorder::Close) << 256;
    QTest::newRow("erase without access") << false << "Z" << std::uint32_t(FakeRecorder::Open) << 256;
}

void CopyTasksTest::fileControlNeedsTheAccessStep()
{
    QFETCH(bool, access);
    QFETCH(QString, letter);
    QFETCH(std::uint32_t, state);
    QFETCH(int, bytes);
    CopyFixture tool;
    if (access)
        tool.recorder.answer({"MPTx20MAcc01/?", "CCod:47"});
    tool.add(recordedFile("GAMA", 2));
    tool.memory->setBlock("GAMA", 0, tool.block("GAMA", 0));
    tool.memory->setBlock("GAMA", 1, tool.block("GAMA", 1));
    auto* control = new ToolFileControlHander(QStringLiteral("Erasing"), tool.memory, nullptr);
    control->setFiles({"GAMA"}, letter.toStdString());
    tool.driver.attach(control);
    QVERIFY(tool.driver.done());
    const DownholeMemory::Item* item = tool.memory->findItem("GAMA");
    QCOMPARE(item->state(), state);
    QCOMPARE(item->bytes, std::uint32_t(bytes));
    // What was copied stays whatever became of the file on the tool.
    QCOMPARE(*item->data(), tool.recorder.files().front().content.isEmpty() ? recordedFile("GAMA", 2).content
                                                                             : tool.recorder.files().front().content);
    QCOMPARE(item->copiedFraction(), 1.0);
}

// Through the link: a copy that leaves a file short does not end as "Ready".
void CopyTasksTest::linkReportsAShortCopy()
{
    testsupport::FakeToolTransport bus;
    FakeRecorder recorder;
    FakeRecorder::File gamma = recordedFile("GAMA", 5);
    gamma.dropOnce = {2};
    recorder.addFile(gamma);
    recorder.addFile(recordedFile("DIRD", 3));
    bus.setTool(recorder.responder());
    bus.reportBusConnected(true);
    auto memory = std::make_shared<DownholeMemory>();
    memory->toolInfo().setRecorderType(0);
    ToolConnection connection(memory);
    QSignalSpy messages(&connection, &ToolConnection::message);
    QSignalSpy states(&connection, &ToolConnection::stateChanged);

    connection.startTask(memutil::TaskCopyFiles, {"GAMA", "DIRD"});
    QTRY_VERIFY_WITH_TIMEOUT(connection.isIdle(), waitMs);
    QCOMPARE(messages.last().at(0).toString(), QString("Ready - incomplete: GAMA 4/5 blocks"));
    QCOMPARE(states.size(), 2);

    connection.startTask(memutil::TaskCopyMissedBlocks, {"GAMA", "DIRD"});
    QTRY_VERIFY_WITH_TIMEOUT(connection.isIdle(), waitMs);
    QCOMPARE(messages.last().at(0).toString(), QString("Ready"));
    QCOMPARE(*memory->findItem("GAMA")->data(), gamma.content);

    // Copied again whole, a block lost on the way: the blocks held stay, and the status says so.
    gamma.dropOnce = {2};
    recorder.clearFiles();
    recorder.addFile(gamma);
    connection.startTask(memutil::TaskCopyFiles, {"GAMA"});
    QTRY_VERIFY_WITH_TIMEOUT(connection.isIdle(), waitMs);
    QCOMPARE(messages.last().at(0).toString(),
             QString("Ready - not replaced: GAMA (4 of 5 blocks came whole; the copy held before stays)"));
    QCOMPARE(memory->findItem("GAMA")->heldBlockCount(), 5u);
    QCOMPARE(*memory->findItem("GAMA")->data(), gamma.content);
    bus.reportBusConnected(false);
}

void CopyTasksTest::cancelKeepsWhatWasChecked_data()
{
    QTest::addColumn<int>("task");
    QTest::addColumn<Numbers>("held");     // GAMA's blocks held whole before
    QTest::addColumn<int>("limit");        // blocks the tool sends, then nothing
    QTest::addColumn<QString>("lastRead"); // the copy's message of the last block that came
    QTest::addColumn<Numbers>("kept");
    // Blocks 0 and 1 came, not yet read again: neither is stored.
    QTest::newRow("whole copy") << int(memutil::TaskCopyFiles) << Numbers{} << 2 << "Reading 'GAMA': 2 of 5 blocks"
                                << Numbers{};
    // Block 1 came between two reads of block 0 and is stored; block 3
    // came after a read of block 2, which is not read again.
    QTest::newRow("copy missed blocks") << int(memutil::TaskCopyMissedBlocks) << Numbers{0, 2, 4} << 5
                                        << "Reading 'GAMA': 4 of 5 blocks" << Numbers{0, 1, 2, 4};
}

// Cancel in the copy window: the task ends at once; the blocks a copy
// showed to be of one recording stay, the others are not stored.
void CopyTasksTest::cancelKeepsWhatWasChecked()
{
    QFETCH(int, task);
    QFETCH(Numbers, held);
    QFETCH(int, limit);
    QFETCH(QString, lastRead);
    QFETCH(Numbers, kept);
    testsupport::FakeToolTransport bus;
    FakeRecorder recorder;
    const FakeRecorder::File gamma = recordedFile("GAMA", 5);
    recorder.addFile(gamma);
    recorder.setBlockLimit(limit);
    bus.setTool(recorder.responder());
    bus.reportBusConnected(true);
    auto memory = std::make_shared<DownholeMemory>();
    memory->toolInfo().setRecorderType(0);
    memory->setStatus("GAMA", recorder.statusOf(gamma));
    for (std::uint32_t block : held)
        memory->setBlock("GAMA", block, gamma.content.mid(block * 128, 128));
    ToolConnection connection(memory);
    QSignalSpy messages(&connection, &ToolConnection::message);
    connection.startTask(task, {"GAMA"});
    QPointer<memutil::CopyProgressDialog> window =
        static_cast<ToolCopyFilesHandler*>(connection.runningTask())->progressWindow();
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(messages.begin(), messages.end(),
                                         [&lastRead](const QList<QVariant>& message) { return message.at(0) == lastRead; }),
                             waitMs);

    QTest::mouseClick(window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    QVERIFY(connection.isIdle());
    QCOMPARE(messages.last().at(0).toString(), QString("Operation cancelled"));
    Numbers stored;
    for (const auto& [number, bytes] : memory->findItem("GAMA")->blocks) {
        QCOMPARE(bytes, gamma.content.mid(number * 128, 128));
        stored.push_back(number);
    }
    QCOMPARE(stored, kept);
    QTRY_VERIFY_WITH_TIMEOUT(!window, waitMs);
    bus.reportBusConnected(false);
}

void CopyTasksTest::progressShowsBlocksAndBytes()
{
    CopyFixture tool;
    tool.add(recordedFile("GAMA", 5));
    tool.recorder.setBlockLimit(3);
    auto* task = tool.copy({"GAMA"}, false);
    QCOMPARE(tool.driver.messages.last(), QString("Reading 'GAMA': 3 of 5 blocks"));
    QCOMPARE(task->progressWindow()->findChild<QProgressBar*>("pbCurrent")->value(), 3 * 128);
    QCOMPARE(task->progressWindow()->findChild<QLabel*>("lblFrom")->text(), QString("GAMA"));
    QCOMPARE(task->progressWindow()->findChild<QLabel*>("lblTo")->text(), QString("Current project"));
    // Blocks not yet shown to be of one recording are not in the project.
    QCOMPARE(tool.memory->index(0, DownholeMemory::ColumnCopied).data().toString(), QString("  0.00%"));
}

VELMORA_TEST_MAIN(CopyTasksTest)
#include "tst_copy_tasks.moc"
