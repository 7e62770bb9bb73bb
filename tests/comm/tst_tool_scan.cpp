/*
 * Exercises the tool-scan dialog against a link that was never started, a fake tool transport, or
 * a link onto a simulated receiver box, and checks what the dialog shows, the requests it sends
 * and the devices the link records. Each test sets the static scan timings before building the
 * dialog, then waits until isScanning turns false before checking. The helpers read the dialog's
 * scan entries by unit or by tool id, fetch its report text edit, record the successive texts of
 * one unit's entry, and join scripted tools into a single bus that answers each request.
 */
#include "comm/BiuDevices.h"
#include "comm/ToolScanDlg.h"
#include "downhole/RegistryBusDirectory.h"
#include "tests/support/FakeToolTransport.h"
#include "tests/support/LinkOnBox.h"
#include "tests/support/TestMain.h"
#include "tests/support/ThemeChoice.h"
#include "tests/support/ScriptedMwdTool.h"
#include "tests/support/TestPrinters.h"

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <memory>

using testsupport::FakeToolTransport;
using testsupport::LinkOnBox;
using testsupport::ThemeChoice;
using testsupport::ScriptedMwdTool;

namespace {

// Unit addresses. The report headings in endToEnd show N as the interface block, Rdp as the remote
// display processor and M as the depth-logging unit.
constexpr uint8_t N = 0x4E;
constexpr uint8_t Rdp = 0x40;
constexpr uint8_t M = 0x4D;
// The address under which a probe found on the tool bus appears in the link's device map.
constexpr uint8_t Probe = 0x01;

// An answer ends a wait at once, so where devices answer the waits can be as
// long as a loaded machine needs; where nothing answers they are short.
constexpr int patient = 5000;
// Used for waits that nothing will answer, so that a unit or tool nobody answers is given up
// quickly.
constexpr int brief = 15;
// The ceiling for each wait on the dialog. A QTRY wait ends as soon as its condition holds, so the
// ceiling only matters when a test fails.
constexpr int waitMs = 15000;

// Starts from a default-constructed ToolScanTimings, so any field not set here, such as
// closeDelayMs, keeps its default.
ToolScanTimings timings(int interfaceBlock, int otherUnit, int tool, int anyTool)
{
    ToolScanTimings result;
    result.interfaceBlockMs = interfaceBlock;
    result.otherUnitMs = otherUnit;
    result.toolMs = tool;
    result.anyToolMs = anyTool;
    return result;
}

// Every wait is brief, for tests where no unit and no tool answers.
const ToolScanTimings nothingAnswers = timings(brief, brief, brief, brief);

// Returns the first matching entry's text, or an empty string when the dialog shows no entry for
// that unit. EntryHistory treats empty as not yet shown.
QString unitText(const ToolScanDlg& dialog, uint8_t unit)
{
    for (const ScanEntry& entry : dialog.scanEntries())
        if (entry.unit == unit)
            return entry.text;
    return {};
}

// Tool entries have unit 0 and are told apart by id. This returns null until the dialog has an
// entry for that tool.
const ScanEntry* toolEntry(const ToolScanDlg& dialog, const std::string& id)
{
    for (const ScanEntry& entry : dialog.scanEntries())
        if (entry.unit == 0 && entry.id == id)
            return &entry;
    return nullptr;
}

// Returns unit addresses in display order and skips tool entries (unit 0), so tests can check
// which units were shown and in what order.
QList<uint8_t> unitsShown(const ToolScanDlg& dialog)
{
    QList<uint8_t> units;
    for (const ScanEntry& entry : dialog.scanEntries())
        if (entry.unit != 0)
            units << entry.unit;
    return units;
}

// Looks the report up by its object name. Tests compare its plain text, and EntryHistory listens
// to its document.
QTextEdit* reportOf(const ToolScanDlg& dialog)
{
    return dialog.findChild<QTextEdit*>(QStringLiteral("report"));
}

// The texts one unit's entry showed, in order, each once.
class EntryHistory : public QObject {
public:
    // Takes the entry's current text at once, then again on each change of the report document. It
    // therefore relies on every change to an entry also changing the report. Empty texts and
    // repeats of the last text are dropped, which folds the many document edits of one step into a
    // single item. A unit that never answers yields "Connecting...(1)", then "Connecting...(2)",
    // then the error text.
    EntryHistory(const ToolScanDlg& dialog, uint8_t unit)
    {
        const auto take = [&dialog, unit, this] {
            const QString text = unitText(dialog, unit);
            if (!text.isEmpty() && (texts.isEmpty() || texts.last() != text))
                texts << text;
        };
        take();
        connect(reportOf(dialog)->document(), &QTextDocument::contentsChanged, this, take);
    }
    // In retryScansAgainAndOkCloses, item 0 is the entry's text from before the retry, because the
    // history is built after the first scan.
    QStringList texts;
};

// Tools on one bus: each answers what is addressed to it.
FakeToolTransport::Tool busOf(std::vector<ScriptedMwdTool*> tools)
{
    // Gives the request to each tool in vector order and joins all their replies, so a request
    // that several tools answer, like the wildcard version query, yields several replies at once.
    // The tools are held by raw pointer and must outlive the transport that calls this.
    return [tools](const QMixMessage& request) {
        std::vector<QMixMessage> replies;
        for (ScriptedMwdTool* tool : tools)
            for (QMixMessage& reply : tool->answer(request))
                replies.push_back(std::move(reply));
        return replies;
    };
}

// Joins address and text with one space, in send order, so expected requests read like
// "MPTx20WCom01/? ver;".
QStringList requestsOf(const FakeToolTransport& transport)
{
    QStringList requests;
    for (const QMixMessage& message : transport.sentMessages())
        requests << QString::fromStdString(message.address + ' ' + message.text);
    return requests;
}

// A probe and a gamma module with their identity variables.
struct Tools {
    // Sets the variables each tool's identity query asks for. The probe's version is left to each
    // test, because that version decides how the scan goes on. The near-bit serial has spaces
    // inside its quotes, and the dialog shows it trimmed as "Serial: N-5".
    Tools()
    {
        probe.set(R"(DSSN:"A0417";DMfg:"UVK")");
        gamma.setVersion("GR v1.2");
        gamma.set("GamaSN:77");
        nearBit.setVersion("ABI 2.0");
        nearBit.set(R"(AbiSN:" N-5 ")");
    }
    ScriptedMwdTool probe{"MPTx20"};
    ScriptedMwdTool gamma{"Gama25"};
    ScriptedMwdTool nearBit{"vABI24"};
};

} // namespace

