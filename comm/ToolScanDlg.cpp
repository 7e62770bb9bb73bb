/*
 * Works the scan through the queue in pending, one request at a time, in nextStep. A receiver-box
 * unit (unit not 0) gets a version request and stays at the front until it answers or times out
 * twice. A tool-bus request (unit 0) goes out through QMix and leaves the queue at once. Every
 * answer or time-out ends in nextStep, which sends the next request or, with the queue empty, may
 * start the close timer. Findings gather in entries, redrawn as HTML after each change, and found
 * units go into the connection's device map. Tool answers can add requests to the queue.
 */
#include "comm/ToolScanDlg.h"

#include "base/Theme.h"
#include "comm/Biu03Connection.h"
#include "comm/QMixContext.h"
#include "comm/QMixToken.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr uint32_t kToolBusHardware = 0x030000; // interface blocks that report their tool-bus flag
constexpr uint32_t kSerialSoftware = 0x02030A;  // interface block software that reports its serial number
// Used for both version fields when a probe found on the tool bus is recorded among the box
// devices.
constexpr uint32_t kProbeOnToolBus = 0x10000000;
// A box unit is asked up to this many times before it is reported as not connected.
constexpr int kUnitAttempts = 2;
constexpr const char* kVersionRequest = "ver;";

// Text a device sent, as the report's HTML shows it.
QString deviceText(std::string_view bytes)
{
    return QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size())).toHtmlEscaped();
}

// For example, the names {"a", "b"} give "a?;b?", and no names give an empty query.
std::string identityQuery(const std::vector<std::string>& names)
{
    std::string query;
    for (const std::string& name : names)
        query += (query.empty() ? "" : ";") + name + '?';
    return query;
}

} // namespace

ToolScanDlg::ToolScanDlg(const ToolBusDirectory& tools, QWidget* parent, Biu03Connection* link)
    : QDialog(parent)
    , BiuConnectable(link)
    , tools(tools)
    , timings(standardTimings)
    , timer(new QTimer(this))
    , closeTimer(new QTimer(this))
    , report(new QTextEdit(this))
    , buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Retry, this))
{
    setWindowTitle(tr("Diagnostics"));
    resize(380, 400);
    report->setObjectName(QStringLiteral("report"));
    report->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(report);
    layout->addWidget(buttons);

    timer->setSingleShot(true);
    closeTimer->setSingleShot(true);
    closeTimer->setTimerType(Qt::PreciseTimer);
    closeTimer->setInterval(timings.closeDelayMs);
    connect(timer, &QTimer::timeout, this, &ToolScanDlg::onTimeout);
    connect(closeTimer, &QTimer::timeout, this, &QDialog::accept);
    // Retry has the accept role: tell it apart by the button itself.
    connect(buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton* button) {
        if (buttons->standardButton(button) == QDialogButtonBox::Retry)
            startScan();
        else if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
            accept();
        else if (buttons->buttonRole(button) == QDialogButtonBox::RejectRole)
            reject();
    });
    if (connection)
        connect(connection, &Biu03Connection::onPacket, this, &ToolScanDlg::onBiuPacket);
    // Without a QMix hub no tool-bus answer arrives, and each tool-bus request simply times out.
    if (QMixContext* hub = qmixInstance())
        connect(hub, &QMixContext::received, this, &ToolScanDlg::onQMixReceived);
    startScan();
}

void ToolScanDlg::startScan()
{
    // Box units come first, then the tool-bus requests; the depth-logging unit is added only
    // later, by onBiuPacket.
    pending = {{kBiuInterfaceBlock, {}, {}},
               {kBiuRemoteDisplay, {}, {}},
               {0, "MPTx20", kVersionRequest},
               {0, "____##", kVersionRequest}};
    probeVersion.clear();
    if (connection)
        connection->devices().clear();
    emit deviceDetected();
    entries.clear();
    retries = 0;
    nextStep();
}

