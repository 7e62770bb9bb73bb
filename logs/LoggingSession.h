#pragma once

#include <QJsonValue>

#include <functional>
#include <memory>

class AbstractLogger;
class WitsConnection;

// What the logging operations read of the live session. By default the
// session manager answers; a test puts its own answers in place, so that no
// receiver link, decoder or WITS transport has to run for a dialog.
struct LoggingSession {
    // Sensor-to-bit offset of a table's depth source; 0 for no table.
    std::function<double(int trackId)> depthOffset;
    // The well's stored borehole-correction settings ("BHC").
    std::function<QJsonValue()> bhcSettings;
    // The WITS output; null when there is no session.
    std::function<WitsConnection*()> witsConnection;
};

double sessionDepthOffset(int trackId);
QJsonValue sessionBhcSettings();
WitsConnection* sessionWitsConnection();
// The session log; null when there is no session.
std::shared_ptr<AbstractLogger> sessionLogger();

// Replaces the answers (an empty member keeps the session manager's) and
// gives back the previous ones.
LoggingSession replaceLoggingSession(LoggingSession session);
