// A tool's telemetry from the receiver box through the real link and decoder
// into the main window: a static survey in the "Decoded" track, depth-stamped
// rows of tool faces and gamma, the change log and WITS.
#include "app/Logger.h"
#include "base/NullValue.h"
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuDevices.h"
#include "decoder/PressureDecoder.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "session/DepthController.h"
#include "session/SessionManager.h"
#include "session/WitsConnection.h"
#include "tests/support/TestMain.h"
#include "wellpath/wpSurveyTrack.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MudPulseGenerator.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/ToolWellSettings.h"
#include "tests/support/WitsReceiver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <QTimer>
#include <QtTest>

using namespace testsupport;

namespace {

constexpr uint32_t kCalibratedSoftware = 0x02030A;
constexpr float kScale = 1.5e-6f;
constexpr float kOffset = 0.125f;
constexpr int kToolFaceWords = 20; // one round of the tool's tool-face sequence

// Pumping long enough for the decoder to accept the pumps at a paced feed,
// then a survey and one round of tool faces and gamma.
MudPulseGenerator toolSignal()
{
    MudPulseGenerator generator;
    generator.rampUp(1.0);
    generator.quiet(300.0);
    generator.frame({{"Inc", {45.0}}, {"Azm", {180.0}}, {"DipA", {62.5}}, {"Grav", {1.0}}, {"MagF", {0.55}},
                     {"Bat2", {1.0}}, {"BatV", {27.0}}, {"aTFA", {45.0}}, {"Gama", {50.0}}},
                    1, true);
    generator.quiet(30.0);
    return generator;
}

const MwdTable* systemTable(int number)
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers())
        if (header.kind == MwdTrackHeader::Logging && header.number == number)
            return MwdTables::instance()->table(header.trackId);
    return nullptr;
}

double cell(const MwdTable* table, int row, const char* column)
{
    return table->record(row).values[size_t(table->header().indexOf(QLatin1String(column)))];
}

// A receiver box whose calibrated interface block samples the codes given.
void setUpBox(FakeReceiverBox& box, std::vector<uint32_t> codes)
{
    box.addUnit(kBiuInterfaceBlock, 0x010000, kCalibratedSoftware);
    box.setCalibrationPayload(FakeReceiverBox::calibrationPayload(kScale, kOffset));
    box.setSignal(std::move(codes));
}

// Connect as the operator does, to the box of "BUI/device", let the scan
// find the interface block, and switch sampling on.
void connectAndSample(MainWindowFixture& f, FakeReceiverBox& box)
{
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());
    f.trigger("actionSerialToggle");
    QTRY_VERIFY_WITH_TIMEOUT(f.action("actionPsbSample")->isEnabled(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(!findTopLevelWindow("ToolScanDlg"), 30000);
    f.trigger("actionPsbSample");
    QVERIFY(f.action("actionPsbSample")->isChecked());
}

// About 20 times real time until the decoder has taken the pumps as on, then as fast as it goes.
void pumpUp(MainWindowFixture& f, FakeReceiverBox& box)
{
    QTimer pace;
    QObject::connect(&pace, &QTimer::timeout, [&box] { box.produce(50); });
    pace.start(50);
    QTRY_VERIFY_WITH_TIMEOUT(f.playedSounds().contains(QStringLiteral("pumps_on.wav")), 120000);
    pace.stop();
    box.setFreeRunning(true);
}

// Connected and sampling, with the pumps taken as on.
void startPumping(MainWindowFixture& f, FakeReceiverBox& box)
{
    connectAndSample(f, box);
    if (!QTest::currentTestFailed())
        pumpUp(f, box);
}

// The values of one column of a table's rows not marked invalid, in row order.
QList<double> validValues(const MwdTable* table, const char* column)
{
    QList<double> values;
    for (int row = 0; row < table->rowCount(); ++row)
        if (!(table->record(row).flags & MwdRecord::Invalid))
            values << cell(table, row, column);
    return values;
}

QList<double> sentValues(const std::vector<MudPulseSentWord>& words, const std::string& name)
{
    QList<double> values;
    for (const MudPulseSentWord& word : words)
        if (word.name == name)
            values << word.value;
    return values;
}

bool sameValues(const QList<double>& stored, const QList<double>& sent)
{
    if (stored.size() != sent.size())
        return false;
    for (qsizetype i = 0; i < stored.size(); ++i)
        if (std::fabs(stored[i] - sent[i]) > 1e-6)
            return false;
    return true;
}

QString valuesText(const QList<double>& values)
{
    QStringList texts;
    for (const double value : values)
        texts << QString::number(value);
    return texts.join(' ');
}

} // namespace

class DecodedEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void toolTelemetryBecomesSurveyRowsAndWits();
    void reconnectAfterLostSamplesStoresNoWrongWord();
};

void DecodedEndToEndTest::toolTelemetryBecomesSurveyRowsAndWits()
{
    MainWindowFixture::resetHome();
    QuickToolScans scans;
    const MudPulseGenerator generator = toolSignal();
    FakeReceiverBox box;
    QVERIFY(box.isValid());
    setUpBox(box, codesForCurrents(generator.samples(), kScale, kOffset));
    box.setFreeRunning(false);
    WitsReceiver receiver;

    MainWindowFixture f;
    QTemporaryDir dir;
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well.db")), true));
    SessionManager& session = *SessionManager::instance();
    storeToolSettings(*f.window().sharedLogger(), generator.tool());
    session.reloadSettings();
    TempProject::setCurrentBitRun({30.0, 10.0, 5.0, 0.0});
    TempProject::setDeclination(10.0);
    const int probeTable = TempProject::addLoggingTable(QStringLiteral("Probe"), 3, {"GHS"});
    session.witsConnection()->setSettings(QJsonObject{
        {"device", QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}}},
        {"route", QJsonArray{QJsonObject{{"name", "TFA"}, {"code", 1109}, {"auto", true}}}}});
    depth::DepthController& depth = *session.depthController();
    depth.setRelog(false);
    depth.setSlipsIn(true);
    depth.setBitDepth(1000.0);

    startPumping(f, box);
    if (QTest::currentTestFailed())
        return;

    const MwdTable* probe = MwdTables::instance()->table(probeTable);
    const MwdTable* gamma = systemTable(1);
    QTRY_VERIFY_WITH_TIMEOUT(probe->rowCount() == kToolFaceWords && gamma->rowCount() == kToolFaceWords, 180000);

    wpSurveyTrack* decoded = MwdSurveys::instance()->systemTrack(MwdSurveys::Decoded);
    QCOMPARE(decoded->count(), 1);
    const SurveyStation& station = decoded->stations().first();
    QVERIFY2(std::fabs(station.value(SurveyParam::Inc) - 45.0) < 0.1, qPrintable(QString::number(station.value(SurveyParam::Inc))));
    QVERIFY2(std::fabs(station.value(SurveyParam::AZwrk) - 190.0) < 0.2, qPrintable(QString::number(station.value(SurveyParam::AZwrk))));
    QCOMPARE(station.value(SurveyParam::MD), MwdNullValue);

    // Rows in arrival order: the one depth of each kind went to the first row.
    QCOMPARE(cell(probe, 0, "GHS"), 15.0);
    QCOMPARE(probe->record(0).values[1], 990.0);
    QVERIFY(probe->record(0).flags & MwdRecord::Invalid);
    for (int row = 1; row < probe->rowCount(); ++row)
        QCOMPARE(probe->record(row).values[1], MwdNullValue);
    QCOMPARE(cell(gamma, 0, "GR_CPS"), 50.0);
    QCOMPARE(gamma->record(0).values[1], 995.0);
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM varlog WHERE name='GHS' AND newValue=15 AND oldValue=45").toInt(),
             kToolFaceWords);

    QVERIFY(receiver.waitForUdp(kToolFaceWords));
    const QList<QByteArray> packets = receiver.udpPackets();
    const QStringList first = witsLines(packets.first());
    QVERIFY2(first.contains("11081000.00") && first.contains("110915.00"), qPrintable(first.join(' ')));
    for (qsizetype i = 1; i < packets.size(); ++i)
        QVERIFY(witsLines(packets[i]).filter(QRegularExpression("^1108")).isEmpty());
    f.trigger("actionSerialToggle");
}

