// Decoded telemetry in the main window: tool faces and azimuths corrected,
// values shown and stored, tool faces logged and sent to WITS, generic
// variables decoded by the chosen tool, static surveys collected, the sync
// indicator and the rig-floor remote display kept.
#include "app/Logger.h"
#include "base/NullValue.h"
#include "base/Settings.h"
#include "base/Theme.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuDevices.h"
#include "comm/BiuUnitCommands.h"
#include "comm/RemoteDisplayFlags.h"
#include "base/WindowOpening.h"
#include "decoder/DecodedValue.h"
#include "decoder/PressureDecoder.h"
#include "decoder/PressureRange.h"
#include "decoder/PressureSettings.h"
#include "downhole/AbstractTool.h"
#include "downhole/ToolRegistry.h"
#include "downhole/VarCatalog.h"
#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "project/SurveyParamNames.h"
#include "session/CompassView.h"
#include "session/DepthController.h"
#include "session/SessionManager.h"
#include "session/SessionView.h"
#include "session/WitsConnection.h"
#include "tests/support/TestMain.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/wpSurveyTrack.h"
#include "tests/support/FakeReceiverBox.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/SurveySensorModel.h"
#include "tests/support/WitsReceiver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <chrono>
#include <cstring>
#include <limits>

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// A quiet NaN stands for a word with no number: the "no number" row of valueTexts expects it shown
// as "---".
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// Builds a word as the decoder reports it: the name comes from surveyParamName(id) unless one is
// given, and complete=false makes a word that is shown but, as
// toolFacesLessDaoAreLoggedAndSentAsTfa checks, neither logged nor sent to WITS.
DecodedValue word(int id, double value, bool complete = true, const std::string& name = {})
{
    DecodedValue dv;
    dv.parameterId = uint32_t(id);
    dv.name = name.empty() ? std::string(surveyParamName(id).latin1()) : name;
    dv.value = value;
    // Quality 100 is what puts the trailing "100%" on every expected session line;
    // checkFailedWordsAreKeptNotValid sets 0 to mark a failed parity check.
    dv.quality = 100;
    dv.complete = complete;
    return dv;
}

DecodedValue named(const std::string& name, double value)
{
    // A word with no parameter id, known only by its name, as the sync words "SSq", "TSq" and
    // "Sync" and the variables "GV1A" and "Gama" are sent.
    return word(DecodedValue::noParameter, value, true, name);
}

SessionManager& session()
{
    return *SessionManager::instance();
}

wpSurveyTrack* decodedTrack()
{
    // The system track that collects decoded static surveys; several tests hold a station's id and
    // find it again with rowOfId, since a new station can take a row between others.
    return MwdSurveys::instance()->systemTrack(MwdSurveys::Decoded);
}

// A decoder of generic variables put in place of a registered tool's key for
// the test's lifetime: it appends the values it is given.
class ScriptedDecoder final : public tool::AbstractTool {
public:
    // The descriptor carries the registry key given by the test, so the window's lookup of that
    // key can reach this decoder.
    explicit ScriptedDecoder(const char* key) : m_desc{2000, key, "Scripted", "____00"} {}
    const tool::ToolDesc& info() const override { return m_desc; }
    // Acts only when handed exactly one value named "GV1A": it then appends its scripted values
    // after it, so one GV1A word gives a GV1A line plus one line per appended value; any other
    // input is left as it is.
    void decode(std::vector<VarValue>& values) override
    {
        if (values.size() == 1 && values.front().name == "GV1A")
            values.insert(values.end(), appended.begin(), appended.end());
    }
    // Filled by the test before the word is sent; each entry is {name, value, text}.
    std::vector<VarValue> appended;

private:
    tool::ToolDesc m_desc;
};

// Puts a ScriptedDecoder into the tool registry's cache for the scope of one test and takes it out
// again when the scope ends.
struct ScriptedToolInRegistry {
    // Not owning: the registry's cache owns the decoder, so this pointer must not be used once the
    // destructor has run.
    ScriptedDecoder* tool;
    explicit ScriptedToolInRegistry(const char* key)
    {
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        // The cache is changed only while holding the registry's own mutex.
        const std::lock_guard lock(registry.mutex);
        auto owned = std::make_unique<ScriptedDecoder>(key);
        // The raw pointer is taken before the move, because owned is empty afterwards.
        tool = owned.get();
        // Inserted at the front, ahead of every entry already in the cache.
        registry.cache.insert(registry.cache.begin(), std::move(owned));
    }
    ~ScriptedToolInRegistry()
    {
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        const std::lock_guard lock(registry.mutex);
        // Erased by pointer identity, so only this decoder goes, whatever other entries share its
        // key, and the cache's unique_ptr frees it.
        std::erase_if(registry.cache, [this](const auto& t) { return t.get() == tool; });
    }
};

