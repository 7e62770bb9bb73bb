#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>
#include <span>

struct MwdParam;
struct RowRun;

// The (value, axis value) points of a column of a logging table, ascending by
// the axis value: rows marked invalid or missing either value are left out.
// Empty when the column's track is no logging table or either column is missing.
// Only the rows of `rows` when given.
QList<QPointF> curvePoints(const MwdParam& column, const QString& axisName,
                           std::optional<std::span<const RowRun>> rows = std::nullopt);
