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

// The same inside a Qt application of the given kind, drawn offscreen unless a platform is chosen.
template <typename Application>
int runBenchmarksIn(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    return runRegisteredBenchmarks(argc, argv);
}
