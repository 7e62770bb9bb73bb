// Any bytes read as copied survey stations (the clipboard's stream form): read
// until the stream reports its end or an error, written back unchanged, then
// appended to a track, computed and interpolated; never a crash.
#include "project/MwdWell.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/SurveyStream.h"
#include "wellpath/wpSurveyTrack.h"

#include <QByteArray>
#include <QDataStream>
#include <QGuiApplication>

#include <cmath>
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
    QList<SurveyStation> stations =
        readSurveyStream(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (stations.size() > MaxStations)
        stations.resize(MaxStations);
    for (const SurveyStation& station : std::as_const(stations)) {
        if (station.id != -1)
            std::abort();
        for (double value : station.values) {
            if (!std::isfinite(value))
                std::abort();
        }
        SurveyStation again;
        QDataStream back(surveyStreamBytes({station}));
        back >> again;
        if (!sameBits(station, again))
            std::abort();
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
