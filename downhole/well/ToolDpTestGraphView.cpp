/*
 * Draws the probe's raw sensor samples as six scrolling spline curves and shows, beside them, a
 * table of survey values computed from the newest sample. The dialog writes gamma, tool-face
 * offset and battery voltage into public fields, then calls addSample. That call updates the
 * curves, fills a SurveyStation, recomputes it and rewrites the HTML table. The chart and the
 * table share one scene whose rectangle follows the view's size, and arrangeItems splits that area
 * between them.
 */
#include "downhole/well/ToolDpTestGraphView.h"

#include "base/NullValue.h"
#include "project/MwdWell.h"
#include "project/SurveyParamNames.h"

#include <QChart>
#include <QGraphicsTextItem>
#include <QResizeEvent>
#include <QSplineSeries>
#include <QValueAxis>

#include <array>
#include <cmath>

namespace {

struct CurveStyle {
    int id;
    const char* colour;
};

// The order must match the first six entries of a sample, because addSample pairs curve i with
// sample[i] and also stores the value under the curve's id.
constexpr std::array<CurveStyle, 6> curveStyles{{
    {SurveyParam::Gx, "#ff0000"},
    {SurveyParam::Gy, "#0000ff"},
    {SurveyParam::Gz, "#00ff00"},
    {SurveyParam::Bx, "#800000"},
    {SurveyParam::By, "#3366ff"},
    {SurveyParam::Bz, "#339966"},
}};

constexpr int gammaId = 259;

// The rows of the table, top to bottom; the gamma row is always appended last.
constexpr std::array<int, 15> tableIds{
    SurveyParam::Gx, SurveyParam::Gy, SurveyParam::Gz, SurveyParam::Bx,  SurveyParam::By,
    SurveyParam::Bz, SurveyParam::GHS, SurveyParam::MHS, SurveyParam::Inc, SurveyParam::Gt,
    SurveyParam::AZraw, SurveyParam::Dip, SurveyParam::Bt, SurveyParam::Td, SurveyParam::Ubat};

} // namespace

ToolDpTestGraphView::ToolDpTestGraphView(QWidget* parent)
    : QGraphicsView(parent)
    , m_chart(new QChart)
    , m_table(new QGraphicsTextItem)
{
    setScene(new QGraphicsScene(this));
    // The scene owns the chart and the table item once they are added.
    scene()->addItem(m_chart);
    scene()->addItem(m_table);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragMode(QGraphicsView::NoDrag);
    setRenderHint(QPainter::Antialiasing);

    m_chart->setMargins(QMargins(15, 2, 10, 2));
    m_chart->setMinimumSize(200, 100);
    m_chart->setAcceptHoverEvents(false);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    auto* xAxis = new QValueAxis;
    // Both axes are fixed: x spans the 16 point slots (0 to 15), and y stays at -1 to 1 whatever
    // the values.
    xAxis->setRange(0, pointCount - 1);
    xAxis->setLabelsVisible(false);
    auto* yAxis = new QValueAxis;
    yAxis->setRange(-1, 1);
    m_chart->addAxis(xAxis, Qt::AlignBottom);
    m_chart->addAxis(yAxis, Qt::AlignLeft);
    for (const CurveStyle& style : curveStyles) {
        auto* series = new QSplineSeries;
        series->setName(surveyParamName(style.id));
        series->setColor(QColor(QLatin1String(style.colour)));
        m_chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        m_curves.push_back({style.id, series, {}});
    }
    m_station.setSensorType(SurveyFlag::SensorUvk);
}

ToolDpTestGraphView::~ToolDpTestGraphView() = default;

void ToolDpTestGraphView::addSample(const QList<double>& sample)
{
    // A sample with fewer than seven entries leaves the curves and sensor values alone, but the
    // station is still recomputed and the table rewritten with the latest offset, voltage and
    // gamma.
    if (sample.size() >= 7) {
        for (size_t i = 0; i < m_curves.size(); ++i) {
            addPoint(m_curves[i], sample[qsizetype(i)]);
            m_station.values[size_t(m_curves[i].id)] = sample[qsizetype(i)];
        }
        // The seventh entry is the temperature, stored as Td.
        m_station.values[SurveyParam::Td] = sample[6];
    }
    computeStation();
    QString html = QStringLiteral("<table>");
    for (int id : tableIds)
        html += valueRow(id, m_station.value(id));
    html += valueRow(gammaId, gamma) + QStringLiteral("</table>");
    m_table->setHtml(html);
    arrangeItems();
}

