#pragma once

#include "session/WitsPacket.h"
#include "session/WitsSettings.h"

#include <QDateTime>

#include <map>
#include <optional>

struct MwdRecord;
struct MwdTrackHeader;
struct SurveyStation;

// Which items the WITS records of a value, a logging row or a survey station
// hold, by the routes of the settings.
namespace wits {

// Items 1 to 8: well id, sidetrack, record, sequence 0, UTC date and time
// (no lines without a time, nor for one before year 1 or after 9999), activity,
// depth (no line when absent).
WitsItemMap recordHeader(const WitsSettings& settings, int record, const QDateTime& time, double depth);

// The route a value of that name goes by (witsRouteOf), when it sends automatically by a sendable code.
const WitsRoute* autoRouteNamed(const WitsSettings& settings, const QString& name);

// One value by its route, with the depth beside it when the code carries one.
WitsItemMap valueRecord(const WitsSettings& settings, const WitsRoute& route, double value, double depth,
                        const QDateTime& time);

// The records of a row by record number: every route whose column the header
// has and whose value is a number (only automatic routes when autoOnly), a
// column going by one route alone (witsRouteOf); no record without a value.
// A route's value item wins over another route's depth item.
std::map<int, WitsItemMap> rowRecords(const WitsSettings& settings, const MwdTrackHeader& columns, const MwdRecord& row,
                                      bool autoOnly);

// Record 7 of a station: the directional items, and the position items too
// unless the settings ask for directional ones only; none when not one of
// them is a number. Routes play no part.
WitsItemMap surveyRecord(const WitsSettings& settings, const SurveyStation& station);

} // namespace wits
