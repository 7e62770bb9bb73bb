#include "project/ColumnPoints.h"

#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// How many values that are no finite number stand before each point, by kind:
// with them, an average over a window tells what they make of its sum.
class NonFiniteCounts {
public:
    explicit NonFiniteCounts(const QList<QPointF>& points)
    {
        const auto finite = [](const QPointF& p) { return std::isfinite(p.x()); };
        if (std::all_of(points.begin(), points.end(), finite))
            return;
        m_before.resize(size_t(points.size()) + 1);
        for (qsizetype i = 0; i < points.size(); ++i)
            m_before[size_t(i) + 1] = m_before[size_t(i)] + kindOf(points[i].x());
    }

    // What the values of points first..last and `before` and `after` copies of
    // the end points add up to where some are no finite number: infinite or NaN;
    // nullopt when all are finite.
    std::optional<double> sum(qint64 first, qint64 last, qint64 before, qint64 after) const
    {
        if (m_before.empty())
            return std::nullopt;
        Kinds kinds = m_before[size_t(last) + 1] - m_before[size_t(first)];
        if (before > 0)
            kinds = kinds + (m_before[1] - m_before[0]);
        if (after > 0)
            kinds = kinds + (m_before.back() - m_before[m_before.size() - 2]);
        if (kinds.nan > 0 || (kinds.up > 0 && kinds.down > 0))
            return std::numeric_limits<double>::quiet_NaN();
        if (kinds.up > 0)
            return std::numeric_limits<double>::infinity();
        if (kinds.down > 0)
            return -std::numeric_limits<double>::infinity();
        return std::nullopt;
    }

private:
    struct Kinds {
        qint64 nan = 0;
        qint64 up = 0;
        qint64 down = 0;
        Kinds operator+(const Kinds& o) const { return {nan + o.nan, up + o.up, down + o.down}; }
        Kinds operator-(const Kinds& o) const { return {nan - o.nan, up - o.up, down - o.down}; }
    };

    static Kinds kindOf(double x)
    {
        return {std::isnan(x) ? 1 : 0, x == std::numeric_limits<double>::infinity() ? 1 : 0,
                x == -std::numeric_limits<double>::infinity() ? 1 : 0};
    }

    std::vector<Kinds> m_before; // empty while every value is finite
};

double finiteOrZero(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

} // namespace

ColumnPointReader ColumnPointReader::find(int trackId, const QString& xName, const QString& yName)
{
    MwdTables* tables = MwdTables::instance();
    const MwdTable* table = tables ? tables->table(trackId) : nullptr;
    if (!table)
        return {};
    const int x = table->header().indexOf(xName);
    const int y = table->header().indexOf(yName);
    if (x < 0 || y < 0)
        return {};
    return {table, x, y};
}

std::optional<QPointF> ColumnPointReader::point(int row) const
{
    const double xValue = table->value(row, x);
    const double yValue = table->value(row, y);
    if ((table->flags(row) & MwdRecord::Invalid) || xValue == MwdNullValue || yValue == MwdNullValue
        || !std::isfinite(xValue) || !std::isfinite(yValue))
        return std::nullopt;
    return QPointF(xValue, yValue);
}

QList<QPointF> tableColumnPoints(int trackId, const QString& xName, const QString& yName)
{
    QList<QPointF> points;
    const ColumnPointReader reader = ColumnPointReader::find(trackId, xName, yName);
    if (!reader.table)
        return points;
    points.reserve(reader.table->rowCount());
    for (int row = 0; row < reader.table->rowCount(); ++row) {
        if (const std::optional<QPointF> point = reader.point(row))
            points.append(*point);
    }
    return points;
}

void movingAverage(QList<QPointF>& points, int window)
{
    // A window of 1 averages each point with itself; below that there is nothing to average.
    if (window < 2 || points.isEmpty())
        return;
    const qint64 n = points.size();
    // Prefix sums in extended precision keep every average one pass long and
    // as exact as a plain sum over the window. Values that are no finite number
    // are counted apart: in a running sum one would spoil every later average.
    QList<long double> prefix(n + 1);
    prefix[0] = 0;
    for (qint64 i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + finiteOrZero(points[i].x());
    const NonFiniteCounts nonFinite(points);
    const long double firstX = finiteOrZero(points.front().x());
    const long double lastX = finiteOrZero(points.back().x());
    const qint64 half = window / 2;
    for (qint64 i = 0; i < n; ++i) {
        // Window i - half .. i - half + window - 1; places beyond either end take the end point.
        const qint64 first = i - half;
        const qint64 last = first + window - 1;
        const qint64 before = std::max<qint64>(0, -first);
        const qint64 after = std::max<qint64>(0, last - (n - 1));
        const qint64 from = std::max<qint64>(first, 0);
        const qint64 to = std::min(last, n - 1);
        const long double inside = prefix[to + 1] - prefix[from];
        const std::optional<double> spoilt = nonFinite.sum(from, to, before, after);
        points[i].setX(spoilt ? *spoilt : double((inside + before * firstX + after * lastX) / window));
    }
}
