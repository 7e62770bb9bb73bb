/*
 * Converts between decimal degrees and a degrees-minutes-seconds text. One direction truncates to
 * whole minutes and seconds and puts the sign on the first nonzero part; the other reads three
 * integers and negates the sum if any is negative.
 */
#include "geomag/DegreesDms.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <limits>

QString degreesToDms(double value)
{
    if (!std::isfinite(value))
        return {};
    // Whole degrees beyond int cannot be written; no angle comes near.
    const double a = std::fmin(std::fabs(value), double(std::numeric_limits<int>::max()));
    const int degrees = int(std::floor(a));
    const int minutes = int(std::floor((a - degrees) * 60.0));
    // The cap keeps rounding error from giving 60 seconds. For 10.5: 10 degrees, floor(30) = 30
    // minutes, 0 seconds.
    const int seconds = int(std::fmin((a - degrees - minutes / 60.0) * 3600.0, 59.0));
    const int sign = value < 0 ? -1 : 1;
    int d = degrees;
    int m = minutes;
    int s = seconds;
    if (d != 0)
        d *= sign;
    else if (m != 0)
        m *= sign;
    else
        s *= sign;
    char text[64];
    // Space flag, width 4, precision 2: 5 prints "  05", −5 prints " -05".
    std::snprintf(text, sizeof text, "% 4.2d", d);
    return QString::fromLatin1(text) + kDegreeSign + QString::asprintf(" %02d' %02d''", m, s);
}

double dmsToDegrees(const QString& text)
{
    QString blanked = text;
    blanked.replace(kDegreeSign, u' ').replace(u'\'', u' ');
    const QStringList parts = blanked.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return kDmsUnreadable;
    double values[3];
    bool negative = false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // A fractional part such as "06.5" fails toInt, so the text is unreadable.
        const int value = parts[i].toInt(&ok, 10);
        if (!ok)
            return kDmsUnreadable;
        // Any negative part negates the whole, so "0 -15 00" reads back as −0.25.
        negative = negative || value < 0;
        values[i] = std::fabs(double(value));
    }
    const double degrees = values[0] + values[1] / 60.0 + values[2] / 3600.0;
    return negative ? -degrees : degrees;
}
