/*
 * Runs the "Diagnostic Tests" dialog, which polls one probe over the tool bus with a single-shot
 * timer and turns its replies into the form and the sensor graph. Each timeout checks for silence,
 * sends one request and rearms the timer. Replies from that probe are split into tokens; a sensor
 * answer goes to ToolDpTestGraphView, and any other reply updates the form fields key by key. The
 * buttons send write-guarded assignments and stay disabled until the next matching reply
 * re-enables them. Until a version is known, only "ver;" is sent, and a silent probe clears
 * everything, so polling starts again from that handshake.
 */
#include "downhole/well/ToolDpTestDlg.h"

#include "base/CalendarClock.h"
#include "base/MessageBoxes.h"
#include "base/NullValue.h"
#include "base/ValueText.h"
#include "comm/LinkClock.h"
#include "comm/QMixContext.h"
#include "comm/QMixValue.h"
#include "comm/QMixWriteGuard.h"
#include "downhole/ToolClockText.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "downhole/well/ToolDpTestGraphView.h"
#include "downhole/well/ToolSetup.h"
#include "project/MwdBitruns.h"
#include "project/gui/UnsavedRowsWarning.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace {

// The bus address that requests are sent to; replies are matched against probeId instead.
const std::string probeAddress = "MPTx20Diag01/?";
const std::string probeId = "____20";
const QString noValue = QStringLiteral("---");

// The token's raw bytes as text in the local 8-bit encoding.
QString tokenText(const QMixToken& token)
{
    return QString::fromLocal8Bit(token.value.data(), qsizetype(token.value.size()));
}

// A reply's number, or `fallback` when it has none that reads.
double tokenNumber(const QMixToken* token, double fallback)
{
    // The token may be null, as findQMixToken returns for an absent key, so a missing and an
    // unreadable value both give the fallback.
    double number = 0;
    return token && qmixTokenToDouble(*token, token->value, number) ? number : fallback;
}

bool tokenIsOn(const QMixToken& token)
{
    bool ok = false;
    // Only the parsed flag is returned.
    return parseQMixBool(token.value, ok);
}

QLabel* boldLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QToolButton* dotsButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    return button;
}

} // namespace

// The timer is a child of the dialog, and the clocks start as the system's until setClocks
// replaces them.
ToolDpTestDlg::ToolDpTestDlg(QWidget* parent)
    : QDialog(parent)
    , m_warningIcon(QStringLiteral(":icons/exclamation.png"))
    , m_pollTimer(new QTimer(this))
    , m_calendar(systemCalendarClock())
    , m_monotonic(steadyLinkClock())
{
    setWindowTitle(tr("Diagnostic Tests"));
    resize(640, 480);
    buildForm();
    m_pollTimer->setObjectName(QStringLiteral("pollTimer"));
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &ToolDpTestDlg::onPollTimer);
    if (QMixContext* hub = qmixInstance())
        connect(hub, &QMixContext::received, this, &ToolDpTestDlg::onMessageReceived);
    // resetDisplay leaves the version empty, so this first request is the "ver;" handshake and is
    // sent at once rather than after a timeout.
    resetDisplay();
    sendNextRequest();
}

ToolDpTestDlg::~ToolDpTestDlg() = default;

void ToolDpTestDlg::setClocks(std::shared_ptr<const CalendarClock> calendar, std::shared_ptr<const LinkClock> monotonic)
{
    // Nothing reads the clocks before the first reply or timeout, so tests can swap them right
    // after construction.
    m_calendar = std::move(calendar);
    m_monotonic = std::move(monotonic);
}

