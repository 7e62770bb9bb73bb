#pragma once

#include <QString>

class wpSurveyTrack;

namespace wpSurveyFile {

// Layouts of the survey spreadsheet.
enum SpreadsheetLayout {
    PlainLayout = 0,    // directions and positions
    SensorLayout = 1,   // with the time and the sensor values
    WellheadLayout = 2, // with the sensors and positions from the site origin, no vertical section
};

// Writes the track's valid stations as a spreadsheet with the well's header
// and logo through the report library; an empty name lets the library ask for
// one. False without a track or when nothing was written (the system's reason
// then in *error when given).
bool exportToExcel(wpSurveyTrack* track, const QString& fileName, int layout, QString* error = nullptr);

} // namespace wpSurveyFile
