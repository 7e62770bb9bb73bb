/*
 * Builds test stations, writes a well's field, dip, declination and target direction into the open
 * test project, and creates stored tracks through MwdSurveys.
 */
#include "tests/wellpath/WellpathFixture.h"

#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "tests/support/ProjectFixture.h"
#include "wellpath/wpSurveyTrack.h"

namespace testsupport {

SurveyStation directional(double md, double inc, double azimuth, std::uint32_t flags)
{
    SurveyStation station;
    station.flags = flags;
    station.values[SurveyParam::MD] = md;
    station.values[SurveyParam::Inc] = inc;
    station.values[SurveyParam::AZraw] = azimuth;
    return station;
}

bool setWell(const TempProject& project, double totalField, double dip, double declination, double targetDirection)
{
    // The three steps run in order and stop at the first failure. Formatting with 'g' and 17
    // digits keeps each double exact in the SQL text, and reopening the file makes the database
    // read the updated rows.
    return sqlExec(QStringLiteral("UPDATE wl SET wlBe=%1, wlDipe=%2, wlDecl=%3, wlNorthRef=0")
                       .arg(totalField, 0, 'g', 17).arg(dip, 0, 'g', 17).arg(declination, 0, 'g', 17))
           && sqlExec(QStringLiteral("UPDATE trg SET trgDir=%1").arg(targetDirection, 0, 'g', 17))
           && MwdDatabase::instance()->open(project.filePath());
}

wpSurveyTrack* trackOf(const QList<SurveyStation>& stations, const QString& name)
{
    // A null from create is passed straight through; a track that rejects the stations is also
    // reported as null.
    wpSurveyTrack* track = MwdSurveys::instance()->create(name);
    if (track && !track->appendStations(stations))
        return nullptr;
    return track;
}

} // namespace testsupport
