// Any bytes as an imported survey text (a file or pasted text): every station read
// has finite MD and inclination and an azimuth in [0, 360), and a track of them
// can be ordered and computed.
#include "fuzz/FuzzCheck.h"
#include "wellpath/Trajectory.h"
#include "wellpath/wpSurveyFile.h"

#include <cmath>
#include <cstdint>

namespace {

// Corrections as the north reference question gives them: Magnetic, and declinations.
constexpr double Corrections[] = {0.0, 7.5, -12.25, 400.0};

void checkStations(QList<SurveyStation>& stations)
{
    for (const SurveyStation& station : stations) {
        fuzzRequire(std::isfinite(station.value(SurveyParam::MD)));
        fuzzRequire(std::isfinite(station.value(SurveyParam::Inc)));
        const double azimuth = station.value(SurveyParam::AZraw);
        fuzzRequire(azimuth >= 0.0 && azimuth < 360.0);
        fuzzRequire(station.flags == (SurveyFlag::Valid | SurveyFlag::Modified));
    }
    sortStationsByMd(stations);
    std::vector<StationRef> refs;
    for (SurveyStation& station : stations) {
        station.values[SurveyParam::AZabs] = station.value(SurveyParam::AZraw);
        refs.push_back({station.values, station.flags, station.brId});
    }
    const WellReference well {50000.0, 70.0, 7.5, 0.5};
    computeTrajectory(refs, well, false);
    MdInterpolator interpolator(refs, well);
    for (const SurveyStation& station : stations)
        interpolator.at(station.value(SurveyParam::MD) + 0.5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (size == 0)
        return 0;
    const double correction = Corrections[data[0] % std::size(Corrections)];
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    QList<SurveyStation> stations = wpSurveyFile::parseText(text, correction);
    checkStations(stations);
    return 0;
}
