#pragma once

#include "base/PlotPen.h"
#include "logs/plot/PlotPoints.h"
#include "project/MwdParam.h"
#include "project/TableAppendTracker.h"

#include <QJsonObject>
#include <QList>
#include <QPen>
#include <QPointF>

#include <functional>

class QJsonValue;

// One curve of a log plot column: which table column it draws, its value
// range and pen, and (not stored) the points and pens the plot engine derives.
struct PlotCurve {
    // Windows beyond this smooth a log into a line and only cost time.
    static constexpr int MaxFilterWindow = 16;

    MwdParam item;
    bool xauto = true; // the range follows the data
    bool wrap = true;  // values beyond the range are drawn wrapped back
    double xmax = 0.0; // value at the right edge
    double xmin = 0.0; // value at the left edge
    bool filter = false;
    int filterNum = 0; // moving-average window in points
    bool showLabel = false;
    double dataPointSize = 0.0;
    PlotPen pen;

    QPen mainPen;
    QPen wrapPen;
    QPen pointPen;
    PlotPoints points;    // ascending by the axis value
    PlotPoints rawPoints; // the same unsmoothed, kept while smoothing
    TableAppendTracker rowsRead; // the table rows the points come from
    bool dirty = true;     // points must be read again

    // Lenient: missing keys and wrong types give defaults; a range that is no
    // finite number gives an automatic range.
    static PlotCurve fromJson(const QJsonValue& json);
    QJsonObject toJson() const;
    // {"item": ...}: read back, a new curve of that column with every default.
    QJsonObject itemJson() const;
    // Keeps the points; an automatic range becomes the data's range with a
    // margin of half a percent, rounded to whole numbers.
    void setData(const QList<QPointF>& data);
    // The same for unsmoothed points, smoothed by a moving average of `window` points.
    void setRawData(QList<QPointF> data, int window);
    // Adds the points of rows added to the table, each at its place on the
    // axis (among equal axis values as PlotPoints::insertInOrder puts it); the
    // points from a window before the first of them on are smoothed again. The
    // same as setRawData with all points, at the cost of the points from the
    // first new one on. Returns the index of the first point changed.
    qint64 appendRawData(const QList<QPointF>& data, int window,
                         const std::function<qsizetype(qsizetype)>& equalsAfter = {});

private:
    void findExtremes();
    void widenExtremes(qint64 from);
    void fitRange();

    double m_low = 0.0; // the points' value extremes
    double m_high = 0.0;
};
