/*
 * Builds the decoder's input chain from a JSON settings record and keeps it in step with later
 * changes. Each change stores the record under the mutex, for readers on other threads. It then
 * applies the record to the experimental filter, or to the DC, low-pass and matched filters, and
 * publishes the chain's delay.
 */
#include "decoder/DecoderFilterChain.h"

#include <algorithm>
#include <initializer_list>

DecoderFilterChain::DecoderFilterChain(const QJsonObject& json)
    : m_settings(DecoderFilterSettings::fromJson(json))
    , m_dc(m_settings.fs)
    , m_lowPass(m_settings.fs)
    , m_match(m_settings.fs)
{
    // This is designed even while the experimental chain is off, so switching to it later finds
    // its taps ready; applySettings redesigns it only if pw or fs then differ.
    m_experimental.design(m_settings.pw, m_settings.fs);
    applySettings();
}

void DecoderFilterChain::setSettings(const QJsonObject& json)
{
    replaceSettings(DecoderFilterSettings::fromJson(json));
    applySettings();
}

bool DecoderFilterChain::setPulseWidth(double pw)
{
    DecoderFilterSettings changed = m_settings;
    if (!changed.setPulseWidth(pw))
        return false;
    replaceSettings(changed);
    applySettings();
    return true;
}

// Each filter after a reset passes on what it gives for x held for ever,
// the next one's constant input.
void DecoderFilterChain::restart(double x)
{
    if (m_settings.experimental) {
        m_experimental.reset(x);
        return;
    }
    // E.g. x = 4 mA: the DC blocker resets and outputs 0 for it, so the low pass and the matched
    // filter restart from 0, not 4.
    for (vrdsp::Filter* filter : std::initializer_list<vrdsp::Filter*>{&m_dc, &m_lowPass, &m_match}) {
        if (!filter->isEnabled())
            continue;
        filter->reset(x);
        x = filter->process(x);
    }
}

QJsonObject DecoderFilterChain::settings() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_settings.toJson();
}

void DecoderFilterChain::replaceSettings(const DecoderFilterSettings& settings)
{
    std::lock_guard lock(m_settingsMutex);
    m_settings = settings;
}

void DecoderFilterChain::applySettings()
{
    const DecoderFilterSettings& s = m_settings;
    if (s.experimental) {
        if (s.pw != m_experimental.pulseWidth() || s.fs != m_experimental.sampleRate())
            m_experimental.design(s.pw, s.fs);
        m_delay.store(ExperimentalFilter::delay, std::memory_order_relaxed);
        return;
    }
    m_dc.setEnabled(s.dcEnable);
    m_dc.setFeedback(s.dcFeedback);
    m_lowPass.setEnabled(s.lpEnable);
    m_lowPass.design(s.lpCutoff);
    m_match.setEnabled(s.matchEnable);
    m_match.design(s.matchWidth, s.matchMu);
    m_delay.store(normalDelay(), std::memory_order_relaxed);
}

std::uint64_t DecoderFilterChain::normalDelay() const
{
    const std::uint64_t lowPassTaps = m_lowPass.isEnabled() ? m_lowPass.tapCount() : 0;
    const std::uint64_t matchedTaps = m_match.isEnabled() ? m_match.tapCount() : 0;
    const std::uint64_t halfLength = (lowPassTaps + matchedTaps) / 2;
    // Clamped so the subtraction cannot wrap. With both FIRs off, halfLength is 0 and the delay is
    // 0. With 1023 low-pass and 101 matched taps, it is 562 − 14 = 548.
    return std::max(halfLength, delayTrim) - delayTrim;
}
