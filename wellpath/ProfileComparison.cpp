/*
 * Compares two survey tracks station by station. forEachPair walks the valid stations of first
 * inside the depth window and interpolates second at each one's MD less the offset.
 * compareProfiles keeps every compared parameter of each pair, while offsetSpread keeps only one
 * parameter's differences. findDepthOffset tries each candidate offset and keeps the one whose
 * differences spread least.
 */
#include "wellpath/ProfileComparison.h"

#include "base/NullValue.h"
#include "wellpath/SurveyValues.h"
#include "wellpath/wpSurveyTrack.h"

#include <algorithm>
#include <cmath>

using namespace SurveyParam;

namespace {

// Calls visit(station of first, interpolated station of second) for each compared pair, in one walk along second.
template <class Visit>
void forEachPair(wpSurveyTrack& first, wpSurveyTrack& second, DepthWindow window, double offset, Visit&& visit)
{
    // One interpolator serves the whole walk and writes into scratch through target, so every
    // visit receives the same scratch station, refilled for each pair.
    MdInterpolator interpolator = second.interpolator();
    SurveyStation scratch;
    const StationRef target {scratch.values, scratch.flags, scratch.brId};
    for (const SurveyStation& station : first.stations()) {
        if (!(station.flags & SurveyFlag::Valid) || !station.has(MD))
            continue;
        const double md = station.value(MD);
        if (md < window.from)
            continue;
        // Stops at the first station past the window's end; later stations are not looked at.
        if (md > window.to)
            break;
        // A pair is left out when second cannot be interpolated at the shifted MD.
        if (interpolator.at(md - offset, &target) == MwdNullValue)
            continue;
        visit(station, scratch);
    }
}

} // namespace

double profileDifference(int parameterId, double a, double b)
{
    if (!isPresent(a) || !isPresent(b))
        return MwdNullValue;
    double difference = a - b;
    // Only the working azimuth is folded: 10 - 350 = -340 becomes +20, while exactly ±180 stays.
    if (parameterId == AZwrk) {
        if (difference > 180.0)
            difference -= 360.0;
        else if (difference < -180.0)
            difference += 360.0;
    }
    return difference;
}

std::vector<ComparisonRow> compareProfiles(wpSurveyTrack& first, wpSurveyTrack& second, DepthWindow window,
                                           double offset)
{
    std::vector<ComparisonRow> rows;
    forEachPair(first, second, window, offset, [&rows](const SurveyStation& a, const SurveyStation& b) {
        ComparisonRow& row = rows.emplace_back();
        row.md = a.value(MD);
        for (int i = 0; i < ComparedParameterCount; ++i) {
            const int id = ComparedParameters[size_t(i)];
            row.first[size_t(i)] = a.value(id);
            row.second[size_t(i)] = b.value(id);
            row.difference[size_t(i)] = profileDifference(id, a.value(id), b.value(id));
        }
    });
    return rows;
}

ValueStatistics valueStatistics(std::span<const double> values)
{
    ValueStatistics statistics;
    double sum = 0.0;
    for (double value : values) {
        if (!isPresent(value))
            continue;
        // The first present value seeds min and max, so their initial 0.0 never enters them.
        statistics.min = statistics.count == 0 ? value : std::min(statistics.min, value);
        statistics.max = statistics.count == 0 ? value : std::max(statistics.max, value);
        sum += value;
        ++statistics.count;
    }
    // With no present value every field stays 0.
    if (statistics.count == 0)
        return statistics;
    // Mean first, then squared deviations over count (population form): 1, 2, 3 gives mean 2,
    // squares 2, deviation sqrt(2/3) ≈ 0.816.
    statistics.mean = sum / statistics.count;
    double squares = 0.0;
    for (double value : values) {
        if (isPresent(value))
            squares += (value - statistics.mean) * (value - statistics.mean);
    }
    statistics.deviation = std::sqrt(squares / statistics.count);
    return statistics;
}

std::optional<double> offsetSpread(wpSurveyTrack& first, wpSurveyTrack& second, int parameterId, DepthWindow window,
                                   double offset)
{
    std::vector<double> differences;
    forEachPair(first, second, window, offset, [&](const SurveyStation& a, const SurveyStation& b) {
        const double difference = profileDifference(parameterId, a.value(parameterId), b.value(parameterId));
        if (isPresent(difference))
            differences.push_back(difference);
    });
    // A single difference always has spread 0 and would beat every real spread, so two are
    // required.
    if (differences.size() < 2)
        return std::nullopt;
    return valueStatistics(differences).deviation;
}

double offsetCandidate(int index)
{
    // Multiplied from the index rather than accumulated: index 0 gives -30.0, 300 gives 0.0, 599
    // gives 29.9.
    return index * 0.1 - 30.0;
}

OffsetSearch findDepthOffset(wpSurveyTrack& first, wpSurveyTrack& second, int parameterId, DepthWindow window,
                             const std::function<bool(int)>& progress)
{
    OffsetSearch search;
    std::optional<double> bestSpread;
    for (int i = 0; i < OffsetCandidateCount; ++i) {
        // A cancel returns at once with cancelled set and no offset, before candidate i is tried.
        if (progress && !progress(i))
            return {true, std::nullopt};
        const double offset = offsetCandidate(i);
        const std::optional<double> spread = offsetSpread(first, second, parameterId, window, offset);
        // Strict less keeps the earlier, lower offset on equal spreads; candidates without a
        // spread never win.
        if (spread && (!bestSpread || *spread < *bestSpread)) {
            bestSpread = spread;
            search.offset = offset;
        }
    }
    return search;
}
