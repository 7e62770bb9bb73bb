#pragma once

#include <QObject>

#include <functional>

// Runs calls in the thread this object lives in, in the order they came. A
// worker thread emits its signals through it, so that their payload is copied
// in the worker and handed over by postEventAcross(): a queued signal's
// arguments cross Qt's event queue under a lock ThreadSanitizer cannot see.
class ThreadHandOver : public QObject {
public:
    explicit ThreadHandOver(QObject* parent = nullptr);

    // Any thread: runs the call here at once when this is the object's
    // thread, else posts it there. Calls still queued die with the object.
    void run(std::function<void()> call);

protected:
    void customEvent(QEvent* event) override;
};
