#pragma once

#include <QJsonObject>

// The decoder's input filter settings, stored per well under "filter".
struct DecoderFilterSettings {
    bool experimental = false;
    double pw = 1.0; // pulse width, s
    double fs = 50.0; // sample rate, samples per second
    bool dcEnable = true;
    double dcFeedback = 0.97;
    bool lpEnable = true;
    double lpCutoff = 1.0; // Hz
    bool matchEnable = true;
    double matchMu = 0.15;
    double matchWidth = 2.0; // s

    // Missing keys and keys of another JSON type take the default, one by one;
    // so do a "pw" or "fs" that is not a usable positive rate or width.
    static DecoderFilterSettings fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // Sets the pulse width and what it implies for the low pass and the
    // matched filter. A width that is not positive (or whose reciprocal
    // overflows) is refused and changes nothing.
    bool setPulseWidth(double pulseWidth);

    bool operator==(const DecoderFilterSettings&) const = default;
};
