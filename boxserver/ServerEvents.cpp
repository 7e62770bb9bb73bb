#include "boxserver/ServerEvents.h"

namespace boxserver {

// Registered before main, as the window may receive them from the first turn on.
const QEvent::Type ServerEvent::eventType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type QMixMessageEvent::eventType = QEvent::Type(QEvent::registerEventType());

} // namespace boxserver
