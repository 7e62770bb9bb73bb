/*
 * The main calibration window of the interface block. A 20 ms timer drives pollStep, which
 * requests identity, then capacity bias, then each channel's coefficients. Once all are known it
 * requests a measurement on every step. takePacket handles answers whenever they arrive and sets
 * the flags pollStep checks, so clearing a flag makes the poll ask again. Samples go to the three
 * channel objects, which draw on one shared chart. Child dialogs handle calibration and the pulse
 * test, and the chart exports to CSV or PDF.
 */
#include "comm/charts/Biu04TestDlg.h"

#include "base/FileDialogs.h"
#include "base/InputDialogs.h"
#include "base/ModalWaits.h"
#include "base/PdfFileWrite.h"
#include "base/WholeFileWrite.h"
#include "comm/Biu03Connection.h"
#include "comm/charts/Biu04CalibrateDlg.h"
#include "comm/charts/Biu04PulseTestDlg.h"
#include "comm/charts/Biu04TestParam.h"
#include "comm/BiuDevices.h"
#include "comm/PsbService.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTimerEvent>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace {

// Sent as the command byte of the identity request; takePacket recognises the answer by the same
// byte at index 2.
constexpr uint8_t kIdentityCommand = 0x00;

QColor colorOf(double red, double green, double blue)
{
    return QColor::fromRgbF(float(red), float(green), float(blue));
}

// The name and unit of each channel, in the order voltage, current, pressure.
struct ChannelTexts {
    const char* name;
    const char* unit;
};
// Only marked for translation here; nameChart passes each entry through tr, indexed in the same
// channel order.
constexpr ChannelTexts kChannelTexts[] = {
    {QT_TRANSLATE_NOOP("Biu04TestDlg", "Voltage"), QT_TRANSLATE_NOOP("Biu04TestDlg", "V")},
    {QT_TRANSLATE_NOOP("Biu04TestDlg", "Current"), QT_TRANSLATE_NOOP("Biu04TestDlg", "mA")},
    {QT_TRANSLATE_NOOP("Biu04TestDlg", "Pressure"), QT_TRANSLATE_NOOP("Biu04TestDlg", "mA")},
};

} // namespace

Biu04TestDlg::Biu04TestDlg(QWidget* parent, Biu03Connection* link)
    : QDialog(parent)
    , BiuConnectable(link)
    , m_chart(new QChart)
    , m_chartView(new QChartView(m_chart, this))
    , m_clock(steadyLinkClock())
{
    m_chart->legend()->hide();
    auto* samples = new QValueAxis(m_chart);
    // The horizontal axis spans the chartLength sample indices. It must be on the chart before the
    // channels are made, because each channel attaches its series to the chart's first horizontal
    // axis.
    samples->setRange(0, Biu04TestParam::chartLength);
    samples->setLabelsVisible(false);
    m_chart->addAxis(samples, Qt::AlignBottom);

    // The channels are named with the chart, below.
    m_voltage = new Biu04TestParam(PsbVoltageCoefficients, {}, {}, m_chart, this);
    // Built-in coefficients that hold until the block's own arrive and pass the usable-calibration
    // check.
    m_voltage->setCoefficients({0.001032, -0.0413});
    m_voltage->setAxisRange(0, 30);
    m_voltage->setColor(colorOf(0.12549, 0.623529, 0.87451));
    m_current = new Biu04TestParam(PsbCurrentCoefficients, {}, {}, m_chart, this);
    m_current->setCoefficients({0.02684, -10.504});
    m_current->setAxisRange(0, 2000);
    m_current->setColor(colorOf(0.6, 0.792157, 0.32549));
    m_pressure = new Biu04TestParam(PsbPressureCoefficients, {}, {}, m_chart, this);
    m_pressure->setCoefficients({1.2104222194785985e-06, -0.05});
    m_pressure->setAxisRange(0, 20);
    // The channels were created with empty names and units; they get translated ones here.
    nameChart();

    m_chartView->setRenderHint(QPainter::Antialiasing);
    m_chartView->setMinimumSize(400, 300);
    // The chart's right-click menu lists the two export actions added below.
    m_chartView->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* pdf = new QAction(QIcon(QStringLiteral(":/icons/doc-pdf-export.png")), tr("Export to &PDF..."), m_chartView);
    auto* csv = new QAction(QIcon(QStringLiteral(":/icons/doc-text.png")), tr("Export to &CSV-file..."), m_chartView);
    connect(pdf, &QAction::triggered, this, &Biu04TestDlg::exportPdf);
    connect(csv, &QAction::triggered, this, &Biu04TestDlg::exportCsv);
    m_chartView->addActions({pdf, csv});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_chartView);
    layout->addWidget(makeControls());

    // Without a connection no answers arrive, so the poll never gets past the identity request.
    if (connection)
        connect(connection, &Biu03Connection::onPacket, this, &Biu04TestDlg::takePacket);
    setWindowTitle(tr("BIU04 Calibration Utility"));
    resize(800, 600);
    // The id is kept so timerEvent can tell this timer apart from others.
    m_pollTimerId = startTimer(pollPeriodMs);
}