class TestToolScan : public QObject {
    Q_OBJECT
private slots:
    void unitsThatDoNotAnswerAreGivenUp_data();
    void unitsThatDoNotAnswerAreGivenUp();
    void interfaceBlockAnswer_data();
    void interfaceBlockAnswer();
    void depthUnitIsAskedOnlyAfterTheDisplay_data();
    void depthUnitIsAskedOnlyAfterTheDisplay();
    void toolsGiveVersionAndIdentity_data();
    void toolsGiveVersionAndIdentity();
    void cv2ProbeAsksEveryToolAddress();
    void twoDevicesAnsweringTheWildcardAreEachAsked();
    void repliesTakenAfterTheScan_data();
    void repliesTakenAfterTheScan();
    void autoClose_data();
    void autoClose();
    void retryScansAgainAndOkCloses();
    void scanOutlivesItsLink();
    void endToEnd();
};

void TestToolScan::unitsThatDoNotAnswerAreGivenUp_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("colour");
    // The failure text is coloured by theme, one colour for light and one for dark.
    QTest::newRow("light theme") << false << "#c62828";
    QTest::newRow("dark theme") << true << "#ef5350";
}

void TestToolScan::unitsThatDoNotAnswerAreGivenUp()
{
    QFETCH(bool, dark);
    QFETCH(QString, colour);
    const ThemeChoice theme(dark);
    Biu03Connection link;   // never started: nothing reaches the box
    FakeToolTransport transport;
    // The timings are set before the dialog is built; every wait is brief because neither the box
    // nor any tool is reachable.
    ToolScanDlg::setTimings(nothingAnswers);
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &link);
    EntryHistory block(dialog, N);
    EntryHistory display(dialog, Rdp);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);

    // The failure text is HTML in the theme's colour, and the plain-text report shows it without
    // the markup.
    const QString failed = QString(R"(<font color="%1">Not connected or comm. error</font>)").arg(colour);
    // Each unit shows two connection attempts before the scan gives up on it.
    const QStringList expected{"Connecting...(1)", "Connecting...(2)", failed};
    QCOMPARE(block.texts, expected);
    QCOMPARE(display.texts, expected);
    // Only the interface block and the display get entries. The depth unit is not asked when the
    // display fails.
    QCOMPARE(unitsShown(dialog), (QList<uint8_t>{N, Rdp}));
    // The tool part of the scan still runs through the transport: one version query to the probe's
    // address, then one to the wildcard address. Neither is answered, so no identity query
    // follows.
    QCOMPARE(requestsOf(transport), (QStringList{"MPTx20WCom01/? ver;", "____##WCom01/? ver;"}));
    QVERIFY(link.devices().empty());
    QVERIFY(reportOf(dialog)->toPlainText().startsWith("Interface block\nNot connected or comm. error\n\n"
                                                       "Remote Display Processor\nNot connected"));
}

