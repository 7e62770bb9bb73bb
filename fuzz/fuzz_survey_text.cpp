// Any bytes as an imported survey file, read as the import reads it: every
// station read has finite MD and inclination and an azimuth in [0, 360) or
// absent, and a track of them can be ordered and computed, its TVD at each
// station's depth that station's.
#include "fuzz/FuzzCheck.h"
#include "wellpath/Trajectory.h"
#include "wellpath/wpSurveyFile.h"

#include <QFile>
#include <QTemporaryDir>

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
        fuzzRequire(azimuth == MwdNullValue || (azimuth >= 0.0 && azimuth < 360.0));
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
    // At a station's own depth the TVD is the station's (of the last at that depth, to a rounding).
    MdInterpolator own(refs, well);
    for (const SurveyStation& station : stations) {
        const double md = station.value(SurveyParam::MD);
        const double tvd = station.value(SurveyParam::TVD);
        if (!(station.flags & SurveyFlag::InTrajectory) || !isPresent(tvd))
            continue;
        fuzzRequire(std::fabs(own.at(md) - tvd) <= 1e-9 * (std::fabs(md) + std::fabs(tvd) + 1.0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (size == 0)
        return 0;
    const double correction = Corrections[data[0] % std::size(Corrections)];
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("survey.txt"));
    {
        QFile file(path);
        fuzzRequire(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char*>(data) + 1, qint64(size - 1));
    }
    const std::optional<QString> text = wpSurveyFile::readImportFile(path);
    fuzzRequire(text.has_value());
    QList<SurveyStation> stations = wpSurveyFile::parseText(*text, correction);
    checkStations(stations);
    return 0;
}