// The main window on a manual session clock with a new project file that
// has a bit run (DAO 30) and an azimuth correction of 10 degrees.
struct DecodedWindow {
    // A manual clock, so time-dependent rules move only when a test calls advance(): the remote
    // display's pause and the station time compared with localDateTime().
    std::shared_ptr<ManualSessionClock> clock = manualSessionClock();
    // Constructed unbuilt (false); the constructor sets the clock first and only then calls
    // build(), so the window is built on the manual clock.
    MainWindowFixture f{false};
    QTemporaryDir dir;
    // Whether openDatabase succeeded; tests check it before they rely on the project file.
    bool opened = false;

    explicit DecodedWindow(bool withBitRun = true, const QString& genericVariablesTool = {})
    {
        // The home is reset before the setting below is written, so each window starts from fresh
        // settings with only that choice.
        MainWindowFixture::resetHome();
        if (!genericVariablesTool.isEmpty())
            setSettingValue("decoder/gv_mode_45", genericVariablesTool);
        f.setSessionClock(clock);
        f.build();
        opened = f.window().openDatabase(dir.filePath(QStringLiteral("well.db")), true);
        // The bit run gives the DAO of 30 that tool faces are reduced by: GHS 10 shows as 340.
        // Without it (firstToolFaceMakesTheFirstBitRun) GHS 20 shows as 20.0.
        if (withBitRun)
            TempProject::setCurrentBitRun({30.0, 10.0, 5.0, 0.0});
        // The 10 added to raw azimuths: AZraw 100 becomes AZwrk 110, and 355 becomes 365, shown as
        // 5.00.
        TempProject::setDeclination(10.0);
    }
    // Through the logger, as the decoder thread reports.
    void send(const DecodedValue& dv)
    {
        // Events are processed after each word so the window has shown, stored and sent it before
        // the test looks.
        f.window().sharedLogger()->decoded(dv);
        f.processEvents();
    }
    // value() gives an empty string when there are no lines, as index -1 is out of range.
    QString lastLine() const { return f.sessionLines().value(f.sessionLines().size() - 1); }
};

// Connects to the box as the operator does; the bus scan finds its remote
// display. The frames of the scan are cleared.
bool connectRemoteDisplay(DecodedWindow& w, FakeReceiverBox& box)
{
    QuickToolScans scans;
    // The port the serial toggle action connects to.
    QSettings().setValue(QStringLiteral("BUI/device"), box.portPath());
    w.f.trigger("actionSerialToggle");
    const Biu03Connection& link = *session().biuConnection();
    // The link must list a remote display among its devices and then the scan dialog must have
    // closed, each within 30 s; when no display is found, && skips the second wait.
    const bool found = QTest::qWaitFor([&] { return link.devices().count(kBiuRemoteDisplay) != 0; }, 30000)
                       && QTest::qWaitFor([] { return !findTopLevelWindow("ToolScanDlg"); }, 30000);
    w.f.processEvents();
    // Cleared after the scan, so displayValues and displayTexts see only frames caused by the
    // test's own words.
    box.clearFrames();
    return found;
}

void disconnectLink(DecodedWindow& w)
{
    // Triggering the toggle again disconnects; the wait for the link to stop keeps a running link
    // from reaching the next test.
    w.f.trigger("actionSerialToggle");
    QTRY_VERIFY(!session().biuConnection()->isRunning());
}

// The display frames the box received: (display code, value).
QList<QPair<int, float>> displayValues(const FakeReceiverBox& box)
{
    QList<QPair<int, float>> values;
    for (const BoxFrame& frame : box.framesTo(kBiuRemoteDisplay, kBiuDisplayValueCommand)) {
        float value = 0;
        // Payload byte 1 is the display code and the float starts at byte 2; memcpy reads it
        // whatever its alignment, in host byte order.
        std::memcpy(&value, frame.payload.constData() + 2, sizeof value);
        values.append({uint8_t(frame.payload.at(1)), value});
    }
    return values;
}

QStringList displayTexts(const FakeReceiverBox& box)
{
    QStringList texts;
    for (const BoxFrame& frame : box.framesTo(kBiuRemoteDisplay, kBiuDisplayTextCommand))
        texts << QString::fromLatin1(frame.payload.mid(2));
    return texts;
}

// Display codes as the value frames carry them; in remoteDisplayRules TFA, GHS, MHS and rss_TF all
// arrive under kTfaCode.
constexpr int kTfaCode = 0x12;
constexpr int kIncCode = 0x10;
constexpr int kAzimuthCode = 0x11;
constexpr int kPressureCode = 0x02;

} // namespace

class DecodedValuesTest : public QObject {
    Q_OBJECT
private slots:
    void toolFacesLessDaoAreLoggedAndSentAsTfa();
    void firstToolFaceMakesTheFirstBitRun();
    void valueTexts_data();
    void valueTexts();
    void pressureIsNoDecodedValue();
    void genericVariablesByTheChosenTool_data();
    void genericVariablesByTheChosenTool();
    void nonFiniteToolValuesAreAbsent();
    void staticSurveyFromSequenceToSequence();
    void decodedStationTakesItsPlaceOnThePath();
    void stationTheFileRefusesKeepsTakingItsWords();
    void stationReportsItsSensors();
    void noDecodedTrackReportsTheFailure();
    void checkFailedWordsAreKeptNotValid();
    void remoteDisplayRules();
};

