#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

// The decoder's sample buffer: the last 65,536 samples, sample n at n & 0xFFFF.
// One writer at a time copies its samples and then publishes them with one
// atomic add; readers load the count first and then read the slots below it.
class SampleRing {
public:
    static constexpr size_t size = 65536;
    static constexpr uint64_t mask = size - 1;

    uint64_t count() const { return m_count.load(std::memory_order_acquire); }
    float at(uint64_t sample) const { return m_samples[sample & mask]; }
    const float* data() const { return m_samples.data(); }

    // Writer side: copy, then publish.
    void append(std::span<const float> samples);
    // The decoder's own ring: slots written in place, then the count stored.
    float* storage() { return m_samples.data(); }
    void publish(uint64_t count) { m_count.store(count, std::memory_order_release); }

private:
    std::array<float, size> m_samples{};
    std::atomic<uint64_t> m_count{0};
};