void TestToolScan::interfaceBlockAnswer_data()
{
    QTest::addColumn<uint32_t>("hardware");
    QTest::addColumn<uint32_t>("software");
    QTest::addColumn<bool>("toolBus");
    QTest::addColumn<int>("serial");
    QTest::addColumn<int>("payloadSize");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warned");

    // Versions are packed one byte per part, so 0x02030A shows as 2.3.10. The serial is padded to
    // four digits (7 shows as 0007), while 54321 shows in full. A payload size of 11 carries the
    // serial.
    QTest::newRow("tool bus and serial") << 0x030100u << 0x02030Au << true << 7 << 11
                                         << "Hardware ver:3.1.0, Software ver: 2.3.10, QBus: Yes<br>Serial: 0007" << false;
    QTest::newRow("no tool bus") << 0x030000u << 0x020400u << false << 1234 << 11
                                 << "Hardware ver:3.0.0, Software ver: 2.4.0, QBus: No<br>Serial: 1234" << false;
    QTest::newRow("five-digit serial") << 0x030100u << 0x02030Au << true << 54321 << 11
                                       << "Hardware ver:3.1.0, Software ver: 2.3.10, QBus: Yes<br>Serial: 54321" << false;
    // A 9-byte answer has no serial, so only the version line is shown.
    QTest::newRow("answer without the serial") << 0x030100u << 0x02030Au << true << 7 << 9
                                               << "Hardware ver:3.1.0, Software ver: 2.3.10, QBus: Yes" << false;
    // With 10 bytes only part of the serial arrives, so no serial line appears whatever the value.
    QTest::newRow("serial cut in half") << 0x030100u << 0x02030Au << true << 0x0107 << 10
                                        << "Hardware ver:3.1.0, Software ver: 2.3.10, QBus: Yes" << false;
    // Software 2.3.9 with the tool bus drops the serial line and raises the firmware warning,
    // while 2.3.10 in the rows above does neither.
    QTest::newRow("software before serials") << 0x030100u << 0x020309u << true << 7 << 11
                                             << "Hardware ver:3.1.0, Software ver: 2.3.9, QBus: Yes" << true;
    // Hardware 2.0.0 leaves out the QBus field entirely and gives no warning, even with software
    // 2.3.9.
    QTest::newRow("hardware before the tool bus") << 0x020000u << 0x020309u << true << 7 << 11
                                                  << "Hardware ver:2.0.0, Software ver: 2.3.9" << false;
}

