#pragma once

// A deterministic synthetic standpipe signal in mA: pumps off, ramp, quiet
// lead-in, sync pattern, headers and sequences as a downhole tool sends them,
// with optional seeded noise and baseline drift.

#include "tests/support/MudPulseWord.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The tool's telemetry settings; configurationText() hands the same to a decoder.
struct MudPulseTool {
    double pulseWidth = 1.5; // seconds
    int syncIntervals = 3;   // NSyP
    int surveyHeaderBits = 3;
    int toolFaceHeaderBits = 3;
    std::string headerCheck = "Parity";
    bool resync = false;
    int surveySequence = 1;
    int toolFaceSequence = 1;
    std::string surveyText = "Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6";
    std::string toolFaceText = "20{aTFA:6:P;Gama:8:P}";
    double inclinationThreshold = 5.0;
    double gammaHighLimit = 255;

    std::string configurationText() const;
    std::string surveyHeaderItem() const;
    std::string toolFaceHeaderItem() const;
};

struct MudPulseSignal {
    enum class Shape { Square, Peaked };
    double sampleRate = 50.0;
    double offLevel = 4.0;       // mA, pumps off (zero pressure)
    double onLevel = 10.0;       // mA, pumps on
    double pulseAmplitude = 0.4; // mA
    Shape shape = Shape::Square; // Peaked: a raised cosine, for feeding a pulse detector directly
    double noiseSigma = 0.0;     // mA, Gaussian
    uint32_t seed = 1;
    double driftAmplitude = 0.0; // mA, a slow sine on the level
    double driftPeriod = 97.0;   // s
};

struct MudPulseSentWord {
    std::string name;
    double value;      // what a faultless decoder reports
    double resolution; // one code step
    double start;      // sample where the word's first window begins
    std::vector<MudPulseSymbol> symbols;
};

// Values per variable name; the k-th occurrence in a sequence sends value k mod size.
using MudPulseValues = std::map<std::string, std::vector<double>>;

class MudPulseGenerator {
public:
    explicit MudPulseGenerator(MudPulseTool tool = {}, MudPulseSignal signal = {});

    const MudPulseTool& tool() const { return m_tool; }
    double slot() const;       // samples
    double position() const { return m_position; }

    void pumpsOff(double seconds);
    void rampUp(double seconds);
    void rampDown(double seconds);
    void quiet(double seconds);
    void pulse(double centre);
    // Pulses 6 slots apart; returns the centre of the first.
    double sync();
    void word(const std::string& itemText, double value);
    // A word of given digits, right or wrong, recorded under `name`.
    void symbols(const std::string& name, const std::vector<MudPulseSymbol>& symbols);
    void sequence(const std::string& text, const MudPulseValues& values);
    // Sync, survey header and survey (header 0 and no survey when withSurvey is
    // false), then the T/L header and toolFaceRounds rounds of the T/L sequence.
    void frame(const MudPulseValues& values, int toolFaceRounds, bool withSurvey = true);

    std::vector<float> samples() const;
    const std::vector<MudPulseSentWord>& words() const { return m_words; }
    const std::vector<double>& syncCentres() const { return m_syncCentres; }

private:
    void levelTo(double seconds, double from, double to);
    void extendTo(size_t size);

    MudPulseTool m_tool;
    MudPulseSignal m_signal;
    double m_position = 0.0;
    double m_level;
    std::vector<double> m_base;
    std::vector<double> m_pulses;
    std::vector<MudPulseSentWord> m_words;
    std::vector<double> m_syncCentres;
};

} // namespace testsupport
