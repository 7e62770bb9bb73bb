// The burn thread against FakeBootloader: a whole run with its log, states,
// progress and Break enabling; the power-up delay on a manual clock; files
// and settings refused before the port opens; a foreign device, a block that
// is not blank, a block that reads back different, breaking off.
#include "base/PostedEvents.h"
#include "firmware/BootloaderLink.h"
#include "firmware/BurnEvents.h"
#include "firmware/BurnThread.h"
#include "tests/support/FakeBootloader.h"
#include "tests/support/FirmwareFiles.h"
#include "tests/support/ManualLinkClock.h"
#include "tests/support/TestMain.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace firmware;
using testsupport::FakeBootloader;
using testsupport::ManualLinkClock;

namespace {

constexpr int kLong = 30000;

// What the thread posts to its parent, in order.
class BurnRecorder : public QObject {
public:
    struct Entry {
        bool message = true;
        int kind = 0;
        QString text;
        int value = 0;
    };

    std::vector<Entry> entries;

    // Log lines; error lines start with "error: ".
    QStringList log() const
    {
        QStringList lines;
        for (const Entry& entry : entries)
            if (entry.message && entry.kind != BurnMessageEvent::StateLabel)
                lines << (entry.kind == BurnMessageEvent::Error ? QStringLiteral("error: ") : QString()) + entry.text;
        return lines;
    }
    QStringList labels() const
    {
        QStringList texts;
        for (const Entry& entry : entries)
            if (entry.message && entry.kind == BurnMessageEvent::StateLabel)
                texts << entry.text;
        return texts;
    }
    QString label() const { return labels().value(labels().size() - 1); }
    // The progress values the turns posted while the label was this one
    // (not the 0 with which each state is entered, just before its Break enabling).
    QList<int> values(const QString& label) const
    {
        QList<int> found;
        QString current;
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            const bool entering = i + 1 < entries.size() && !entries[i + 1].message
                && entries[i + 1].kind == BurnProgressEvent::BreakEnabled;
            if (entry.message && entry.kind == BurnMessageEvent::StateLabel)
                current = entry.text;
            else if (!entry.message && entry.kind == BurnProgressEvent::Value && current == label && !entering)
                found << entry.value;
        }
        return found;
    }
    // The Break enabling in force when each label was shown.
    QMap<QString, int> breakEnabledByLabel() const
    {
        QMap<QString, int> found;
        int enabled = -1;
        for (const Entry& entry : entries) {
            if (!entry.message && entry.kind == BurnProgressEvent::BreakEnabled)
                enabled = entry.value;
            else if (entry.message && entry.kind == BurnMessageEvent::StateLabel)
                found[entry.text] = enabled;
        }
        return found;
    }

protected:
    void customEvent(QEvent* event) override
    {
        acquirePosted(event);
        if (event->type() == BurnMessageEvent::eventType) {
            const auto* message = static_cast<BurnMessageEvent*>(event);
            entries.push_back({true, message->kind, message->text, 0});
        } else if (event->type() == BurnProgressEvent::eventType) {
            const auto* progress = static_cast<BurnProgressEvent*>(event);
            entries.push_back({false, progress->kind, {}, progress->value});
        }
    }
};

QByteArray pattern(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes += char((i * 13 + 5) % 256);
    return bytes;
}

// A thread on a fake board, with the test key in the settings. A board that
// always answers can have its answers awaited on a clock that stands still,
// so that no answer a loaded machine delays passes for silence.
struct Rig {
    enum class Answers { Timed, Awaited };
    explicit Rig(Answers answers = Answers::Timed)
        : thread(&recorder, clock,
                 answers == Answers::Awaited ? std::shared_ptr<const LinkClock>(std::make_shared<ManualLinkClock>())
                                             : steadyLinkClock())
    {
    }

    QTemporaryDir dir;
    FakeBootloader board;
    BurnRecorder recorder;
    std::shared_ptr<ManualLinkClock> clock = std::make_shared<ManualLinkClock>();
    BurnThread thread;
    QString file = dir.filePath(QStringLiteral("firmware.txt"));

