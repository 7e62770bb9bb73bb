#pragma once

#include <QMetaType>

#include <cstdint>
#include <optional>
#include <vector>

// One counter frame of the depth-logging unit as the link read it.
struct CounterSample {
    uint32_t counter = 0;
    int64_t readAt = 0;

    bool operator==(const CounterSample&) const = default;
};

// What the receiver link learnt of the depth-logging unit's drawworks
// counter, timed by the link's clock (its nanoseconds) when it happened: a
// reading held up on its way to the window keeps the time it was made.
struct CounterEvent {
    enum Kind : uint8_t {
        // The answer to the poll written at polledAt: the unit counted
        // `counter` at some moment before readAt (after polledAt, unless the
        // frame may be the box's copy of one read at readAt).
        Reading,
        // The frames the unit sent after the load `loaded` (written at
        // loadedAt), up to where at least one of them must be from after it:
        // `samples`, in the order read. The load followed the reading
        // `before`, read at readAt in answer to a poll written at polledAt.
        // The unit counts on from the load when it took it, from `before`
        // when it did not; which, only the counts can tell.
        LoadAnswered,
        // A counter frame no waiting poll can be tied to (unasked, or the
        // answer to a poll given up): neither travel nor a load's answer.
        Untied,
        // The run ended while the frames after `loaded` were gathered (the
        // fields as LoadAnswered, without samples): the unit's first reading
        // in the next run tells whether it took it.
        LoadNotConfirmed,
        // `loaded` was never written: the run ended, or the unit stopped
        // answering, while it waited to go out.
        LoadNotSentRunEnded,
        LoadNotSentUnitSilent,
        // No answer has come for longer than the link allows: depth stands still.
        UnitSilent,
        // The first answer after UnitSilent.
        UnitAnswering,
        // The answer to the poll written at polledAt came at readAt, later
        // than the link's wait (once a run).
        UnitLate,
    };

    Kind kind = Reading;
    uint32_t counter = 0;
    int64_t readAt = 0;
    std::optional<uint32_t> loaded;
    int64_t loadedAt = 0;
    int64_t polledAt = 0;
    uint32_t before = 0;
    std::vector<CounterSample> samples;

    bool operator==(const CounterEvent&) const = default;
};

Q_DECLARE_METATYPE(CounterEvent)
