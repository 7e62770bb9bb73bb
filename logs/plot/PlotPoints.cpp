/*
 * Keeps a growing list of points in blocks: a first block that doubles in place up to BlockPoints,
 * then further blocks of BlockPoints each, so later growth copies no earlier point. Appending goes
 * through capacity() and grow(), and indexing goes through operator[]. insertInOrder keeps points
 * ordered by y, shifting the tail one place for each inserted point. Copies are built point by
 * point, and truncate and clear give memory back.
 */
#include "logs/plot/PlotPoints.h"

#include <algorithm>

namespace {

constexpr qsizetype FirstBlockPoints = 16;

} // namespace

PlotPoints::PlotPoints(const QList<QPointF>& points)
{
    append(points);
}

PlotPoints::PlotPoints(std::initializer_list<QPointF> points) : PlotPoints(QList<QPointF>(points)) {}

PlotPoints::PlotPoints(const PlotPoints& other)
{
    for (const QPointF& point : other)
        append(point);
}

PlotPoints& PlotPoints::operator=(const PlotPoints& other)
{
    if (this != &other) {
        PlotPoints copy(other);
        *this = std::move(copy);
    }
    return *this;
}

qsizetype PlotPoints::capacity() const
{
    return m_blocks.size() <= 1 ? m_firstBlockPoints : qsizetype(m_blocks.size()) * BlockPoints;
}

void PlotPoints::grow(qsizetype wanted)
{
    if (m_blocks.empty() || m_firstBlockPoints < BlockPoints) {
        // A first block of at most BlockPoints moves whole: a bounded copy.
        const qsizetype room = std::min(BlockPoints, std::max({FirstBlockPoints, 2 * m_firstBlockPoints, m_size + wanted}));
        auto block = std::make_unique<QPointF[]>(size_t(room));
        // With no block yet, an empty slot is made for the new block to fill.
        if (!m_blocks.empty())
            std::copy_n(m_blocks.front().get(), m_size, block.get());
        else
            m_blocks.emplace_back();
        m_blocks.front() = std::move(block);
        m_firstBlockPoints = room;
        return;
    }
    // Once the first block is full size, each further block is full size as well, which is what
    // capacity() counts.
    m_blocks.push_back(std::make_unique<QPointF[]>(size_t(BlockPoints)));
}

void PlotPoints::append(const QPointF& point)
{
    if (m_size == capacity())
        grow();
    (*this)[m_size++] = point;
}

// Block by block: a curve read whole is copied at the speed of memory.
void PlotPoints::append(const QList<QPointF>& more)
{
    const QPointF* from = more.constData();
    for (qsizetype left = more.size(); left > 0;) {
        if (m_size == capacity())
            grow(left);
        // The remaining room of the last block, or of the whole first block just grown to fit up
        // to `left` points.
        const qsizetype count = std::min(left, capacity() - m_size);
        std::copy_n(from, count, &(*this)[m_size]);
        m_size += count;
        from += count;
        left -= count;
    }
}

qsizetype PlotPoints::insertInOrder(const QList<QPointF>& more, const std::function<qsizetype(qsizetype)>& equalsAfter)
{
    const auto before = [](double y, const QPointF& p) { return y < p.y(); };
    const auto after = [](const QPointF& p, double y) { return p.y() < y; };
    // The least index any new point took, or the old size when none was given.
    qsizetype first = m_size;
    for (qsizetype i = 0; i < more.size(); ++i) {
        const double y = more[i].y();
        qsizetype at = m_size;
        // A y at or after the last point's y is appended without a search.
        if (m_size > 0 && y < back().y())
            at = std::upper_bound(begin(), end(), y, before) - begin();
        if (equalsAfter && at > 0 && (*this)[at - 1].y() == y) {
            if (const qsizetype following = equalsAfter(i); following > 0) {
                // For y values 1,2,2,2,3 and a new 2 with following = 1: at = 4, equalFrom = 1,
                // and at becomes 3, one place before the end of the equal run.
                const qsizetype equalFrom = std::lower_bound(begin(), begin() + at, y, after) - begin();
                at -= std::min(following, at - equalFrom);
            }
        }
        insertAt(at, more[i]);
        first = std::min(first, at);
    }
    return first;
}

void PlotPoints::insertAt(qsizetype at, const QPointF& point)
{
    if (at == m_size) {
        append(point);
        return;
    }
    const QPointF last = back(); // a copy: appending may move the first block
    append(last);
    for (qsizetype i = m_size - 2; i > at; --i)
        (*this)[i] = (*this)[i - 1];
    (*this)[at] = point;
}

void PlotPoints::truncate(qsizetype n)
{
    // With 3 blocks and BlockPoints + 1 points, the third block goes (2 × BlockPoints ≥
    // BlockPoints + 1) and the second stays.
    m_size = std::clamp<qsizetype>(n, 0, m_size);
    // Whole blocks no point uses are given back; the first block stays.
    while (m_blocks.size() > 1 && qsizetype(m_blocks.size() - 1) * BlockPoints >= std::max<qsizetype>(m_size, 1))
        m_blocks.pop_back();
}

void PlotPoints::clear()
{
    m_blocks.clear();
    m_firstBlockPoints = 0;
    m_size = 0;
}

QList<QPointF> PlotPoints::mid(qsizetype from) const
{
    // A start past the end gives an empty list.
    return QList<QPointF>(begin() + std::clamp<qsizetype>(from, 0, m_size), end());
}

bool operator==(const PlotPoints& a, const PlotPoints& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