// The tool face takes the bit depth for WITS before the batch's rows do: a
// table of kind 0 fed by the same batch gets no depth.
void DecodedValuesTest::toolFacesLessDaoAreLoggedAndSentAsTfa()
{
    WitsReceiver receiver;
    DecodedWindow w;
    QVERIFY(w.opened);
    // TFA is routed to WITS code 1109 over UDP to the receiver; the packet also carries the bit
    // depth under 1108, as "11081000.00".
    session().witsConnection()->setSettings(QJsonObject{
        {"device", QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}}},
        {"route", QJsonArray{QJsonObject{{"name", "TFA"}, {"code", 1109}, {"auto", true}}}}});
    // A table of kind 0 with a GHS column: GHS lands in values[3] while values[1], the row's
    // depth, stays null.
    const int faces = TempProject::addLoggingTable("Faces", 0, {"GHS"});
    depth::DepthController& depth = *session().depthController();
    // Slips out and a bit depth of 1000, which is what the WITS packet is expected to carry.
    depth.setSlipsIn(false);
    depth.setBitDepth(1000.0);

    // An incomplete word is shown already corrected (10 less 30, wrapped to 340) but writes no
    // varlog row, and no UDP packet comes within 300 ms.
    w.send(word(SurveyParam::GHS, 10.0, false));
    QCOMPARE(w.lastLine(), QStringLiteral("GHS\t340.0\t100%"));
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM varlog WHERE name='GHS'").toInt(), 0);
    QVERIFY(!receiver.waitForUdp(1, 300));

    // The complete word logs newValue 340 over oldValue 10 under the current bit run's id and goes
    // out to WITS.
    w.send(word(SurveyParam::GHS, 10.0));
    QCOMPARE(w.lastLine(), QStringLiteral("GHS\t340.0\t100%"));
    QCOMPARE(sqlValue("SELECT name || ' ' || newValue || ' ' || oldValue FROM varlog WHERE name='GHS'").toString(),
             QStringLiteral("GHS 340.0 10.0"));
    QCOMPARE(sqlValue("SELECT brId FROM varlog WHERE name='GHS'").toInt(), MwdBitruns::instance()->current()->id());
    QVERIFY(receiver.waitForUdp(1));
    const QStringList lines = witsLines(receiver.udpPackets().value(0));
    QVERIFY2(lines.contains("1109340.00") && lines.contains("11081000.00"), qPrintable(lines.join(' ')));

    const MwdTable* table = MwdTables::instance()->table(faces);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->record(0).values[3], 340.0);
    QCOMPARE(table->record(0).values[1], MwdNullValue);

    // The magnetic tool face too, across 0.
    w.send(word(SurveyParam::MHS, 20.0));
    // 20 less the DAO of 30 is -10, wrapped to 350.
    QCOMPARE(w.lastLine(), QStringLiteral("MHS\t350.0\t100%"));
}

void DecodedValuesTest::firstToolFaceMakesTheFirstBitRun()
{
    DecodedWindow w(false);
    // With no bit run in the file, the first tool face creates one and the second reuses it: one
    // br row, and both varlog rows carry its id.
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM br").toInt(), 0);
    w.send(word(SurveyParam::GHS, 10.0));
    w.send(word(SurveyParam::GHS, 20.0));
    QCOMPARE(sqlValue("SELECT COUNT(*) FROM br").toInt(), 1);
    const int run = MwdBitruns::instance()->current()->id();
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM varlog WHERE name='GHS' AND brId=%1").arg(run)).toInt(), 2);
    // The created run takes nothing off: 20 is shown as 20.0.
    QCOMPARE(w.lastLine(), QStringLiteral("GHS\t20.0\t100%"));
}

void DecodedValuesTest::valueTexts_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("line");
    // The expected text follows whatever decimals varDecimals gives GV1A, so the row does not
    // hard-code them.
    const QString gvText = QString::number(1.23456, 'f', varDecimals("GV1A", 2));
    // 355 plus the correction of 10 is 365, wrapped to 5, and shown under the name AZwrk.
    QTest::newRow("raw azimuth corrected") << 3 << "" << 355.0 << "AZwrk\t5.00\t100%";
    QTest::newRow("absent raw azimuth") << 3 << "" << MwdNullValue << "AZwrk\t---\t100%";
    QTest::newRow("inclination") << 0 << "" << 12.5 << "Inc\t12.50\t100%";
    // Gt is shown with four decimals: 1.23456 becomes 1.2346.
    QTest::newRow("gravity total, 4 decimals") << 4 << "" << 1.23456 << "Gt\t1.2346\t100%";
    QTest::newRow("no number") << 0 << "" << kNan << "Inc\t---\t100%";
    QTest::newRow("absent tool face") << 8 << "" << MwdNullValue << "GHS\t---\t100%";
    // Bat2 is shown as Off or On, not as a number: 0.7 gives Off and 1.0 gives On.
    QTest::newRow("battery off") << 261 << "" << 0.7 << "Bat2\tOff\t100%";
    QTest::newRow("battery on") << 261 << "" << 1.0 << "Bat2\tOn\t100%";
    // No generic-variables tool is chosen here, so GV1A is shown as it came, with no appended
    // lines.
    QTest::newRow("generic variable, no tool") << 1000 << "GV1A" << 1.23456 << "GV1A\t" + gvText + "\t100%";
}

