#pragma once

#include "logs/TimeDepth.h"

#include <QJsonValue>
#include <QList>

#include <cstdint>
#include <vector>

class MwdTable;
class wpSurveyTrack;

// (time, MD + offset) of every row that has both, in time order.
QList<TimeDepthPair> timeDepthPairs(const MwdTable* table, double offset);

// Rate of penetration between consecutive rows (by time) of the given rows,
// appended as rows of the first table with an "ROP" column: time, MD plus
// the table's sensor offset, depth units per hour. Rows without a time or a
// depth play no part; steps back in depth, steps without time, steps whose
// rate overflows and depths the target already holds make no row. *made, when
// given, counts the rows stored. False when the file refused the new rows.
bool computeRop(MwdTable* table, const std::vector<int>& rows, qsizetype* made = nullptr);

// TVD of the rows from the survey track's MD, and TVDSS = altitude - TVD where
// the table has that column; the rows are saved (false when the file refused them).
bool calculateTvd(MwdTable& table, const QList<int>& rows, wpSurveyTrack& track, double altitude);

// The borehole corrections of these settings applied to the rows, which are saved.
bool correctRows(MwdTable& table, const QList<int>& rows, const QJsonValue& bhcSettings);

// Moves the time of the row and every later one with a time by the seconds;
// nothing is saved for 0. *undated, when given, counts the later rows left alone
// for having no time.
bool shiftTimes(MwdTable& table, int firstRow, int64_t seconds, int* undated = nullptr);
