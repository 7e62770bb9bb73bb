#include "logs/las/LasExport.h"

#include "base/LasMnemonic.h"
#include "base/ValueText.h"
#include "logs/CurvePoints.h"
#include "logs/las/LasDataField.h"
#include "logs/las/LasHeaderLine.h"
#include "logs/las/LasHeaderSections.h"
#include "logs/las/LasTextFile.h"
#include "project/ColumnPoints.h"
#include "project/MwdSurveys.h"
#include "project/SurveyParamNames.h"
#include "wellpath/wpSurveyTrack.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace las {

namespace {

enum SystemColumn { Date = 0, MD = 1, TVD = 2, TVDSS = 3 };

constexpr double SmallestStep = 0.05;
// Depths are cut to the grid with this allowance, so that 1000.3 / 0.1 = 10002.999... stays on row 10003.
constexpr double GridTolerance = 1e-9;

QString depthAxisName()
{
    return systemColumnName(MD);
}

double gridStep(double step)
{
    const double size = std::abs(step);
    return size >= SmallestStep && std::isfinite(size) ? size : SmallestStep; // also for NaN and infinity
}

// The depth cut to a whole number of steps towards zero.
double onGrid(double depth, double step)
{
    const double steps = depth / step;
    // A depth so large that its count of steps overflows lies on every grid there is.
    if (!std::isfinite(steps))
        return depth;
    return (steps >= 0 ? std::floor(steps + GridTolerance) : std::ceil(steps - GridTolerance)) * step;
}

// Rows start, start + step, ... up to stop; none when the range is reversed or not finite.
// A count beyond the doubles is kept in long double, so that a range of any doubles has one.
long double gridRows(double start, double stop, double step)
{
    long double steps = (static_cast<long double>(stop) - start) / step;
    if (!std::isfinite(steps) || steps < -GridTolerance)
        return 0.0L;
    // Within the doubles the count rounds as a double quotient does, which the grid's tolerance is made for.
    if (steps <= std::numeric_limits<double>::max())
        steps = static_cast<double>(steps);
    return std::floor(steps + 1e-6L) + 1.0L;
}

bool fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

// A name is listed once: MD, TVD and TVDSS, a column, and a name another table
// gave first. Twins of one table (a file from before names were kept apart:
// "Gr" beside "gr") are two columns, each found by its own spelling.
bool listed(const std::vector<MwdParam>& list, const MwdParam& column)
{
    return std::any_of(list.begin(), list.end(), [&](const MwdParam& p) {
        const bool twinsOfOneTable = p.track == column.track && p.track != -1 && p.name != column.name;
        return sameColumnName(p.name, column.name) && !twinsOfOneTable;
    });
}

// The TVD of rising depths on the well's "Report" survey track; absent without one.
class ReportTvd {
public:
    ReportTvd()
    {
        if (wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Report))
            m_interpolator.emplace(track->interpolator());
    }
    double at(double md) { return m_interpolator ? m_interpolator->at(md) : MwdNullValue; }

private:
    std::optional<MdInterpolator> m_interpolator;
};

// A value that is no finite number (an overflow too) is written as absent.
void writeValue(QTextStream& stream, double value, int decimals, double null)
{
    const bool absent = finiteOrAbsent(value) == MwdNullValue;
    stream << dataField(QString::number(absent ? null : value, 'f', absent ? 2 : decimals));
}

} // namespace

LasExport::LasExport(const std::vector<MwdParam>& columns, const std::vector<Filter>& filters) : m_filters(filters)
{
    wellInfo.fromCurrentWell();
    std::vector<MwdParam> list;
    for (int id : {MD, TVD, TVDSS})
        list.push_back(MwdParam(systemColumnName(id)));
    for (const MwdParam& column : columns) {
        if (!listed(list, column))
            list.push_back(column);
    }
    setCurves(list, {});
}

std::vector<MwdParam> LasExport::curves() const
{
    std::vector<MwdParam> list;
    list.reserve(m_curves.size());
    for (const Curve& curve : m_curves)
        list.push_back(curve.param);
    return list;
}

void LasExport::setCurves(const std::vector<MwdParam>& curves, const std::vector<int>&)
{
    m_curves.clear();
    // Columns of other names may share a LAS name ("gr" and "GR_API" are "GR"), as
    // may twins renamed apart ("GR", "GR_2"): a reader keyed by mnemonic would get one.
    LasMnemonics mnemonics;
    for (const MwdParam& param : curves) {
        Curve curve;
        curve.param = param;
        curve.mnemonic = QString::fromStdString(mnemonics.add(param.las_name.toStdString()));
        curve.systemId = systemColumnId(param.name);
        curve.points = curvePoints(param, depthAxisName());
        m_curves.push_back(std::move(curve));
    }
    applyFilters();
    deriveDepthRange();
}

void LasExport::applyFilters()
{
    for (const Filter& filter : m_filters) {
        auto curve = std::find_if(m_curves.begin(), m_curves.end(), [&](const Curve& c) {
            return c.param.track == filter.track && c.param.name == filter.name;
        });
        if (curve != m_curves.end())
            movingAverage(curve->points, filter.count);
    }
}

