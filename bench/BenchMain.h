#pragma once

#include <QtGlobal>
#include <benchmark/benchmark.h>

// Runs every registered benchmark with the command line's options.
inline int runRegisteredBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline void drawOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The same inside a Qt application of the given kind, drawn offscreen unless a
// platform is chosen; `summary`, when given, prints what the runs measured after them.
template <typename Application>
int runBenchmarksIn(int argc, char** argv, void (*summary)() = nullptr)
{
    drawOffscreenUnlessChosen();
    Application app(argc, argv);
    const int result = runRegisteredBenchmarks(argc, argv);
    if (summary)
        summary();
    return result;
}

// The same beside a fixture made after the application and gone before it
// (widgets must not outlive it), reached through `fixture` while they run.
template <typename Application, typename Fixture>
int runBenchmarksBeside(int argc, char** argv, Fixture*& fixture)
{
    drawOffscreenUnlessChosen();
    Application app(argc, argv);
    Fixture made;
    fixture = &made;
    const int result = runRegisteredBenchmarks(argc, argv);
    fixture = nullptr;
    return result;
}
