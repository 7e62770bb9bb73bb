/*
 * Reads the steady clock, which never runs backwards, as nanoseconds since its epoch.
 */
#include "decoder/DecoderClock.h"

#include <chrono>

int64_t MonotonicDecoderClock::nanoseconds() const
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
