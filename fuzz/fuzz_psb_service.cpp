// Answers of the interface block to its service command, as the calibration
// utility reads them: any byte string taken as one received frame, and the
// frames the line parser finds in it. A reader must stay inside the frame's
// payload and give a value only when the payload holds all of it.
#include "comm/BiuFrameParser.h"
#include "comm/PsbService.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

void checkAnswer(const std::string& frame)
{
    const std::optional<PsbServiceAnswer> answer = readPsbServiceAnswer(frame);
    if (!answer)
        return;
    fuzzRequire(frame.size() >= 8 && uint8_t(frame[2]) == kPsbServiceCommand);
    const size_t length = std::min<size_t>(uint8_t(frame[3]), frame.size() - 5);
    fuzzRequire(answer->data.data() == frame.data() + 7 && answer->data.size() == length - 3);
    fuzzRequire(answer->parameter == (uint8_t(frame[5]) | uint8_t(frame[6]) << 8));

    fuzzRequire(readPsbCodes(answer->data).has_value() == (answer->data.size() >= 8));
    fuzzRequire(readPsbCoefficients(answer->data).has_value() == (answer->data.size() >= 8));
    fuzzRequire(readPsbCapacityBias(answer->data).has_value() == (answer->data.size() >= 4));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    checkAnswer(std::string(reinterpret_cast<const char*>(data), size));
    BiuFrameParser parser;
    for (size_t i = 0; i < size; ++i)
        if (feedBiuParser(parser, data[i]))
            checkAnswer(parser.frame);
    return 0;
}
