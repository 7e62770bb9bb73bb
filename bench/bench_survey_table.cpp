// The survey table of a 10,000-station track: opening its tab (model, view,
// rows sized) and an edit near the top that moves every later station
// (recompute, changed rows written, model reset, repaint). Beside them the
// track's recompute alone and the same rows updated straight through the
// SQLite C API in one transaction. Goals: tab under 0.5 s, edit under 0.25 s.
#include "bench/BenchMain.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdWell.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cmath>

namespace {

constexpr int Stations = 10000;
constexpr double TabGoalSeconds = 0.5;
constexpr double EditGoalSeconds = 0.25;

// MD rises by 10 per station; Inc swings 45 ± 40, so from 5 to 85; the azimuth swings 200 ± 90,
// from 110 to 290. The added 360 keeps the fmod argument positive, so the result stays in [0,
// 360): 110 + 360 = 470 gives 110.
QList<SurveyStation> makeStations()
{
    QList<SurveyStation> stations(Stations);
    for (int k = 0; k < Stations; ++k) {
        SurveyStation& s = stations[k];
        s.flags = SurveyFlag::Valid;
        s.values[SurveyParam::MD] = 10.0 * k;
        s.values[SurveyParam::Inc] = 45.0 + 40.0 * std::sin(k * 0.013);
        s.values[SurveyParam::AZraw] = std::fmod(200.0 + 90.0 * std::sin(k * 0.007) + 360.0, 360.0);
    }
    return stations;
}

// A project file holding one operator track of the stations; its id, or -1.
int projectTrack(const QString& file)
{
    // If the project file cannot be created, the result is -1 and the benchmarks that use it skip.
    if (!MwdDatabase::instance()->create(file))
        return -1;
    wpSurveyTrack* track = MwdSurveys::instance()->create(QStringLiteral("Bench"));
    // The && stops before appendStations when create returned null, so a missing track also yields
    // -1.
    return track && track->appendStations(makeStations()) ? track->trackId() : -1;
}

// dir is declared before trackId, so it already exists when the initializer asks it for a path;
// the directory and its database go away when the Project goes out of scope.
struct Project {
    QTemporaryDir dir;
    int trackId = projectTrack(dir.filePath(QStringLiteral("bench.db")));
};

void BM_OpenTab(benchmark::State& state)
{
    Project project;
    if (project.trackId < 0) {
        state.SkipWithError("cannot create the project file");
        return;
    }
    // A view is built and destroyed on every iteration, so the model, the view and the row sizing
    // are all inside the timing; rowCount keeps the work from being dropped.
    for (auto _ : state) {
        wpSurveyTableView view(project.trackId);
        benchmark::DoNotOptimize(view.model()->rowCount());
    }
    state.counters["goal_s"] = TabGoalSeconds;
}

void BM_EditNearTop(benchmark::State& state)
{
    Project project;
    if (project.trackId < 0) {
        state.SkipWithError("cannot create the project file");
        return;
    }
    // The view is shown at a fixed size, so that repaint paints real rows.
    wpSurveyTableView view(project.trackId);
    view.resize(900, 600);
    view.show();
    wpSurveyTrack* track = view.track();
    int round = 0;
    for (auto _ : state) {
        // The copy of the third station gets Inc 10 in round 0 and 11 in round 1, and so on, so
        // each edit changes the value and the stations after it must be computed again.
        SurveyStation edited = track->stations().at(2);
        edited.values[SurveyParam::Inc] = 10.0 + (round++ % 2);
        track->editStation(edited);
        view.repaint();
    }
    state.counters["goal_s"] = EditGoalSeconds;
}

void BM_RecomputeAlone(benchmark::State& state)
{
    // A track with id -1 is built from the same stations; it is computed once before the loop, so
    // the loop times only the recompute after each edit.
    wpSurveyTrack track(nullptr, MwdWell::instance(), {-1, MwdSurveys::OperatorTrackNumber, QStringLiteral("Bench")},
                        makeStations(), nullptr);
    track.recalculate();
    int round = 0;
    for (auto _ : state) {
        track.stations()[2].values[SurveyParam::Inc] = 10.0 + (round++ % 2);
        track.recomputeTrajectory(false);
    }
}

// The same 10,000 rows' position values updated through sqlite3 in one transaction.
void BM_RawSqliteUpdate(benchmark::State& state)
{
    Project project;
    if (project.trackId < 0) {
        state.SkipWithError("cannot create the project file");
        return;
    }
    const QString file = project.dir.filePath(QStringLiteral("bench.db"));
    MwdDatabase::instance()->create(project.dir.filePath(QStringLiteral("other.db"))); // lets go of the file
    sqlite3* db = nullptr;
    // bench.db still exists because project.dir lives until the function returns; sqlite3 opens it
    // directly.
    sqlite3_open(file.toUtf8().constData(), &db);
    std::vector<int> ids;
    sqlite3_stmt* select = nullptr;
    // The ids are read in MD order, so k follows the stations down the track.
    sqlite3_prepare_v2(db, "SELECT mwdId FROM mwd ORDER BY mwdMD", -1, &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int(select, 0));
    sqlite3_finalize(select);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db,
                       "UPDATE mwd SET mwdTVD=?, mwdNorth=?, mwdEast=?, mwdVS=?, mwdDLS=?, mwdFlags=? WHERE mwdId=?",
                       -1, &update, nullptr);
    int round = 0;
    // Each round is one transaction around all the updates. Adding round to every value makes each
    // round write new numbers: row k, column c gets k + c + round. Flags are bound to 1, and the
    // statement is reset after each step so it can run again.
    for (auto _ : state) {
        ++round;
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (size_t k = 0; k < ids.size(); ++k) {
            for (int column = 1; column <= 5; ++column)
                sqlite3_bind_double(update, column, double(k) + column + round);
            sqlite3_bind_int(update, 6, 1);
            sqlite3_bind_int(update, 7, ids[k]);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(update);
    sqlite3_close(db);
}

// Iteration counts are fixed, so each benchmark does a bounded amount of work on these large
// tracks.
BENCHMARK(BM_OpenTab)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditNearTop)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RecomputeAlone)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_RawSqliteUpdate)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksIn<QApplication>(argc, argv);
}