void DecodedValuesTest::valueTexts()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(QString, line);
    DecodedWindow w;
    w.send(word(id, value, true, name.toStdString()));
    QCOMPARE(w.lastLine(), line);
}

void DecodedValuesTest::pressureIsNoDecodedValue()
{
    DecodedWindow w;
    const int table = TempProject::addLoggingTable("Pressures", 4, {"SPPA"});
    // Events are processed first, so lines caused by creating the table are already in "before".
    w.f.processEvents();
    const QStringList before = w.f.sessionLines();
    // A decoded SPPA word adds no session line and no row to the pressure table of kind 4.
    w.send(word(SurveyParam::SPPA, 7.5));
    QCOMPARE(w.f.sessionLines(), before);
    QCOMPARE(MwdTables::instance()->table(table)->rowCount(), 0);
}

void DecodedValuesTest::genericVariablesByTheChosenTool_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("displayCode");
    QTest::addColumn<double>("displayed");
    // The names are appended in order with values 1, 2 and so on; displayed is the value expected
    // in the first display frame, under displayCode. Here rss_TF=1 and rss_BF=2 are sent and 2 is
    // expected.
    QTest::newRow("uvk120: bit face as gravity tool face")
        << QByteArray("rss_uvk120v1") << QStringList{"rss_TF", "rss_BF"} << kTfaCode << 2.0;
    QTest::newRow("uvk120: tool face") << QByteArray("rss_uvk120v1") << QStringList{"rss_BF", "rss_TF"} << kTfaCode << 2.0;
    QTest::newRow("uvk195: tool face") << QByteArray("rss_uvk195") << QStringList{"rss_TF"} << kTfaCode << 1.0;
    // displayCode -1 means the generic variables add no display frame at all.
    QTest::newRow("uvk195: no bit face") << QByteArray("rss_uvk195") << QStringList{"rss_BF"} << -1 << 0.0;
    // "RSS_TF" differs from "rss_TF" only in case and still adds no frame.
    QTest::newRow("names compare exactly") << QByteArray("rss_uvk120v1") << QStringList{"RSS_TF"} << -1 << 0.0;
}

// What the rotary-steerable tools decode stands for the value on the remote display.
void DecodedValuesTest::genericVariablesByTheChosenTool()
{
    QFETCH(QByteArray, key);
    QFETCH(QStringList, names);
    QFETCH(int, displayCode);
    QFETCH(double, displayed);
    // Registered before the window is built with this key and kept until the slot ends.
    ScriptedToolInRegistry registered(key.constData());
    for (int i = 0; i < names.size(); ++i)
        registered.tool->appended.push_back({names[i].toStdString(), double(i + 1), std::to_string(i + 1)});
    FakeReceiverBox box;
    box.addUnit(kBiuInterfaceBlock, 0x010000, 0x020309);
    box.addUnit(kBiuRemoteDisplay, 0x010200, 0x010005);
    DecodedWindow w(true, QString::fromLatin1(key));
    QCOMPARE(w.f.window().genericVariablesToolKey(), key.toStdString());
    QVERIFY(connectRemoteDisplay(w, box));

    w.send(named("GV1A", 5.0));
    // The last 1 + names.size() lines: the GV1A line, then one line per appended variable.
    const QStringList lines = w.f.sessionLines().mid(w.f.sessionLines().size() - 1 - names.size());
    QCOMPARE(lines.value(0), QStringLiteral("GV1A\t5.00\t100%"));
    QCOMPARE(lines.size(), names.size() + 1);
    // A word after it shows that everything before has reached the box.
    w.send(word(SurveyParam::TFA, 300.0));
    // Frames arrive asynchronously, so the count is polled: one frame for TFA 300, plus one when
    // the generic variables are shown.
    QTRY_COMPARE(displayValues(box).size(), displayCode < 0 ? 1 : 2);
    if (displayCode >= 0)
        QCOMPARE(displayValues(box).value(0), (QPair<int, float>{displayCode, float(displayed)}));
    disconnectLink(w);
}