// The receiver box is unplugged in the middle of a T/L word, and another one
// samples on 137 samples (2.7 s) later: no word of the frame cut there is
// stored as valid, the operator reads that the line was lost and found
// again, and every word from the next frame's sync on is stored right.
void DecodedEndToEndTest::reconnectAfterLostSamplesStoresNoWrongWord()
{
    MainWindowFixture::resetHome();
    QuickToolScans scans;
    MudPulseTool tool;
    tool.toolFaceText = "10{aTFA:6:P;Gama:8:P}";
    MudPulseGenerator generator(tool);
    generator.rampUp(1.0);
    generator.quiet(300.0);
    const MudPulseValues values{{"aTFA", {10.0, 95.0, 200.0, 300.0, 355.0}},
                                {"Gama", {10.0, 20.0, 30.0, 40.0, 50.0, 60.0, 70.0, 80.0, 90.0, 100.0}}};
    generator.frame(values, 1, false);
    const auto secondFrame = qsizetype(generator.words().size());
    generator.frame(values, 1, false);
    generator.quiet(30.0); // the last word needs the samples after it to be read
    const std::vector<uint32_t> codes = codesForCurrents(generator.samples(), kScale, kOffset);
    // Headers "SSq" and "TSq", then the T/L words: the 12th is cut in its middle.
    const qsizetype cutWord = 2 + 11;
    const auto lostFrom = size_t(generator.words()[size_t(cutWord)].start + 16 * generator.slot());
    const size_t lostTo = lostFrom + 137;
    QVERIFY(lostTo < size_t(generator.words()[size_t(cutWord) + 1].start));

    FakeReceiverBox first;
    QVERIFY(first.isValid());
    setUpBox(first, std::vector<uint32_t>(codes.begin(), codes.begin() + qsizetype(lostFrom)));
    first.setFreeRunning(false);

    MainWindowFixture f;
    QTemporaryDir dir;
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well.db")), true));
    SessionManager& session = *SessionManager::instance();
    storeToolSettings(*f.window().sharedLogger(), generator.tool());
    session.reloadSettings();
    TempProject::setCurrentBitRun({});
    const int probeTable = TempProject::addLoggingTable(QStringLiteral("Probe"), 3, {"GHS"});
    session.depthController()->setRelog(true);

    startPumping(f, first);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(first.samplesServed(), uint64_t(lostFrom), 180000);
    first.hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(!session.biuConnection()->isRunning(), 15000);
    // The window has seen the line drop: sampling is offered again only once the next box is found.
    QTRY_VERIFY_WITH_TIMEOUT(!f.action("actionPsbSample")->isEnabled(), 15000);

    FakeReceiverBox second;
    QVERIFY(second.isValid());
    setUpBox(second, std::vector<uint32_t>(codes.begin() + qsizetype(lostTo), codes.end()));
    connectAndSample(f, second);
    if (QTest::currentTestFailed())
        return;

    std::vector<MudPulseSentWord> stored(generator.words().begin(), generator.words().begin() + cutWord);
    stored.insert(stored.end(), generator.words().begin() + secondFrame, generator.words().end());
    const QList<double> toolFaces = sentValues(stored, "aTFA");
    const QList<double> gammas = sentValues(stored, "Gama");
    const MwdTable* probe = MwdTables::instance()->table(probeTable);
    const MwdTable* gamma = systemTable(1);
    // Every sample served, and decoded: any word there is to store has been stored.
    QTRY_VERIFY_WITH_TIMEOUT(second.samplesServed() == codes.size() - lostTo
                                 && session.pressureDecoder()->decodeCursor() == lostFrom + second.samplesServed()
                                 && probe->rowCount() + gamma->rowCount() >= toolFaces.size() + gammas.size(),
                             180000);
    f.processEvents();
    QVERIFY2(sameValues(validValues(probe, "GHS"), toolFaces),
             qPrintable(valuesText(validValues(probe, "GHS")) + " | " + valuesText(toolFaces)));
    QVERIFY2(sameValues(validValues(gamma, "GR_CPS"), gammas),
             qPrintable(valuesText(validValues(gamma, "GR_CPS")) + " | " + valuesText(gammas)));

    const QStringList lines = f.sessionLines();
    QCOMPARE(lines.filter(QStringLiteral("Pressure signal lost and found again: waiting for the next sync")).size(), 1);
    QCOMPARE(lines.filter(QStringLiteral("Synchronized...")).size(), 2);
    f.trigger("actionSerialToggle");
}

VELMORA_TEST_MAIN(DecodedEndToEndTest)
#include "tst_decoded_e2e.moc"
