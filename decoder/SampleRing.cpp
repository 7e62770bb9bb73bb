#include "decoder/SampleRing.h"

#include <algorithm>

void SampleRing::append(std::span<const float> samples)
{
    const uint64_t total = samples.size();
    uint64_t first = m_count.load(std::memory_order_relaxed);
    // Of a very long append only the last ring-full survives.
    if (samples.size() > size) {
        first += samples.size() - size;
        samples = samples.last(size);
    }
    size_t done = 0;
    while (done < samples.size()) {
        const size_t index = static_cast<size_t>((first + done) & mask);
        const size_t run = std::min(samples.size() - done, size - index);
        std::copy_n(samples.data() + done, run, m_samples.data() + index);
        done += run;
    }
    m_count.fetch_add(total, std::memory_order_release);
}
