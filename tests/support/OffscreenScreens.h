#pragma once

#include <QByteArray>
#include <QTemporaryFile>
#include <QtGlobal>

namespace testsupport {

// The offscreen platform's screens, given as the "screens" array of its
// configuration file: it shows one 800×600 screen unless told otherwise.
// Called from a test's initMain(), before the application exists.
inline void useOffscreenScreens(const char* screensJson)
{
    static QTemporaryFile config;
    if (!config.open())
        qFatal("no temporary file for the screen configuration");
    config.write(QByteArray(R"({"screens": )") + screensJson + '}');
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
}

// A rig laptop's 1280×800 screen.
inline constexpr const char* kRigLaptopScreen =
    R"([{"name": "rig", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}])";

} // namespace testsupport
