#include "decoder/SampleRing.h"

void SampleRing::read(uint64_t first, std::span<float> out) const
{
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = at(first + i);
}

void SampleRing::append(std::span<const float> samples)
{
    const uint64_t total = samples.size();
    uint64_t first = m_count.load(std::memory_order_relaxed);
    // Of a very long append only the last ring-full survives.
    if (samples.size() > size) {
        first += samples.size() - size;
        samples = samples.last(size);
    }
    for (size_t i = 0; i < samples.size(); ++i)
        store(first + i, samples[i]);
    m_count.fetch_add(total, std::memory_order_release);
}
