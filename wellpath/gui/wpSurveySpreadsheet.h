#pragma once

#include <QString>

class QWidget;
class wpSurveyTrack;

namespace wpSurveyFile {

// Layouts of the survey spreadsheet.
enum SpreadsheetLayout {
    PlainLayout = 0,    // directions and positions
    SensorLayout = 1,   // with the time and the sensor values
    WellheadLayout = 2, // with the sensors and positions from the site origin, no vertical section
};

// Writes the track's valid stations as a spreadsheet with the well's header
// and logo through the report library. False without a track or when nothing
// was written (the system's reason then in *error when given).
bool exportToExcel(wpSurveyTrack* track, const QString& fileName, int layout, QString* error = nullptr);

// The same into a file the report library asks for over parent (see
// Tabulix::exportReport): false on Cancel, or when parent went meanwhile.
bool exportToExcel(wpSurveyTrack* track, QWidget* parent, int layout);

} // namespace wpSurveyFile
