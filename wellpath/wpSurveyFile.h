#pragma once

#include "wellpath/SurveyStation.h"

#include <QList>
#include <QString>

#include <optional>

class QWidget;
class wpSurveyTrack;
struct WellData;

// Survey stations leaving and entering a track as text: the UT file (MD,
// inclination and working azimuth of every valid station) and the import of
// those three numbers from any column text, a file or pasted text.
namespace wpSurveyFile {

// "field pad-well.ut" of the trimmed names, made a safe file name (suggestedFileName).
QString defaultUtFileName(const WellData& well);

// The UT file of the track's valid stations; false for an empty name or a file
// that cannot be written (an existing one then stays as it was), with the
// system's reason in *error when given.
bool writeUt(wpSurveyTrack* track, const QString& fileName, QString* error = nullptr);
// writeUt; an empty name is asked with a save dialog. False without a track or on Cancel.
bool exportUt(wpSurveyTrack* track, const QString& fileName, QWidget* parent);
// The UT file name the operator chooses in a save dialog; empty on Cancel.
QString askUtFileName(const wpSurveyTrack& track, QWidget* parent);
// The text file the operator chooses to import in an open dialog; empty on Cancel.
QString askImportFileName(QWidget* parent);
// The text of a file to import (UTF-8, or UTF-16 with its byte order mark), read
// by the rule of OperatorFile, of at most MaxImportFileBytes; none when it is
// refused or cannot be read, with the reason in *error when given.
std::optional<QString> readImportFile(const QString& fileName, QString* error = nullptr);
// A survey of thousands of stations is some hundreds of kilobytes.
inline constexpr qint64 MaxImportFileBytes = qint64(4) << 20;

// Appends the stations of a text file to the track in the north reference the
// operator names; an empty name is asked with an open dialog. False when nothing
// was added (no track, Cancel, a file that does not open); a text in which no
// station is read (an empty file among them) is told in a message box.
bool importFile(wpSurveyTrack* track, const QString& fileName, QWidget* parent);
// The same from a text, e.g. pasted.
bool importText(wpSurveyTrack* track, const QString& text, QWidget* parent);

// The stations of the lines (ended by LF, CR LF, LF CR or a lone CR) that begin with
// three finite numbers (MD, Inc, azimuth): a decimal comma is read as a point,
// and blanks, tabs or "|" separate the numbers. The azimuth less correction
// becomes AZraw in [0, 360); the null marker -999.25 stays absent in every
// column. The stations are Valid and Modified, stamped with the time of the call.
QList<SurveyStation> parseText(const QString& text, double correction);

// The correction of imported azimuths for the north reference the operator
// chooses: 0 for Magnetic, the well's declination for True and Grid;
// MwdNullValue on Cancel.
double askNorthReference(wpSurveyTrack* track, QWidget* parent);

} // namespace wpSurveyFile