// Builds one grid row per channel: caption, live value and a calibrate button. Columns 3 to 5 hold
// the power and pulse switches, and row 2 holds the serial label and a menu of further functions.
QWidget* Biu04TestDlg::makeControls()
{
    auto* controls = new QWidget(this);
    auto* grid = new QGridLayout(controls);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    int row = 0;
    const std::pair<Biu04TestParam*, QString> channels[] = {
        {m_voltage, tr("Voltage:")}, {m_current, tr("Current:")}, {m_pressure, tr("Pressure:")}};
    for (const auto& [channel, caption] : channels) {
        grid->addWidget(new QLabel(caption, controls), row, 0, right);
        channel->valueLabel()->setAlignment(right);
        grid->addWidget(channel->valueLabel(), row, 1, right);
        auto* calibrate = new QToolButton(controls);
        calibrate->setText(QStringLiteral("..."));
        calibrate->setToolTip(tr("Calibrate"));
        // The channel's id travels on the button as a property and is read back on click, so
        // calibrate looks the channel up by id.
        calibrate->setProperty("clb_cmd", channel->id());
        connect(calibrate, &QToolButton::clicked, this,
                [this, calibrate] { this->calibrate(calibrate->property("clb_cmd").toUInt()); });
        grid->addWidget(calibrate, row, 2, left);
        ++row;
    }
    grid->setColumnMinimumWidth(1, 40);
    grid->setColumnStretch(3, 1);

    // Each switch sends its parameter as a 16-bit value: 1 from On in column 4, 0 from Off in
    // column 5.
    const auto addSwitch = [&](int row, const QString& name, uint16_t parameter) {
        grid->addWidget(new QLabel(name, controls), row, 3, right);
        for (const auto& [text, value] : {std::pair{tr("On"), 1}, std::pair{tr("Off"), 0}}) {
            auto* button = new QPushButton(text, controls);
            connect(button, &QPushButton::clicked, this,
                    [this, parameter, value] { sendService(psbServicePayload16(parameter, uint16_t(value))); });
            grid->addWidget(button, row, value ? 4 : 5, left);
        }
    };
    addSwitch(0, tr("Power:"), PsbToolPower);
    addSwitch(1, tr("Pulse:"), PsbPulseOutput);

    m_serialLabel = new QLabel(controls);
    // The serial label spans columns 3 and 4 of row 2.
    grid->addWidget(m_serialLabel, 2, 3, 1, 2, right);
    auto* more = new QToolButton(controls);
    more->setText(QStringLiteral("..."));
    more->setIcon(QIcon(QStringLiteral(":/icons/link-setup.png")));
    more->setToolTip(tr("Additional functions"));
    // Hides the drop-down arrow so the button shows only its icon.
    more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    more->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more);
    connect(menu->addAction(tr("Change serial number...")), &QAction::triggered, this,
            &Biu04TestDlg::changeSerialNumber);
    connect(menu->addAction(tr("Change capacity bias...")), &QAction::triggered, this,
            &Biu04TestDlg::changeCapacityBias);
    connect(menu->addAction(tr("Pulse test...")), &QAction::triggered, this, &Biu04TestDlg::showPulseTest);
    more->setMenu(menu);
    grid->addWidget(more, 2, 5, right);
    return controls;
}

// The chart draws its title and axis titles itself: they are redone here at
// a change of language, and a PDF written after it takes the new title.
void Biu04TestDlg::nameChart()
{
    m_chart->setTitle(tr("Tool Power"));
    Biu04TestParam* const channels[] = {m_voltage, m_current, m_pressure};
    // Entry i of kChannelTexts names channels[i], so both arrays must keep the order voltage,
    // current, pressure.
    for (size_t i = 0; i < std::size(channels); ++i)
        channels[i]->setNames(tr(kChannelTexts[i].name), tr(kChannelTexts[i].unit));
}