void ToolScanDlg::nextStep()
{
    timer->stop();
    if (pending.empty()) {
        // Restarted by every later end, so the dialog closes after the last answer.
        if (autoClose)
            closeTimer->start();
        return;
    }
    closeTimer->stop();
    const ScanRequest request = pending.front();
    if (request.unit == 0) {
        pending.pop_front();
        qmixSend(request.id + ownId + "/?", request.text);
        timer->start(request.id.find('#') != std::string::npos ? timings.anyToolMs : timings.toolMs);
        return;
    }
    // The attempt number shows in the entry: (1), then (2) on the retry.
    setEntryText(request.unit, tr("Connecting...(%1)").arg(retries + 1));
    if (connection)
        connection->queueFrame(buildBiuRequest(request.unit, kBiuVersionCommand));
    timer->start(request.unit == kBiuInterfaceBlock ? timings.interfaceBlockMs : timings.otherUnitMs);
}

// A time-out counts against the unit at the front, even one left over from a tool-bus request.
void ToolScanDlg::onTimeout()
{
    // For example, the first time-out raises retries to 1 and nextStep asks the same unit again;
    // the second reaches 2, marks the unit not connected and drops it.
    if (!pending.empty() && pending.front().unit != 0 && ++retries >= kUnitAttempts) {
        setEntryText(pending.front().unit, coloredText(isDarkTheme(), tr("Not connected or comm. error")));
        pending.pop_front();
        retries = 0;
    }
    nextStep();
}

void ToolScanDlg::onBiuPacket(const ZezozeMessage& frame)
{
    const std::optional<BiuIdentity> identity = readBiuIdentity(frame);
    // An answer from a unit no longer queued, such as one already given up or already answered, is
    // ignored.
    if (!identity || !isPending(identity->unit))
        return;

    timer->stop();
    const uint8_t unit = identity->unit;
    const BiuVersion& version = identity->version;
    QString text = tr("Hardware ver:%1, Software ver: %2")
                       .arg(biuVersionText(version.hardware), biuVersionText(version.software));
    // The depth-logging unit is asked only when a remote display answered.
    if (unit == kBiuRemoteDisplay && !isPending(kBiuDepthLogging))
        pending.push_back({kBiuDepthLogging, {}, {}});
    if (unit == kBiuInterfaceBlock && version.hardware >= kToolBusHardware) {
        text += QStringLiteral(", QBus: ") + (identity->toolBus ? tr("Yes") : tr("No"));
        // Software older than kSerialSoftware earns a firmware warning instead; otherwise a serial
        // number, when sent, is shown padded to four digits, e.g. 42 as 0042.
        if (version.software < kSerialSoftware)
            emit errorMessage(tr("WARNING: Need to update PSB firmware"));
        else if (identity->serial)
            text += QStringLiteral("<br>") + tr("Serial: %1").arg(uint(*identity->serial), 4, 10, QLatin1Char('0'));
    }
    recordDevice(unit, version);
    emit deviceDetected();
    setEntryText(unit, text);
    // Every queued request for this unit is removed, wherever it stands, so the unit is not asked
    // again.
    std::erase_if(pending, [unit](const ScanRequest& request) { return request.unit == unit; });
    retries = 0;
    nextStep();
}

void ToolScanDlg::onQMixReceived(const QMixMessage& message)
{
    // Node 01 is the surface programs' and gear's own number, not a tool.
    if (!qmixDestinationMatches(message.address, ownId) || qmixSourceMatches(message.address, "____01"))
        return;
    const QMixTokenList tokens = tokenizeQMixText(message.text);
    // Characters 6 to 11 of the address are taken as the sender's id.
    const std::string source = message.address.substr(6, 6);
    const std::optional<ToolBusDirectory::Tool> tool = tools.findTool(source);
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const ScanEntry& candidate) {
        return candidate.unit == 0 && qmixIdMatches(candidate.id, source);
    });
    // Without a ver token the message is read as an answer to an identity query for a listed tool;
    // with one, as a version answer that adds a device only the first time its id is seen.
    const QMixToken* version = findQMixToken(tokens, "ver");
    if (!version) {
        if (entry != entries.end() && tool) {
            takeIdentity(*entry, tool->serialNumberVars, tokens);
            renderReport();
        }
    } else if (entry == entries.end()) {
        takeNewDevice(source, tool, std::string(version->value));
    }
    // Every tool-bus message that passes the address check moves the scan on, whichever request it
    // answers.
    retries = 0;
    nextStep();
}