    // Writes the firmware file: 600 bytes at 0x3100 and 11 22 33 at 0x3400 unless other data is given.
    bool makeFile(QStringList arguments = {})
    {
        if (!arguments.contains(QStringLiteral("--data")))
            arguments << QStringLiteral("--data") << QStringLiteral("0x3100:") + QString::fromLatin1(pattern(600).toHex())
                      << QStringLiteral("--data") << QStringLiteral("0x3400:112233");
        if (!arguments.contains(QStringLiteral("--device")))
            arguments << QStringLiteral("--device") << QStringLiteral("0x300");
        if (!arguments.contains(QStringLiteral("--baudrate")))
            arguments << QStringLiteral("--baudrate") << QStringLiteral("115200");
        QString error;
        const bool made = testsupport::makeFirmwareFile(file, arguments, &error);
        if (!made)
            qWarning("%s", qPrintable(error));
        return made;
    }
    void start() { thread.start(board.portPath(), file); }
    // Waits for the power-up delay's first turn. A version answer that a
    // loaded machine read late may be taken for noise and asked again a
    // second later: the clock moves on for it.
    bool waitForDelay()
    {
        const auto delaying = [&] { return recorder.label() == QStringLiteral("Delay") && !recorder.values("Delay").isEmpty(); };
        qsizetype paced = 0;
        return QTest::qWaitFor([&] {
            const qsizetype told = recorder.log().filter(QStringLiteral("answer to the version request cannot be read")).size();
            if (told > paced) {
                paced = told;
                clock->advanceMs(BurnThread::stepDeadlineMs);
            }
            return delaying() || !thread.isRunning();
        }, kLong);
    }
    // Lets the power-up delay pass as soon as it begins.
    bool passPowerUp()
    {
        // A turn of the delay shows its progress only after its deadline was set: a
        // clock moved before that would not bring the deadline nearer.
        if (!waitForDelay())
            return false;
        clock->advanceMs(BurnThread::powerUpMs);
        return true;
    }
    bool waitFinished() { return QTest::qWaitFor([&] { return thread.isFinished(); }, kLong); }
    // The whole run, the power-up delay let pass.
    bool runToEnd()
    {
        start();
        return passPowerUp() && waitFinished();
    }
    // The log once the thread's queued lines have arrived.
    QStringList deliveredLog()
    {
        QCoreApplication::sendPostedEvents();
        return recorder.log();
    }
};

} // namespace

class BurnThreadTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void wholeRun_data();
    void wholeRun();
    void powerUpDelayCountsWithProbes();
    void refusedBeforeThePort_data();
    void refusedBeforeThePort();
    void foreignDevice();
    void badBlockIsErasedAgain();
    void aStrayAnswerCodeIsNoAnswer();
    void readBackMismatchFails();
    void lateReadBacksNeverVerifyABlock();
    void aStepWithoutAValidAnswerEndsTheRun_data();
    void aStepWithoutAValidAnswerEndsTheRun();
    void aRefusalIsAskedAgainAtTheStepsPace_data();
    void aRefusalIsAskedAgainAtTheStepsPace();
    void refusedProbesArePaced_data();
    void refusedProbesArePaced();
    void breakWhileVerifying();
    void breakWhileWaitingForTheDevice();
    void lostLineEndsTheRun();
};

void BurnThreadTest::init()
{
    QSettings().clear();
    testsupport::storeFirmwareTestKey();
}

void BurnThreadTest::wholeRun_data()
{
    QTest::addColumn<bool>("echo");
    QTest::newRow("two wires") << false;
    QTest::newRow("one wire") << true;
}