void ToolDpTestDlg::buildForm()
{
    auto* information = new QGroupBox(tr("Information"), this);
    auto* form = new QFormLayout(information);
    form->setLabelAlignment(Qt::AlignRight);
    m_serial = new QLineEdit(information);
    m_manufacturerField = new QLineEdit(information);
    m_version = new QLineEdit(information);
    for (QLineEdit* field : {m_serial, m_manufacturerField, m_version})
        field->setReadOnly(true);
    m_serial->setObjectName(QStringLiteral("serialNumber"));
    m_manufacturerField->setObjectName(QStringLiteral("manufacturer"));
    m_version->setObjectName(QStringLiteral("version"));
    m_calibration = new QLineEdit(information);
    m_openCoefficients = dotsButton(information);
    m_time = new QLineEdit(information);
    m_setTime = dotsButton(information);
    m_calibration->setObjectName(QStringLiteral("calibration"));
    m_openCoefficients->setObjectName(QStringLiteral("calibrationButton"));
    m_time->setObjectName(QStringLiteral("dateTime"));
    m_setTime->setObjectName(QStringLiteral("setTimeButton"));
    auto* calibrationRow = new QHBoxLayout;
    calibrationRow->addWidget(m_calibration);
    calibrationRow->addWidget(m_openCoefficients);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(m_time);
    timeRow->addWidget(m_setTime);
    form->addRow(tr("Serial Number"), m_serial);
    form->addRow(tr("Manufacturer"), m_manufacturerField);
    form->addRow(tr("Version"), m_version);
    form->addRow(tr("Calibration"), calibrationRow);
    form->addRow(tr("Date & Time"), timeRow);

    // The graph stays hidden until "Acquire Sensor Data" is checked, through the toggled
    // connection below.
    m_graph = new ToolDpTestGraphView(this);
    m_graph->hide();
    auto* left = new QVBoxLayout;
    left->addWidget(information);
    left->addWidget(m_graph, 1);

    auto* flow = new QGroupBox(tr("Flow Switch"), this);
    auto* flowForm = new QFormLayout(flow);
    m_inverseFlow = new QToolButton(flow);
    m_inverseFlow->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_flowState = boldLabel(flow);
    flowForm->addRow(tr("Inverse Flow"), m_inverseFlow);
    flowForm->addRow(tr("Flow State"), m_flowState);

    auto* battery = new QGroupBox(tr("Battery Power"), this);
    auto* batteryForm = new QFormLayout(battery);
    m_battery2 = new QToolButton(battery);
    m_battery2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_voltage = boldLabel(battery);
    batteryForm->addRow(tr("Battery 2"), m_battery2);
    batteryForm->addRow(tr("Voltage"), m_voltage);

    auto* offsets = new QGroupBox(tr("Tool Face Offset"), this);
    auto* grid = new QGridLayout(offsets);
    m_tfoIcon = new QLabel(offsets);
    m_tfo = boldLabel(offsets);
    m_tfo->setToolTip(tr("Instrument Mounting Offset"));
    m_daoIcon = new QLabel(offsets);
    m_dao = boldLabel(offsets);
    m_dao->setToolTip(tr("Drilling Assembly Offset"));
    for (QLabel* icon : {m_tfoIcon, m_daoIcon})
        icon->setPixmap(m_warningIcon.pixmap(16, 16));
    grid->addWidget(m_tfoIcon, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("TFO"), offsets), 0, 1);
    grid->addWidget(m_tfo, 0, 2);
    grid->addWidget(m_daoIcon, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("DAO"), offsets), 1, 1);
    grid->addWidget(m_dao, 1, 2);
    m_zeroToolFace = new QToolButton(offsets);
    m_zeroToolFace->setText(tr("Set Tool Face to 0"));
    grid->addWidget(m_zeroToolFace, 2, 0, 1, 3, Qt::AlignCenter);

    m_acquire = new QCheckBox(tr("Acquire Sensor Data"), this);
    auto* right = new QVBoxLayout;
    right->addWidget(flow);
    right->addWidget(battery);
    right->addWidget(offsets);
    right->addStretch();
    right->addWidget(m_acquire);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    connect(m_acquire, &QCheckBox::toggled, m_graph, &QWidget::setVisible);
    connect(m_inverseFlow, &QToolButton::clicked, this, &ToolDpTestDlg::toggleInverseFlow);
    connect(m_battery2, &QToolButton::clicked, this, &ToolDpTestDlg::toggleBattery2);
    connect(m_zeroToolFace, &QToolButton::clicked, this, &ToolDpTestDlg::setToolFaceToZero);
    connect(m_setTime, &QToolButton::clicked, this, &ToolDpTestDlg::setToolTime);
    connect(m_openCoefficients, &QToolButton::clicked, this, &ToolDpTestDlg::openSensorCoefficients);
}

