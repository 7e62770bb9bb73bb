#pragma once

#include "wellpath/SurveyStation.h"

#include <QList>
#include <QString>

#include <cstdint>

class wpSurveyTrack;

namespace testsupport {

class TempProject;

// A station of given MD, inclination and raw azimuth.
SurveyStation directional(double md, double inc, double azimuth, std::uint32_t flags = SurveyFlag::Valid);

// Writes the well's expected field, a declination under True north and the target's
// direction (degrees) into the file, and opens it again so that every object reads them.
bool setWell(const TempProject& project, double totalField, double dip, double declination, double targetDirection);

// A new operator's track holding these stations, computed and stored; null when that fails.
wpSurveyTrack* trackOf(const QList<SurveyStation>& stations, const QString& name = QStringLiteral("Test track"));

} // namespace testsupport
