#pragma once

#include "memutil/RecordingCheck.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace memutil {

class DownholeMemory;

// "Copy files" of one file, whose status was read: one request for all its
// blocks. The tool may record the file anew at any moment, under the same
// name and status, so the blocks are held here, not in the project, until
// the first block that came whole, read again whole after the last reply,
// comes as it came first: one file never holds two recordings. A block that
// came before that first whole one, cut short or whole, shows nothing and is
// not kept: a new recording may begin each block as the old one did. Blocks
// come in any order: the range ends once each came, or at the first pause
// after its last one came; a few pauses without a block give the rest up. A
// file that held blocks before gives them up only to every block of the
// file, each whole; one that held none takes what came after the check
// block, a block as far as it came.
class WholeFileCopy {
public:
    static constexpr int pausesToGiveUp = 3;
    static constexpr int checkRounds = 3;

    // Done: stored what came, or nothing came; NotReplaced: the blocks held
    // before stay, not every block came whole; NotShown: the check block did
    // not come again, nothing was stored.
    enum class Action { Ask, Wait, Done, NotReplaced, NotShown };
    struct Step {
        Action action;
        std::uint32_t first = 0;  // Ask: the blocks to request
        std::uint32_t last = 0;
    };
    // RecordedAnew: the check block came otherwise; nothing was stored.
    enum class Taken { Stray, Taken, RoundOver, RecordedAnew };

    WholeFileCopy(DownholeMemory& memory, std::string name, bool compactRecorder);

    // What to do once a request was answered in full (or at the start).
    Step next();
    // What to do after a while without a reply.
    Step timedOut();
    // One block of a reply.
    Taken take(std::uint32_t number, const QByteArray& bytes);

    // The bytes that came, each block counted once.
    std::uint64_t bytesCame() const { return stagedBytes; }
    // The tool stopped sending before the last block came.
    bool blocksStopped() const { return stopped; }
    std::uint32_t wholeBlocksCame() const;
    std::uint32_t checkBlock() const { return check.block().value_or(0); }

private:
    enum class Phase { Start, Blocks, Check, Over };

    Step start();
    Step endBlocks();
    Step ask(std::uint32_t first, std::uint32_t last);
    Step askCheck();
    Step store();
    void stage(std::uint32_t number, const QByteArray& bytes);

    DownholeMemory& memory;
    std::string name;
    bool compactRecorder;
    Phase phase = Phase::Start;
    bool heldBefore = false;
    std::uint32_t askedFirst = 0;
    std::uint32_t askedLast = 0;
    std::set<std::uint32_t> answered;
    bool lastCame = false;
    int pauses = 0;
    bool stopped = false;
    std::map<std::uint32_t, QByteArray> staged;
    std::uint64_t stagedBytes = 0;
    RecordingCheck check;
    // The check block came again as it came first, in this round.
    bool checkCame = false;
    int rounds = 0;
};

} // namespace memutil
