#pragma once

#include "project/MwdRecord.h"

#include <cstdint>
#include <map>
#include <vector>

class MwdTables;
struct VarValue;

namespace depth {
class DepthController;
}

// The depth kind whose depth a row of a logging table of this number takes:
// Surface the bit, Gamma the gamma probe, table 2 the resistivity probe, all
// others the directional probe.
int rowDepthKind(int tableNumber);

// The sensor offset that belongs to a table number: the distance of its
// kind, except for numbered user tables, whose rows are stamped with the
// directional probe's depth but whose offset is kept at 0 for the logs that read it.
int offsetDepthKind(int tableNumber);

// One new row per logging table that a value of the batch names (case
// ignored, first table in track order), keyed by table id. A later value of
// the same name overwrites an earlier one. Each new row takes the time and
// its table's depth kind from the controller once, in value order; a depth
// taken off bottom while re-logging is off marks the row invalid, and so do
// values of a word that failed its check (kept, for the operator to judge).
std::map<int, MwdRecord> collectDecodedRows(const std::vector<VarValue>& values, MwdTables& tables,
                                            depth::DepthController& depth, int64_t secondsSinceEpoch,
                                            bool checkFailed = false);
