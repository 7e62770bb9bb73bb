// The "Digitize" tool bar on a real session: recording the decoder's raw ring
// into a file, replaying files into it, and the rule that a replay and the
// receiver's live samples never write the ring both.
#include "decoder/gui/DigitizeToolBar.h"

#include "base/Settings.h"
#include "comm/Biu03Connection.h"
#include "comm/MwdConfiguration.h"
#include "decoder/PressureDecoder.h"
#include "decoder/RawRingGate.h"
#include "session/SessionManager.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QFileDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cmath>

using testsupport::ModalAnswerer;

namespace {

// Key under which the two gate tests give the link a device entry before they toggle its modes;
// its value is used here only as that key.
constexpr uint8_t kInterfaceBlock = 0x4E;
// The question as ModalAnswerer records it when the file's configuration differs from the
// session's; the tests compare it with answers.seen() letter for letter, so it has to follow the
// bar's text exactly.
const char* const questionShown =
    "Digitize|The current receiver configuration is not match with replay file.\n"
    "Load receiver confiration from replay file?";

// The session is built in the constructor body, after the tensor is stored, which is why it is
// held in a unique_ptr: the logger must already carry the well's configuration when the
// SessionManager starts.
struct TestSession {
    explicit TestSession(const QByteArray& tensor = {})
    {
        // An empty tensor stores nothing, so the logger holds no tensor value when the session
        // starts.
        if (!tensor.isEmpty())
            logger->setValue("tensor", tensor, AbstractLogger::Raw);
        session = std::make_unique<SessionManager>(logger);
    }
    // These accessors dereference without a check, so every test relies on the session having a
    // decoder and a link.
    PressureDecoder& decoder() const { return *session->pressureDecoder(); }
    SampleRing& ring() const { return decoder().rawRing(); }
    Biu03Connection& link() const { return *session->biuConnection(); }

    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<SessionManager> session;
};

// The test drives the ticks itself; the bar's own timer must not add any.
QTimer* holdTicks(DigitizeToolBar& bar)
{
    auto* timer = bar.findChild<QTimer*>("tickTimer");
    // Blocking signals leaves the timer running with its interval set, which
    // recordThenReplayGivesTheSameSamples checks, while its timeouts reach no slot.
    timer->blockSignals(true);
    return timer;
}

// Reads the ring by its running index from from up to to minus one; with 0 and count() on a fresh
// ring this gives every sample appended to it.
std::vector<float> ringSamples(const SampleRing& ring, uint64_t from, uint64_t to)
{
    std::vector<float> samples;
    for (uint64_t i = from; i < to; ++i)
        samples.push_back(ring.at(i));
    return samples;
}

// For example, ramp(50, -0.5, 0.0625) gives -0.5, -0.4375, … up to -0.5 + 49 × 0.0625 = 2.5625.
std::vector<float> ramp(size_t count, float first, float step)
{
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = first + float(i) * step;
    return samples;
}

// Replays the whole file, tick by tick; the ring growth of each data tick.
std::vector<uint64_t> replayAll(DigitizeToolBar& bar, const SampleRing& ring)
{
    std::vector<uint64_t> growth;
    bar.onTimer();   // announces only
    // The guard of 10000 ticks bounds the loop if the bar never leaves Replaying.
    for (int guard = 0; bar.mode() == DigitizeToolBar::Replaying && guard < 10000; ++guard) {
        const uint64_t before = ring.count();
        bar.onTimer();
        // The tick that finds the end adds nothing, so a file read to its end gives a last entry
        // of 0, as in {80, 80, 20, 0}.
        growth.push_back(ring.count() - before);
    }
    return growth;
}

// The tolerance is relative above a magnitude of 1 and absolute below it: for an expected 4.0 the
// allowed error is 2e-6, for -0.5 it is 5e-7. This covers the six decimals a recorded sample
// keeps.
void compareToSixDecimals(const std::vector<float>& actual, const std::vector<float>& expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        QVERIFY2(std::fabs(actual[i] - expected[i]) <= 5e-7f * std::max(1.0f, std::fabs(expected[i])),
                 qPrintable(QString("sample %1: %2 instead of %3").arg(i).arg(actual[i]).arg(expected[i])));
}

// Header lines as rawPressureHeaderText writes them, ending in the configuration line; sample
// lines appended after it make a replay file.
QByteArray header(const std::string& configuration)
{
    return QByteArray::fromStdString(rawPressureHeaderText({"Velmora", "4.59", std::nullopt, 50, 0, configuration}));
}

// Truncating matters because dir is shared, so a row of a data-driven test overwrites the file an
// earlier row left. A failed QVERIFY here returns from this helper only.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The same entries, written last to first.
std::string reversedEntries(const std::string& text)
{
    // Parses the configuration into its map and writes each entry on its own, last key first, each
    // followed by ";". configurationQuestion uses this to get the same settings in another order.
    const QMixValueMap map = parseQMixCommands(text);
    std::string reversed;
    for (auto entry = map.rbegin(); entry != map.rend(); ++entry)
        reversed += qmixCommandText(QMixValueMap{*entry}, ";") + ";";
    return reversed;
}

} // namespace