void BurnThreadTest::wholeRun()
{
    QFETCH(bool, echo);
    Rig rig(Rig::Answers::Awaited);
    QVERIFY(rig.board.isValid());
    rig.board.setEcho(echo);
    rig.board.setVersions(FakeBootloader::versionWord(1, 2, 3), FakeBootloader::versionWord(4, 5, 6));
    rig.board.fillMemory(0x8000, QByteArray(64, 0x00)); // the old program, erased first
    QVERIFY(rig.makeFile({"--link", echo ? "1" : "0", "--target", "pulser <main>", "--version", "3.1"}));
    QVERIFY(rig.runToEnd());

    const QStringList expected{
        "Uploading firmware: 'pulser &lt;main&gt;' 3.1",
        "Waiting for device on '" + rig.board.portPath() + "'...",
        "Found device bootloader: v1.2.3",
        "Existing firmware: v4.5.6",
        "Powerup delay...",
        "<b>DO NOT TURN OFF</b> device during programming",
        "Erasing...",
        "Erase successful",
        "Blank Checking...",
        "Blank check complete, device is blank",
        "Programming...",
        "Programming complete",
        "Verifying...",
        "Verification successful",
        "Reset device",
        "<b>Complete</b>",
    };
    QCOMPARE(rig.deliveredLog(), expected);
    QCOMPARE(rig.recorder.label(), QString());

    // Each block written once, the board holds the image, one reset at the end.
    QStringList writes;
    for (const auto& request : rig.board.requests(CommandWrite))
        writes << QStringLiteral("%1/%2").arg(request.argument, 0, 16).arg(request.data.size());
    QCOMPARE(writes, (QStringList{"3100/512", "3300/88", "3400/4"}));
    QCOMPARE(rig.board.memory(0x3100, 600), pattern(600));
    QCOMPARE(rig.board.memory(0x3400, 4).toHex(), QByteArray("112233ff"));
    QCOMPARE(rig.board.memory(0x8000, 64), QByteArray(64, char(0xFF)));
    QCOMPARE(rig.board.requests(CommandReset).size(), size_t(1));
    QCOMPARE(rig.board.requests().back().command, uint8_t(CommandReset));

    // Break is offered in every state.
    const QMap<QString, int> breakable = rig.recorder.breakEnabledByLabel();
    QCOMPARE(breakable.value("Waiting for device"), 1);
    QCOMPARE(breakable.value("Delay"), 1);
    QCOMPARE(breakable.value("Erasing"), 1);
    QCOMPARE(breakable.value("Blank Checking"), 1);
    QCOMPARE(breakable.value("Programming"), 1);
    QCOMPARE(breakable.value("Verifying"), 1);
    QCOMPARE(breakable.value("Reset"), 1);
    QCOMPARE(breakable.value(""), 1);
    // Progress runs over the image's addresses.
    QCOMPARE(rig.recorder.values("Programming"), (QList<int>{0x3100, 0x3300, 0x3400}));
}

void BurnThreadTest::powerUpDelayCountsWithProbes()
{
    Rig rig;
    QVERIFY(rig.makeFile());
    rig.start();
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.label(), QStringLiteral("Delay"), kLong);
    const auto probes = [&] {
        size_t count = 0;
        for (const auto& request : rig.board.requests(CommandBlankCheck))
            count += request.argument == BootloaderLink::probeAddress ? 1 : 0;
        return count;
    };
    QTRY_VERIFY_WITH_TIMEOUT(probes() >= 3, kLong);
    rig.clock->advanceMs(1000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.recorder.values("Delay").contains(1000), kLong);
    rig.clock->advanceMs(2000);
    QTRY_VERIFY_WITH_TIMEOUT(rig.recorder.labels().contains(QStringLiteral("Erasing")), kLong);
    QVERIFY(rig.waitFinished());

    const QList<int> values = rig.recorder.values("Delay");
    QCOMPARE(values.front(), 0);
    QCOMPARE(values.back(), 3000);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    // One probe each turn.
    QCOMPARE(size_t(values.size()), probes());
    QVERIFY(rig.board.requests(CommandErase).front().startUs > rig.board.requests(CommandVersion).back().startUs);
}

