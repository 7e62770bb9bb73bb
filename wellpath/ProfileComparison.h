#pragma once

#include "wellpath/SurveyParam.h"

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

class wpSurveyTrack;

// Station-by-station comparison of two survey tracks: profile #2 is
// interpolated at the MD of each valid station of profile #1, less an offset.

// The compared parameters by index: Inc, AZwrk, TVD, +E/-W, +N/-S.
inline constexpr int ComparedParameterCount = 5;
inline constexpr std::array<int, ComparedParameterCount> ComparedParameters {
    SurveyParam::Inc, SurveyParam::AZwrk, SurveyParam::TVD, SurveyParam::East, SurveyParam::North};

// a (profile #1) less b (profile #2); absent when either is. An azimuth
// difference is folded into [-180, 180], so 359 against 1 gives -2.
double profileDifference(int parameterId, double a, double b);

// The measured depths of profile #1 that are compared, both ends included.
struct DepthWindow {
    double from = std::numeric_limits<double>::lowest();
    double to = std::numeric_limits<double>::max();
};

struct ComparisonRow {
    double md = 0.0;
    // By parameter index.
    std::array<double, ComparedParameterCount> first {};
    std::array<double, ComparedParameterCount> second {};
    std::array<double, ComparedParameterCount> difference {};
};

// One row per valid station of first inside the window at whose MD - offset
// second can be interpolated, in track order.
std::vector<ComparisonRow> compareProfiles(wpSurveyTrack& first, wpSurveyTrack& second, DepthWindow window,
                                           double offset);

struct ValueStatistics {
    int count = 0; // present values
    double min = 0.0;
    double max = 0.0;
    double mean = 0.0;
    double deviation = 0.0; // population standard deviation
};

// Statistics of the present values; absent ones are skipped.
ValueStatistics valueStatistics(std::span<const double> values);

// The spread (population standard deviation) of the parameter's differences at
// that offset; none with fewer than 2 present pairs.
std::optional<double> offsetSpread(wpSurveyTrack& first, wpSurveyTrack& second, int parameterId, DepthWindow window,
                                   double offset);

// The candidate offsets: -30.0 m to +29.9 m in steps of 0.1 m.
inline constexpr int OffsetCandidateCount = 600;
double offsetCandidate(int index);

struct OffsetSearch {
    bool cancelled = false;
    std::optional<double> offset; // none when no candidate had 2 pairs
};

// The candidate with the smallest spread, the lowest offset among equal ones.
// progress(i) runs before candidate i; false cancels the search, and then the
// tracks are not touched again (the caller may let them go in it).
OffsetSearch findDepthOffset(wpSurveyTrack& first, wpSurveyTrack& second, int parameterId, DepthWindow window,
                             const std::function<bool(int)>& progress = {});