void LasExport::deriveDepthRange()
{
    wellInfo.step = gridStep(wellInfo.step);
    double first = 0;
    double last = 0;
    bool any = false;
    for (const Curve& curve : m_curves) {
        if (curve.points.isEmpty())
            continue;
        first = any ? std::min(first, curve.points.front().y()) : curve.points.front().y();
        last = any ? std::max(last, curve.points.back().y()) : curve.points.back().y();
        any = true;
    }
    wellInfo.start = any ? onGrid(first, wellInfo.step) : wellInfo.null;
    wellInfo.stop = any ? onGrid(last, wellInfo.step) : wellInfo.null;
}

void LasExport::writeCurveSection(QTextStream& stream, bool comments) const
{
    stream << "~Curve Information\n";
    if (comments)
        writeColumnHeadings(stream, "DATA", "DESCRIPTION");
    QString titles;
    for (const Curve& curve : m_curves) {
        stream << formatCurveLine(curve.mnemonic, curve.param.las_unit, curve.param.desc);
        titles += dataField(curve.mnemonic);
    }
    if (comments && !titles.isEmpty()) {
        titles[0] = u'#';
        QString rule(titles.size(), u'-');
        rule[0] = u'#';
        if (rule.size() > 1)
            rule[1] = u' ';
        stream << titles << '\n' << rule << '\n';
    }
}

double LasExport::valueAt(Curve& curve, double depth) const
{
    const QList<QPointF>& points = curve.points;
    for (;; ++curve.cursor) {
        if (curve.cursor >= points.size())
            return MwdNullValue;
        const double at = points[curve.cursor].y();
        if (fuzzyEqual(depth, at))
            return points[curve.cursor].x();
        if (at > depth)
            break;
    }
    qsizetype before = curve.cursor - 1;
    while (before >= 0 && !(points[before].y() < depth))
        --before;
    if (before < 0)
        return MwdNullValue;
    const QPointF& a = points[before];
    const QPointF& b = points[curve.cursor];
    // No distance limit: a gap of any length is bridged. std::lerp does not
    // overflow between values of opposite signs near the largest double.
    return std::lerp(a.x(), b.x(), (depth - a.y()) / (b.y() - a.y()));
}

long double LasExport::rowCount() const
{
    return hasData() ? gridRows(wellInfo.start, wellInfo.stop, wellInfo.step) : 0.0L;
}

bool LasExport::hasTooManyRows() const
{
    return rowCount() > MaxRows;
}

QString LasExport::tooManyRowsText() const
{
    return QCoreApplication::translate("las::LasExport",
                                       "The depths from %1 to %2 m every %3 m make about %4 rows, more than the %5 "
                                       "one LAS file may hold: choose a longer step or a shorter range.")
        .arg(valueToText(wellInfo.start, 2), valueToText(wellInfo.stop, 2), valueToText(wellInfo.step, 2),
             countText(rowCount()), countText(MaxRows));
}

bool LasExport::hasReversedRange() const
{
    return hasData() && rowCount() < 1.0L;
}

QString LasExport::reversedRangeText() const
{
    return QCoreApplication::translate("las::LasExport",
                                       "The start depth %1 m lies past the stop depth %2 m: there is no row to write. "
                                       "Choose a start at or before the stop.")
        .arg(valueToText(wellInfo.start, 2), valueToText(wellInfo.stop, 2));
}

void LasExport::write(QTextStream& stream)
{
    const Options options = Options::fromSetting();
    writeHeaderSections(stream, wellInfo, options.comments);
    writeCurveSection(stream, options.comments);
    ReportTvd reportTvd;
    stream << "~Ascii\n";
    // A grid refused for its size gets no row: counted before the first, it costs nothing.
    const qint64 rows = hasTooManyRows() ? 0 : qint64(rowCount());
    // Once the device refused a write (a full disk), nothing more is formatted.
    for (qint64 row = 0; row < rows && stream.status() == QTextStream::Ok; ++row) {
        const double depth = wellInfo.start + double(row) * wellInfo.step;
        const double tvd = reportTvd.at(depth);
        for (Curve& curve : m_curves) {
            double value = MwdNullValue;
            switch (curve.systemId) {
            case MD:
                value = depth;
                break;
            case TVD:
                value = tvd;
                break;
            case TVDSS:
                if (tvd != MwdNullValue)
                    value = options.invert_tvdss ? tvd - wellInfo.elevation : wellInfo.elevation - tvd;
                break;
            case Date:
                break;
            default:
                value = valueAt(curve, depth);
            }
            writeValue(stream, value, curve.param.decimals, wellInfo.null);
        }
        stream << '\n';
    }
    if (options.lf_eof)
        stream << '\n';
}

bool LasExport::hasData() const
{
    return std::any_of(m_curves.begin(), m_curves.end(), [](const Curve& curve) { return !curve.points.isEmpty(); });
}

bool LasExport::writeFile(const QString& fileName, QString* error)
{
    if (!hasData()) {
        if (error)
            *error = QCoreApplication::translate("las::LasExport", "no curve holds a value: there is no data to write");
        return false;
    }
    if (hasReversedRange() || hasTooManyRows()) {
        if (error)
            *error = hasReversedRange() ? reversedRangeText() : tooManyRowsText();
        return false;
    }
    return writeTextFile(fileName, [this](QTextStream& stream) { write(stream); }, error);
}

} // namespace las
