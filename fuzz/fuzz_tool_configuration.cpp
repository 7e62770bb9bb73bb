// A tool configuration text, as it comes from a tool, a ".mwd" file or the
// project file, into the pulse decoder; then a signal and a forced sync. The
// bytes after the first zero byte make the signal (one sample each) and the
// place of the forced sync. Whatever the keys hold, no conversion may leave
// its range and every report stays on the sample axis.
#include "decoder/AbstractLogger.h"
#include "decoder/DecodedValue.h"
#include "decoder/TensorPressureDecoder.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

class CheckingLogger : public AbstractLogger {
public:
    void error(const QString&) override {}
    void info(const QString&) override {}
    void pressure(double) override {}
    void pumps(bool, int) override {}
    void decoded(const DecodedValue& value) override
    {
        fuzzRequire(value.quality <= 100);
        fuzzRequire(value.slot > 0.0);
    }
    QVariant value(std::string_view, int) override { return {}; }
    void setValue(std::string_view, const QVariant&, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* begin = reinterpret_cast<const char*>(data);
    const auto* zero = std::find(begin, begin + size, '\0');
    const std::string text(begin, zero);
    std::vector<float> signal;
    for (const char* byte = zero == begin + size ? zero : zero + 1; byte < begin + size; ++byte)
        signal.push_back(float(uint8_t(*byte)) / 64.0f);

    TensorPressureDecoder decoder(std::make_shared<CheckingLogger>());
    decoder.setPulseThreshold(1.0f);
    decoder.setConfiguration(text);
    fuzzRequire(decoder.slotLength() >= 1.0);
    const size_t half = signal.size() / 2;
    decoder.processSamples(0, std::span<const float>(signal.data(), half));
    const uint64_t forced = signal.empty() ? 0 : uint64_t(signal.front() * 100.0f);
    const uint64_t resume = decoder.overrideSync(forced);
    fuzzRequire(resume >= forced);
    decoder.processSamples(resume, std::span<const float>(signal.data() + half, signal.size() - half));
    decoder.setConfiguration(text + ";PW1:1.0");
    (void)decoder.configurationText();
    return 0;
}
