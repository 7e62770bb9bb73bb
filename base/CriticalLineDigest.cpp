/*
 * Folds runs of one critical log line: say writes a new line at once and counts its repeats, which
 * endRun reports before forgetting the line.
 */
#include "base/CriticalLineDigest.h"

#include <QDebug>

#include <utility>

void CriticalLineDigest::say(const QString& line)
{
    // A null m_line means no run is open, so the first line after endRun is written even when it
    // equals the last.
    if (!m_line.isNull() && line == m_line) {
        ++m_repeats;
        return;
    }
    endRun();
    m_line = line;
    qCritical().noquote() << line;
}

void CriticalLineDigest::endRun()
{
    const QString line = std::exchange(m_line, QString());
    if (const int repeats = std::exchange(m_repeats, 0); repeats > 0)
        qCritical().noquote() << QStringLiteral("Said again %1 times: %2").arg(repeats).arg(line);
}
