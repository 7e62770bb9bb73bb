/*
 * Answers each session question from the override held in a process-wide LoggingSession when that
 * member is set. Otherwise it asks the SessionManager instance, and falls back to 0, an empty
 * value or null when no session manager exists. Only the logger has no override.
 */
#include "logs/LoggingSession.h"

#include "session/SessionManager.h"

namespace {

LoggingSession& current()
{
    // Created on first use and kept for the rest of the process.
    static LoggingSession session;
    return session;
}

} // namespace

double sessionDepthOffset(int trackId)
{
    if (current().depthOffset)
        return current().depthOffset(trackId);
    SessionManager* session = SessionManager::instance();
    return session ? session->depthOffset(trackId) : 0.0;
}

QJsonValue sessionBhcSettings()
{
    if (current().bhcSettings)
        return current().bhcSettings();
    const SessionManager* session = SessionManager::instance();
    return session ? session->bhcSettings() : QJsonValue();
}

WitsConnection* sessionWitsConnection()
{
    if (current().witsConnection)
        return current().witsConnection();
    const SessionManager* session = SessionManager::instance();
    return session ? session->witsConnection() : nullptr;
}

std::shared_ptr<AbstractLogger> sessionLogger()
{
    const SessionManager* session = SessionManager::instance();
    return session ? session->logger() : nullptr;
}

LoggingSession replaceLoggingSession(LoggingSession session)
{
    // The swap hands back the previous answers, so a test can put them back the same way.
    std::swap(session, current());
    return session;
}