void TestToolScan::interfaceBlockAnswer()
{
    QFETCH(uint32_t, hardware);
    QFETCH(uint32_t, software);
    QFETCH(bool, toolBus);
    QFETCH(int, serial);
    QFETCH(int, payloadSize);
    QFETCH(QString, text);
    QFETCH(bool, warned);

    LinkOnBox rig;
    rig.box.addUnit(N, hardware, software, toolBus, uint16_t(serial));
    rig.box.setIdentityLength(N, payloadSize);
    QVERIFY(rig.start());
    // Only the interface block is on the box, so its wait is patient. The other waits stay brief
    // so the scan ends soon after.
    ToolScanDlg::setTimings(timings(patient, brief, brief, brief));
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &rig.link);
    QSignalSpy warnings(&dialog, &ToolScanDlg::errorMessage);
    QSignalSpy detected(&dialog, &ToolScanDlg::deviceDetected);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);

    QCOMPARE(unitText(dialog, N), text);
    QCOMPARE(warnings.size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(warnings.first().first().toString(), "WARNING: Need to update PSB firmware");
    // Every row, including the ones without a serial, reports the block as detected.
    QVERIFY(!detected.isEmpty());
    // The link records the block's hardware and software versions, not its serial.
    QCOMPARE(rig.link.devices(), (BiuDeviceMap{{N, {hardware, software}}}));
    // The block received exactly one frame: once it has answered, it is not asked again.
    QCOMPARE(rig.box.framesTo(N, 0).size(), size_t(1));
}

void TestToolScan::depthUnitIsAskedOnlyAfterTheDisplay_data()
{
    QTest::addColumn<bool>("displayPresent");
    QTest::newRow("display answers") << true;
    QTest::newRow("no display") << false;
}

void TestToolScan::depthUnitIsAskedOnlyAfterTheDisplay()
{
    QFETCH(bool, displayPresent);
    LinkOnBox rig;
    rig.box.addUnit(N, 0x010000, 0x010000);
    if (displayPresent)
        rig.box.addUnit(Rdp, 0x010200, 0x010005);
    rig.box.addUnit(M, 0x010000, 0x010200);
    QVERIFY(rig.start());
    // The wait for other units is patient only when the display is there to answer. Without the
    // display, that unit fails quickly.
    ToolScanDlg::setTimings(timings(patient, displayPresent ? patient : brief, brief, brief));
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &rig.link);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);

    if (displayPresent) {
        QCOMPARE(unitsShown(dialog), (QList<uint8_t>{N, Rdp, M}));
        QCOMPARE(unitText(dialog, Rdp), "Hardware ver:1.2.0, Software ver: 1.0.5");
        QCOMPARE(unitText(dialog, M), "Hardware ver:1.0.0, Software ver: 1.2.0");
        // All three units answered and are in the map.
        QCOMPARE(rig.link.devices().size(), size_t(3));
    } else {
        QCOMPARE(unitsShown(dialog), (QList<uint8_t>{N, Rdp}));
        // M is on the box but got no frame: without a display the depth unit is never asked.
        QVERIFY(rig.box.framesTo(M, 0).empty());
        QCOMPARE(rig.link.devices().size(), size_t(1));
    }
}

void TestToolScan::toolsGiveVersionAndIdentity_data()
{
    QTest::addColumn<QString>("probeVersion");
    QTest::addColumn<QString>("gammaQuery");
    // The probe's version decides where the gamma identity query goes. After an ordinary probe it
    // is addressed to the gamma module; after a uvDPU probe it goes to the wildcard address.
    QTest::newRow("probe asks each tool") << "MWD Pulser v3.12" << "Gama25WCom01/? GamaSN?";
    QTest::newRow("uvDPU probe passes it to the bus") << "uvDPU V1.5.10 (2019)" << "____##WCom01/? GamaSN?";
}

