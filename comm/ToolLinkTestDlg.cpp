/*
 * Runs the communication test as a chain of single requests: onStartStop resets the counters and
 * calls tick, which sends the identity request to the chosen unit and starts the single-shot reply
 * timer. The unit's answer (onPacket) or the timer (onTimeout, which first counts an error) calls
 * tick again, so each answer or time-out sends the next request. The running flag, the counters
 * and the chosen unit are shared by these handlers, and showStatus rewrites the log's last line
 * after each step.
 */
#include "comm/ToolLinkTestDlg.h"

#include "base/Theme.h"
#include "base/WidgetHelpers.h"
#include "comm/Biu03Connection.h"
#include "comm/BiuDevices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kReplyTimeoutMs = 300;
// The units offered, in list order; each item keeps its unit number as item data, and
// showDeviceNames fills in the item texts.
constexpr uint8_t kTestedUnits[] = {kBiuInterfaceBlock, kBiuRemoteDisplay, kBiuDepthLogging};

// The texts of the form, in a translation context of their own.
struct ToolLinkTestDlgClass {
    // Only the form's texts use this context; the Start/Stop label and the status line use the
    // dialog's own tr.
    Q_DECLARE_TR_FUNCTIONS(ToolLinkTestDlgClass)
};

} // namespace

ToolLinkTestDlg::ToolLinkTestDlg(QWidget* parent, Biu03Connection* link)
    : QDialog(parent)
    , BiuConnectable(link)
    , timer(new QTimer(this))
    , cbDevice(new QComboBox(this))
    , pb(new QProgressBar(this))
    , log(new QTextEdit(this))
    , btnStartStop(new QPushButton(this))
    , cbLoop(new QCheckBox(this))
    , buttonBox(new QDialogButtonBox(QDialogButtonBox::Close, this))
{
    buildForm();
    for (const uint8_t unit : kTestedUnits)
        cbDevice->addItem(QString(), uint(unit));
    showDeviceNames();
    // The bar runs from 0 to 100: tick shows count before adding one, so the answer to the
    // hundredth request fills it.
    pb->setRange(0, int(requestsPerPass));

    timer->setSingleShot(true);
    timer->setInterval(kReplyTimeoutMs);
    // Without a connection no request is sent, yet the timer still runs, so every request ends as
    // an error.
    if (connection)
        connect(connection, &Biu03Connection::onPacket, this, &ToolLinkTestDlg::onPacket);
    connect(timer, &QTimer::timeout, this, &ToolLinkTestDlg::onTimeout);
    connect(btnStartStop, &QPushButton::clicked, this, &ToolLinkTestDlg::onStartStop);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &ToolLinkTestDlg::onButtonClicked);
}

// The short name and the long name in the language of the texts.
void ToolLinkTestDlg::showDeviceNames()
{
    for (int index = 0; index < cbDevice->count(); ++index) {
        const auto unit = uint8_t(cbDevice->itemData(index).toUInt());
        cbDevice->setItemText(index, biuDeviceName(unit, true) + QStringLiteral(" - ") + biuDeviceName(unit, false));
    }
    remeasureItems(cbDevice);
}

void ToolLinkTestDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        showDeviceNames();
    QDialog::changeEvent(event);
}

