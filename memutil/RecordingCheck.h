#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace memutil {

// The block a copy reads before the blocks it stores and again after them.
// A tool that records a file anew changes its blocks, so two whole reads of
// this block that agree show that every block that came between them is of
// one recording. Only a whole read is compared against: a new recording may
// begin its blocks as the old one did (a record header, a format's first
// byte), so that a read cut short agrees with both. Blocks count in the
// order they came, whatever their numbers: given no block, the first block
// that comes whole becomes the check block, so that no block the copy keeps
// came before it.
class RecordingCheck {
public:
    enum class Read {
        Other,    // not the check block, or a read cut short before it came whole
        First,    // its first whole read, kept to compare
        Same,     // as it came first (or longer, as a block still written grows)
        Short,    // the bytes that came agree, but fewer than came first: shows nothing
        Anew,     // otherwise than it came first: the tool recorded the file anew
    };

    RecordingCheck() = default;
    explicit RecordingCheck(std::uint32_t block) : number(block) {}

    // One block as it came; `whole` when it came at its whole length.
    Read take(std::uint32_t block, const QByteArray& bytes, bool whole);
    std::optional<std::uint32_t> block() const { return number; }

private:
    std::optional<std::uint32_t> number;
    QByteArray first;
};

} // namespace memutil
