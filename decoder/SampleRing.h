#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

// The decoder's sample buffer: the last 65,536 samples, sample n at n & 0xFFFF.
// One writer at a time copies its samples and then publishes them with one
// atomic add; readers load the count first and then read the slots below it.
// A reader that falls a ring behind, or reads while the decoder filters the
// ring again, meets a slot as it is overwritten: every slot is a relaxed
// atomic, so that it reads the old value or the new one (plain moves on x86).
//
// Beside each slot the ring keeps whether its sample follows a break: the
// writer lost samples just before it (a new connection to the receiver box,
// a replay that begins, a break its file holds), so the signal does not go
// on from the sample before. The first sample ever is marked too: the
// program may start sampling amid a signal. The mark is written and
// published with the sample.
class SampleRing {
public:
    static constexpr size_t size = 65536;
    static constexpr uint64_t mask = size - 1;

    uint64_t count() const { return m_count.load(std::memory_order_acquire); }
    float at(uint64_t sample) const { return slot(sample).load(std::memory_order_relaxed); }
    // Samples first, first + 1, ... into out.
    void read(uint64_t first, std::span<float> out) const;
    // The first sample of [from, to) that follows a break; `to` when none does.
    uint64_t nextBreak(uint64_t from, uint64_t to) const;
    bool followsBreak(uint64_t sample) const { return nextBreak(sample, sample + 1) == sample; }

    // Writer side: copy, then publish. afterBreak: the samples do not go on
    // from those before them (the first sample ever is marked in any case).
    void append(std::span<const float> samples, bool afterBreak = false);
    // The decoder's own ring: slots written in place, then the count stored.
    void store(uint64_t sample, float value) { slot(sample).store(value, std::memory_order_relaxed); }
    void publish(uint64_t count) { m_count.store(count, std::memory_order_release); }

private:
    static constexpr size_t markBits = 64;

    std::atomic_ref<float> slot(uint64_t sample) const { return std::atomic_ref<float>(m_samples[sample & mask]); }
    std::atomic_ref<uint64_t> markWord(uint64_t sample) const
    {
        return std::atomic_ref<uint64_t>(m_marks[(sample & mask) / markBits]);
    }
    // Clears the marks of `count` slots from `first` on, and marks `first` when asked.
    void writeMarks(uint64_t first, uint64_t count, bool markFirst);

    // Mutable: a slot is read through an atomic_ref, which takes it as writable.
    alignas(std::atomic_ref<float>::required_alignment) mutable std::array<float, size> m_samples{};
    alignas(std::atomic_ref<uint64_t>::required_alignment) mutable std::array<uint64_t, size / markBits> m_marks{};
    std::atomic<uint64_t> m_count{0};
};