TensorClbModelDlg* ToolDpTestDlg::coefficientsDialog() const
{
    return m_coefficients;
}

double ToolDpTestDlg::value(unsigned id) const
{
    return m_graph->value(id);
}

// Sets DiAF and DiAA off and closes the write guard it opens.
std::string ToolDpTestDlg::informationRequest()
{
    // The guard number is filled in as two digits, so 7 becomes "07".
    return fmt::format("CCod {:02};DiAF \"Off\";DiAA \"Off\";DSSN?;DMfg?;Mfgr?;DCal?;CCod:0", qmixWriteGuardNumber());
}

std::string ToolDpTestDlg::statusRequest()
{
    return "Bat2?;BatV?;Flow?;Time?;InvF?;TFO?";
}

std::string ToolDpTestDlg::sensorRequest()
{
    return "Ax?;Ay?;Az?;Mx?;My?;Mz?;Temp?;AcqS!;Gama?;AcqG!";
}

bool ToolDpTestDlg::send(const std::string& text)
{
    return qmixSend(probeAddress, text);
}

void ToolDpTestDlg::sendNextRequest()
{
    // An empty version field means no "Ver" reply has been accepted yet, or resetDisplay cleared
    // it, so the step count restarts and only the version query goes out every waitingIntervalMs
    // (700 ms).
    if (m_version->text().isEmpty()) {
        m_step = 0;
        send("ver;");
        m_pollTimer->start(waitingIntervalMs);
        return;
    }
    // Step 0 and every sixteenth step after it reread the information. While acquiring, steps 1,
    // 3, …, 15 ask for a sensor sample and the even steps ask for status. Without acquisition,
    // steps 1 to 15 are all status.
    if (m_step % 16 == 0)
        send(informationRequest());
    else if (m_acquire->isChecked() && m_step % 2 == 1)
        send(sensorRequest());
    else
        send(statusRequest());
    ++m_step;
    // A single-shot restart keeps one request per interval; the interval is the one that
    // showVersion chose.
    m_pollTimer->start(m_pollIntervalMs);
}

bool ToolDpTestDlg::probeSilent() const
{
    // A probe counts as silent if it has never answered or if more than silenceLimitMs (5000 ms)
    // of the monotonic clock have passed since its last reply.
    return m_lastMessageNs < 0 || m_monotonic->nanoseconds() - m_lastMessageNs > linkMilliseconds(silenceLimitMs);
}

void ToolDpTestDlg::onPollTimer()
{
    // Clearing the display also empties the version, so the request sent next is the handshake
    // again.
    if (probeSilent()) {
        m_graph->clearValues();
        resetDisplay();
    }
    sendNextRequest();
}

void ToolDpTestDlg::onMessageReceived(const QMixMessage& message)
{
    // Traffic from other sources on the bus is ignored and does not count as a sign of life.
    if (!qmixSourceMatches(message.address, probeId))
        return;
    // The time is taken before parsing, so even a reply that changes nothing keeps the probe from
    // counting as silent.
    m_lastMessageNs = m_monotonic->nanoseconds();
    processReply(message.text);
}

void ToolDpTestDlg::processReply(std::string_view text)
{
    const QMixTokenList tokens = tokenizeQMixText(text);
    // Replies that qmixReplyComplete matches against the sensor request go to the graph. Every
    // other reply, including version and information replies, is read as status.
    if (qmixReplyComplete(tokens, sensorRequest()))
        processSample(tokens);
    else
        processStatus(tokens);
}

void ToolDpTestDlg::processSample(const QMixTokenList& tokens)
{
    // The gamma reading changes only when the reply has "Gama"; an unreadable one becomes
    // MwdNullValue.
    if (const QMixToken* gamma = findQMixToken(tokens, "Gama"))
        m_graph->gamma = tokenNumber(gamma, MwdNullValue);
    QList<double> sample;
    // The order must stay Ax to Temp, because addSample maps positions 0 to 5 onto its curves and
    // position 6 onto temperature; a missing key becomes MwdNullValue in its slot.
    for (const char* key : {"Ax", "Ay", "Az", "Mx", "My", "Mz", "Temp"})
        sample.append(tokenNumber(findQMixToken(tokens, key), MwdNullValue));
    m_graph->addSample(sample);
    // Emitted once per sensor sample, after the graph and its table are updated.
    emit changed();
}