void DecodedValuesTest::nonFiniteToolValuesAreAbsent()
{
    ScriptedToolInRegistry registered("rss_uvk120v1");
    // Xv gets NaN and rss_BF gets infinity, both appended after GV1A.
    registered.tool->appended = {{"Xv", kNan, "nan"}, {"rss_BF", std::numeric_limits<double>::infinity(), "inf"}};
    WitsReceiver receiver;
    DecodedWindow w(true, QStringLiteral("rss_uvk120v1"));
    // Both Xv (830) and GV1A (831) are routed, so a non-finite Xv would have had a place in the
    // packet.
    session().witsConnection()->setSettings(QJsonObject{
        {"device", QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}}},
        {"route", QJsonArray{QJsonObject{{"name", "Xv"}, {"code", 830}, {"auto", true}},
                             QJsonObject{{"name", "GV1A"}, {"code", 831}, {"auto", true}}}}});
    // Kind 5 with GV1A in values[3] and Xv in values[4]: the one row holds 5 and an absent Xv.
    const int table = TempProject::addLoggingTable("Rss", 5, {"GV1A", "Xv"});
    // SSq opens a station first, so the bit face has a station to land in.
    w.send(named("SSq", 1.0));
    const int station = decodedTrack()->stations().last().id;
    w.send(named("GV1A", 5.0));

    const MwdTable* rows = MwdTables::instance()->table(table);
    QCOMPARE(rows->rowCount(), 1);
    QCOMPARE(rows->record(0).values[4], MwdNullValue);
    QCOMPARE(rows->record(0).values[3], 5.0);
    QVERIFY(receiver.waitForUdp(1));
    // Neither "nan" nor "inf" appears as text in the packet.
    QVERIFY(!receiver.udpPackets().value(0).contains("nan"));
    QVERIFY(!receiver.udpPackets().value(0).contains("inf"));
    // The bit face went into the station as an absent gravity tool face.
    const SurveyStation& filled = decodedTrack()->stations().at(decodedTrack()->rowOfId(station));
    QCOMPARE(filled.value(SurveyParam::GHS), MwdNullValue);
    QVERIFY(!w.f.sessionLines().join('\n').contains("nan"));
    QVERIFY(!w.f.sessionLines().join('\n').contains("inf"));
}

void DecodedValuesTest::staticSurveyFromSequenceToSequence()
{
    DecodedWindow w;
    wpSurveyTrack* track = decodedTrack();
    QVERIFY(track);
    const int before = track->count();

    // SSq 0 shows in the sync label and plays the sound, but opens no station; SSq 2 opens one.
    w.send(named("SSq", 0.0));
    QCOMPARE(w.f.statusText("syncLabel"), QStringLiteral("Sync: SSq0"));
    QCOMPARE(track->count(), before);
    QCOMPARE(w.f.playedSounds(), QStringList{"synthri.wav"});

    w.send(named("SSq", 2.0));
    QCOMPARE(w.f.statusText("syncLabel"), QStringLiteral("Sync: SSq2"));
    QCOMPARE(track->count(), before + 1);
    const int id = track->stations().last().id;
    w.send(word(SurveyParam::Inc, 45.0));
    // The incomplete AZraw is shown only; the complete one that follows is what the station keeps.
    w.send(word(SurveyParam::AZraw, 100.0, false)); // shown only
    w.send(word(SurveyParam::AZraw, 100.0));
    // Parameter 40 goes into no station field.
    w.send(word(40, 1.0)); // no station value
    // TSq ends the survey, so the Inc of 50 after it opens no station and leaves the stored 45
    // alone.
    w.send(named("TSq", 1.0));
    QCOMPARE(w.f.statusText("syncLabel"), QStringLiteral("Sync: TSq1"));
    w.send(word(SurveyParam::Inc, 50.0));
    QCOMPARE(track->count(), before + 1);

    const SurveyStation& station = track->stations().at(track->rowOfId(id));
    QCOMPARE(station.value(SurveyParam::Inc), 45.0);
    // 100 raw plus the correction of 10.
    QCOMPARE(station.value(SurveyParam::AZwrk), 110.0);
    QCOMPARE(station.value(SurveyParam::AZraw), 100.0);
    // No MD word was sent, so the station has no depth.
    QCOMPARE(station.value(SurveyParam::MD), MwdNullValue);
    QCOMPARE(station.flags & (SurveyFlag::Valid | SurveyFlag::Decoded), uint32_t(SurveyFlag::Valid | SurveyFlag::Decoded));
    QCOMPARE(station.sensorType(), uint32_t(SurveyFlag::SensorUvk));
    QCOMPARE(station.brId, MwdBitruns::instance()->current()->id());
    // The station's time is the manual clock's time.
    QCOMPARE(station.time, w.clock->localDateTime());
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM mwd WHERE mwdId=%1").arg(id)).toInt(), 1);

    // Losing sync closes the next station.
    w.send(named("SSq", 3.0));
    const int next = track->stations().last().id;
    // Sync 0 shows "Not Sync" in a font-tagged label, and the station opened by SSq 3 takes no
    // further words.
    w.send(named("Sync", 0.0));
    QCOMPARE(w.f.statusText("syncLabel"), QStringLiteral("Not Sync"));
    QVERIFY(w.f.statusLabel("syncLabel")->text().contains(QStringLiteral("<font")));
    w.send(word(SurveyParam::Inc, 30.0));
    QCOMPARE(track->stations().at(track->rowOfId(next)).value(SurveyParam::Inc), MwdNullValue);
    QCOMPARE(w.f.playedSounds(), (QStringList{"synthri.wav", "synthri.wav"}));
    w.send(named("Sync", 1.0));
    QVERIFY(w.f.statusText("syncLabel").startsWith(QStringLiteral("Sync:")));
    // Sync 1 restores the "Sync:" label and plays a third sound.
    QCOMPARE(w.f.playedSounds().size(), 3);
}