// Every test makes its own sessions and bars. Only dir is shared across tests and rows, and init()
// checks it before each one.
class DigitizeToolBarTest : public QObject {
    Q_OBJECT
private slots:
    // Stores a qbus_network setting with mode 0 before any session is created.
    void initTestCase() { setSettingValue("qbus_network", R"({"mode":0})"); }
    void init() { QVERIFY(dir.isValid()); }

    void recordThenReplayGivesTheSameSamples();
    void appendedRecordingPlaysBoth();
    void configurationQuestion_data();
    void configurationQuestion();
    void aBarGoneWhileItAsksFreesTheGate();
    void playWaitsForLiveSamplesToStop();
    void liveSamplesWaitForTheReplay();
    void recordingThatCannotBeWrittenIsReported_data();
    void recordingThatCannotBeWrittenIsReported();
    void aFileOfNoSampleIsTold_data();
    void aFileOfNoSampleIsTold();
    void linesOfNoSampleTakeTicksOfTheirOwn();
    void newRecordingIsNamedAfterTheTime();

private:
    QTemporaryDir dir;
};

void DigitizeToolBarTest::recordThenReplayGivesTheSameSamples()
{
    const QString path = dir.filePath("rec.vrraw");
    TestSession source;
    DigitizeToolBar recorder(source.session->digitizeLinks());
    QTimer* ticks = holdTicks(recorder);
    // The recording runs across the end of the ring's storage.
    source.ring().append(std::vector<float>(SampleRing::size - 30, 1.0f));
    const std::vector<float> first = ramp(50, -0.5f, 0.0625f);   // negative currents too
    // A step that is not a binary fraction, so the six decimals written lose precision and the
    // comparison has to allow for it.
    const std::vector<float> second = ramp(130, 4.0f, 0.123457f);

    ModalAnswerer answers;
    answers.chooseNextFile(path);
    recorder.recordAction()->trigger();
    QCOMPARE(recorder.mode(), DigitizeToolBar::Recording);
    QVERIFY(ticks->isActive());
    QCOMPARE(ticks->interval(), DigitizeToolBar::tickMs);
    QVERIFY(!recorder.playAction()->isEnabled());
    QVERIFY(recorder.stopAction()->isEnabled());
    // Starting a recording stores its file as the last one; newRecordingIsNamedAfterTheTime shows
    // the save dialog proposing new names in that file's folder.
    QCOMPARE(settingValue("gui/recorder/last_file").toString(), path);

    // These samples come after record() but before the first tick and still reach the file, while
    // the SampleRing::size - 30 samples appended earlier do not, as the line count below proves.
    source.ring().append(first);
    recorder.onTimer();   // the first tick only announces
    QCOMPARE(source.logger->infos().last(), QString("Record to \"rec.vrraw\""));
    recorder.onTimer();
    source.ring().append(second);
    recorder.onTimer();
    recorder.stopAction()->trigger();
    QCOMPARE(recorder.mode(), DigitizeToolBar::Idle);
    QVERIFY(!ticks->isActive());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // 5 header lines, 50 + 130 sample lines, and the empty piece that split() leaves after the
    // last newline.
    QCOMPARE(lines.size(), 5 + 50 + 130 + 1);
    QCOMPARE(lines[0], "Created from: " + QCoreApplication::applicationName().toUtf8() + " v"
                           + QCoreApplication::applicationVersion().toUtf8());
    QCOMPARE(lines[1], "Data Type: Raw Pressure");
    QCOMPARE(lines[2], "Sample Rate: 50 sps");
    QVERIFY(QRegularExpression(R"(^Start Time: \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z$)").match(lines[3]).hasMatch());
    QCOMPARE(lines[4], "MWD Configuration: " + QByteArray::fromStdString(source.decoder().toolConfiguration()));
    // Sample lines carry six decimals: entry 5 is first[0] and entry 5 + 50 is second[0].
    QCOMPARE(lines[5], "-0.500000");
    QCOMPARE(lines[5 + 50], "4.000000");

    TestSession target;
    DigitizeToolBar player(target.session->digitizeLinks());
    holdTicks(player);
    // Both sessions start from the same defaults, so the file's configuration matches and no
    // question is expected before the replay starts.
    QVERIFY(player.openReplayFile(path));
    QCOMPARE(player.mode(), DigitizeToolBar::Replaying);
    QVERIFY(target.session->rawRingGate()->replaying());
    const std::vector<uint64_t> growth = replayAll(player, target.ring());
    QCOMPARE(target.logger->infos(), (QStringList{"Replay \"rec.vrraw\"", "Replay finished"}));
    // One append of at most 80 samples per tick, then the tick that finds the end.
    QCOMPARE(growth, (std::vector<uint64_t>{80, 80, 20, 0}));
    // The target ring started empty, so everything in it from index 0 on came from the replay.
    std::vector<float> all = first;
    all.insert(all.end(), second.begin(), second.end());
    compareToSixDecimals(ringSamples(target.ring(), 0, target.ring().count()), all);
    QVERIFY(!target.session->rawRingGate()->replaying());
    QVERIFY(player.playAction()->isEnabled());
}