void ToolDpTestDlg::processStatus(const QMixTokenList& tokens)
{
    // Each key is handled on its own, so a reply may carry any subset of them and the fields it
    // lacks keep their earlier text.
    if (const QMixToken* token = findQMixToken(tokens, "Ver"))
        showVersion(*token);
    if (const QMixToken* token = findQMixToken(tokens, "DSSN"))
        m_serial->setText(tokenText(*token));
    if (const QMixToken* token = findQMixToken(tokens, "DCal"))
        m_calibration->setText(tokenText(*token));
    if (const QMixToken* token = findQMixToken(tokens, "Mfgr")) {
        // The manufacturer and manufacturing parts arrive as separate keys, and each one rewrites
        // the combined field together with the other part's last value.
        m_manufacturer = tokenText(*token);
        showManufacturer();
    }
    if (const QMixToken* token = findQMixToken(tokens, "DMfg")) {
        m_manufacturing = tokenText(*token);
        showManufacturer();
    }
    if (const QMixToken* token = findQMixToken(tokens, "BatV")) {
        // An unreadable voltage shows as 0; a reading of 3.6 gives "3.60V".
        const double volts = tokenNumber(token, 0);
        m_graph->batteryVoltage = volts;
        m_voltage->setText(QStringLiteral("%1V").arg(volts, 0, 'f', 2));
    }
    if (const QMixToken* token = findQMixToken(tokens, "Bat2"))
        showSwitch(m_battery2, *token);
    if (const QMixToken* token = findQMixToken(tokens, "Flow"))
        m_flowState->setText(tokenIsOn(*token) ? tr("Pumps On") : tr("Pumps Off"));
    if (const QMixToken* token = findQMixToken(tokens, "InvF"))
        showSwitch(m_inverseFlow, *token);
    if (const QMixToken* token = findQMixToken(tokens, "TFO"))
        showToolFaceOffset(*token);
    if (const QMixToken* token = findQMixToken(tokens, "Time"))
        showToolTime(*token);
}

void ToolDpTestDlg::showVersion(const QMixToken& token)
{
    const QString version = tokenText(token);
    // Every "Ver" reply first restores the 1000 ms interval. An empty version leaves the field
    // empty, so the handshake keeps repeating.
    m_pollIntervalMs = 1000;
    if (version.isEmpty())
        return;
    // The interval becomes 3600 ms for versions containing "qMPTx" or "xxMPTx" and 500 ms for
    // "vDPU"; any other version keeps 1000 ms.
    if (version.contains(QLatin1String("qMPTx")) || version.contains(QLatin1String("xxMPTx")))
        m_pollIntervalMs = 3600;
    else if (version.contains(QLatin1String("vDPU")))
        m_pollIntervalMs = 500;
    m_version->setText(version);
}

void ToolDpTestDlg::showManufacturer()
{
    m_manufacturerField->setText(m_manufacturer + QStringLiteral("; ") + m_manufacturing);
}

void ToolDpTestDlg::showSwitch(QToolButton* button, const QMixToken& token)
{
    const bool on = tokenIsOn(token);
    // The warning icon marks the switch as on. toggleSwitch reads that icon back to decide which
    // value to send.
    button->setIcon(on ? m_warningIcon : m_noIcon);
    button->setText(on ? tr("Turn Off") : tr("Turn On"));
    // Re-enables a button that toggleSwitch disabled, once the probe reports the switch state
    // again.
    button->setEnabled(true);
}

// The DAO is read without making a bit run in a well that has none.
void ToolDpTestDlg::showToolFaceOffset(const QMixToken& token)
{
    const double offset = tokenNumber(&token, 0);
    m_graph->toolFaceOffset = offset;
    m_tfo->setText(angleToText(offset));
    // The TFO icon is always hidden once an offset is read.
    m_tfoIcon->hide();
    const double dao = currentBitRunDao();
    m_dao->setText(angleToText(dao));
    // Any DAO with a magnitude above 1e-12 degrees shows the warning.
    m_daoIcon->setVisible(std::abs(dao) > 1e-12);
    // Zeroing is offered only after a TFO reply; setToolFaceToZero disables it again until the
    // next one.
    m_zeroToolFace->setEnabled(true);
}

