/*
 * Passes per-well settings through to the MwdWellConfig instance, and writes a parameter's value
 * as text with the decimals surveyParamDecimals gives for its id.
 */
#include "project/ProjectSettings.h"

#include "project/MwdWellConfig.h"
#include "project/SurveyParamNames.h"
#include "base/ValueText.h"

QVariant projectSettingValue(QByteArrayView key, const QVariant& defaultValue)
{
    return MwdWellConfig::instance()->value(key, defaultValue);
}

bool setProjectSettingValue(QByteArrayView key, const QVariant& value)
{
    return MwdWellConfig::instance()->setValue(key, value);
}

QString parameterValueToText(int parameterId, double value)
{
    return valueToText(value, surveyParamDecimals(parameterId));
}
