#pragma once

#include "wellpath/ProfileComparison.h"

#include <QByteArray>
#include <QJsonObject>

#include <array>

// The profile comparison's choices, kept per well as "wpCompare".
struct wpCompareSettings {
    double customD0 = 1000.0; // remembered start depth, m MD
    double customD1 = 3000.0; // remembered end depth
    bool d0IsCustom = false;
    bool d1IsCustom = false;
    int track1 = 1; // list positions of the two track choices, not track ids
    int track2 = 0;
    bool mixedMode = false; // columns grouped by parameter
    std::array<bool, ComparedParameterCount> showParam {true, true, true, true, true};

    // Anything but a JSON object gives the defaults; a key of another type its default.
    static wpCompareSettings fromStoredText(const QByteArray& text);
    QJsonObject toJson() const;
};
