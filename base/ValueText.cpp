#include "base/ValueText.h"

#include "base/NullValue.h"

#include <QLocale>

#include <cmath>

QString valueToText(double value, int decimals)
{
    if (value == MwdNullValue)
        return {};
    // A value that rounds to zero shows no minus sign.
    if (std::fabs(value) * std::pow(10.0, decimals) < 0.5)
        value = 0.0;
    return QString::number(value, 'f', decimals);
}

QString angleToText(double value)
{
    if (value == MwdNullValue)
        return {};
    return QString::number(value, 'f', 2) + QChar(0x00B0);
}

double typedValue(QString text)
{
    text.replace(QLocale::system().decimalPoint(), QLatin1String("."));
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(value) ? value : MwdNullValue;
}

double normalizeAngle(double degrees)
{
    double angle = std::fmod(degrees, 360.0);
    if (angle < 0)
        angle += 360.0;
    // A tiny negative remainder rounds up to exactly 360.
    return angle >= 360.0 ? 0.0 : angle;
}

QString joinTrimmed(const QString& a, const QString& b, const QString& c)
{
    return a.trimmed() + QLatin1Char(' ') + b.trimmed() + QLatin1Char('-') + c.trimmed();
}
