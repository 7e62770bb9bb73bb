#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

namespace testsupport {

// Whether the process has its handler of the signal (SIGTERM, SIGHUP...) in
// place, as its start-up installs it: a signal sent before then ends it as a crash.
inline bool catchesSignal(qint64 pid, int signalNumber)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signalNumber - 1)) & 1;
    return false;
}

} // namespace testsupport