void DigitizeToolBarTest::appendedRecordingPlaysBoth()
{
    const QString path = dir.filePath("twice.vrraw");
    TestSession source;
    DigitizeToolBar recorder(source.session->digitizeLinks());
    holdTicks(recorder);
    ModalAnswerer answers;
    const std::vector<std::vector<float>> takes{ramp(7, 10.0f, 1.0f), ramp(5, 20.0f, -1.0f)};
    for (const std::vector<float>& take : takes) {
        // The same path is chosen for both takes, and the replay below plays both, so the second
        // recording adds to the file instead of replacing it.
        answers.chooseNextFile(path);
        recorder.record();
        source.ring().append(take);
        // As in recordThenReplayGivesTheSameSamples, the first tick announces and the second
        // writes the take.
        recorder.onTimer();
        recorder.onTimer();
        recorder.stop();
    }

    TestSession target;
    DigitizeToolBar player(target.session->digitizeLinks());
    holdTicks(player);
    QVERIFY(player.openReplayFile(path));
    replayAll(player, target.ring());
    std::vector<float> both = takes[0];
    both.insert(both.end(), takes[1].begin(), takes[1].end());
    compareToSixDecimals(ringSamples(target.ring(), 0, target.ring().count()), both);
}

// Each row gives the button clicked (0 where no question should come), whether the file holds the
// session's own configuration in reversed order, whether the replay starts, and whether the file's
// configuration replaces the well's tensor.
void DigitizeToolBarTest::configurationQuestion_data()
{
    QTest::addColumn<int>("answer");          // 0: no question expected
    QTest::addColumn<bool>("sameConfiguration");
    QTest::addColumn<bool>("replays");
    QTest::addColumn<bool>("takesFileConfiguration");
    // Cancel aborts the replay, Yes replays and takes the file's configuration, and No replays
    // under the well's own configuration.
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << false << false;
    QTest::newRow("Yes") << int(QMessageBox::Yes) << false << true << true;
    QTest::newRow("No") << int(QMessageBox::No) << false << true << false;
    QTest::newRow("same entries in another order") << 0 << true << true << false;
}

