/*
 * Builds a synthetic standpipe current trace by laying down levels and pulses at a moving position
 * measured in samples. Level changes write into a baseline buffer from that position and advance
 * it. pulse() adds shaped bumps into a separate pulse buffer, which can reach behind or ahead of
 * the position, and extendTo keeps both buffers the same length. sync, word, symbols, sequence and
 * frame place pulses at slot offsets, call quiet to move past them, and record what was sent for
 * the tests to compare against. samples() sums both buffers with optional drift and noise from a
 * fixed seed, so a given set of settings gives the same trace.
 */
#include "tests/support/MudPulseGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace testsupport {

namespace {

// Builds an item text in the form mudPulseItem parses: the name, an unsigned width, then ":p" for
// "Parity" or ":e" for "ECC"; any other check string adds nothing. For example, ("SSq", 3,
// "Parity") gives "SSq:u3:p".
std::string headerItem(const char* name, int bits, const std::string& check)
{
    std::string text = fmt::format("{}:u{}", name, bits);
    if (check == "Parity")
        text += ":p";
    else if (check == "ECC")
        text += ":e";
    return text;
}

// 1 at the centre, 0 from one pulse half-width away.
double pulseShape(MudPulseSignal::Shape shape, double distance, double halfWidth)
{
    const double x = std::fabs(distance);
    // Peaked is a raised cosine. Square is a plateau with linear edges 0.15 half-widths wide,
    // centred on the half-width: with halfWidth 37.5 it is 1 up to 34.69 samples from the centre,
    // 0.5 at 37.5, and 0 from 40.31.
    if (shape == MudPulseSignal::Shape::Peaked)
        return x >= halfWidth ? 0.0 : 0.5 * (1.0 + std::cos(std::numbers::pi * x / halfWidth));
    const double edge = 0.15 * halfWidth;
    return std::clamp((halfWidth - x) / edge + 0.5, 0.0, 1.0);
}

} // namespace

std::string MudPulseTool::surveyHeaderItem() const
{
    return headerItem("SSq", surveyHeaderBits, headerCheck);
}

std::string MudPulseTool::toolFaceHeaderItem() const
{
    return headerItem("TSq", toolFaceHeaderBits, headerCheck);
}

std::string MudPulseTool::configurationText() const
{
    // String settings are quoted, and the two sequence keys carry their sequence numbers, for
    // example SSq1:"...".
    return fmt::format("ModN:1;PW1:{};NSyP:{};SHSz:{};THSz:{};HdCk:\"{}\";Resy:\"{}\";IncT:{};GaHL:{};"
                       "SSq{}:\"{}\";TSq{}:\"{}\";",
                       pulseWidth, syncIntervals, surveyHeaderBits, toolFaceHeaderBits, headerCheck,
                       resync ? "On" : "Off", inclinationThreshold, gammaHighLimit, surveySequence, surveyText,
                       toolFaceSequence, toolFaceText);
}

MudPulseGenerator::MudPulseGenerator(MudPulseTool tool, MudPulseSignal signal)
    : m_tool(std::move(tool)), m_signal(signal), m_level(signal.offLevel)
{
}

double MudPulseGenerator::slot() const
{
    // A slot is half a pulse width in samples: 50 Hz × 1.5 s × 0.5 = 37.5, so slot positions are
    // usually fractional.
    return m_signal.sampleRate * m_tool.pulseWidth * 0.5;
}

void MudPulseGenerator::extendTo(size_t size)
{
    if (size <= m_base.size())
        return;
    // Padding holds the current level. A pulse reaching past the position therefore gets a
    // baseline that the next levelTo overwrites.
    m_base.resize(size, m_level);
    m_pulses.resize(size, 0.0);
}

void MudPulseGenerator::levelTo(double seconds, double from, double to)
{
    const double length = seconds * m_signal.sampleRate;
    // Sample k is written when position ≤ k < position + length, so consecutive calls never write
    // the same sample. For example, position 10.4 and length 5 write samples 11 to 15. With zero
    // seconds, first equals end: nothing is written and only m_level changes.
    const size_t first = size_t(std::ceil(m_position));
    const size_t end = size_t(std::ceil(m_position + length));
    extendTo(end);
    for (size_t k = first; k < end; ++k)
        m_base[k] = from + (to - from) * ((double(k) - m_position) / length);
    m_level = to;
    m_position += length;
}

void MudPulseGenerator::pumpsOff(double seconds)
{
    levelTo(seconds, m_signal.offLevel, m_signal.offLevel);
}

void MudPulseGenerator::rampUp(double seconds)
{
    levelTo(seconds, m_signal.offLevel, m_signal.onLevel);
}

void MudPulseGenerator::rampDown(double seconds)
{
    levelTo(seconds, m_signal.onLevel, m_signal.offLevel);
}

void MudPulseGenerator::quiet(double seconds)
{
    levelTo(seconds, m_signal.onLevel, m_signal.onLevel);
}

