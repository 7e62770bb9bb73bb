#pragma once

#include "decoder/DecoderFilterSettings.h"
#include "decoder/ExperimentalFilter.h"
#include "decoder/FilterDC.h"
#include "decoder/FilterFirLowpass.h"
#include "decoder/FilterFirMatch.h"

#include <QJsonObject>

#include <atomic>
#include <cstdint>
#include <mutex>

// Turns each raw standpipe sample (mA) into the sample the pulse detector
// searches, and keeps the slow pressure level.
//
// process(), setSettings() and setPulseWidth() belong to the decoder thread.
// settings(), delay() and level() may be read from any thread meanwhile.
class DecoderFilterChain {
public:
    static constexpr double initialLevel = 4.0;

    explicit DecoderFilterChain(const QJsonObject& json = {});

    double process(double x)
    {
        const double level = x * levelGain + m_level.load(std::memory_order_relaxed) * levelKeep;
        m_level.store(level, std::memory_order_relaxed);
        return m_settings.experimental ? m_experimental.process(x) : processNormal(x);
    }

    // The signal does not go on from the samples before x (a break): the
    // filters start again as if the input had always been x, so that no
    // output from x on holds anything of the samples before it. The level
    // goes on.
    void restart(double x);

    // Takes a new settings record (defaults for missing keys); keeps the level
    // and the states of filters whose design does not change.
    void setSettings(const QJsonObject& json);
    // Ignored (false) for a width that is not positive: the previous one stays.
    bool setPulseWidth(double pw);

    QJsonObject settings() const;
    std::uint64_t delay() const { return m_delay.load(std::memory_order_relaxed); }
    double level() const { return m_level.load(std::memory_order_relaxed); }

    const vrdsp::FilterDC& dcFilter() const { return m_dc; }
    const vrdsp::FilterFirLowpass& lowPass() const { return m_lowPass; }
    const vrdsp::FilterFirMatch& matchedFilter() const { return m_match; }
    const ExperimentalFilter& experimentalFilter() const { return m_experimental; }

private:
    static constexpr double levelKeep = 0.995;
    static constexpr double levelGain = 1.0 - levelKeep;
    // Taken off the normal chain's half FIR length to give its reported delay.
    static constexpr std::uint64_t delayTrim = 14;

    double processNormal(double x)
    {
        if (m_dc.isEnabled())
            x = m_dc.process(x);
        if (m_lowPass.isEnabled())
            x = m_lowPass.process(x);
        if (m_match.isEnabled())
            x = m_match.process(x);
        return x;
    }

    void replaceSettings(const DecoderFilterSettings& settings);
    void applySettings();
    std::uint64_t normalDelay() const;

    mutable std::mutex m_settingsMutex; // guards m_settings against readers
    DecoderFilterSettings m_settings;
    std::atomic<double> m_level{initialLevel};
    std::atomic<std::uint64_t> m_delay{0};
    ExperimentalFilter m_experimental;
    vrdsp::FilterDC m_dc;
    vrdsp::FilterFirLowpass m_lowPass;
    vrdsp::FilterFirMatch m_match;
};
