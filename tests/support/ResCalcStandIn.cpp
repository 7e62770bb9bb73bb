#include "tests/support/ResCalcStandIn.h"

#include <QCoreApplication>

#include <cmath>

namespace testsupport {

ResCalcStandIn::ResCalcStandIn(const QString& applicationDir)
    : m_library((applicationDir.isEmpty() ? QCoreApplication::applicationDirPath() : applicationDir)
                + QStringLiteral("/WPR/res_calc.dll"))
{
    if (!m_library.load())
        return;
    m_calls = reinterpret_cast<const char* (*)()>(m_library.resolve("ResCalcStandIn_calls"));
    m_reset = reinterpret_cast<void (*)()>(m_library.resolve("ResCalcStandIn_reset"));
    // m_script is resolved only when both others were, so isLoaded() covers all three.
    if (m_calls && m_reset)
        m_script = reinterpret_cast<void (*)(float, const char*)>(m_library.resolve("ResCalcStandIn_script"));
}

void ResCalcStandIn::answerTwice()
{
    m_script(NAN, nullptr);
}

void ResCalcStandIn::answer(float result, const char* message)
{
    m_script(result, message);
}

QStringList ResCalcStandIn::calls() const
{
    return QString::fromLocal8Bit(m_calls()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ResCalcStandIn::reset()
{
    m_reset();
}

} // namespace testsupport
