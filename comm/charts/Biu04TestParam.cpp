/*
 * One channel's data and display. Each measurement code shifts into a fixed window of chartLength
 * codes and chart points. The channel's value is the current coefficients applied to the mean of
 * the last meanLength codes. Coefficients change through a reply read from the block, a
 * least-squares fit or a direct call, and each change emits coeffChanged. The measurement model
 * for calibration is made on first use and kept.
 */
#include "comm/charts/Biu04TestParam.h"

#include "comm/BiuUnitCommands.h"
#include "comm/PsbService.h"

#include <QBrush>
#include <QChart>
#include <QCoreApplication>
#include <QLabel>
#include <QLineSeries>
#include <QStandardItemModel>
#include <QValueAxis>

#include <numeric>

namespace {

// The texts of the window's parameters belong to the window.
struct Biu04TestTexts {
    // Gives texts here the Biu04TestDlg translation context, so they translate together with the
    // window's.
    Q_DECLARE_TR_FUNCTIONS(Biu04TestDlg)
};

} // namespace

Biu04TestParam::Biu04TestParam(uint id, const QString& name, const QString& unit, QChart* chart, QWidget* parent)
    : QObject(parent)
    , m_id(id)
    , m_valueLabel(new QLabel(parent))
    , m_axis(new QValueAxis)
    , m_series(new QLineSeries)
    , m_codes(chartLength, 0u)
{
    // The chart takes the axis and the series.
    m_axis->setRange(0, 30);
    m_axis->setMinorTickCount(4);
    chart->addAxis(m_axis, Qt::AlignLeft);
    chart->addSeries(m_series);
    // The series is placed on a horizontal axis only if the chart already has one.
    const QList<QAbstractAxis*> horizontal = chart->axes(Qt::Horizontal);
    if (!horizontal.isEmpty())
        m_series->attachAxis(horizontal.front());
    m_series->attachAxis(m_axis);
    setNames(name, unit);
}

void Biu04TestParam::setNames(const QString& name, const QString& unit)
{
    m_name = name;
    m_unit = unit;
    m_axis->setTitleText(QStringLiteral("%1, %2").arg(name, unit));
    m_series->setName(name);
    // Before the first sample the label stays empty instead of showing a zero value.
    if (!m_points.isEmpty())
        showValue();
    if (m_measurements)
        nameMeasurementColumns();
}

void Biu04TestParam::addSample(uint code)
{
    // The first sample creates all chartLength points at x = 0 to 199, with y = 0.
    if (m_points.isEmpty()) {
        m_points.reserve(chartLength);
        for (int i = 0; i < chartLength; ++i)
            m_points.append(QPointF(i, 0.0));
    }
    // Shifts every y one place left, dropping the oldest. Older points keep values computed with
    // earlier coefficients.
    for (int i = 0; i + 1 < chartLength; ++i)
        m_points[i].setY(m_points[i + 1].y());
    // Keeps exactly chartLength codes, the oldest first.
    m_codes.removeFirst();
    m_codes.append(code);
    m_points[chartLength - 1].setY(code * m_slope + m_offset);

    // Before meanLength samples the zeros of the start count in the mean.
    const double sum = std::accumulate(m_codes.cend() - meanLength, m_codes.cend(), 0.0);
    // With meanLength 50, ten samples of 1000 give a sum of 10000 and a mean code of 200.
    m_meanCode = sum / meanLength;
    m_value = m_meanCode * m_slope + m_offset;
    m_series->replace(m_points);
    showValue();
}

void Biu04TestParam::showValue()
{
    m_valueLabel->setText(QStringLiteral("<b>%1</b> %2").arg(QString::number(m_value, 'f', 2), m_unit));
}

double Biu04TestParam::chartValue(int i) const
{
    return i >= 0 && i < m_points.size() ? m_points[i].y() : 0.0;
}

void Biu04TestParam::setCoefficientsFromReply(std::string_view data)
{
    const std::optional<PsbCoefficients> read = readPsbCoefficients(data);
    if (!read)
        return;
    // Set before the usability check, so an unusable reply still stops the poll from asking again.
    m_coefficientsRead = true;
    const LinearLaw law{read->slope, read->offset};
    if (isUsableCalibration(law))
        setCoefficients(law);
}

void Biu04TestParam::fitCoefficients(const QList<QPointF>& points)
{
    if (const std::optional<LinearLaw> law = fitCalibrationLine(points))
        setCoefficients(*law);
}

void Biu04TestParam::setCoefficients(const LinearLaw& law)
{
    m_slope = law.slope;
    m_offset = law.offset;
    emit coeffChanged();
}

std::string Biu04TestParam::coefficientsPayload() const
{
    std::string coefficients;
    appendLittleEndianFloat(coefficients, float(m_slope));
    appendLittleEndianFloat(coefficients, float(m_offset));
    // The channel id followed by the two floats, eight bytes in all.
    return psbServicePayload(uint16_t(m_id), coefficients);
}

QString Biu04TestParam::formulaText() const
{
    // Scientific notation with 4 decimals: a slope of 0.001032 prints as 1.0320E-03.
    return Biu04TestTexts::tr("y = %1 × ADC + %2 (%3)").arg(m_slope, 0, 'E', 4).arg(m_offset, 0, 'E', 4).arg(m_unit);
}

void Biu04TestParam::setColor(const QColor& color)
{
    m_axis->setTitleBrush(QBrush(color));
    m_series->setColor(color);
}

void Biu04TestParam::setAxisRange(double low, double high)
{
    m_axis->setRange(low, high);
}

QStandardItemModel* Biu04TestParam::measurements()
{
    if (!m_measurements) {
        // Zero rows and three columns, owned by the channel so it outlives every calibration
        // dialog.
        m_measurements = new QStandardItemModel(0, 3, this);
        nameMeasurementColumns();
    }
    return m_measurements;
}

void Biu04TestParam::nameMeasurementColumns()
{
    m_measurements->setHorizontalHeaderLabels({Biu04TestTexts::tr("ADC code"),
                                               Biu04TestTexts::tr("Calculated, %1").arg(m_unit),
                                               Biu04TestTexts::tr("Measured, %1").arg(m_unit)});
}
