#include "decoder/SampleRing.h"

#include <algorithm>
#include <bit>

namespace {

// The bits of `count` slots from bit `first` of a mark word on (count <= 64 - first).
uint64_t markRange(uint64_t first, uint64_t count)
{
    const uint64_t bits = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    return bits << first;
}

} // namespace

void SampleRing::read(uint64_t first, std::span<float> out) const
{
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = at(first + i);
}

uint64_t SampleRing::nextBreak(uint64_t from, uint64_t to) const
{
    // A word at a time; the ring's size is a whole number of words.
    for (uint64_t sample = from; sample < to;) {
        const uint64_t bit = sample % markBits;
        const uint64_t span = std::min<uint64_t>(markBits - bit, to - sample);
        const uint64_t marks = markWord(sample).load(std::memory_order_relaxed) & markRange(bit, span);
        if (marks != 0)
            return sample + uint64_t(std::countr_zero(marks)) - bit;
        sample += span;
    }
    return to;
}

// The one writer reads and writes whole words: the marks of slots below the
// count, which readers may read meanwhile, stay as they are.
void SampleRing::writeMarks(uint64_t first, uint64_t count, bool markFirst)
{
    for (uint64_t sample = first; sample < first + count;) {
        const uint64_t bit = sample % markBits;
        const uint64_t span = std::min<uint64_t>(markBits - bit, first + count - sample);
        std::atomic_ref<uint64_t> word = markWord(sample);
        uint64_t marks = word.load(std::memory_order_relaxed) & ~markRange(bit, span);
        if (markFirst && sample == first)
            marks |= markRange(bit, 1);
        word.store(marks, std::memory_order_relaxed);
        sample += span;
    }
}

void SampleRing::append(std::span<const float> samples, bool afterBreak)
{
    const uint64_t total = samples.size();
    uint64_t first = m_count.load(std::memory_order_relaxed);
    // The first sample ever is a break too: no signal came before it, and the
    // filters and the sync search must not take it as going on from one.
    const bool marked = afterBreak || first == 0;
    // Of a very long append only the last ring-full survives, and the break with it.
    if (samples.size() > size) {
        first += samples.size() - size;
        samples = samples.last(size);
    }
    for (size_t i = 0; i < samples.size(); ++i)
        store(first + i, samples[i]);
    writeMarks(first, samples.size(), marked);
    m_count.fetch_add(total, std::memory_order_release);
}
