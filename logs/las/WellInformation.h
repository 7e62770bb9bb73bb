#pragma once

#include "base/NullValue.h"

#include <QString>

namespace las {

// The well block of a LAS header. Depths are metres.
struct WellInformation {
    double null = MwdNullValue; // written for absent data; read back as the absent value
    double start = MwdNullValue;
    double stop = MwdNullValue;
    double step = 0.1;
    double elevation = 0.0; // above sea level
    bool wrap = false;
    QString company;
    QString well;
    QString location;
    QString field;
    QString serviceCompany;
    QString pad; // never written; only names the default export file

    // Texts and elevation of the open well; the depth range and NULL stay as they are.
    void fromCurrentWell();
};

} // namespace las
