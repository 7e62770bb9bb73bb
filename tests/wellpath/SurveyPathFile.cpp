/*
 * Loads the survey-path CSV into a SurveyPath, turns its rows into track stations, and checks a
 * computed station against a row's expected values. readSurveyPath reads the well parameters from
 * the '# field' comment line. It reads each data row through the fixed column layout that InputIds
 * and ExpectedIds define. surveyPathStations and pathMismatch then work from those rows. A file
 * that cannot be opened, or any row of the wrong width, yields no rows.
 */
#include "tests/wellpath/SurveyPathFile.h"

#include "tests/support/TestPaths.h"

#include <QFile>

#include <cmath>

using namespace SurveyParam;

namespace {

// Column 0 holds MD and column 1 holds the flags; the remaining eleven ids follow from column 2 in
// this order.
constexpr std::array InputIds {MD, Inc, AZraw, Gx, Gy, Gz, Bx, By, Bz, TVD, North, East};
constexpr std::array ExpectedIds {Inc, AZwrk, TVD, North, East, DLS, VSect};
constexpr int FlagsField = 1;
// One flags column, 12 inputs (MD among them) and 7 expected values make 20 columns per row.
constexpr int FieldCount = 1 + int(InputIds.size()) + int(ExpectedIds.size());

// "# field 50000.0 dip 70.0 correction 7.5 section 30.0"
void readWellLine(const QByteArray& line, SurveyPath& path)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    // Starts at 1 to skip the '#' word and walks key/value pairs. A trailing key without a value
    // is never read, unknown keys are passed over, and an unparsable value reads as 0.
    for (int k = 1; k + 1 < words.size(); k += 2) {
        const double value = words[k + 1].toDouble();
        if (words[k] == "field")
            path.totalField = value;
        else if (words[k] == "dip")
            path.dip = value;
        else if (words[k] == "correction")
            path.azimuthCorrection = value;
        else if (words[k] == "section")
            path.sectionDirection = value;
    }
}

} // namespace

SurveyPath readSurveyPath()
{
    SurveyPath path;
    QFile file(testsupport::testDataPath(QStringLiteral("wellpath/data/survey_path.csv")));
    // An unreadable file gives a path with zero parameters and no rows.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return path;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("# field"))
            readWellLine(line, path);
        // The well line has already been parsed above; like every other comment or blank line, it
        // yields no row.
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(',');
        // A single row of the wrong width discards everything read so far, the parameters
        // included.
        if (fields.size() != FieldCount)
            return {};
        SurveyPathRow row;
        // Ids the file does not carry stay at the absent marker.
        row.values.fill(MwdNullValue);
        row.expected.fill(MwdNullValue);
        row.flags = fields[FlagsField].toUInt();
        row.values[MD] = fields[0].toDouble();
        // Fields 2 onward hold InputIds[1..] in order, so after the loop field is 13 and the seven
        // expected values fill fields 13 to 19.
        int field = FlagsField + 1;
        for (std::size_t k = 1; k < InputIds.size(); ++k)
            row.values[InputIds[k]] = fields[field++].toDouble();
        // As stored: a tie-in from sensors is not computed again and keeps its absolute azimuth.
        row.values[AZabs] = row.values[AZraw];
        for (int id : ExpectedIds)
            row.expected[id] = fields[field++].toDouble();
        path.rows.append(row);
    }
    return path;
}

QList<SurveyStation> surveyPathStations(const SurveyPath& path)
{
    QList<SurveyStation> stations;
    const QDateTime start(QDate(2026, 3, 1), QTime(6, 0));
    for (const SurveyPathRow& row : path.rows) {
        SurveyStation& station = stations.emplace_back();
        station.flags = row.flags;
        station.values = row.values;
        // stations.size() already counts the new station, so the first one is 600 s after start
        // and is named 'survey 1'.
        station.time = start.addSecs(600 * stations.size());
        station.comment = QStringLiteral("survey %1").arg(stations.size());
    }
    return stations;
}

QString pathMismatch(const SurveyPathRow& row, ConstSurveyValues computed)
{
    for (int id : ExpectedIds) {
        const double want = row.expected[id];
        const double got = computed[id];
        const QString what = QStringLiteral("MD %1 id %2: %3, expected %4")
                                 .arg(row.values[MD]).arg(id).arg(got, 0, 'g', 15).arg(want, 0, 'g', 15);
        // With no expected value, Inc and AZwrk may hold anything, because a station outside the
        // path keeps its direction; every other id must be absent too.
        if (want == MwdNullValue) {
            if (id != Inc && id != AZwrk && got != MwdNullValue)
                return what;
            continue;
        }
        // Azimuths are compared around the circle: got 359.9999999 and want 0 give a difference of
        // about -1e-7, not 360.
        const double difference = id == AZwrk ? std::remainder(got - want, 360.0) : got - want;
        // Written as a negated <= so that a NaN difference also counts as a mismatch.
        if (!(std::fabs(difference) <= 1e-6))
            return what;
    }
    return {};
}
