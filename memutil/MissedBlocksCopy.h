#pragma once

#include "memutil/RecordingCheck.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace memutil {

class DownholeMemory;

// "Copy missed blocks" of one file, whose status was read. The tool may
// record the file anew at any moment, at the same length and under the same
// status; its blocks must never fill the gaps of the recording the project
// holds, nor one file hold two recordings. So each run of missing blocks is
// read between two reads of one check block, and is stored only once both
// came whole and agree: the block the project holds whole before the run
// (for a run at block 0 the first one after it). Where the project holds no
// whole block there, a block it holds cut short beyond the run serves; where
// it holds none, the first block of the run that comes whole. Every block a
// reply brings that the project holds must begin with the held bytes. A
// block that comes cut short or empty is neither compared nor stored: the
// request is made again, at most a few times. A reply's blocks count by
// their number, in any order.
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
    // AnotherRecording: a held block came otherwise (the tool holds another
    // recording than the project's); RecordedAnew: the check block did (the
    // tool recorded the file anew during the copy).
    enum class Taken { Stray, Taken, RoundOver, AnotherRecording, RecordedAnew };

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

    DownholeMemory& memory;
    std::string name;
    bool compactRecorder;
    Phase phase = Phase::Search;
    // Blocks before it are held whole.
    std::uint32_t searchFrom = 0;
    std::uint32_t runFirst = 0;
    std::uint32_t runLast = 0;
    // The block read before (or first in) and after the run.
    RecordingCheck check;
    // It came whole and agreeing in this round of a check phase.
    bool checkCame = false;
    std::map<std::uint32_t, QByteArray> staged;
    std::uint32_t askedFirst = 0;
    std::uint32_t askedLast = 0;
    std::set<std::uint32_t> answered;
    bool heard = false;
    int rounds = 0;
};

} // namespace memutil
