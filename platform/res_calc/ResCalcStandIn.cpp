// A stand-in of the WPR resistivity correction library for tests: it keeps a
// log of every call and answers as the test scripts it. Built only for tests.
#include "platform/res_calc/ResCalcApi.h"

#include <cmath>
#include <cstdio>
#include <string>

#define STAND_IN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string callLog;
float scriptedAnswer = NAN; // NaN: twice the value
bool hasMessage = false;
std::string scriptedMessage;

void logLine(const std::string& line)
{
    callLog += line;
    callLog += '\n';
}

std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}

std::string textOrNull(const char* text)
{
    return text ? std::string(text) : std::string("(null)");
}

} // namespace

STAND_IN_EXPORT int WPR_Init(const char* libraryDir, const char* hardwareDir)
{
    logLine("WPR_Init|" + textOrNull(libraryDir) + "|" + textOrNull(hardwareDir));
    return 0;
}

STAND_IN_EXPORT float WPR_ResCalc(int calculation, float value, float zero1, float zero2, float zero3, float zero4,
                                  float mud, float collarSize, float holeSize, const char* text)
{
    logLine("WPR_ResCalc|" + std::to_string(calculation) + "|" + number(value) + "|" + number(zero1) + "|"
            + number(zero2) + "|" + number(zero3) + "|" + number(zero4) + "|" + number(mud) + "|" + number(collarSize)
            + "|" + number(holeSize) + "|" + textOrNull(text));
    return std::isnan(scriptedAnswer) ? value * 2 : scriptedAnswer;
}

#ifndef RES_CALC_STAND_IN_NO_ERRMSG
STAND_IN_EXPORT const char* WPR_ErrMsg(const float* result)
{
    logLine("WPR_ErrMsg|" + (result ? number(*result) : std::string("(null)")));
    return hasMessage ? scriptedMessage.c_str() : nullptr;
}
#endif

// The test's side: script the answers, read and clear the log.

// A NaN answer makes WPR_ResCalc return twice the value again. A null message
// makes WPR_ErrMsg return null.
STAND_IN_EXPORT void ResCalcStandIn_script(float answer, const char* message)
{
    scriptedAnswer = answer;
    hasMessage = message != nullptr;
    scriptedMessage = message ? message : "";
}

STAND_IN_EXPORT const char* ResCalcStandIn_calls()
{
    return callLog.c_str();
}

STAND_IN_EXPORT void ResCalcStandIn_reset()
{
    callLog.clear();
    ResCalcStandIn_script(NAN, nullptr);
}
