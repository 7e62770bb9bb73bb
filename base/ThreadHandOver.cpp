/*
 * Runs a function in the thread of a QObject: directly when the caller is already in that thread,
 * otherwise wrapped in an event of a registered type and run by customEvent when that thread
 * handles it.
 */
#include "base/ThreadHandOver.h"

#include "base/PostedEvents.h"

#include <QThread>

namespace {

const QEvent::Type kCallEvent = QEvent::Type(QEvent::registerEventType());

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> call) : QEvent(kCallEvent), m_call(std::move(call)) {}
    void run() const { m_call(); }

private:
    std::function<void()> m_call;
};

} // namespace

ThreadHandOver::ThreadHandOver(QObject* parent) : QObject(parent) {}

void ThreadHandOver::run(std::function<void()> call)
{
    if (QThread::currentThread() == thread()) {
        call();
        return;
    }
    postEventAcross(this, new CallEvent(std::move(call)));
}

void ThreadHandOver::customEvent(QEvent* event)
{
    // Events of any other type are ignored.
    if (event->type() != kCallEvent)
        return;
    acquirePosted(event);
    static_cast<CallEvent*>(event)->run();
}