void ToolDpTestDlg::showToolTime(const QMixToken& token)
{
    const QDateTime toolTime = toolTimeToDateTime(token.value);
    // A time that cannot be read leaves the field empty and disables the set button, because the
    // off flag below needs a valid time.
    m_time->setText(toolTime.isValid() ? QLocale::system().toString(toolTime, QLocale::ShortFormat) : QString());
    // The difference counts in either direction. A tool at 10:00:00 with the calendar at 10:00:45
    // is 45 s off, which meets the 30 s tolerance, so the warning appears and setting is allowed.
    const bool off = toolTime.isValid() && std::llabs(toolTime.secsTo(m_calendar->now())) >= clockToleranceSeconds;
    m_setTime->setIcon(off ? m_warningIcon : m_noIcon);
    m_setTime->setEnabled(off);
}

void ToolDpTestDlg::toggleSwitch(QToolButton* button, const char* assignment)
{
    // A null icon means showSwitch or resetDisplay last put m_noIcon there, so the switch is read
    // as off and "On" is sent; any other icon sends "Off".
    const char* newValue = button->icon().isNull() ? "\"On\"" : "\"Off\"";
    send(qmixWriteGuardEntry() + ";" + assignment + newValue + ";CCod:0");
    // The button stays disabled until a reply for that switch arrives and showSwitch runs.
    button->setEnabled(false);
}

void ToolDpTestDlg::toggleInverseFlow()
{
    toggleSwitch(m_inverseFlow, "InvF:");
}

void ToolDpTestDlg::toggleBattery2()
{
    toggleSwitch(m_battery2, "Bat2=");
}

void ToolDpTestDlg::setToolFaceToZero()
{
    const auto answer = showWarning(
        this, tr("Set Tool Face to 0"), tr("<b>Warning: DAO and TFO will be changed!</b><br><br>Are you sure to continue?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    // The file first: a tool zeroed while the run keeps its DAO would have its tool face turned twice.
    if (!MwdBitruns::instance()->setDao(0)) {
        warnRefused(this, tr("Set Tool Face to 0"),
                    tr("The DAO could not be stored in the project file; nothing was sent to the tool."));
        return;
    }
    send(qmixWriteGuardEntry() + ";ZTFA!;CCod:0");
    m_zeroToolFace->setEnabled(false);
}

void ToolDpTestDlg::setToolTime()
{
    // The stamp comes from the injected calendar clock, the same one showToolTime compares
    // against.
    send("Time=" + currentLocalTimeStamp(*m_calendar));
    // The button is re-enabled only by a later "Time" reply that is still out of tolerance.
    m_setTime->setEnabled(false);
}

void ToolDpTestDlg::openSensorCoefficients()
{
    // Polling stops while the coefficients dialog is in use.
    m_pollTimer->stop();
    if (m_coefficients) {
        m_coefficients->raise();
        m_coefficients->activateWindow();
        return;
    }
    m_coefficients = new TensorClbModelDlg(this);
    // Closing the dialog in any way restarts polling after resumeAfterCoefficientsMs (1000 ms).
    connect(m_coefficients, &QDialog::finished, this, &ToolDpTestDlg::resumePolling);
    m_coefficients->show();
}

void ToolDpTestDlg::resumePolling()
{
    m_pollTimer->start(resumeAfterCoefficientsMs);
}

void ToolDpTestDlg::resetDisplay()
{
    // Clearing the version here is what sends the next poll back to the "ver;" handshake.
    for (QLineEdit* field : {m_serial, m_manufacturerField, m_version, m_time, m_calibration})
        field->clear();
    for (QToolButton* button : {m_inverseFlow, m_battery2}) {
        // Switch buttons stay disabled until a reply reports their state, so a toggle cannot be
        // based on a stale icon.
        button->setEnabled(false);
        button->setIcon(m_noIcon);
        button->setText(noValue);
    }
    m_flowState->setText(noValue);
    m_voltage->setText(noValue);
    m_zeroToolFace->setEnabled(false);
    m_tfo->setText(noValue);
    m_dao->setText(noValue);
    m_tfoIcon->hide();
    m_daoIcon->hide();
}