void Biu04TestDlg::changeEvent(QEvent* event)
{
    // Re-applies the names in the newly selected language before the base handling.
    if (event->type() == QEvent::LanguageChange)
        nameChart();
    QDialog::changeEvent(event);
}

void Biu04TestDlg::setClock(std::shared_ptr<const LinkClock> clock)
{
    // Only a pulse test opened later gets this clock; an open one keeps the clock it was given.
    m_clock = std::move(clock);
}

Biu04TestParam* Biu04TestDlg::channel(uint id) const
{
    // The same coefficient parameter ids route the calibrate buttons and the coefficient answers.
    switch (id) {
    case PsbVoltageCoefficients: return m_voltage;
    case PsbCurrentCoefficients: return m_current;
    case PsbPressureCoefficients: return m_pressure;
    default: return nullptr;
    }
}

void Biu04TestDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_pollTimerId)
        pollStep();
    else
        QDialog::timerEvent(event);
}

// Identity, capacity bias and the three channels' coefficients first, each
// asked again every step until its answer has come; then measurements.
void Biu04TestDlg::pollStep()
{
    // Until identified, only the identity request goes out, and nothing else is polled.
    if (!m_identified) {
        if (connection)
            connection->queueFrame(buildBiuRequest(kBiuInterfaceBlock, kIdentityCommand));
        return;
    }
    // One request per step: the step returns after asking for the first thing still unknown.
    if (!m_biasRead) {
        sendService(psbServicePayload(PsbCapacityBias));
        return;
    }
    for (Biu04TestParam* channel : {m_voltage, m_current, m_pressure}) {
        if (!channel->coefficientsRead()) {
            sendService(psbServicePayload(uint16_t(channel->id())));
            return;
        }
    }
    // The pulse test runs only after setup. A due switch sends the pulse output value, and the
    // measurement request still follows in the same step.
    if (m_pulseTest) {
        if (const std::optional<bool> on = m_pulseTest->step())
            sendService(psbServicePayload16(PsbPulseOutput, *on ? 1 : 0));
    }
    sendService(psbServicePayload(PsbMeasurement));
}

// Wraps the payload in a service frame. With no connection the request is dropped.
void Biu04TestDlg::sendService(const std::string& payload)
{
    if (connection)
        connection->queueFrame(buildPsbServiceFrame(payload));
}

// Answers are taken whenever they come, whatever the poll asks for; one too
// short for what it should hold is passed over.
void Biu04TestDlg::takePacket(const ZezozeMessage& frame)
{
    // Fewer than 4 bytes, or a block byte at index 1 other than the interface block's, means the
    // frame is ignored.
    if (frame.size() < 4 || uint8_t(frame[1]) != kBiuInterfaceBlock)
        return;
    if (uint8_t(frame[2]) == kIdentityCommand) {
        takeIdentity(frame);
        return;
    }
    const std::optional<PsbServiceAnswer> answer = readPsbServiceAnswer(frame);
    if (!answer)
        return;
    if (answer->parameter == PsbMeasurement) {
        // A measurement whose codes cannot be read adds no sample to any channel.
        if (const std::optional<PsbCodes> codes = readPsbCodes(answer->data)) {
            m_voltage->addSample(codes->voltage);
            m_current->addSample(codes->current);
            m_pressure->addSample(codes->pressure);
        }
    } else if (Biu04TestParam* target = channel(answer->parameter)) {
        target->setCoefficientsFromReply(answer->data);
    } else if (answer->parameter == PsbCapacityBias) {
        // Only a bias that can be read marks it as read, so otherwise the poll keeps asking.
        if (const std::optional<float> bias = readPsbCapacityBias(answer->data)) {
            m_capacityBias = *bias;
            m_biasRead = true;
        }
    }
}

void Biu04TestDlg::takeIdentity(const ZezozeMessage& frame)
{
    const std::optional<BiuIdentity> identity = readBiuIdentity(frame);
    if (!identity)
        return;
    // Set even without a serial number, so the poll moves on either way.
    m_identified = true;
    const QString versions = tr(" [hw %1, fw %2]")
                                 .arg(biuVersionText(identity->version.hardware), biuVersionText(identity->version.software));
    // An answer too short for the serial number shows the versions only.
    if (!identity->serial) {
        m_serialLabel->setText(versions.trimmed());
        return;
    }
    m_serialNumber = *identity->serial;
    // The serial is zero-padded to four digits: 42 shows as Serial: #0042 followed by the
    // versions.
    m_serialLabel->setText(tr("Serial: #%1").arg(m_serialNumber, 4, 10, QLatin1Char('0')) + versions);
}

