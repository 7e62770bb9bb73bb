/*
 * Builds the item maps of WITS records: recordHeader fills items 1 to 8, and valueRecord,
 * rowRecords and surveyRecord add their values on top. A route takes part only with a name, a
 * sendable code and, when only automatic sends are wanted, autoSend on. Record-8 depth companions
 * are added beside their values.
 */
#include "session/WitsRecords.h"

#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"
#include "wellpath/SurveyStation.h"

#include <fmt/format.h>

namespace wits {

namespace {

constexpr int kSurveyRecord = 7;

bool routeTakesPart(const WitsRoute& route, bool autoOnly)
{
    return !route.name.isEmpty() && isSendableCode(route.code) && (route.autoSend || !autoOnly);
}

} // namespace

WitsItemMap recordHeader(const WitsSettings& settings, int record, const QDateTime& time, double depth)
{
    // Item 4 is always 0; the depth goes in even when absent, since appendLine leaves out
    // unsendable doubles.
    WitsItemMap items{
        {1, settings.wellId}, {2, settings.stkNum}, {3, record}, {4, 0}, {7, settings.actCod}, {depthItem, depth},
    };
    // A time that is none has no lines, as an absent value has none; nor has
    // one whose year the two digits of item 05 cannot tell (before 1, after 9999).
    const QDateTime utc = time.toUTC();
    if (utc.isValid() && utc.date().year() >= 1 && utc.date().year() <= 9999) {
        const auto text = [](int a, int b, int c) { return QString::fromStdString(fmt::format("{:02d}{:02d}{:02d}", a, b, c)); };
        const QDate date = utc.date();
        const QTime clock = utc.time();
        // Two digits each, the year modulo 100: item 5 reads YYMMDD and item 6 HHMMSS, both in
        // UTC.
        items[5] = text(date.year() % 100, date.month(), date.day());
        items[6] = text(clock.hour(), clock.minute(), clock.second());
    }
    return items;
}

const WitsRoute* autoRouteNamed(const WitsSettings& settings, const QString& name)
{
    const WitsRoute* route = witsRouteOf(settings.routes, name);
    return route && routeTakesPart(*route, true) ? route : nullptr;
}

WitsItemMap valueRecord(const WitsSettings& settings, const WitsRoute& route, double value, double depth,
                        const QDateTime& time)
{
    WitsItemMap items = recordHeader(settings, recordOf(route.code), time, depth);
    // Codes 812 to 846 also carry the depth three items earlier: code 820 puts the depth at item
    // 17 and the value at item 20.
    if (const int item = depthItemOf(route.code))
        items[item] = depth;
    items[itemOf(route.code)] = value;
    return items;
}

std::map<int, WitsItemMap> rowRecords(const WitsSettings& settings, const MwdTrackHeader& columns, const MwdRecord& row,
                                      bool autoOnly)
{
    std::map<int, WitsItemMap> records;
    // Depth items are filled only after the loop, with try_emplace, so a route on 0817 keeps its
    // own value over the depth that 0820 would put there.
    std::vector<std::pair<int, int>> depthItems; // record, item
    // The row's second value serves as the depth in the header of every record.
    const double depth = row.values[1];
    for (const WitsRoute& route : settings.routes) {
        if (!routeTakesPart(route, autoOnly))
            continue;
        const int column = columns.indexOf(route.name);
        // No line and no record for a name that is no column, a column outside the row's values,
        // or an absent or non-finite value.
        if (column < 0 || column >= MwdRecord::MaxValues || !isSendableNumber(row.values[size_t(column)]))
            continue;
        // Of twins ("ZZ" beside "zz") the column goes by the one of its own spelling alone.
        if (witsRouteOf(settings.routes, columns.columnName(column)) != &route)
            continue;
        const int record = recordOf(route.code);
        auto [at, made] = records.try_emplace(record);
        if (made)
            at->second = recordHeader(settings, record, row.dateTime(Qt::UTC), depth);
        at->second[itemOf(route.code)] = row.values[size_t(column)];
        if (const int item = depthItemOf(route.code))
            depthItems.emplace_back(record, item);
    }
    // A depth never takes the place of another route's value.
    for (const auto& [record, item] : depthItems)
        records[record].try_emplace(item, depth);
    return records;
}

WitsItemMap surveyRecord(const WitsSettings& settings, const SurveyStation& station)
{
    WitsItemMap items = recordHeader(settings, kSurveyRecord, station.time, station.value(SurveyParam::MD));
    items[12] = QStringLiteral("MWD");
    const std::pair<int, int> directional[] = {
        {13, SurveyParam::Inc}, {14, SurveyParam::AZraw}, {15, SurveyParam::AZwrk}, {16, SurveyParam::MHS}, {17, SurveyParam::GHS},
    };
    const std::pair<int, int> position[] = {
        {9, SurveyParam::TVD}, {18, SurveyParam::North}, {19, SurveyParam::East}, {20, SurveyParam::DLS},
    };
    bool valued = false;
    const auto take = [&](int item, int id) {
        items[item] = station.value(id);
        // Unsendable numbers stay in the map, where appendLine leaves them out; valued only notes
        // whether any value was sendable.
        valued = valued || isSendableNumber(station.value(id));
    };
    for (const auto& [item, id] : directional)
        take(item, id);
    // surveyDirOnly leaves out TVD, north, east and DLS, which are items 9 and 18 to 20.
    if (!settings.surveyDirOnly) {
        for (const auto& [item, id] : position)
            take(item, id);
    }
    // Without a single sendable value the map is empty and no packet is built.
    return valued ? items : WitsItemMap();
}

} // namespace wits