void TestToolScan::toolsGiveVersionAndIdentity()
{
    QFETCH(QString, probeVersion);
    QFETCH(QString, gammaQuery);
    Tools tools;
    tools.probe.setVersion(probeVersion.toStdString());
    Biu03Connection link;
    FakeToolTransport transport;
    transport.setTool(busOf({&tools.probe, &tools.gamma}));
    // No unit is on the link, so the unit waits are brief; tools answer, so the tool waits are
    // patient.
    ToolScanDlg::setTimings(timings(brief, brief, patient, patient));
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &link);
    // Waits first for the gamma entry's identity text, which arrives after its version, and only
    // then for the scan's end.
    QTRY_VERIFY_WITH_TIMEOUT(toolEntry(dialog, "Gama25") && !toolEntry(dialog, "Gama25")->text.isEmpty(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);

    // Requests go in this order: probe version, probe identity (its variables joined by ';'),
    // wildcard version, then the gamma identity query.
    QCOMPARE(requestsOf(transport), (QStringList{"MPTx20WCom01/? ver;", "MPTx20WCom01/? DSSN?;DMfg?",
                                                 "____##WCom01/? ver;", gammaQuery}));
    const ScanEntry* probe = toolEntry(dialog, "MPTx20");
    QVERIFY(probe);
    QCOMPARE(probe->title, "<b>Directional Probe</b> [QBus]<br>Version: " + probeVersion);
    // The serial variable is shown as "Serial", and the other variable is shown in brackets under
    // its own name.
    QCOMPARE(probe->text, "Serial: A0417<br>[DMfg: UVK]");
    const ScanEntry* gamma = toolEntry(dialog, "Gama25");
    QCOMPARE(gamma->title, "<b>Gamma Module</b> [QBus]<br>Version: GR v1.2");
    QCOMPARE(gamma->text, "Serial: 77");
    // A probe found on the tool bus stands in the map under its unit address.
    QCOMPARE(link.devices(), (BiuDeviceMap{{Probe, {0x10000000, 0x10000000}}}));
}

void TestToolScan::cv2ProbeAsksEveryToolAddress()
{
    Tools tools;
    tools.probe.setVersion("CV2.409 R3");
    Biu03Connection link;
    FakeToolTransport transport;
    transport.setTool(busOf({&tools.probe}));
    // All waits are brief. With a CV2 version the probe's identity is still asked, and the single
    // wildcard query is replaced by one version query per tool address, none of them answered.
    ToolScanDlg::setTimings(nothingAnswers);
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &link);
    QTRY_VERIFY_WITH_TIMEOUT(toolEntry(dialog, "MPTx20") && !toolEntry(dialog, "MPTx20")->text.isEmpty(), waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);

    QCOMPARE(requestsOf(transport),
             (QStringList{"MPTx20WCom01/? ver;", "MPTx20WCom01/? DSSN?;DMfg?", "____01WCom01/? ver;",
                          "____22WCom01/? ver;", "____23WCom01/? ver;", "____24WCom01/? ver;", "____25WCom01/? ver;",
                          "____26WCom01/? ver;"}));
}

void TestToolScan::twoDevicesAnsweringTheWildcardAreEachAsked()
{
    Tools tools;
    Biu03Connection link;
    FakeToolTransport transport;
    transport.setTool(busOf({&tools.gamma, &tools.nearBit}));
    // Only the any-tool wait is patient. The probe-address query and the units go unanswered,
    // while the wildcard query draws both tools' versions.
    ToolScanDlg::setTimings(timings(brief, brief, brief, patient));
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &link);
    // The near-bit identity query is the last request sent, so this waits for its answer.
    QTRY_VERIFY_WITH_TIMEOUT(toolEntry(dialog, "vABI24") && !toolEntry(dialog, "vABI24")->text.isEmpty(), waitMs);

    // The probe did not answer, so it gets no identity query. Each tool that answered the wildcard
    // gets its own identity query, in the order of the replies.
    QCOMPARE(requestsOf(transport), (QStringList{"MPTx20WCom01/? ver;", "____##WCom01/? ver;",
                                                 "Gama25WCom01/? GamaSN?", "vABI24WCom01/? AbiSN?"}));
    QCOMPARE(toolEntry(dialog, "Gama25")->text, "Serial: 77");
    QCOMPARE(toolEntry(dialog, "vABI24")->title, "<b>Near-Bit Sub (AMK)</b> [QBus]<br>Version: ABI 2.0");
    QCOMPARE(toolEntry(dialog, "vABI24")->text, "Serial: N-5");
    // Tools other than the probe add nothing to the device map.
    QVERIFY(link.devices().empty());
}