void BurnThreadTest::refusedBeforeThePort_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("setting");   // a setting, or "file" for another file name
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("portPath");
    QTest::addColumn<QString>("error");

    QTest::newRow("data above 64 KiB") << QStringList{"--data", "0x3100:01", "--data", "0x10000:0203"} << QString()
                                       << QVariant() << QString()
                                       << "Can't program this file. The image holds data at 10000, beyond the device's 64 KiB";
    QTest::newRow("no data") << QStringList{"--data", "0x3100:"} << QString() << QVariant() << QString()
                             << "Can't program this file. The image holds no data";
    QTest::newRow("wrong key") << QStringList{"--key", "Another-Key-0000"} << QString() << QVariant() << QString()
                               << "Can't open input file. Wrong firmware file";
    QTest::newRow("short key setting") << QStringList{} << "firmware/key" << QVariant("short") << QString()
                                       << "The setting \"firmware/key\" must be 16 characters";
    QTest::newRow("long key setting") << QStringList{} << "firmware/key" << QVariant("0123456789abcdef0") << QString()
                                      << "The setting \"firmware/key\" must be 16 characters";
    QTest::newRow("guard out of range") << QStringList{} << "bootloader/erase_guard" << QVariant(70000) << QString()
                                        << "The setting \"bootloader/erase_guard\" must be a number from 0 to 65535";
    QTest::newRow("guard not a number") << QStringList{} << "bootloader/erase_guard" << QVariant("x") << QString()
                                        << "The setting \"bootloader/erase_guard\" must be a number from 0 to 65535";
    QTest::newRow("no such port") << QStringList{} << QString() << QVariant() << "/dev/no-such-tty"
                                  << "Can't open serial port '/dev/no-such-tty'. ";
    QTest::newRow("no such file") << QStringList{} << "file" << QVariant("missing.txt") << QString()
                                  << "Can't open input file. No such file or directory";
}

void BurnThreadTest::refusedBeforeThePort()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, setting);
    QFETCH(QVariant, value);
    QFETCH(QString, portPath);
    QFETCH(QString, error);
    Rig rig;
    QVERIFY(rig.makeFile(arguments));
    if (setting == QStringLiteral("file"))
        rig.file = rig.dir.filePath(value.toString());
    else if (!setting.isEmpty())
        QSettings().setValue(setting, value);
    rig.thread.start(portPath.isEmpty() ? rig.board.portPath() : portPath, rig.file);
    QVERIFY(rig.waitFinished());
    const QStringList log = rig.deliveredLog();
    QCOMPARE(log.size(), portPath.isEmpty() ? 1 : 2);
    QVERIFY2(log.back().startsWith("error: " + error), qPrintable(log.back()));
    QVERIFY(!log.back().contains(testsupport::firmwareTestKey));
    QVERIFY(rig.recorder.labels().isEmpty());
    QTest::qWait(50);
    QVERIFY(rig.board.requests().empty());
}

void BurnThreadTest::foreignDevice()
{
    Rig rig;
    rig.board.setDevice(0x301);
    QVERIFY(rig.makeFile());
    // As every run: a version answer a loaded machine read late is asked
    // again at the next second of the test's clock.
    QVERIFY(rig.runToEnd());
    const QStringList log = rig.deliveredLog();
    QCOMPARE(log.mid(log.size() - 3),
             (QStringList{"Existing firmware: v1.0.0",
                          "error: Device is not supported: the device reports id 769, the file is made for id 768",
                          "error: <b>Failed</b>"}));
    QVERIFY(rig.board.requests(CommandErase).empty());
    QVERIFY(rig.board.requests(CommandReset).empty());
}

void BurnThreadTest::badBlockIsErasedAgain()
{
    Rig rig;
    rig.board.failNextBlankCheck(0x3100);
    QVERIFY(rig.makeFile());
    QVERIFY(rig.runToEnd());
    const QStringList log = rig.deliveredLog();
    const qsizetype bad = log.indexOf("error: Found bad memory block 03100:200");
    QVERIFY2(bad > 0, qPrintable(log.join('\n')));
    QCOMPARE(log.mid(bad - 1, 5), (QStringList{"Blank Checking...", "error: Found bad memory block 03100:200",
                                              "<b>DO NOT TURN OFF</b> device during programming", "Erasing...",
                                              "Erase successful"}));
    QCOMPARE(rig.board.requests(CommandErase).size(), size_t(2));
    QCOMPARE(log.back(), QStringLiteral("<b>Complete</b>"));
}