// A decoded station between two of the track's stations takes its place on the
// path at once, and moves the station after it: as the track read afresh from
// the file has them.
void DecodedValuesTest::decodedStationTakesItsPlaceOnThePath()
{
    DecodedWindow w;
    wpSurveyTrack* track = decodedTrack();
    QVERIFY(track);
    // Stations with only MD, Inc and AZraw given; the track computes the rest.
    const auto measured = [](double md, double inclination, double azimuth) {
        SurveyStation station;
        station.flags = SurveyFlag::Valid;
        station.values[SurveyParam::MD] = md;
        station.values[SurveyParam::Inc] = inclination;
        station.values[SurveyParam::AZraw] = azimuth;
        return station;
    };
    // Stations at MD 100 and 300, so the decoded one at MD 200 must land in row 1.
    QVERIFY(track->appendStations({measured(100, 0, 0), measured(300, 20, 90)}));
    w.send(named("SSq", 1.0));
    const int id = track->stations().last().id;
    w.send(word(SurveyParam::MD, 200.0));
    w.send(word(SurveyParam::Inc, 10.0));
    w.send(word(SurveyParam::AZraw, 80.0));

    const SurveyStation& station = track->stations().at(track->rowOfId(id));
    QVERIFY(station.has(SurveyParam::TVD));
    QVERIFY(station.has(SurveyParam::North));
    QVERIFY(station.has(SurveyParam::DLS));
    QCOMPARE(track->rowOfId(id), 1);
    // A second track built from the stations read back from the file and fully recalculated; every
    // value of every row must match the live track within 1e-9, the moved station at 300 included.
    wpSurveyTrack fresh(nullptr, MwdWell::instance(), track->entry(),
                        MwdDatabase::instance()->track()->readStations(track->trackId()), nullptr);
    fresh.recalculate();
    QCOMPARE(fresh.count(), track->count());
    for (int k = 0; k < track->count(); ++k) {
        for (int value = 0; value < SurveyStation::ValueCount; ++value) {
            const double live = track->stations().at(k).value(value);
            const double read = fresh.stations().at(k).value(value);
            QVERIFY2(std::abs(live - read) <= 1e-9,
                     qPrintable(QStringLiteral("row %1, %2: %3 live, %4 read afresh")
                                    .arg(k)
                                    .arg(surveyParamName(value))
                                    .arg(live)
                                    .arg(read)));
        }
    }
    // At MD 250, between the decoded station and the one after it, both tracks interpolate the
    // same non-null value.
    QCOMPARE(track->interpolateAtMd(250.0), fresh.interpolateAtMd(250.0));
    QVERIFY(track->interpolateAtMd(250.0) != MwdNullValue);
}

