#pragma once

#include "wellpath/SurveyParam.h"

#include <QLatin1String>
#include <QString>

// Short names and default decimals of the survey and logging parameters.
QLatin1String surveyParamName(int id);
int surveyParamDecimals(int id);

// The fixed system columns: 0 Date, 1 MD, 2 TVD, 3 TVDSS.
int systemColumnId(const QString& name); // 4 when the name is none of them
QString systemColumnName(int id);
