#pragma once

#include <QMetaType>

#include <cstdint>
#include <optional>

// One report of the depth-logging unit's drawworks counter, timed when the
// receiver link read it off the line (its clock's nanoseconds): a reading
// held up on its way to the window keeps the time it was made.
struct CounterReading {
    uint32_t counter = 0;
    int64_t readAt = 0;
    // The first report after the link loaded a counter into the unit: the
    // counter it loaded (as the unit takes it) and when it wrote the load.
    // The unit counts on from there, so the block's travel since the load is
    // this report's counter less the loaded one.
    std::optional<uint32_t> loaded;
    int64_t loadedAt = 0;

    bool operator==(const CounterReading&) const = default;
};

Q_DECLARE_METATYPE(CounterReading)
