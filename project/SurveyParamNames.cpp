/*
 * Maps parameter ids to display names and default decimals, and system column names to ids and
 * back, from three fixed name tables indexed by id.
 */
#include "project/SurveyParamNames.h"

#include "project/MwdParam.h"

#include <array>

namespace {

constexpr std::array<const char*, SurveyParam::StationValueCount> kStationNames = {
    "Inc", "AZwrk", "AZabs", "AZraw", "Gt", "Bt", "Dip", "TFA", "GHS", "MHS", "Td", "Ubat", "Vibro",
    "Gx", "Gy", "Gz", "Bx", "By", "Bz", "IncZ", "IncXY", "Goxy", "Boxy", "Bv", "Bh",
    "MD", "TVD", "+N/-S", "+E/-W", "DLS", "VSect"};

constexpr std::array<const char*, 8> kColumnNames = {"Date", "Comment", "AZa-r", "GR_CPS", "SPPA", "Bat2", "DAO", "rss_TF"};

constexpr std::array<const char*, 4> kSystemColumns = {"Date", "MD", "TVD", "TVDSS"};

} // namespace

QLatin1String surveyParamName(int id)
{
    if (id >= 0 && id < SurveyParam::StationValueCount)
        return QLatin1String(kStationNames[size_t(id)]);
    // The logging columns start at Date (256), so Date maps to entry 0 and rss_TF to entry 7.
    if (id >= SurveyParam::Date && id <= SurveyParam::rss_TF)
        return QLatin1String(kColumnNames[size_t(id - SurveyParam::Date)]);
    if (id == SurveyParam::NoParam)
        return QLatin1String("<None>");
    return QLatin1String("Unknown");
}

int surveyParamDecimals(int id)
{
    using namespace SurveyParam;
    // Four decimals for Gt, Bt, Gx to Bz and Goxy to Bh, and one for GHS, MHS and Td; every other
    // id, unknown ones too, gets two.
    if (id == Gt || id == Bt || (id >= Gx && id <= Bz) || (id >= Goxy && id <= Bh))
        return 4;
    if (id == GHS || id == MHS || id == Td)
        return 1;
    return 2;
}

int systemColumnId(const QString& name)
{
    for (size_t i = 0; i < kSystemColumns.size(); ++i) {
        if (sameColumnName(name, QString::fromLatin1(kSystemColumns[i])))
            return int(i);
    }
    // No match returns the table size, 4, one past the last valid id.
    return int(kSystemColumns.size());
}

QString systemColumnName(int id)
{
    return id >= 0 && id < int(kSystemColumns.size()) ? QString::fromLatin1(kSystemColumns[size_t(id)]) : QString();
}