// A station the file refuses has no id: it still takes the rest of its survey's
// words, unsaved, and is stored once, whole, when the file takes writes again.
void DecodedValuesTest::stationTheFileRefusesKeepsTakingItsWords()
{
    DecodedWindow w;
    wpSurveyTrack* track = decodedTrack();
    QVERIFY(track);
    const int before = track->count();
    const int storedBefore = sqlValue(QStringLiteral("SELECT COUNT(*) FROM mwd")).toInt();
    const qsizetype lines = w.f.sessionLines().size();
    // A temporary trigger aborts every insert into mwd, so saving the new station fails while the
    // track still counts it.
    QVERIFY(sqlExec(QStringLiteral(
        "CREATE TEMP TRIGGER refuseStations BEFORE INSERT ON mwd BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    w.send(named("SSq", 1.0));
    w.send(word(SurveyParam::MD, 200.0));
    w.send(word(SurveyParam::Inc, 10.0));
    QCOMPARE(track->count(), before + 1);
    QCOMPARE(track->unsavedCount(), 1);
    QVERIFY(w.f.sessionLines().mid(lines).join(u'\n').contains(QStringLiteral("could not be saved to the project file")));

    // Once the trigger is dropped, the next word saves the whole station at once: one row holding
    // MD 200, Inc 10 and AZraw 80.
    QVERIFY(sqlExec(QStringLiteral("DROP TRIGGER refuseStations")));
    w.send(word(SurveyParam::AZraw, 80.0));
    QCOMPARE(track->count(), before + 1);
    QCOMPARE(track->unsavedCount(), 0);
    QCOMPARE(sqlValue(QStringLiteral("SELECT COUNT(*) FROM mwd")).toInt(), storedBefore + 1);
    // The id is taken from collectingStation, as the station had none while the file refused it.
    const int id = track->collectingStation()->id;
    QCOMPARE(sqlValue(QStringLiteral("SELECT mwdMD || ' ' || mwdInc || ' ' || mwdAZraw FROM mwd WHERE mwdId=%1").arg(id))
                 .toString(),
             QStringLiteral("200.0 10.0 80.0"));
}

void DecodedValuesTest::stationReportsItsSensors()
{
    DecodedWindow w;
    // The well's total field and dip match the readings below, so the first probe raises no
    // warning.
    MwdWell::instance()->data.be = 50000.0;
    MwdWell::instance()->data.dip = 60.0;
    const auto sendProbe = [&](double gScale) {
        SurveyStation readings;
        // Sensor readings for a probe at inclination 30 and raw azimuth 120.
        writeProbeReadings(readings.values, {30.0, 120.0, 40.0}, {50000.0, 60.0}, SurveyFlag::SensorUvk);
        w.send(named("SSq", 1.0));
        for (int id : {SurveyParam::Gx, SurveyParam::Gy, SurveyParam::Gz})
            w.send(word(id, readings.value(id) * gScale));
        for (int id : {SurveyParam::Bx, SurveyParam::By, SurveyParam::Bz})
            w.send(word(id, readings.value(id)));
    };
    sendProbe(1.0);
    const QStringList lines = w.f.sessionLines();
    QVERIFY2(lines.contains("IncZ=30.0 Gt=1.0000"), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("Inc=30.0"));
    // 120 raw plus the correction of 10.
    QVERIFY(lines.contains("AZwrk=130.0"));
    QVERIFY(lines.contains("Bt=50000.0000 AZraw=120.0"));
    QVERIFY(lines.filter("Warning!").isEmpty());
    const SurveyStation& station = decodedTrack()->stations().last();
    QVERIFY(station.flags & SurveyFlag::FromSensors);
    // Compared at one decimal: 130.0 times 10 rounds to 1300.
    QCOMPARE(qRound(station.value(SurveyParam::AZwrk) * 10), 1300);

    sendProbe(1.5);
    QCOMPARE(w.f.sessionLines().filter("Warning! Gtotal out of range").size(), 1);
    QCOMPARE(w.f.sessionLines().filter(QRegularExpression(" Gt=1.5000$")).size(), 1);
}

void DecodedValuesTest::noDecodedTrackReportsTheFailure()
{
    DecodedWindow w;
    // With the decoded track removed, SSq can open no station, and the failure line is drawn in
    // red.
    QVERIFY(MwdSurveys::instance()->remove(decodedTrack()->trackId()));
    const int rows = TempProject::addLoggingTable("Probe", 3, {"Inc"});
    w.send(named("SSq", 1.0));
    QVERIFY(w.lastLine().endsWith(QStringLiteral("Static survey write failed!")));
    const int last = int(w.f.sessionLines().size()) - 1;
    QCOMPARE(w.f.sessionView()->model()->index(last, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // No station was opened to write into.
    w.send(word(SurveyParam::Inc, 10.0));
    // Only one failure line is written: the Inc word after it has no station to fail on.
    QCOMPARE(w.f.sessionLines().filter("Static survey write failed!").size(), 1);
    // The value was stored before.
    QCOMPARE(MwdTables::instance()->table(rows)->rowCount(), 1);
}

// A word that failed its parity check keeps its value, but the row and the
// station that hold it are stored not valid and the compass warns of it.
void DecodedValuesTest::checkFailedWordsAreKeptNotValid()
{
    DecodedWindow w;
    const auto failed = [](DecodedValue dv) {
        // Quality 0 marks a word that failed its parity check.
        dv.quality = 0;
        return dv;
    };
    const int gamma = TempProject::addLoggingTable("Gamma", 1, {"Gama"});
    w.send(named("Gama", 88.0));
    w.send(failed(named("Gama", 120.0)));
    const MwdTable* rows = MwdTables::instance()->table(gamma);
    QCOMPARE(rows->rowCount(), 2);
    QCOMPARE(rows->record(0).flags & MwdRecord::Invalid, 0u);
    QCOMPARE(rows->record(1).values[3], 120.0);
    QCOMPARE(rows->record(1).flags & MwdRecord::Invalid, MwdRecord::Invalid);

    const CompassView& compass = *w.f.window().form()->compassView;
    w.send(named("SSq", 1.0));
    const int id = decodedTrack()->stations().last().id;
    // Reads the Valid flag from the file, so each check sees what was saved, not only the track in
    // memory.
    const auto stored = [id] {
        return sqlValue(QStringLiteral("SELECT mwdFlags FROM mwd WHERE mwdId=%1").arg(id)).toUInt() & SurveyFlag::Valid;
    };
    w.send(word(SurveyParam::Inc, 45.0));
    QCOMPARE(stored(), uint32_t(SurveyFlag::Valid));
    QVERIFY(!compass.row(CompassView::IncRow).warning);
    // The failed Inc replaces 45 with 47.84, clears Valid in the file and raises the compass
    // warning on the Inc row.
    w.send(failed(word(SurveyParam::Inc, 47.84)));
    QCOMPARE(stored(), 0u);
    QVERIFY(compass.row(CompassView::IncRow).warning);
    // A good word after it leaves the station for the operator to judge.
    w.send(word(SurveyParam::AZraw, 100.0));
    QCOMPARE(stored(), 0u);
    QVERIFY(!compass.row(CompassView::AziRow).warning);
    const SurveyStation& station = decodedTrack()->stations().at(decodedTrack()->rowOfId(id));
    QCOMPARE(station.value(SurveyParam::Inc), 47.84);
    QCOMPARE(station.value(SurveyParam::AZwrk), 110.0);

    // The warning is drawn in its own colour (glyph edges blend it with the background).
    const QImage shot = w.f.window().form()->compassView->grab().toImage();
    // The image is searched for any pixel whose three channel differences from the warning colour
    // add up to less than 48.
    const QColor warning = warningColor(true);
    const auto nearWarning = [&warning](QColor c) {
        return std::abs(c.red() - warning.red()) + std::abs(c.green() - warning.green()) +
                   std::abs(c.blue() - warning.blue()) < 48;
    };
    bool warned = false;
    for (int y = 0; y < shot.height() && !warned; ++y)
        for (int x = 0; x < shot.width() && !warned; ++x)
            warned = nearWarning(shot.pixelColor(x, y));
    QVERIFY(warned);
}

void DecodedValuesTest::remoteDisplayRules()
{
    FakeReceiverBox box;
    box.addUnit(kBiuInterfaceBlock, 0x010000, 0x020309);
    box.addUnit(kBiuRemoteDisplay, 0x010200, 0x010005);
    DecodedWindow w;
    QVERIFY(connectRemoteDisplay(w, box));
    // Inclination is switched off and azimuth on; the scope guard switches both back on even if a
    // check ends the slot early.
    remoteDisplayShowInclination = false;
    remoteDisplayShowAzimuth = true;
    const auto showBoth = qScopeGuard([] { remoteDisplayShowInclination = remoteDisplayShowAzimuth = true; });

    w.send(word(SurveyParam::TFA, 1.0));
    w.send(word(SurveyParam::GHS, 32.0));   // less the DAO: 2
    w.send(word(SurveyParam::MHS, 33.0));   // 3
    w.send(word(SurveyParam::rss_TF, 4.0, true, "rss_TF"));
    w.send(word(SurveyParam::Inc, 5.0));    // not shown
    w.send(word(SurveyParam::AZraw, 356.0)); // 6 after the correction
    w.send(word(SurveyParam::Gt, 1.0));     // not a display value
    // A pressure is sent only after a 1500 ms pause: 7 comes at once and 8 at 1499 ms, so both are
    // dropped, 9 at 1500 ms is sent, and 10 and the SPPA value 11 come too soon after it. 12,
    // after another 1500 ms, is sent.
    w.f.window().onPressure(7.0f);          // too soon after the last value
    w.clock->advance(1499ms);
    w.f.window().onPressure(8.0f);
    w.clock->advance(1ms);
    w.f.window().onPressure(9.0f);
    w.f.window().onPressure(10.0f);         // the pressure restarts the pause too
    w.f.window().sendToRemoteDisplay(SurveyParam::SPPA, 11.0);
    w.clock->advance(1500ms);
    w.f.window().sendToRemoteDisplay(SurveyParam::SPPA, 12.0);
    // The pressure goes as the gauge shows it, in the pumps range's unit.
    const PressureTransducer& pumps = SessionManager::instance()->pressureDecoder()->settings()->pumps()->transducer();
    // 9 goes through onPressure and is converted to the pumps range's unit, while 12 goes through
    // sendToRemoteDisplay as it is; checking that the shown value exceeds 9.5 proves the
    // conversion changed it.
    const auto shown = float(pumps.toUnit(9.0));
    QVERIFY(shown > 9.5f);
    // Inc is absent because it is switched off, and Gt because it has no display code.
    const QList<QPair<int, float>> expected{{kTfaCode, 1.0f}, {kTfaCode, 2.0f}, {kTfaCode, 3.0f}, {kTfaCode, 4.0f},
                                             {kAzimuthCode, 6.0f}, {kPressureCode, shown}, {kPressureCode, 12.0f}};
    QTRY_COMPARE(displayValues(box).size(), expected.size());
    QCOMPARE(displayValues(box), expected);

    w.send(named("Sync", 1.0));
    w.send(named("SSq", 2.0));
    w.send(named("Sync", 0.0));
    // Each sync change sends a text frame: Sync 1 and SSq 2 each send "Sync", and Sync 0 sends
    // "Not Sync".
    QTRY_COMPARE(displayTexts(box), (QStringList{"Sync", "Sync", "Not Sync"}));
    QCOMPARE(w.f.playedSounds(), (QStringList{"synthri.wav", "synthri.wav"}));
    disconnectLink(w);
}

VELMORA_TEST_MAIN(DecodedValuesTest)
#include "tst_decoded_values.moc"
