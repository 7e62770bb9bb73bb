#pragma once

#include <QByteArray>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace memutil {

class DownholeMemory;

// "Copy missed blocks" of one file, whose status was read. The tool may
// record the file anew at any moment, at the same length and under the same
// status; its blocks must never fill the gaps of the recording the project
// holds. So each run of missing blocks is read between two reads of a block
// the project holds whole (the one before the run; for a run at block 0 the
// first one after it), and is stored only once both reads came equal to it,
// whole and at its full length. Every block a reply brings that the project
// holds must begin with the held bytes. A block that comes cut short or
// empty is neither compared nor stored: the request is made again, at most
// a few times. A reply's blocks count by their number, in any order.
class MissedBlocksCopy {
public:
    static constexpr int roundsToGiveUp = 3;
    // A run is stored in parts of at most this many blocks: what a request
    // that fails late loses, and what one holds until it is checked.
    static constexpr std::uint32_t maxRunBlocks = 256;

    enum class Action { Ask, Wait, Done, GiveUp };
    struct Step {
        Action action;
        std::uint32_t first = 0;  // Ask: the blocks to request; GiveUp: the block that never came whole
        std::uint32_t last = 0;
    };
    enum class Taken { Stray, Taken, RoundOver, AnotherRecording };

    MissedBlocksCopy(DownholeMemory& memory, std::string name, bool compactRecorder);

    // What to do once a request was answered in full (or at the start).
    Step next();
    // What to do after a while without a reply: a silent round is asked again.
    Step timedOut();
    // One block of a reply.
    Taken take(std::uint32_t number, const QByteArray& bytes);

private:
    enum class Phase { Search, CheckBefore, Run, CheckAfter };

    Step startRun();
    Step ask();
    Step askAgain();
    bool roundGotAll() const;
    std::uint32_t firstNotStaged() const;
    void storeRun();
    // The compact recorder starts a read one block early.
    std::uint32_t readStart(std::uint32_t block) const;

    DownholeMemory& memory;
    std::string name;
    bool compactRecorder;
    Phase phase = Phase::Search;
    // Blocks before it are held whole.
    std::uint32_t searchFrom = 0;
    std::uint32_t runFirst = 0;
    std::uint32_t runLast = 0;
    // The held block read before and after the run; none when nothing is held whole.
    std::optional<std::uint32_t> checkBlock;
    bool checkCame = false;
    std::map<std::uint32_t, QByteArray> staged;
    std::uint32_t askedFirst = 0;
    std::uint32_t askedLast = 0;
    std::set<std::uint32_t> answered;
    bool heard = false;
    int rounds = 0;
};

} // namespace memutil
