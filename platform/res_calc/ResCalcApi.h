#pragma once

// The entry points of the WPR resistivity correction library as this program
// calls them. The library belongs to the tool's maker; the program only loads it.

extern "C" {

// Prepares the library once after loading; both folders end with a separator.
using WprInitFunction = int (*)(const char* libraryDir, const char* hardwareDir);
// The corrected resistivity of one raw channel value. The four zeros and the
// empty text are what the program always passes.
using WprResCalcFunction = float (*)(int calculation, float value, float zero1, float zero2, float zero3,
                                     float zero4, float mud, float collarSize, float holeSize, const char* text);
// The library's message for the failed result at that address (may be null).
using WprErrMsgFunction = const char* (*)(const float* result);

} // extern "C"

inline constexpr char WprInitSymbol[] = "WPR_Init";
inline constexpr char WprResCalcSymbol[] = "WPR_ResCalc";
inline constexpr char WprErrMsgSymbol[] = "WPR_ErrMsg";
