#pragma once

#include <QList>
#include <QPointF>

#include <algorithm>
#include <deque>

// A plot curve's points, (value, main-axis value), in blocks: a point appended
// while a row arrives never moves the million before it, as one growing array
// would now and then, holding the row up while it copies them all.
class PlotPoints {
public:
    using Store = std::deque<QPointF>;
    using const_iterator = Store::const_iterator;
    using const_reverse_iterator = Store::const_reverse_iterator;

    PlotPoints() = default;
    PlotPoints(const QList<QPointF>& points) : m_points(points.begin(), points.end()) {}
    PlotPoints(std::initializer_list<QPointF> points) : m_points(points) {}

    qsizetype size() const { return qsizetype(m_points.size()); }
    bool isEmpty() const { return m_points.empty(); }
    const QPointF& operator[](qsizetype i) const { return m_points[size_t(i)]; }
    QPointF& operator[](qsizetype i) { return m_points[size_t(i)]; }
    const QPointF& at(qsizetype i) const { return m_points.at(size_t(i)); }
    const QPointF& front() const { return m_points.front(); }
    const QPointF& back() const { return m_points.back(); }

    const_iterator begin() const { return m_points.begin(); }
    const_iterator end() const { return m_points.end(); }
    const_iterator cbegin() const { return m_points.cbegin(); }
    const_iterator cend() const { return m_points.cend(); }
    const_reverse_iterator crbegin() const { return m_points.crbegin(); }
    const_reverse_iterator crend() const { return m_points.crend(); }

    void append(const QList<QPointF>& more) { m_points.insert(m_points.end(), more.begin(), more.end()); }
    // Puts each point of `more` in axis order, after the points of its axis value
    // (a relog's row goes a little way back); returns the index of the first point put.
    qsizetype insertInOrder(const QList<QPointF>& more)
    {
        qsizetype first = size();
        for (const QPointF& point : more) {
            if (m_points.empty() || !(point.y() < m_points.back().y())) {
                m_points.push_back(point);
                continue;
            }
            const auto at = std::upper_bound(m_points.begin(), m_points.end(), point.y(),
                                             [](double y, const QPointF& p) { return y < p.y(); });
            first = std::min(first, qsizetype(at - m_points.begin()));
            m_points.insert(at, point);
        }
        return first;
    }
    // Keeps the first n points.
    void truncate(qsizetype n) { m_points.resize(size_t(std::min(n, size()))); }
    void clear() { m_points.clear(); }
    // The points from `from` on, as one list.
    QList<QPointF> mid(qsizetype from) const { return QList<QPointF>(m_points.begin() + from, m_points.end()); }

    friend bool operator==(const PlotPoints& a, const PlotPoints& b) { return a.m_points == b.m_points; }

private:
    Store m_points;
};