void ToolLinkTestDlg::buildForm()
{
    setObjectName(QStringLiteral("ToolLinkTestDlgClass"));
    resize(380, 400);
    setWindowTitle(ToolLinkTestDlgClass::tr("Communication test"));
    cbDevice->setObjectName(QStringLiteral("cbDevice"));
    pb->setObjectName(QStringLiteral("pb"));
    pb->setValue(0);
    pb->setTextVisible(false);
    log->setObjectName(QStringLiteral("log"));
    log->setReadOnly(true);
    log->setAcceptRichText(true);
    btnStartStop->setObjectName(QStringLiteral("btnStartStop"));
    btnStartStop->setText(ToolLinkTestDlgClass::tr("&Start"));
    cbLoop->setObjectName(QStringLiteral("cbLoop"));
    cbLoop->setText(ToolLinkTestDlgClass::tr("&Loop"));
    buttonBox->setObjectName(QStringLiteral("buttonBox"));

    auto* deviceGroup = new QGroupBox(ToolLinkTestDlgClass::tr("Device"), this);
    (new QVBoxLayout(deviceGroup))->addWidget(cbDevice);
    auto* resultGroup = new QGroupBox(ToolLinkTestDlgClass::tr("Result"), this);
    auto* result = new QVBoxLayout(resultGroup);
    result->addWidget(pb);
    result->addWidget(log);
    auto* controls = new QHBoxLayout;
    controls->addWidget(btnStartStop);
    controls->addWidget(cbLoop);
    controls->addWidget(buttonBox);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->addWidget(deviceGroup);
    layout->addWidget(resultGroup);
    layout->addLayout(controls);
}

void ToolLinkTestDlg::setReplyTimeout(int ms)
{
    timer->setInterval(ms);
}

void ToolLinkTestDlg::onStartStop()
{
    // A time-out still pending after Stop reaches tick, which returns at once while not running.
    if (running) {
        setRunning(false);
        // The next run writes on a fresh line.
        log->append(QString());
        return;
    }
    pass = 1;
    errors = 0;
    count = 0;
    // The unit is read once here; the list stays disabled until the run stops.
    device = uint8_t(cbDevice->currentData().toUInt());
    setRunning(true);
    tick();
}

void ToolLinkTestDlg::setRunning(bool on)
{
    running = on;
    btnStartStop->setText(on ? tr("Stop") : tr("Start"));
    cbDevice->setEnabled(!on);
}

// Any identity answer of the unit under test counts, a late one too.
void ToolLinkTestDlg::onPacket(const ZezozeMessage& frame)
{
    if (frame.size() > 2 && uint8_t(frame[1]) == device && uint8_t(frame[2]) == kBiuVersionCommand)
        tick();
}

void ToolLinkTestDlg::onTimeout()
{
    ++errors;
    tick();
}

void ToolLinkTestDlg::onButtonClicked(QAbstractButton* button)
{
    if (buttonBox->standardButton(button) == QDialogButtonBox::Close)
        accept();
}

void ToolLinkTestDlg::tick()
{
    // Stopped first so that the time-out of the request just answered cannot fire as well.
    timer->stop();
    if (!running)
        return;
    pb->setValue(int(count));
    showStatus();
    ++count;
    // For example, the hundredth request leaves count at 100; its answer shows 100 and raises
    // count to 101, which ends the pass.
    if (count > requestsPerPass) {
        ++pass;
        // A new paragraph keeps the finished pass's line, since showStatus rewrites only the last
        // one.
        log->append(QString());
        if (!cbLoop->isChecked()) {
            setRunning(false);
            return;
        }
        // With Loop on, the next pass starts from zero and this same call sends its first request.
        errors = 0;
        count = 0;
    }
    if (connection)
        connection->queueFrame(buildBiuRequest(device, kBiuVersionCommand));
    timer->start();
}

// Rewrites the log's last line with the pass's figures.
void ToolLinkTestDlg::showStatus()
{
    // For example, pass 2 after 37 requests with 3 errors reads "2. (name) Transmit 37 packets
    // (errors: 3)".
    QString line = tr("%1. <b>(%2)</b> Transmit %3 packets (errors: %4)")
                       .arg(pass)
                       .arg(biuDeviceName(device, true))
                       .arg(count)
                       .arg(errors);
    // A pass with errors is shown coloured, in a colour chosen for the current theme.
    if (errors > 0)
        line = coloredText(isDarkTheme(), line);
    QTextCursor cursor = log->textCursor();
    // The whole paragraph: a status line wrapped in a narrow window is still one line of the log.
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.insertHtml(line);
    log->setTextCursor(cursor);
    log->ensureCursorVisible();
}
