// Any text into the telemetry sequence parser, then a bounded walk over what it built.
#include "decoder/SequenceFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SequenceFormat format;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A refused text still gets its error message built.
    if (!format.parse(text)) {
        (void)SequenceFormat::errorMessage(format.error());
        return 0;
    }
    (void)format.itemCount();
    (void)format.symbolsAndSlots();
    // At most 4096 steps, so the walk stops even if next() never returns false.
    for (int step = 0; step < 4096; ++step) {
        const SequenceItem* item = format.currentItem();
        if (!item)
            break;
        (void)item->layout();
        (void)item->text();
        (void)item->resolution();
        // Each item is scaled at zero, small values, -1 and both ends of int32.
        for (int32_t raw : {0, 1, 0x7FF, 0xFFFFF, -1, INT32_MAX, INT32_MIN})
            (void)item->scale(raw);
        if (!format.next())
            break;
    }
    return 0;
}