// The board sends a stray acceptance just before it refuses the first erase:
// before, "Erase successful" was logged for an erase that never was, and the
// refusal was read as the first blank check's answer.
void BurnThreadTest::aStrayAnswerCodeIsNoAnswer()
{
    Rig rig;
    rig.board.fillMemory(0x3100, QByteArray(16, 0x00)); // the old program
    rig.board.setEraseGuard(0x1234);
    rig.board.sendStrayBytes(QByteArray::fromHex("90"), CommandErase);
    QVERIFY(rig.makeFile());
    rig.start();
    QVERIFY(rig.passPowerUp());
    const QString unreadable = QStringLiteral("error: The device's answer to the erase cannot be read; asking again in 1 s");
    QTRY_VERIFY_WITH_TIMEOUT(rig.recorder.log().contains(unreadable), kLong);
    QCOMPARE(rig.board.requests(CommandErase).size(), size_t(1));
    rig.board.setEraseGuard(FakeBootloader::defaultEraseGuard);
    rig.clock->advanceMs(BurnThread::stepDeadlineMs);
    QVERIFY(rig.waitFinished());

    const QStringList log = rig.deliveredLog();
    QCOMPARE(log.mid(log.indexOf("Erasing..."), 4),
             (QStringList{"Erasing...", unreadable, "Erase successful", "Blank Checking..."}));
    QCOMPARE(log.filter("refused"), QStringList());
    QCOMPARE(log.back(), QStringLiteral("<b>Complete</b>"));
    QCOMPARE(rig.board.requests(CommandErase).size(), size_t(2));
    QCOMPARE(rig.board.memory(0x3100, 600), pattern(600));
}

void BurnThreadTest::readBackMismatchFails()
{
    Rig rig;
    rig.board.flipReadBack(0x3105);
    QVERIFY(rig.makeFile());
    QVERIFY(rig.runToEnd());
    const QStringList log = rig.deliveredLog();
    QVERIFY2(log.contains("error: Data no match 03100:200"), qPrintable(log.join('\n')));
    QVERIFY(!log.contains("Verification successful"));
    QVERIFY(!log.contains("Reset device"));
    QVERIFY(!log.contains("<b>Complete</b>"));
    QCOMPARE(log.back(), QStringLiteral("error: <b>Failed</b>"));
    QVERIFY(rig.board.requests(CommandReset).empty());
    // Every block was still read, so that every mismatch is listed. A read
    // answered too late on a loaded machine is asked again, so blocks are counted.
    std::set<uint16_t> blocksRead;
    for (const auto& request : rig.board.requests(CommandRead))
        blocksRead.insert(request.argument);
    QCOMPARE(blocksRead.size(), size_t(3));
}

// A board whose read-backs come later than the link waits for them: each
// reply then comes in the time of the request after its own. Two equal blocks
// must not pass for each other: the second, which reads back wrong, is never
// taken as verified by the first one's reply.
void BurnThreadTest::lateReadBacksNeverVerifyABlock()
{
    Rig rig;
    const int readMs = 300; // the link's time for a read-back
    rig.board.answerLate(CommandRead, readMs * 3 / 2);
    rig.board.flipReadBack(0x3305);
    QVERIFY(rig.makeFile({"--data", "0x3100:" + QString::fromLatin1(QByteArray(1024, 0x00).toHex())}));
    rig.start();
    QVERIFY(rig.passPowerUp());
    // Step deadlines pass as the test moves the clock on; answers have their own.
    QVERIFY(QTest::qWaitFor([&] {
        rig.clock->advanceMs(50);
        return rig.thread.isFinished();
    }, 60000));
    const QStringList log = rig.deliveredLog();
    QVERIFY2(!log.contains("Verification successful"), qPrintable(log.join('\n')));
    QCOMPARE(log.back(), QStringLiteral("error: <b>Failed</b>"));
    QVERIFY(rig.board.requests(CommandReset).empty());
}

void BurnThreadTest::aStepWithoutAValidAnswerEndsTheRun_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("reason");
    QTest::newRow("silent while erasing") << int(CommandErase) << "Erasing" << "error: Erase: no valid answer";
    QTest::newRow("silent while programming") << int(CommandWrite) << "Programming"
                                              << "error: Writing memory block 03100:200: no valid answer";
    QTest::newRow("silent while verifying") << int(CommandRead) << "Verifying"
                                            << "error: Verifying 03100:200: no valid answer";
}

