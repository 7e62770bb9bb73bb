#pragma once

#include "tests/support/ModalAnswerer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTimer>

#include <csignal>
#include <functional>
#include <utility>

namespace testsupport {

// A termination signal, as a service manager sends it, while the program waits:
// raised once a window that `waits` fits shows after `open` (run from the event
// loop) opened it, or as soon as the loop runs when there is nothing to open.
// From then on a modal window the test did not queue is rejected and named
// unexpected (see unexpectedWindows).
inline void terminateWhileWaiting(ModalAnswerer& modal, QObject* context, const ModalAnswerer::Fits& waits,
                                  std::function<void()> open)
{
    if (open) {
        modal.answerNext(waits, [](QWidget*) { ::raise(SIGTERM); });
        QTimer::singleShot(0, context, std::move(open));
    } else {
        QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    }
    modal.rejectUnexpected();
}

// The exit code of `loop`, or 7 when it has not ended within `ms`. The timer dies
// with the call: an exit fired later would end whatever loop a later test runs.
inline int runLoopBounded(const std::function<int()>& loop, int ms = 20000)
{
    QTimer stillRunning;
    stillRunning.setSingleShot(true);
    QObject::connect(&stillRunning, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
    stillRunning.start(ms);
    return loop();
}

// The windows shown that no queued answer fitted.
inline QStringList unexpectedWindows(const ModalAnswerer& modal)
{
    return modal.seen().filter(QRegularExpression(QStringLiteral("^unexpected: ")));
}

} // namespace testsupport