void DigitizeToolBarTest::configurationQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, sameConfiguration);
    QFETCH(bool, replays);
    QFETCH(bool, takesFileConfiguration);
    // Stored in the logger before the session starts; unless sameConfiguration holds, the file
    // carries PW 1.5 and NSyP 4 instead.
    const QByteArray wellTensor = "PW:1.0;NSyP:3;";
    TestSession session(wellTensor);
    const std::string current = session.decoder().toolConfiguration();
    const std::string fileConfiguration = sameConfiguration
        ? reversedEntries(current)
        : qmixCommandText(mergeMwdDefaultConfig("PW:1.5;NSyP:4;"), ";");
    const QString path = dir.filePath("question.vrraw");
    writeFile(path, header(fileConfiguration) + "4.0\n5.0\n");
    // A different last file, so the check below can show whether opening the replay stored this
    // path.
    setSettingValue("gui/recorder/last_file", "elsewhere.vrraw");

    DigitizeToolBar bar(session.session->digitizeLinks());
    holdTicks(bar);
    ModalAnswerer answers;
    // Without a question the answer stays unused (and a question would not hang).
    answers.clickNext(answer ? QMessageBox::StandardButton(answer) : QMessageBox::Cancel);
    QCOMPARE(bar.openReplayFile(path), replays);
    // With no question asked, the queued Cancel is still waiting.
    QCOMPARE(answers.pending(), answer ? 0 : 1);
    QCOMPARE(answers.seen(), answer ? QStringList{QString(questionShown)} : QStringList{});

    QCOMPARE(bar.mode(), replays ? DigitizeToolBar::Replaying : DigitizeToolBar::Idle);
    QCOMPARE(session.session->rawRingGate()->replaying(), replays);
    QCOMPARE(bar.playAction()->isEnabled(), !replays);
    QCOMPARE(settingValue("gui/recorder/last_file").toString(), replays ? path : QString("elsewhere.vrraw"));
    const QByteArray tensor = session.logger->value("tensor", AbstractLogger::Raw).toByteArray();
    // Yes writes the file's configuration text exactly as it stands into the tensor. Every other
    // row keeps the well's text, the reordered row included.
    QCOMPARE(tensor, takesFileConfiguration ? QByteArray::fromStdString(fileConfiguration) : wellTensor);
    if (replays) {
        replayAll(bar, session.ring());
        QCOMPARE(ringSamples(session.ring(), 0, session.ring().count()), (std::vector<float>{4.0f, 5.0f}));
    }
}

// The bar deleted while its question about the file's configuration waits:
// the step ends there, and the gate it took for the replay is free again.
void DigitizeToolBarTest::aBarGoneWhileItAsksFreesTheGate()
{
    // The well's configuration differs from the file's, so opening the file asks the question.
    TestSession session("PW:1.0;NSyP:3;");
    const QString path = dir.filePath("gone.vrraw");
    writeFile(path, header(qmixCommandText(mergeMwdDefaultConfig("PW:1.5;NSyP:4;"), ";")) + "4.0\n");
    QPointer<DigitizeToolBar> bar = new DigitizeToolBar(session.session->digitizeLinks());
    ModalAnswerer answers;
    // The answer deletes the bar while its dialog is open; the QPointer turns null, which lets the
    // checks below see that the bar is gone.
    answers.answerNext([&](QWidget*) { delete bar.data(); });
    answers.rejectUnexpected();
    // The call is made before the deletion and must still return false once the answer has removed
    // the bar.
    QVERIFY(!bar->openReplayFile(path));
    QVERIFY(bar.isNull());
    QCOMPARE(answers.seen(), QStringList{QString(questionShown)});
    QVERIFY(!session.session->rawRingGate()->replaying());
}

