#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>

namespace testsupport {

// Whether the process has its SIGTERM handler in place, as its start-up
// installs it: a signal sent before then ends it as a crash.
inline bool catchesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

} // namespace testsupport