void ToolScanDlg::takeIdentity(ScanEntry& entry, const std::vector<std::string>& names, const QMixTokenList& tokens)
{
    // Without a token for the first name, the entry is left as it was, even if other fields came.
    const QMixToken* serial = names.empty() ? nullptr : findQMixToken(tokens, names.front());
    if (!serial)
        return;
    entry.text = tr("Serial: %1").arg(deviceText(serial->value).trimmed());
    QStringList fields;
    // The other names that came back are listed after it, e.g. "[a: 1;b: 2]".
    for (size_t i = 1; i < names.size(); ++i) {
        if (const QMixToken* field = findQMixToken(tokens, names[i]))
            fields << QStringLiteral("%1: %2").arg(QString::fromStdString(names[i]), deviceText(field->value).trimmed());
    }
    if (!fields.isEmpty())
        entry.text += QStringLiteral("<br>[") + fields.join(QLatin1Char(';')) + QLatin1Char(']');
}

void ToolScanDlg::takeNewDevice(const std::string& source, const std::optional<ToolBusDirectory::Tool>& tool,
                                const std::string& version)
{
    const bool isProbe = qmixIdMatches(source, "____20");
    const QString name = tool ? tool->displayName : tr("Unknown device");
    // The name and version go into the title, leaving the text empty until an identity answer
    // fills it.
    entries.push_back({0, source,
                       QStringLiteral("<b>%1</b> [QBus]<br>").arg(name.toHtmlEscaped())
                           + tr("Version: %1").arg(deviceText(version)),
                       {}});
    renderReport();

    if (isProbe) {
        probeVersion = version;
        // This probe firmware passes a request to the whole bus on: ask every tool address instead.
        if (!tools.isNotCv2Firmware(QString::fromLocal8Bit(version))) {
            pending.clear();
            for (const std::string& address : tools.scanAddresses())
                pending.push_back({0, address, kVersionRequest});
        }
        recordDevice(kBiuDirectionalProbe, {kProbeOnToolBus, kProbeOnToolBus});
    }
    if (tool && !tool->serialNumberVars.empty()) {
        // The query goes to the tool itself when it is the probe or the probe firmware is not
        // UvDpu; otherwise it goes to "____##".
        const bool direct = isProbe || tools.isNotUvDpuFirmware(QString::fromLocal8Bit(probeVersion));
        // At the front, so the identity query is sent next, before the other queued requests.
        pending.push_front({0, direct ? source : "____##", identityQuery(tool->serialNumberVars)});
    }
    emit deviceDetected();
}

bool ToolScanDlg::isPending(uint8_t unit) const
{
    return std::any_of(pending.begin(), pending.end(), [unit](const ScanRequest& request) { return request.unit == unit; });
}

void ToolScanDlg::recordDevice(uint8_t unit, const BiuVersion& version)
{
    if (connection)
        connection->devices()[unit] = version;
}

void ToolScanDlg::setEntryText(uint8_t unit, const QString& text)
{
    const auto entry = std::find_if(entries.begin(), entries.end(),
                                    [unit](const ScanEntry& candidate) { return candidate.unit == unit; });
    if (entry != entries.end())
        entry->text = text;
    else
        entries.push_back({unit, {}, QStringLiteral("<b>%1</b>").arg(biuDeviceName(unit, false)), text});
    renderReport();
}

// Each entry: its title, its text and an empty line.
void ToolScanDlg::renderReport()
{
    // The report is drawn anew from entries each time, so an entry's text can change in place.
    report->clear();
    QTextCursor cursor(report->document());
    for (const ScanEntry& entry : entries) {
        cursor.insertHtml(entry.title);
        cursor.insertBlock();
        cursor.insertHtml(entry.text);
        cursor.insertBlock();
        cursor.insertBlock();
    }
}