void DigitizeToolBarTest::playWaitsForLiveSamplesToStop()
{
    TestSession session;
    const QString path = dir.filePath("live.vrraw");
    writeFile(path, header(session.decoder().toolConfiguration()) + "4.0\n");
    DigitizeToolBar bar(session.session->digitizeLinks());
    Biu03Connection& link = session.link();
    link.devices()[kInterfaceBlock] = {0x010000, 0x020309};
    QVERIFY(bar.playAction()->isEnabled());

    // Each pair is a mode toggled in turn and whether Play is enabled afterwards. Turning on the
    // pulse test turns sampling off, and Play comes back only when neither mode is on.
    const std::vector<std::pair<uint8_t, bool>> switches{
        {Biu03Connection::SamplingMode, false},   // sampling on: no Play
        {Biu03Connection::PulseTestMode, false},  // the pulse test instead: still none
        {Biu03Connection::PulseTestMode, true},   // off again
        {Biu03Connection::SamplingMode, false},
        {Biu03Connection::SamplingMode, true},
    };
    for (const auto& [mode, playEnabled] : switches) {
        link.toggleMode(mode);
        QCOMPARE(bar.playAction()->isEnabled(), playEnabled);
        QVERIFY(bar.recordAction()->isEnabled());   // recording live samples is fine
    }
    // Sampling is on again, so opening a file is refused: one error is logged and the bar stays
    // idle.
    link.toggleMode(Biu03Connection::SamplingMode);
    QVERIFY(!bar.openReplayFile(path));
    QCOMPARE(bar.mode(), DigitizeToolBar::Idle);
    QCOMPARE(session.logger->errors().size(), 1);
}

void DigitizeToolBarTest::liveSamplesWaitForTheReplay()
{
    TestSession session;
    const QString path = dir.filePath("replay.vrraw");
    writeFile(path, header(session.decoder().toolConfiguration()) + "4.0\n5.0\n6.0\n");
    DigitizeToolBar bar(session.session->digitizeLinks());
    holdTicks(bar);
    Biu03Connection& link = session.link();
    link.devices()[kInterfaceBlock] = {0x010000, 0x020309};
    QVERIFY(bar.openReplayFile(path));

    // While a replay holds the gate, the link refuses to turn either mode on and logs one error
    // each time, so its mode flags stay 0.
    QVERIFY(!link.toggleMode(Biu03Connection::SamplingMode));
    QVERIFY(!link.toggleMode(Biu03Connection::PulseTestMode));
    QCOMPARE(link.modeFlags(), uint8_t(0));
    QCOMPARE(session.logger->errors().size(), 2);
    // A sample answer already on its way when sampling went off is dropped.
    RawRingGate& gate = *session.session->rawRingGate();
    gate.appendLive(std::vector<float>{99.0f});
    replayAll(bar, session.ring());
    QCOMPARE(ringSamples(session.ring(), 0, session.ring().count()), (std::vector<float>{4.0f, 5.0f, 6.0f}));

    // After the replay the gate is free: sampling turns on, the live sample 7 becomes the ring's
    // fourth sample, and Play is disabled because sampling is on.
    QVERIFY(link.toggleMode(Biu03Connection::SamplingMode));
    gate.appendLive(std::vector<float>{7.0f});
    QCOMPARE(session.ring().count(), uint64_t(4));
    QVERIFY(!bar.playAction()->isEnabled());
}

void DigitizeToolBarTest::recordingThatCannotBeWrittenIsReported_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");
    // A missing folder fails when the file is opened; /dev/full opens, but writing to it fails, so
    // each row gets its own message.
    QTest::newRow("folder missing") << dir.filePath("missing/rec.vrraw") << "Cannot record to";
    QTest::newRow("disk full") << "/dev/full" << "Recording to \"/dev/full\" failed";
}

void DigitizeToolBarTest::recordingThatCannotBeWrittenIsReported()
{
    QFETCH(QString, path);
    QFETCH(QString, error);
    TestSession session;
    DigitizeToolBar bar(session.session->digitizeLinks());
    QTimer* ticks = holdTicks(bar);
    ModalAnswerer answers;
    answers.chooseNextFile(path);
    // The failure is reported by record() itself, and the bar falls back to Idle with its ticks
    // stopped and only Record enabled.
    bar.record();
    QCOMPARE(session.logger->errors().size(), 1);
    QVERIFY2(session.logger->errors().front().startsWith(error), qPrintable(session.logger->errors().front()));
    QCOMPARE(bar.mode(), DigitizeToolBar::Idle);
    QVERIFY(!ticks->isActive());
    QVERIFY(bar.recordAction()->isEnabled());
    QVERIFY(!bar.stopAction()->isEnabled());
}

