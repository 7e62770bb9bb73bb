// Any byte stream from the receiver box's line, as the link hands it to the
// interface-block sampler: the first byte chooses sampling or the pulse test,
// frames from other units stand for the passing of a time-out. The sampler
// must stay in its states and buffer, write only well-formed commands and
// give only finite currents.
#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/BiuFrameParser.h"
#include "comm/PsbSampler.h"
#include "fuzz/FuzzCheck.h"

#include <cmath>
#include <cstdint>

namespace {

class StoppedClock : public LinkClock {
public:
    int64_t nanoseconds() const override { return 0; }
};

bool checkCommand(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    fuzzRequire(size >= 5 && size <= 8 && bytes[0] == kBiuInterfaceBlock && bytes[1] == kBiuPcAddress);
    fuzzRequire(size_t(bytes[3]) + 5 == size);
    uint8_t check = 0;
    for (size_t i = 0; i < size; ++i)
        check ^= bytes[i];
    fuzzRequire(check == 0);
    return true;
}

void checkSamples(std::span<const float> samples, bool)
{
    fuzzRequire(!samples.empty() && samples.size() <= PsbSampler::maxSamples);
    for (const float sample : samples)
        fuzzRequire(std::isfinite(sample));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (size == 0)
        return 0;
    PsbSampler sampler(checkCommand, std::make_shared<StoppedClock>());
    sampler.setSampleSink(checkSamples);
    sampler.reset();
    sampler.start(data[0] & 1);
    BiuFrameParser parser;
    for (size_t i = 1; i < size; ++i) {
        if (!feedBiuParser(parser, data[i]))
            continue;
        if (uint8_t(parser.frame[1]) != kBiuInterfaceBlock || !sampler.onFrame(parser.frame))
            sampler.onTimeout();
        fuzzRequire(sampler.state() <= PsbSampler::WaitSamples);
        fuzzRequire(sampler.readPosition() < PsbSampler::bufferSize);
        fuzzRequire(std::isfinite(sampler.scale()) && sampler.scale() > 0.0f && std::isfinite(sampler.offset()));
    }
    return 0;
}
