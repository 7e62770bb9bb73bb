#include "base/ValueText.h"

#include "base/NullValue.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// From here on a double holds no fraction, and its fixed text grows to 309 digits.
constexpr double LongestFixedValue = 1e15;

} // namespace

QString valueToText(double value, int decimals)
{
    // What is no finite number is shown as the exports write it: absent.
    if (finiteOrAbsent(value) == MwdNullValue)
        return {};
    if (std::fabs(value) >= LongestFixedValue)
        return QString::number(value, 'g', QLocale::FloatingPointShortest);
    // A value that rounds to zero shows no minus sign.
    if (std::fabs(value) * std::pow(10.0, decimals) < 0.5)
        value = 0.0;
    return QString::number(value, 'f', decimals);
}

QString angleToText(double value)
{
    if (finiteOrAbsent(value) == MwdNullValue)
        return {};
    return QString::number(value, 'f', 2) + QChar(0x00B0);
}

QString countText(long double count)
{
    const QLocale locale;
    if (std::isnan(count) || count < 0.0L)
        return {};
    if (count < 1e15L)
        return locale.toString(qint64(count));
    if (count <= std::numeric_limits<double>::max())
        return locale.toString(double(count), 'g', 3);
    if (std::isinf(count))
        return QStringLiteral("\u221E");
    // Beyond the doubles: the same form, its power of ten found apart.
    int exponent = int(std::floor(std::log10(count)));
    long double mantissa = std::round(count / std::pow(10.0L, exponent) * 100.0L) / 100.0L;
    if (mantissa >= 10.0L) {
        mantissa /= 10.0L;
        ++exponent;
    }
    return locale.toString(double(mantissa), 'g', 3) + locale.exponential() + locale.positiveSign()
           + QString::number(exponent);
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
