#pragma once

#include "wellpath/SurveyStation.h"

#include <QByteArray>
#include <QList>

// The MIME type of copied survey stations: a contract between running programs.
inline constexpr char SurveyMimeType[] = "text/v_surveys";

// The stations one after another in their stream form (Qt's default stream
// settings), with no header and no count.
QByteArray surveyStreamBytes(const QList<SurveyStation>& stations);

// The stations read until the bytes end or the stream fails; what was read
// before a failure is kept. Each read station is new (id -1); a value that is
// not finite is read as absent.
QList<SurveyStation> readSurveyStream(const QByteArray& bytes);