void MudPulseGenerator::pulse(double centre)
{
    const double halfWidth = slot();
    const size_t first = size_t(std::max(0.0, std::floor(centre - 2 * halfWidth)));
    const size_t end = size_t(std::ceil(centre + 2 * halfWidth));
    extendTo(end);
    for (size_t k = first; k < end; ++k)
        m_pulses[k] += m_signal.pulseAmplitude * pulseShape(m_signal.shape, double(k) - centre, halfWidth);
}

double MudPulseGenerator::sync()
{
    // The first sync pulse sits one slot past the position, and the rest follow 6 slots apart.
    // With 3 intervals the pulses fall at 0, 6, 12 and 18 slots from the centre, and quiet runs
    // until 28 slots after it.
    const double centre = m_position + slot();
    for (int j = 0; j <= m_tool.syncIntervals; ++j)
        pulse(centre + 6.0 * j * slot());
    const int patternSlots = 6 * (m_tool.syncIntervals + 1) + 4;
    const double end = centre + patternSlots * slot();
    quiet((end - m_position) / m_signal.sampleRate);
    m_syncCentres.push_back(centre);
    return centre;
}

void MudPulseGenerator::word(const std::string& itemText, double value)
{
    MudPulseItem item = mudPulseItem(itemText);
    if (item.name == "Gama")
        item.maximum = m_tool.gammaHighLimit; // the tool scales gamma to its pulsing limit
    const uint32_t code = mudPulseCode(item, value);
    // One code step as a value: for 10-bit Azm over 0–360, exclusive of the maximum, this is
    // 360/1024 ≈ 0.35.
    const double resolution = std::fabs(mudPulseValue(item, 1) - mudPulseValue(item, 0));
    symbols(item.name, mudPulseSymbols(item, code));
    // The recorded value is rebuilt from the clamped, rounded code, not taken from the request.
    // back() is the entry that symbols() just pushed.
    m_words.back().value = mudPulseValue(item, code);
    m_words.back().resolution = resolution;
}

void MudPulseGenerator::symbols(const std::string& name, const std::vector<MudPulseSymbol>& symbols)
{
    MudPulseSentWord sent{name, 0.0, 0.0, m_position, symbols};
    double end = m_position;
    for (const MudPulseSymbol& symbol : symbols) {
        // Each window is length slots long, and its pulse sits digit + 1 slots before the window's
        // end. In an 8-slot window, digit 0 falls at slot 7 and digit 3 at slot 4.
        end += symbol.length * slot();
        pulse(end - (symbol.digit + 1) * slot());
    }
    quiet((end - m_position) / m_signal.sampleRate);
    m_words.push_back(std::move(sent));
}

void MudPulseGenerator::sequence(const std::string& text, const MudPulseValues& values)
{
    // Repeated items cycle through their values: Gama with {10, 20} sends 10, 20, 10 and so on. A
    // name that is missing from values, or has an empty list, sends 0.
    std::map<std::string, size_t> occurrences;
    for (const std::string& itemText : unrollMudPulseSequence(text)) {
        const std::string name = itemText.substr(0, itemText.find(':'));
        const auto found = values.find(name);
        double value = 0.0;
        if (found != values.end() && !found->second.empty())
            value = found->second[occurrences[name]++ % found->second.size()];
        word(itemText, value);
    }
}

void MudPulseGenerator::frame(const MudPulseValues& values, int toolFaceRounds, bool withSurvey)
{
    sync();
    // The survey header sends 0 in place of the survey sequence number when no survey follows.
    word(m_tool.surveyHeaderItem(), withSurvey ? m_tool.surveySequence : 0);
    if (withSurvey)
        sequence(m_tool.surveyText, values);
    word(m_tool.toolFaceHeaderItem(), m_tool.toolFaceSequence);
    for (int round = 0; round < toolFaceRounds; ++round)
        sequence(m_tool.toolFaceText, values);
}

std::vector<float> MudPulseGenerator::samples() const
{
    // Seeded afresh on every call, so repeated calls return identical samples.
    std::mt19937 random(m_signal.seed);
    // The distribution needs a positive sigma even when it goes unused, hence the 1.0 fallback.
    std::normal_distribution<double> noise(0.0, m_signal.noiseSigma > 0 ? m_signal.noiseSigma : 1.0);
    // Radians per sample: with a 97 s period at 50 Hz, one cycle spans 4850 samples.
    const double driftStep = 2.0 * std::numbers::pi / (m_signal.driftPeriod * m_signal.sampleRate);
    std::vector<float> out(m_base.size());
    for (size_t k = 0; k < out.size(); ++k) {
        double value = m_base[k] + m_pulses[k] + m_signal.driftAmplitude * std::sin(driftStep * double(k));
        if (m_signal.noiseSigma > 0)
            value += noise(random);
        out[k] = float(value);
    }
    return out;
}

} // namespace testsupport
