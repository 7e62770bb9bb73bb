#pragma once

#include "comm/BiuDevices.h"

#include <functional>
#include <memory>
#include <optional>

class AbstractLogger;
class PressureDecoder;
class RawRingGate;

// What the raw-file tool bar works with, handed in by the session that owns
// all of it: the decoder (its ring, rate and configuration), the logger for
// its notices, the gate to the raw ring and the interface block's version.
struct DigitizeLinks {
    PressureDecoder* decoder = nullptr;
    std::shared_ptr<AbstractLogger> logger;
    RawRingGate* gate = nullptr;
    std::function<std::optional<BiuVersion>()> receiverVersion;
};
