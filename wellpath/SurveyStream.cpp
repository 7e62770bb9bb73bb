#include "wellpath/SurveyStream.h"

#include <QDataStream>
#include <QIODevice>

QByteArray surveyStreamBytes(const QList<SurveyStation>& stations)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const SurveyStation& station : stations)
        out << station;
    return bytes;
}

QList<SurveyStation> readSurveyStream(const QByteArray& bytes)
{
    QList<SurveyStation> stations;
    QDataStream in(bytes);
    while (!in.atEnd()) {
        SurveyStation station;
        in >> station;
        if (in.status() != QDataStream::Ok)
            break;
        // Copied stations never hold such values; bytes from elsewhere must not
        // poison a trajectory with them.
        keepFiniteValues(station.values);
        stations.append(station);
    }
    return stations;
}