// Each step has its deadline and a few retries; then the run fails with the reason.
void BurnThreadTest::aStepWithoutAValidAnswerEndsTheRun()
{
    QFETCH(int, command);
    QFETCH(QString, label);
    QFETCH(QString, reason);
    Rig rig;
    rig.board.silenceFrom(uint8_t(command));
    QVERIFY(rig.makeFile());
    rig.start();
    QVERIFY(rig.passPowerUp());
    QTRY_COMPARE_WITH_TIMEOUT(rig.recorder.label(), label, kLong);
    // Each deadline passes once the command was tried again after it.
    for (int deadline = 0; deadline <= BurnThread::maxRetries && rig.thread.isRunning(); ++deadline) {
        const size_t tried = rig.board.requests(uint8_t(command)).size();
        rig.clock->advanceMs(BurnThread::stepDeadlineMs);
        QVERIFY(QTest::qWaitFor([&] { return rig.board.requests(uint8_t(command)).size() > tried + 1 || rig.thread.isFinished(); }, kLong));
    }
    QVERIFY(rig.waitFinished());
    const QStringList log = rig.deliveredLog();
    QVERIFY2(log.at(log.size() - 2).startsWith(reason), qPrintable(log.join('\n')));
    QCOMPARE(log.back(), QStringLiteral("error: <b>Failed</b>"));
    QVERIFY(rig.board.requests(CommandReset).empty());
}

void BurnThreadTest::aRefusalIsAskedAgainAtTheStepsPace_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("garbage"); // the board's answer; none: it refuses
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("givenUp");
    QTest::newRow("the version") << int(CommandVersion) << QByteArray()
                                 << "error: The device refused the version request; asking again in 1 s"
                                 << "error: The device refused the version request 4 times; the run is given up";
    QTest::newRow("erase, another erase guard")
        << int(CommandErase) << QByteArray()
        << "error: The device refused the erase (erase guard setting \"bootloader/erase_guard\"); asking again in 1 s"
        << "error: The device refused the erase 4 times; the run is given up. Check the erase guard setting "
           "\"bootloader/erase_guard\"";
    QTest::newRow("every write") << int(CommandWrite) << QByteArray()
                                 << "error: The device refused to write memory block 03100:200; asking again in 1 s"
                                 << "error: The device refused to write memory block 03100:200 4 times; the run is given up";
    QTest::newRow("every blank check")
        << int(CommandBlankCheck) << QByteArray()
        << "error: The device refused the blank check of memory block 03100:200; asking again in 1 s"
        << "error: The device refused the blank check of memory block 03100:200 4 times; the run is given up";
    QTest::newRow("every read") << int(CommandRead) << QByteArray()
                                << "error: The device refused to read back memory block 03100:200; asking again in 1 s"
                                << "error: The device refused to read back memory block 03100:200 4 times; the run is given up";
    // A board heard at another line speed: noise, with answer codes in it.
    const QByteArray noise = QByteArray::fromHex("f88000fe9070a080e6");
    const auto unreadable = [](const char* request) {
        return QStringList{QStringLiteral("error: The device's answer to %1 cannot be read; asking again in 1 s").arg(request),
                           QStringLiteral("error: The device's answer to %1 could not be read 4 times; the run is given up").arg(request)};
    };
    const QList<std::tuple<const char*, int, const char*>> requests{
        {"version", CommandVersion, "the version request"},
        {"erase", CommandErase, "the erase"},
        {"write", CommandWrite, "the write of memory block 03100:200"},
        {"blank check", CommandBlankCheck, "the blank check of memory block 03100:200"},
        {"read", CommandRead, "the read-back of memory block 03100:200"},
    };
    for (const auto& [name, command, request] : requests) {
        const QStringList texts = unreadable(request);
        QTest::addRow("noise for the %s", name) << command << noise << texts[0] << texts[1];
    }
    // Answers that are whole but not the command's.
    const QStringList version = unreadable("the version request");
    QTest::newRow("the version answered as a write") << int(CommandVersion) << QByteArray::fromHex("90") << version[0] << version[1];
    QTest::newRow("a version reply without the device id")
        << int(CommandVersion) << QByteArray::fromHex("801e000001008310020e") << version[0] << version[1];
    const QStringList erase = unreadable("the erase");
    QTest::newRow("the erase answered not blank") << int(CommandErase) << QByteArray::fromHex("70") << erase[0] << erase[1];
    const QStringList read = unreadable("the read-back of memory block 03100:200");
    QTest::newRow("a read answered as a write") << int(CommandRead) << QByteArray::fromHex("90") << read[0] << read[1];
}

