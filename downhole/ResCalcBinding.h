#pragma once

#include "platform/res_calc/ResCalcApi.h"

#include <QLibrary>
#include <QString>

namespace tool {

// The WPR maker's resistivity correction library, loaded at run time from the
// "WPR" folder beside the program. The entry points stay null until resolved.
struct ResCalcBinding {
    QLibrary library;
    WprInitFunction init = nullptr;
    WprResCalcFunction resCalc = nullptr;
    WprErrMsgFunction errMsg = nullptr;
    // The folder that holds "WPR"; empty for the program's own folder.
    QString applicationDir;
};

// The process-wide binding, made on first use.
ResCalcBinding& resCalcBinding();

// Loads the library once and prepares it; a library that failed to load is
// tried again on the next call. Only the absolute path
// <application folder>/WPR/res_calc.dll is ever loaded.
bool loadResCalcLibrary(ResCalcBinding& binding);

// The library's corrected value of one raw channel, or -999.25 when the library
// is missing or reports a failure (its message goes to the Qt message log).
double callResCalc(ResCalcBinding& binding, int calculation, double value, double mud, double collarSize,
                   double holeSize);

} // namespace tool
