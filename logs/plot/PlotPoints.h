#pragma once

#include <QList>
#include <QPointF>

#include <algorithm>
#include <compare>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

// A plot curve's points, (value, main-axis value), in blocks of BlockPoints:
// a point appended while a row arrives never moves the million before it, as
// one growing array would now and then, holding the row up while it copies
// them all; and a page's points lie side by side, for the painter to sweep.
// The first block grows by doubling, so that a short curve stays small.
class PlotPoints {
public:
    static constexpr int BlockShift = 14;
    static constexpr qsizetype BlockPoints = qsizetype(1) << BlockShift;

    // Keeps the address of its point, so that a sweep through a block costs
    // what it costs through an array.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QPointF;
        using difference_type = qsizetype;
        using pointer = const QPointF*;
        using reference = const QPointF&;

        const_iterator() = default;
        const_iterator(const PlotPoints* points, qsizetype index) : m_points(points), m_index(index) { locate(); }

        reference operator*() const { return *m_at; }
        pointer operator->() const { return m_at; }
        reference operator[](difference_type n) const { return (*m_points)[m_index + n]; }
        const_iterator& operator++()
        {
            if (m_at && ((m_index + 1) & (BlockPoints - 1)) != 0) {
                ++m_index;
                ++m_at;
                return *this;
            }
            return *this += 1;
        }
        const_iterator operator++(int) { return std::exchange(*this, std::next(*this)); }
        const_iterator& operator--() { return *this -= 1; }
        const_iterator operator--(int) { return std::exchange(*this, std::prev(*this)); }
        const_iterator& operator+=(difference_type n)
        {
            m_index += n;
            locate();
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) { return a.m_index - b.m_index; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_index == b.m_index; }
        friend std::strong_ordering operator<=>(const const_iterator& a, const const_iterator& b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        void locate()
        {
            m_at = m_points && m_index >= 0 && m_index < m_points->m_size ? &(*m_points)[m_index] : nullptr;
        }

        const PlotPoints* m_points = nullptr;
        qsizetype m_index = 0;
        const QPointF* m_at = nullptr;
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    PlotPoints() = default;
    PlotPoints(const QList<QPointF>& points);
    PlotPoints(std::initializer_list<QPointF> points);
    PlotPoints(const PlotPoints& other);
    PlotPoints& operator=(const PlotPoints& other);
    PlotPoints(PlotPoints&&) noexcept = default;
    PlotPoints& operator=(PlotPoints&&) noexcept = default;
    ~PlotPoints() = default;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const QPointF& operator[](qsizetype i) const { return m_blocks[size_t(i >> BlockShift)][size_t(i & (BlockPoints - 1))]; }
    QPointF& operator[](qsizetype i) { return m_blocks[size_t(i >> BlockShift)][size_t(i & (BlockPoints - 1))]; }
    const QPointF& at(qsizetype i) const { return (*this)[i]; }
    const QPointF& front() const { return (*this)[0]; }
    const QPointF& back() const { return (*this)[m_size - 1]; }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator crbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator crend() const { return const_reverse_iterator(begin()); }

    // Calls run(first, last) for the points [from, to), one run of points side by side at a time.
    template <class Run>
    void forEachRun(qsizetype from, qsizetype to, Run run) const
    {
        while (from < to) {
            const qsizetype blockEnd = std::min(to, (from | (BlockPoints - 1)) + 1);
            const QPointF* first = &(*this)[from];
            run(first, first + (blockEnd - from));
            from = blockEnd;
        }
    }

    void append(const QPointF& point);
    void append(const QList<QPointF>& more);
    // Puts each point of `more` in turn in axis order (a relog's row goes a
    // little way back): after the points of its axis value, or, where it meets
    // some, before the last equalsAfter(i) of them. Returns the index of the first point put.
    qsizetype insertInOrder(const QList<QPointF>& more, const std::function<qsizetype(qsizetype)>& equalsAfter = {});
    // Keeps the first n points.
    void truncate(qsizetype n);
    void clear();
    // The points from `from` on, as one list.
    QList<QPointF> mid(qsizetype from) const;

    friend bool operator==(const PlotPoints& a, const PlotPoints& b);

private:
    void insertAt(qsizetype at, const QPointF& point);
    qsizetype capacity() const;
    // Room for at least one more point, for `wanted` where the first block is still growing.
    void grow(qsizetype wanted = 1);

    std::vector<std::unique_ptr<QPointF[]>> m_blocks;
    qsizetype m_firstBlockPoints = 0; // the first block's room, up to BlockPoints
    qsizetype m_size = 0;
};