// Without an open well the expected field and dip are 0, which skips the quality tests.
void ToolDpTestGraphView::computeStation()
{
    const MwdWell* well = MwdWell::instance();
    const bool open = well && well->id() >= 0;
    // The expected field and dip come from the open well; a well with a negative id counts as
    // closed.
    computeStationFromSensors(m_station, open ? well->data.be : 0.0, open ? well->data.dip : 0.0);
    double& ghs = m_station.values[SurveyParam::GHS];
    if (toolFaceOffset != MwdNullValue && ghs != MwdNullValue) {
        // Subtracts the tool-face offset and wraps the result into 0 to 360: a GHS of 10 with an
        // offset of 30 gives -20, which becomes 340. A null value on either side leaves GHS
        // untouched.
        ghs = std::fmod(ghs - toolFaceOffset, 360.0);
        if (ghs < 0)
            ghs += 360.0;
    }
    // The voltage is copied as given, so a cleared view shows an empty voltage row.
    m_station.values[SurveyParam::Ubat] = batteryVoltage;
}

void ToolDpTestGraphView::addPoint(Curve& curve, double value)
{
    // The first point fills all 16 slots with zeros, so a new curve scrolls in from a flat line.
    if (curve.points.isEmpty()) {
        for (int x = 0; x < pointCount; ++x)
            curve.points.append(QPointF(x, 0));
    }
    // Shifts every y one slot to the left, dropping the oldest, and puts the new value at x = 15
    // while the x values stay fixed.
    for (int i = 0; i + 1 < pointCount; ++i)
        curve.points[i].setY(curve.points[i + 1].y());
    curve.points[pointCount - 1].setY(value);
    curve.series->replace(curve.points);
}

QString ToolDpTestGraphView::valueRow(int id, double value)
{
    // A null value leaves the cell empty; other values use the parameter's own number of decimals.
    const QString number = value == MwdNullValue ? QString() : QString::number(value, 'f', surveyParamDecimals(id));
    return QStringLiteral("<tr><td align=\"right\">") + surveyParamName(id) + QStringLiteral(":</td><td align=\"right\"><b>")
           + number + QStringLiteral("</b></td></tr>");
}

QString ToolDpTestGraphView::tableText() const
{
    return m_table->toPlainText();
}

void ToolDpTestGraphView::clearValues()
{
    gamma = MwdNullValue;
    toolFaceOffset = MwdNullValue;
    batteryVoltage = MwdNullValue;
    // Neither the curves nor the table change until the next addSample.
    m_station.clearValues();
}

double ToolDpTestGraphView::value(unsigned id) const
{
    // Ids below ValueCount are station values, 259 is the gamma reading, and any other id gives
    // MwdNullValue.
    if (id < unsigned(SurveyStation::ValueCount))
        return m_station.value(int(id));
    return id == gammaId ? gamma : MwdNullValue;
}

void ToolDpTestGraphView::arrangeItems()
{
    const QRectF area = sceneRect();
    const QRectF table = m_table->boundingRect();
    // The table sits against the right edge with a one-pixel gap and is centred vertically, but
    // never above the top; the chart gets the remaining width.
    m_table->setPos(area.width() - table.width() - 1, std::max(0.0, (area.height() - table.height()) / 2));
    m_chart->setGeometry(0, 0, area.width() - table.width(), area.height());
}

void ToolDpTestGraphView::resizeEvent(QResizeEvent* event)
{
    // The scene is resized to the widget first, so arrangeItems works with the new size.
    scene()->setSceneRect(0, 0, event->size().width(), event->size().height());
    arrangeItems();
    QGraphicsView::resizeEvent(event);
}