// Read asks the block for the channel's coefficients. The reply passes through takePacket and
// setCoefficientsFromReply, whose coeffChanged refreshes the dialog. Write sends the coefficients
// the channel holds now.
void Biu04TestDlg::calibrate(uint id)
{
    Biu04TestParam* target = channel(id);
    if (!target)
        return;
    auto* dialog = new CalibrateDlg(target, this);
    connect(dialog->readButton, &QPushButton::clicked, this,
            [this, id] { sendService(psbServicePayload(uint16_t(id))); });
    connect(dialog->writeButton, &QPushButton::clicked, this,
            [this, target] { sendService(target->coefficientsPayload()); });
    modalRun(dialog);
}

void Biu04TestDlg::changeSerialNumber()
{
    bool ok = false;
    // The range 0 to 65535 matches the 16-bit value sent.
    const int serial = askInt(this, windowTitle(), tr("Enter new serial number"), m_serialNumber, 0, 65535, &ok);
    if (!ok)
        return;
    sendService(psbServicePayload16(PsbSerialNumber, uint16_t(serial)));
    // Clearing this makes the poll request identity again, which shows the new serial.
    // Measurements pause until the answer arrives.
    m_identified = false;
}

void Biu04TestDlg::changeCapacityBias()
{
    bool ok = false;
    const double bias = askDouble(this, tr("Capacity bias"), tr("Capacity bias"), m_capacityBias, -1'000'000, 1'000'000,
                                  2, &ok);
    if (!ok)
        return;
    sendService(psbServicePayloadFloat(PsbCapacityBias, float(bias)));
    // Clearing this makes the poll read the bias back on the next step.
    m_biasRead = false;
}

void Biu04TestDlg::showPulseTest()
{
    // After the dialog is closed the pointer is null, so a fresh dialog starts again from the off
    // state.
    if (!m_pulseTest)
        m_pulseTest = new PulseTestDlg(m_clock, this);
    m_pulseTest->show();
}

QString Biu04TestDlg::proposedFileName(const char* suffix) const
{
    // Serial 42 with suffix csv gives biu04-0042.csv; before identification the serial is 0,
    // giving biu04-0000.
    return QStringLiteral("biu04-%1.%2").arg(m_serialNumber, 4, 10, QLatin1Char('0')).arg(QLatin1String(suffix));
}

QString Biu04TestDlg::csvText() const
{
    // The file's column names stay English in every language: programs read them.
    QString text = QStringLiteral("Voltage;Current;Pressure\n");
    // One line per chart point, chartLength in all, with 4 decimals separated by semicolons.
    // Before the first sample every value is 0.
    for (int i = 0; i < Biu04TestParam::chartLength; ++i)
        text += QString::asprintf("%.4f;%.4f;%.4f\n", m_voltage->chartValue(i), m_current->chartValue(i),
                                  m_pressure->chartValue(i));
    return text;
}

bool Biu04TestDlg::writeCsv(const QString& fileName) const
{
    // Encoded in the local 8-bit codec and written in text mode.
    return writeWholeFile(fileName, csvText().toLocal8Bit(), nullptr, QIODevice::Text);
}

void Biu04TestDlg::exportCsv()
{
    const QString fileName = askSaveFileName(this, tr("Export to CSV"), proposedFileName("csv"),
                                             tr("CSV-files (*.csv)"));
    // An empty name means the file dialog was cancelled.
    if (!fileName.isEmpty())
        writeCsv(fileName);
}

bool Biu04TestDlg::writePdf(const QString& fileName) const
{
    return writePdfFile(fileName, [this](QPdfWriter& writer) {
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 10, 10, 10), QPageLayout::Millimeter);
        writer.setCreator(QStringLiteral("Velmora"));
        writer.setTitle(m_chart->title());
        QPainter painter;
        // If the painter cannot start on the writer, the lambda returns false.
        if (!painter.begin(&writer))
            return false;
        // The view is drawn as it is on screen, including its title in the current language.
        m_chartView->render(&painter);
        return painter.end();
    });
}

void Biu04TestDlg::exportPdf()
{
    const QString fileName = askSaveFileName(this, tr("Export to PDF"), proposedFileName("pdf"),
                                             tr("PDF-files (*.pdf)"));
    if (!fileName.isEmpty())
        writePdf(fileName);
}
