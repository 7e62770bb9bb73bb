#pragma once

#include "comm/QMixMessage.h"

#include <QEvent>
#include <QString>

namespace boxserver {

// What the bus engine tells the window; posted from the engine's thread.
class ServerEvent : public QEvent {
public:
    enum Code : int {
        LinkUp = 0,
        LinkDown = 1,
        ProtocolError = 2,   // text: what went wrong
        PortOpened = 3,      // text: the port name
        PortUnavailable = 4, // text: empty while searching, else "<port>: <reason>"
    };

    static const QEvent::Type eventType;

    ServerEvent(int code, QString text) : QEvent(eventType), code(code), text(std::move(text)) {}

    const int code;
    const QString text;
};

// One message the engine received from the bus.
class QMixMessageEvent : public QEvent {
public:
    static const QEvent::Type eventType;

    explicit QMixMessageEvent(QMixMessage message) : QEvent(eventType), message(std::move(message)) {}

    const QMixMessage message;
};

} // namespace boxserver
