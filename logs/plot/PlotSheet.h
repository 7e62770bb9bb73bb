#pragma once

#include "base/PlotPen.h"
#include "logs/plot/PlotColumn.h"

#include <QJsonObject>
#include <QPageSize>
#include <QString>

#include <cstddef>
#include <vector>

class QJsonValue;

// A column, or one curve of a column, of a sheet. Indexes compare unsigned,
// so None (all ones) is never in range.
struct PlotItemKey {
    static constexpr std::size_t None = std::size_t(-1);
    std::size_t column = None;
    std::size_t curve = None;

    bool operator==(const PlotItemKey&) const = default;
};

// The settings of one log plot, stored as JSON in the well's plot list.
struct PlotSheet {
    // Scales outside these make a page of nothing, or a strip of endless pages.
    static constexpr int MinScale = 5;
    static constexpr int MaxScale = 500000;

    int scale = 200;      // 1:N
    int sort_column = 1;  // main axis: 0 time, 1 MD, 2 TVD
    QString font = QStringLiteral("Arial");
    double gap = 30.0;    // mm of paper; points farther apart are not joined
    bool tvdss_on_md = true;
    QString comment;
    PlotPen majorTicks;
    PlotPen minorTicks;
    PlotPen border;
    int pageSize = QPageSize::A4; // A4, A3, A2 or A1
    std::vector<PlotColumn> columns;

    PlotSheet();

    // Lenient; a sheet without columns gets two default ones.
    static PlotSheet fromJson(const QJsonValue& json);
    QJsonObject toJson() const;

    // Some curve draws this column of this table (names compared exactly).
    bool containsCurve(int track, const QString& name) const;
    PlotCurve* curveAt(const PlotItemKey& key);
    void insert(const PlotItemKey& key, const QJsonValue& json);
    // A key without a curve in range removes the whole column.
    void remove(const PlotItemKey& key);
};