void TestToolScan::repliesTakenAfterTheScan_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");   // the report's last entry, as plain text; empty: none added

    // Replies are addressed to WCom01 followed by the sender. An answer from a device that no
    // known tool has still gets an entry, as an unknown device.
    QTest::newRow("device no tool has") << "WCom01Xyzw77" << R"(ver:"X 1.0")" << "Unknown device [QBus]\nVersion: X 1.0";
    // The version is shown as text, so its tags reach the report's plain text instead of being
    // rendered.
    QTest::newRow("markup shown as sent") << "WCom01Xyzw77" << R"(ver:"<i>beta</i>")"
                                          << "Unknown device [QBus]\nVersion: <i>beta</i>";
    QTest::newRow("surface gear") << "WCom01Surf01" << R"(ver:"1.0")" << "";
    // A reply whose first part is not WCom01 is addressed to another requester and is ignored.
    QTest::newRow("to another requester") << "txrx01Gama25" << R"(ver:"1.0")" << "";
    // An identity reply from a tool whose version never arrived adds nothing.
    QTest::newRow("identity before any version") << "WCom01Gama25" << "GamaSN:5" << "";
}

void TestToolScan::repliesTakenAfterTheScan()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    Biu03Connection link;
    FakeToolTransport transport;
    ToolScanDlg::setTimings(nothingAnswers);
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &link);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);
    // Counted after the scan, so the final check sees only what the late reply triggers.
    const qsizetype before = transport.sentMessages().size();

    // The checks follow with no wait, so they rely on the reply being handled within this call.
    transport.receiveFromBus({address.toStdString(), text.toStdString()});
    const QString report = reportOf(dialog)->toPlainText().trimmed();
    if (shown.isEmpty()) {
        // Two entries remain, the failed interface block and display; an accepted reply adds a
        // third.
        QCOMPARE(dialog.scanEntries().size(), size_t(2));
    } else {
        QCOMPARE(dialog.scanEntries().size(), size_t(3));
        QVERIFY2(report.endsWith(shown), qPrintable(report));
    }
    // No tool, no identity query.
    QCOMPARE(transport.sentMessages().size(), before);
}

void TestToolScan::autoClose_data()
{
    QTest::addColumn<bool>("autoClose");
    QTest::newRow("closes itself") << true;
    QTest::newRow("stays") << false;
}

void TestToolScan::autoClose()
{
    QFETCH(bool, autoClose);
    Biu03Connection link;
    ToolScanTimings scanTimings = nothingAnswers;
    // Uses the default close delay for both the auto-close timing and the stay-open check.
    scanTimings.closeDelayMs = ToolScanTimings{}.closeDelayMs;
    ToolScanDlg::setTimings(scanTimings);
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &link);
    dialog.autoClose = autoClose;
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    // Seen within a few milliseconds of its end.
    QVERIFY(QTest::qWaitFor([&] { return !dialog.isScanning(); }, waitMs));
    QElapsedTimer sinceEnd;
    sinceEnd.start();

    if (autoClose) {
        QVERIFY(finished.wait(waitMs));
        // The timer starts only once qWaitFor sees the scan over, a few milliseconds after its
        // end, so the close may measure up to 30 ms short of the delay.
        QVERIFY2(sinceEnd.elapsed() >= scanTimings.closeDelayMs - 30, qPrintable(QString::number(sinceEnd.elapsed())));
        // Closing by itself accepts the dialog.
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    } else {
        // Waits half a second past the close delay to show that no close comes.
        QVERIFY(!finished.wait(scanTimings.closeDelayMs + 500));
        QVERIFY(dialog.isVisible());
    }
}

