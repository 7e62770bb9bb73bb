#pragma once

#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace testsupport {

// The critical lines of the Qt message log (what a program writes to stderr as it
// counts a loss) while it lives, taken from QtTest's own log; one at a time.
class CriticalLog {
public:
    CriticalLog() { s_lines = &m_lines; m_previous = qInstallMessageHandler(&CriticalLog::handle); }
    ~CriticalLog()
    {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    CriticalLog(const CriticalLog&) = delete;
    CriticalLog& operator=(const CriticalLog&) = delete;

    QStringList take() { return std::exchange(m_lines, {}); }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtCriticalMsg && s_lines)
            *s_lines << text;
    }
    static inline QStringList* s_lines = nullptr;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace testsupport