// A board that refuses a command, or answers it with what cannot be read,
// does so at once. The answer is said as what it is, asked again once per
// step's deadline, and after the retries the run fails naming it; before, a
// refusal passed for silence: the board got some fifteen hundred erases in
// the four seconds, a hundred writes, thousands of blank checks, reads or
// version requests, with as many error lines or none, and noise that held
// answer codes passed for progress.
void BurnThreadTest::aRefusalIsAskedAgainAtTheStepsPace()
{
    QFETCH(int, command);
    QFETCH(QByteArray, garbage);
    QFETCH(QString, refused);
    QFETCH(QString, givenUp);
    Rig rig;
    if (!garbage.isEmpty())
        rig.board.garble(uint8_t(command), garbage);
    else if (command == CommandErase)
        rig.board.setEraseGuard(0x1234);
    else
        rig.board.refuse(uint8_t(command));
    // The power-up delay's probes are blank checks too: they are not counted.
    const auto asked = [&rig, command] {
        std::vector<testsupport::BootloaderRequest> requests = rig.board.requests(uint8_t(command));
        std::erase_if(requests, [](const auto& request) { return request.argument == BootloaderLink::probeAddress; });
        return requests;
    };
    QVERIFY(rig.makeFile());
    rig.start();
    if (command != CommandVersion)
        QVERIFY(rig.passPowerUp());
    for (size_t count = 1; count <= size_t(1 + BurnThread::maxRetries); ++count) {
        QTRY_COMPARE_WITH_TIMEOUT(asked().size(), count, kLong);
        // Told once the next time is set: an unreadable answer is read to its end first.
        if (count <= size_t(BurnThread::maxRetries))
            QTRY_COMPARE_WITH_TIMEOUT(size_t(rig.recorder.log().count(refused)), count, kLong);
        // The clock stands still: however long the thread turns, it asks no more.
        QTest::qWait(300);
        QCOMPARE(asked().size(), count);
        rig.clock->advanceMs(BurnThread::stepDeadlineMs);
    }
    QVERIFY(rig.waitFinished());
    QCOMPARE(asked().size(), size_t(1 + BurnThread::maxRetries));
    const uint16_t argument = command == CommandErase ? BootloaderLink::eraseArgument : command == CommandVersion ? 0 : 0x3100;
    for (const auto& request : asked())
        QCOMPARE(request.argument, argument);
    if (command != CommandRead)
        QVERIFY(rig.board.requests(CommandRead).empty());
    if (command == CommandVersion)
        QVERIFY(rig.board.requests(CommandErase).empty());
    QVERIFY(rig.board.requests(CommandReset).empty());
    const QStringList log = rig.deliveredLog();
    QCOMPARE(log.count(refused), BurnThread::maxRetries);
    QCOMPARE(log.filter(QStringLiteral("no valid answer")), QStringList());
    QCOMPARE(log.at(log.size() - 2), givenUp);
    QCOMPARE(log.back(), QStringLiteral("error: <b>Failed</b>"));
    // Nothing the noise held passed for progress.
    const QStringList progress{"Found device bootloader", "Erase successful", "Found bad memory block", "Programming complete"};
    const auto reached = [&log](const char* step) { return !log.filter(QLatin1String(step)).isEmpty(); };
    if (command == CommandVersion)
        for (const QString& line : progress)
            QVERIFY2(!reached(qPrintable(line)), qPrintable(log.join('\n')));
    if (command == CommandErase)
        QVERIFY2(!reached("Erase successful"), qPrintable(log.join('\n')));
}

