#pragma once

#include <QCoreApplication>
#include <QEvent>

#if defined(__SANITIZE_THREAD__)
#define VELMORA_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMORA_THREAD_SANITIZER 1
#endif
#endif

#ifdef VELMORA_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

// An event a worker thread fills and posts to an object of another thread
// crosses Qt's posted-event queue under a lock ThreadSanitizer cannot see
// (Qt is not instrumented), so the sanitizer takes the receiver's reads for a
// race with the worker's writes. Post such events with postEventAcross() and
// call acquirePosted() first in the receiver's customEvent(): under the
// sanitizer they tell it of the hand-over; without it they are a plain
// postEvent() and nothing.
inline void postEventAcross(QObject* receiver, QEvent* event, int priority = Qt::NormalEventPriority)
{
#ifdef VELMORA_THREAD_SANITIZER
    __tsan_release(event);
#endif
    QCoreApplication::postEvent(receiver, event, priority);
}

inline void acquirePosted([[maybe_unused]] QEvent* event)
{
#ifdef VELMORA_THREAD_SANITIZER
    __tsan_acquire(event);
#endif
}
