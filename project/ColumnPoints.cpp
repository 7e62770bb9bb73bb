#include "project/ColumnPoints.h"

#include "base/ExactSum.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"

#include <algorithm>
#include <bit>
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

namespace {

// A window's sum kept exactly at any magnitude: values of 1 and above scaled
// down by a power of two four times the window or more, so that their sum stays
// within the doubles whatever they are (the scaling changes no digit of them),
// and values below 1 as they are, so that subnormal ones lose no digit either.
class WindowSum {
public:
    explicit WindowSum(int window) : m_shift(int(std::bit_width(unsigned(window))) + 2) {}

    void add(double x)
    {
        if (std::fabs(x) >= 1.0)
            m_large.add(std::ldexp(x, -m_shift));
        else
            m_small.add(x);
    }
    void subtract(double x) { add(-x); }
    // count copies of x, count a whole number.
    void addCopies(double x, double count)
    {
        if (std::fabs(x) >= 1.0)
            m_large.addProduct(count, std::ldexp(x, -m_shift));
        else
            m_small.addProduct(count, x);
    }

    // The exact sum rounded once, over the window; beyond the doubles the large
    // values' sum alone decides, the small ones lying far below its last digit.
    double average(int window)
    {
        if (m_large.isZero())
            return m_small.value() / window;
        const double large = m_large.value();
        if (std::fabs(large) > std::ldexp(std::numeric_limits<double>::max(), -m_shift - 1))
            return std::ldexp(large / window, m_shift);
        m_whole = m_small;
        m_whole.add(m_large, m_shift);
        return m_whole.value() / window;
    }

private:
    int m_shift;
    ExactSum m_large; // scaled by 2^-m_shift
    ExactSum m_small;
    ExactSum m_whole; // kept to reuse its room
};

} // namespace

void movingAverage(QList<QPointF>& points, int window)
{
    // A window of 1 averages each point with itself; below that there is nothing to average.
    if (window < 2 || points.isEmpty())
        return;
    const qint64 n = points.size();
    // Values that are no finite number are counted apart: in the sum one would spoil every later average.
    const auto value = [&](qint64 j) { return finiteOrZero(points[std::clamp<qint64>(j, 0, n - 1)].x()); };
    const NonFiniteCounts nonFinite(points);
    const qint64 half = window / 2;
    // The window of point 0: places beyond either end take the end point.
    // Sliding on, each average takes one value in and one out, and the sum
    // kept exactly is the one over the window whatever came before: a value of
    // 1e20 once in it leaves no trace in later averages.
    WindowSum sum(window);
    const qint64 firstLast = window - 1 - half;
    sum.addCopies(value(0), double(half));
    for (qint64 j = 0; j <= std::min(firstLast, n - 1); ++j)
        sum.add(value(j));
    sum.addCopies(value(n - 1), double(std::max<qint64>(0, firstLast - (n - 1))));
    QList<double> averages(n);
    for (qint64 i = 0; i < n; ++i) {
        const qint64 first = i - half;
        const qint64 last = first + window - 1;
        if (i > 0) {
            sum.add(value(last));
            sum.subtract(value(first - 1));
        }
        const qint64 before = std::max<qint64>(0, -first);
        const qint64 after = std::max<qint64>(0, last - (n - 1));
        const std::optional<double> spoilt =
            nonFinite.sum(std::max<qint64>(first, 0), std::min(last, n - 1), before, after);
        averages[i] = spoilt ? *spoilt : sum.average(window);
    }
    for (qint64 i = 0; i < n; ++i)
        points[i].setX(averages[i]);
}
