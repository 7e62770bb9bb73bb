#include "firmware/BurnEvents.h"

namespace firmware {

// Registered before main: the dialog may receive them from the thread's first turn on.
const QEvent::Type BurnMessageEvent::eventType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type BurnProgressEvent::eventType = QEvent::Type(QEvent::registerEventType());

} // namespace firmware
