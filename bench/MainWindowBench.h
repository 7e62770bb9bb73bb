#pragma once

#include "app/ApplicationNames.h"
#include "app/vMainWnd.h"
#include "bench/BenchMain.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

// Runs every registered benchmark beside one main window of velmora, made in
// a private home where it opens (and makes) its default project file, with
// the bus network off. The benchmarks reach the window through `window`;
// `summary`, when given, prints what the runs measured after them.
inline int runBenchmarksBesideMainWindow(int argc, char** argv, vMainWnd*& window, bool shown,
                                         void (*summary)() = nullptr)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setVelmoraApplicationNames();
    QApplication app(argc, argv);
    QSettings().setValue(QStringLiteral("qbus_network"), QStringLiteral(R"({"mode":0})"));
    vMainWnd mainWindow;
    if (shown)
        mainWindow.show();
    window = &mainWindow;
    const int result = runRegisteredBenchmarks(argc, argv);
    if (summary)
        summary();
    window = nullptr;
    return result;
}