// A file that yields no sample is told as such, not as a replay finished: one of no kind the
// reader knows, an empty one, one of a header alone, UTF-16 text, and one of no recording.
void DigitizeToolBarTest::aFileOfNoSampleIsTold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QString>("told");
    // Writes UTF-16LE with a byte order mark, turning a readable recording into wide text.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom);
    // A recording of two samples and an empty configuration, so in the UTF-16 row the encoding
    // alone makes the file unreadable.
    const QByteArray recording = header("") + "4.000000\n5.000000\n";
    QTest::newRow("no kind known") << "odd.txt" << QByteArray("4.0\n5.0\n") << false
                                   << "its name ends neither in .vrraw nor in .uvraw";
    QTest::newRow("empty") << "empty.vrraw" << QByteArray() << false << "it holds no raw pressure recording";
    QTest::newRow("UTF-16 with its byte order mark") << "wide.vrraw" << QByteArray(utf16.encode(QString::fromLatin1(recording)))
                                                    << false << "it is UTF-16 text";
    QTest::newRow("lines of no recording") << "text.vrraw" << QByteArray("a line\n").repeated(1000) << false
                                           << "it holds no raw pressure recording";
    // Only this row starts a replay, and its first data tick finds no sample.
    QTest::newRow("a header alone") << "header.vrraw" << header("") << true << "it holds no pressure sample";
}

void DigitizeToolBarTest::aFileOfNoSampleIsTold()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, starts);
    QFETCH(QString, told);
    const QString path = dir.filePath(name);
    writeFile(path, bytes);
    TestSession session;
    DigitizeToolBar bar(session.session->digitizeLinks());
    holdTicks(bar);
    QCOMPARE(bar.openReplayFile(path), starts);
    if (starts)
        QCOMPARE(replayAll(bar, session.ring()), (std::vector<uint64_t>{0}));
    QCOMPARE(bar.mode(), DigitizeToolBar::Idle);
    // The reason has to be in the first error logged; if none was logged, value(0) is an empty
    // string and the check fails.
    QVERIFY2(session.logger->errors().value(0).contains(told), qPrintable(session.logger->errors().join('\n')));
    QVERIFY(!session.logger->infos().contains(QStringLiteral("Replay finished")));
}

// Lines that are no sample are read a bounded number a tick: a file of many of them takes
// many ticks, each a moment's work, and the samples after them come all the same.
void DigitizeToolBarTest::linesOfNoSampleTakeTicksOfTheirOwn()
{
    const QString path = dir.filePath("junk.vrraw");
    // Three reads' worth of junk lines, then two samples. The growth is 0 for each read of junk, 2
    // for the samples, and 0 for the tick that finds the end.
    writeFile(path, header("") + QByteArray("no sample\n").repeated(3 * int(RawPressureReader::linesPerRead))
                        + "4.000000\n5.000000\n");
    TestSession session;
    DigitizeToolBar bar(session.session->digitizeLinks());
    holdTicks(bar);
    QVERIFY(bar.openReplayFile(path));
    QCOMPARE(replayAll(bar, session.ring()), (std::vector<uint64_t>{0, 0, 0, 2, 0}));
    QCOMPARE(session.logger->infos().last(), QString("Replay finished"));
}

void DigitizeToolBarTest::newRecordingIsNamedAfterTheTime()
{
    // The folder of the stored last file is where the save dialog has to propose the new name.
    QVERIFY(QDir(dir.path()).mkpath("old"));
    setSettingValue("gui/recorder/last_file", dir.filePath("old/last.vrraw"));
    TestSession session;
    DigitizeToolBar bar(session.session->digitizeLinks());
    QString proposed;
    ModalAnswerer answers;
    // The answer keeps the name the dialog proposes and rejects the dialog, so record() ends
    // without recording.
    answers.answerNext([&](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        QVERIFY(files);
        proposed = files->selectedFiles().value(0);
        files->reject();
    });
    bar.record();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.seen().value(0), QString("Save File"));
    // The proposed name is the last file's folder, then the date and the time with dots between
    // hours, minutes and seconds, then the .vrraw ending.
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(dir.filePath("old/"))
                                + R"(\d{4}-\d\d-\d\d_\d\d\.\d\d\.\d\d\.vrraw$)")
                 .match(proposed)
                 .hasMatch(),
             qPrintable(proposed));
    QCOMPARE(bar.mode(), DigitizeToolBar::Idle);
}

VELMORA_TEST_MAIN(DigitizeToolBarTest)
#include "tst_digitize_toolbar.moc"
