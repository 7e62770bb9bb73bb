#pragma once

// The lifetime of a test's server process: it ends when the test closes its
// standard input, and after limitMs whatever happens, so that it never
// outlives a test that died without closing the pipe.

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <unistd.h>

namespace testsupport {

inline void quitWhenInputCloses(QCoreApplication& app, int limitMs)
{
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        if (read(STDIN_FILENO, &byte, 1) <= 0)
            app.quit();
    });
    QTimer::singleShot(limitMs, &app, &QCoreApplication::quit);
}

} // namespace testsupport
