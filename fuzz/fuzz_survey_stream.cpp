// Any bytes read as copied survey stations (the clipboard's stream form): read
// until the stream reports its end or an error, written back unchanged, then
// appended to a track, computed and interpolated; never a crash.
#include "project/MwdWell.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/wpSurveyTrack.h"

#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int MaxStations = 256;

// The well that a track reads holds a logo pixmap, which wants a GUI application.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_survey_stream";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

// The time is left out: it is Qt's own stream form, which does not keep a date in
// an unknown time zone.
bool sameBits(const SurveyStation& a, const SurveyStation& b)
{
    return a.brId == b.brId && a.flags == b.flags && a.comment == b.comment
           && std::memcmp(a.values.data(), b.values.data(), sizeof(a.values)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    QDataStream in(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    QList<SurveyStation> stations;
    while (stations.size() < MaxStations && !in.atEnd()) {
        SurveyStation station;
        in >> station;
        if (in.status() != QDataStream::Ok)
            break;
        if (station.id != -1)
            std::abort();
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << station;
        SurveyStation again;
        QDataStream back(bytes);
        back >> again;
        if (!sameBits(station, again))
            std::abort();
        stations.append(station);
    }
    wpSurveyTrack track(nullptr, MwdWell::instance(), {-1, MwdSurveys::OperatorTrackNumber, QStringLiteral("Pasted")},
                        {}, nullptr);
    track.appendStations(stations);
    if (!stations.isEmpty())
        track.addInterpolatedStations(stations.first().value(SurveyParam::MD) + 5.0, true);
    for (int row = 0; row < track.count(); ++row) {
        SurveyStation out;
        track.interpolateAtMd(track.stations().at(row).value(SurveyParam::MD) + 1.0, &out);
    }
    return 0;
}
