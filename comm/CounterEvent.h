#pragma once

#include <QMetaType>

#include <cstdint>
#include <optional>

// What the receiver link learnt of the depth-logging unit's drawworks
// counter, timed by the link's clock (its nanoseconds) when it happened: a
// reading held up on its way to the window keeps the time it was made.
struct CounterEvent {
    enum Kind : uint8_t {
        // The answer to the poll the link waited for: the unit counted
        // `counter` at readAt. With `loaded`, the first such answer to a poll
        // written after that load (written at loadedAt): the unit counts on
        // from the load, so the block's travel since is this counter less the
        // loaded one, unless the answer shows the unit did not take it.
        Reading,
        // A counter frame no waiting poll can be tied to (an answer later than
        // the poll's wait, or a report the unit made unasked): neither travel
        // nor the base of a load.
        Untied,
        // The run ended while `loaded` waited for its answer: whether the unit
        // took it is not known.
        LoadNotConfirmed,
        // `loaded` was never written: the run ended, or the unit stopped
        // answering, while it waited to go out.
        LoadNotSentRunEnded,
        LoadNotSentUnitSilent,
        // No answer has come for longer than the link allows: depth stands still.
        UnitSilent,
        // The first answer after UnitSilent.
        UnitAnswering,
    };

    Kind kind = Reading;
    uint32_t counter = 0;
    int64_t readAt = 0;
    std::optional<uint32_t> loaded;
    int64_t loadedAt = 0;

    bool operator==(const CounterEvent&) const = default;
};

Q_DECLARE_METATYPE(CounterEvent)
