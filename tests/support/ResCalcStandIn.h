#pragma once

#include <QLibrary>
#include <QString>
#include <QStringList>

namespace testsupport {

// The test's hand on the WPR library stand-in (platform/res_calc) that a test
// placed as <folder>/WPR/res_calc.dll: scripts its answers and reads its log,
// one line per call, fields joined by '|' ("WPR_ResCalc|4102|1.5|0|...").
class ResCalcStandIn {
public:
    // The stand-in of the program's own folder, or of another application folder.
    explicit ResCalcStandIn(const QString& applicationDir = QString());
    bool isLoaded() const { return m_script != nullptr; }
    QString fileName() const { return m_library.fileName(); }

    // Twice the value, as after a reset.
    void answerTwice();
    // This result, and this message from WPR_ErrMsg (null: no message).
    void answer(float result, const char* message);
    QStringList calls() const;
    // Clears the log and answers twice again.
    void reset();

private:
    QLibrary m_library;
    void (*m_script)(float, const char*) = nullptr;
    const char* (*m_calls)() = nullptr;
    void (*m_reset)() = nullptr;
};

} // namespace testsupport
