#pragma once

#include <QVariant>

#include <cstdint>

// One command from the GUI thread to the decoder thread.
struct DecoderCommand {
    enum Type : uint32_t {
        Resync = 0,            // position: sample where decoding restarts
        OverrideSync = 1,      // argument: sequence number; position: sample of the forced sync
        SamplingStarted = 2,
        FilterSettings = 3,    // argument: QJsonObject
        ToolConfiguration = 4, // argument: QByteArray
        PumpsThreshold = 5,    // argument: double, mA
        PulseThreshold = 6,    // argument: double, mA
    };

    uint32_t type = SamplingStarted;
    uint64_t position = 0;
    QVariant argument;
};