void TestToolScan::retryScansAgainAndOkCloses()
{
    LinkOnBox rig;
    rig.box.addUnit(N, 0x030100, 0x02030A, true, 7);
    QVERIFY(rig.start());
    ToolScanDlg::setTimings(timings(patient, brief, brief, brief));
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &rig.link);
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);
    QCOMPARE(rig.link.devices().at(N), (BiuVersion{0x030100, 0x02030A}));

    // The block was updated meanwhile: the later unit of the same address answers.
    rig.box.addUnit(N, 0x030200, 0x020500, true, 8);
    // Built after the first scan, so its first text is the display's failure text from that scan.
    EntryHistory display(dialog, Rdp);
    const QString failed = display.texts.value(0);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    buttons->button(QDialogButtonBox::Retry)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);

    // Retry ran a new scan without closing the dialog.
    QVERIFY(finished.isEmpty());
    QCOMPARE(unitText(dialog, N), "Hardware ver:3.2.0, Software ver: 2.5.0, QBus: Yes<br>Serial: 0008");
    // The retry puts the display back to connecting, then fails it again with the same text.
    QCOMPARE(display.texts, (QStringList{failed, "Connecting...(1)", "Connecting...(2)", failed}));
    QCOMPARE(rig.link.devices(), (BiuDeviceMap{{N, {0x030200, 0x020500}}}));
    // One frame to the block for each scan.
    QCOMPARE(rig.box.framesTo(N, 0).size(), size_t(2));

    buttons->button(QDialogButtonBox::Ok)->click();
    // Ok closes at once, with the Accepted result.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
}

// The session, and its link, may end while a scan window is still open.
void TestToolScan::scanOutlivesItsLink()
{
    auto link = std::make_unique<Biu03Connection>();
    ToolScanDlg::setTimings(nothingAnswers);
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, link.get());
    // The link is destroyed while the scan is still running. The dialog must still finish and list
    // both units.
    link.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);
    QCOMPARE(unitsShown(dialog), (QList<uint8_t>{N, Rdp}));
    // A retry with no link left must also run to its end.
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Retry)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);
}

// The receiver box holds the interface block, the remote display and the
// depth-logging unit; a probe and a gamma module answer through its tunnel.
void TestToolScan::endToEnd()
{
    Tools tools;
    LinkOnBox rig;
    rig.box.addUnit(N, 0x030100, 0x02030A, true, 7);
    rig.box.addUnit(Rdp, 0x010200, 0x010005);
    rig.box.addUnit(M, 0x010000, 0x010200);
    rig.box.setTool(busOf({&tools.probe, &tools.gamma}));
    QVERIFY(rig.start());
    // Every unit and tool answers, so every wait is patient; each answer ends its wait at once.
    ToolScanDlg::setTimings(timings(patient, patient, patient, patient));
    ToolScanDlg dialog(tool::registryBusDirectory(), nullptr, &rig.link);
    QSignalSpy detected(&dialog, &ToolScanDlg::deviceDetected);

    // Entries appear in the order the scan reaches them: the probe comes between the display and
    // the depth unit, and the gamma module comes last.
    const QString expected = "Interface block\n"
                             "Hardware ver:3.1.0, Software ver: 2.3.10, QBus: Yes\nSerial: 0007\n\n"
                             "Remote Display Processor\n"
                             "Hardware ver:1.2.0, Software ver: 1.0.5\n\n"
                             "Directional Probe [QBus]\nVersion: MWD Pulser v3.12\n"
                             "Serial: A0417\n[DMfg: UVK]\n\n"
                             "Depth Logging\n"
                             "Hardware ver:1.0.0, Software ver: 1.2.0\n\n"
                             "Gamma Module [QBus]\nVersion: GR v1.2\n"
                             "Serial: 77";
    // Compared repeatedly until it matches, because entries fill in as answers arrive.
    QTRY_COMPARE_WITH_TIMEOUT(reportOf(dialog)->toPlainText().trimmed(), expected, waitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isScanning(), waitMs);
    // The map is keyed by address. The probe appears under Probe with the same versions expected
    // in toolsGiveVersionAndIdentity.
    QCOMPARE(rig.link.devices(), (BiuDeviceMap{{Probe, {0x10000000, 0x10000000}},
                                               {Rdp, {0x010200, 0x010005}},
                                               {M, {0x010000, 0x010200}},
                                               {N, {0x030100, 0x02030A}}}));
    // At least one signal for each of the four devices in the map; extra signals are allowed.
    QVERIFY(detected.size() >= 4);
}

VELMORA_TEST_MAIN(TestToolScan)
#include "tst_tool_scan.moc"