// The power-up probes' answers do not count, but a board that refuses them or
// answers noise is probed once a second, and told so.
void BurnThreadTest::refusedProbesArePaced_data()
{
    QTest::addColumn<QByteArray>("garbage");
    QTest::addColumn<QString>("told");
    QTest::newRow("refused") << QByteArray() << "error: The device refused the power-up probe; probing again in 1 s";
    QTest::newRow("noise") << QByteArray::fromHex("f88000fe9070a0")
                           << "error: The device's answer to the power-up probe cannot be read; asking again in 1 s";
}

void BurnThreadTest::refusedProbesArePaced()
{
    QFETCH(QByteArray, garbage);
    QFETCH(QString, told);
    Rig rig;
    QVERIFY(rig.makeFile());
    const auto probes = [&] {
        size_t count = 0;
        for (const auto& request : rig.board.requests(CommandBlankCheck))
            count += request.argument == BootloaderLink::probeAddress ? 1 : 0;
        return count;
    };
    rig.start();
    QVERIFY(rig.waitForDelay());
    QCOMPARE(rig.recorder.label(), QStringLiteral("Delay"));
    if (garbage.isEmpty())
        rig.board.refuse(CommandBlankCheck);
    else
        rig.board.garble(CommandBlankCheck, garbage);
    // The probe answered before the fault came may be followed by one more.
    QTRY_VERIFY_WITH_TIMEOUT(rig.recorder.log().contains(told), kLong);
    const size_t paced = probes();
    QTest::qWait(300);
    QCOMPARE(probes(), paced);
    rig.clock->advanceMs(BurnThread::stepDeadlineMs);
    QTRY_COMPARE_WITH_TIMEOUT(probes(), paced + 1, kLong);
    QTest::qWait(300);
    QCOMPARE(probes(), paced + 1);
    rig.thread.stop();
    QCOMPARE(rig.deliveredLog().count(told), 2);
}

void BurnThreadTest::breakWhileVerifying()
{
    Rig rig;
    rig.board.silenceFrom(CommandRead);
    QVERIFY(rig.makeFile());
    rig.start();
    QVERIFY(rig.passPowerUp());
    QTRY_VERIFY_WITH_TIMEOUT(rig.recorder.log().contains("error: Error while verifying 03100:200"), kLong);
    QCOMPARE(rig.recorder.label(), QStringLiteral("Verifying"));
    rig.thread.stop();
    QCOMPARE(rig.deliveredLog().back(), QStringLiteral("Operation cancelled by user"));
    QVERIFY(rig.board.requests(CommandReset).empty());
}

void BurnThreadTest::breakWhileWaitingForTheDevice()
{
    Rig rig;
    rig.board.setAnswering(false);
    QVERIFY(rig.makeFile());
    rig.start();
    QTRY_VERIFY_WITH_TIMEOUT(rig.board.requests(CommandVersion).size() >= 3, kLong);
    QCOMPARE(rig.recorder.label(), QStringLiteral("Waiting for device"));
    rig.thread.stop();
    QVERIFY(rig.thread.isFinished());
    QCOMPARE(rig.deliveredLog().back(), QStringLiteral("Operation cancelled by user"));
}

void BurnThreadTest::lostLineEndsTheRun()
{
    Rig rig;
    rig.board.silenceFrom(CommandWrite);
    QVERIFY(rig.makeFile());
    rig.start();
    QVERIFY(rig.passPowerUp());
    QTRY_VERIFY_WITH_TIMEOUT(rig.recorder.log().contains("error: Error while writing memory block 03100:200"), kLong);
    // A pulled adapter ends the run at once, before any deadline.
    rig.board.hangUp();
    QVERIFY(rig.waitFinished());
    const QStringList log = rig.deliveredLog();
    QVERIFY2(log.at(log.size() - 2).startsWith("error: The serial line was lost."), qPrintable(log.join('\n')));
    QCOMPARE(log.back(), QStringLiteral("error: <b>Failed</b>"));
}

VELMORA_TEST_MAIN(BurnThreadTest)
#include "tst_burn_thread.moc"
