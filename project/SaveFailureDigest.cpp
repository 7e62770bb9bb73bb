/*
 * Turns save outcomes into few operator lines: failed() reports a new cause once and counts its
 * repeats silently, and a different cause or saved() closes the run through endRun(), which
 * reports that count.
 */
#include "project/SaveFailureDigest.h"

#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("SaveFailureDigest", text);
}

} // namespace

QStringList SaveFailureDigest::failed(const QString& reason, Later later)
{
    if (!m_reason.isNull() && reason == m_reason) {
        ++m_repeats;
        return {};
    }
    // Closes the old run before the reason changes, so its count names the old cause: failures A,
    // A, A then saved() give the A line, nothing twice, then a count of 2 and the saved line.
    QStringList lines = endRun();
    m_reason = reason;
    // The reason on a line of its own, so that a long one is seen whole.
    if (later == Later::KeptUntilClosed)
        lines << tr("Rows could not be saved to the project file, which takes nothing while it is open; they are kept "
                    "only until the project closes:\n%1")
                     .arg(reason);
    else
        lines << tr("Rows could not be saved to the project file; they are kept and saved again with the next save:\n%1")
                     .arg(reason);
    return lines;
}

QStringList SaveFailureDigest::saved()
{
    if (m_reason.isNull())
        return {};
    QStringList lines = endRun();
    lines << tr("Rows are saved to the project file again.");
    return lines;
}

QStringList SaveFailureDigest::endRun()
{
    QStringList lines;
    if (m_repeats > 0)
        lines << tr("Saves that failed again for the same cause: %1 (%2)").arg(m_repeats).arg(m_reason);
    m_reason = QString();
    m_repeats = 0;
    return lines;
}
