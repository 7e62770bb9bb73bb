/*
 * Drives the copy of a file's missed blocks as a state machine that the caller steers: next at the
 * start and after each fully answered request, timedOut after silence, and take for every block of
 * a reply. Each gap the item reports is copied as a run of at most maxRunBlocks blocks.
 * CheckBefore reads the check block, Run gathers the missing blocks into staged, CheckAfter reads
 * the check block again, and only then does storeRun write them to memory and move the search past
 * the run. A round that lacks blocks is asked again; after roundsToGiveUp rounds the step is
 * GiveUp.
 */
#include "memutil/MissedBlocksCopy.h"

#include "memutil/DownholeMemory.h"
#include "memutil/RecorderRequest.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace memutil {

MissedBlocksCopy::MissedBlocksCopy(DownholeMemory& memory, std::string name, bool compactRecorder)
    : memory(memory)
    , name(std::move(name))
    , compactRecorder(compactRecorder)
{
}

MissedBlocksCopy::Step MissedBlocksCopy::next()
{
    // At the start, and after a run is stored, the next gap is searched for.
    if (phase == Phase::Search)
        return startRun();
    if (!roundGotAll())
        return askAgain();
    // Each phase gets its own roundsToGiveUp tries.
    rounds = 0;
    switch (phase) {
    case Phase::CheckBefore: phase = Phase::Run; return ask();
    case Phase::Run: phase = Phase::CheckAfter; return ask();
    // Only a completed CheckAfter falls through to storing, because Search has already returned
    // above.
    case Phase::CheckAfter:
    case Phase::Search: break;
    }
    storeRun();
    return startRun();
}

// Blocks still coming (a long run) are no silence.
MissedBlocksCopy::Step MissedBlocksCopy::timedOut()
{
    // heard is cleared, so a second timeout in a row counts as silence and goes through next,
    // which asks again while the round is incomplete.
    if (std::exchange(heard, false))
        return {Action::Wait};
    return next();
}

MissedBlocksCopy::Taken MissedBlocksCopy::take(std::uint32_t number, const QByteArray& bytes)
{
    const DownholeMemory::Item* item = memory.findItem(name);
    // Blocks outside the asked range, or arriving while no run is under way, are ignored.
    if (!item || phase == Phase::Search || number < askedFirst || number > askedLast)
        return Taken::Stray;
    heard = true;
    // A block cut short still counts toward ending the round; roundGotAll then decides whether the
    // round is asked again.
    answered.insert(number);
    // A block cut short or empty tells nothing of the recording: it is asked again.
    if (!bytes.isEmpty() && std::uint64_t(bytes.size()) >= item->wholeBlockLength(number)) {
        const auto held = item->blocks.find(number);
        // This is a prefix test, so a held block kept cut short matches a longer reply of the same
        // recording.
        if (held != item->blocks.end() && !bytes.startsWith(held->second))
            return Taken::AnotherRecording;
        switch (check.take(number, bytes, true)) {
        case RecordingCheck::Read::Anew: return Taken::RecordedAnew;
        case RecordingCheck::Read::First:
        // Only check phases mark the check as come. In Run, a First read just names the run's
        // first whole block as the check block.
        case RecordingCheck::Read::Same: checkCame = checkCame || phase != Phase::Run; break;
        case RecordingCheck::Read::Short:
        case RecordingCheck::Read::Other: break;
        }
        // The test against runFirst keeps out the block read one early for the compact recorder.
        if (phase == Phase::Run && number >= runFirst)
            staged.insert_or_assign(number, bytes);
    }
    // The round ends when every asked number has answered: for 10 to 13, that is 4 distinct
    // numbers.
    return answered.size() > askedLast - askedFirst ? Taken::RoundOver : Taken::Taken;
}

MissedBlocksCopy::Step MissedBlocksCopy::startRun()
{
    phase = Phase::Search;
    const DownholeMemory::Item* item = memory.findItem(name);
    const std::optional<std::uint32_t> gap = item ? item->findMissingBlock(searchFrom) : std::nullopt;
    if (!gap)
        return {Action::Done};
    const std::optional<std::uint32_t> wholeAfter = item->findWholeBlock(*gap);
    runFirst = *gap;
    // With a gap at 10 and a whole block at 20, runLast is 10 + min(10, 256) - 1 = 19. With no
    // whole block after the gap and a blockCount of 1000, it is 10 + 256 - 1 = 265.
    runLast = runFirst + std::min(wholeAfter.value_or(item->blockCount) - runFirst, maxRunBlocks) - 1;
    // A block held cut short beyond the run ties it to the project's
    // recording, which the run's own first block could not.
    std::optional<std::uint32_t> held = runFirst > 0 ? std::optional(runFirst - 1) : wholeAfter;
    if (!held)
        held = item->findBlockWithBytes(runLast + 1);
    check = held ? RecordingCheck(*held) : RecordingCheck();
    staged.clear();
    rounds = 0;
    // With no held block there is no check before the run; its first block that comes whole
    // becomes the check block.
    phase = held ? Phase::CheckBefore : Phase::Run;
    return ask();
}

MissedBlocksCopy::Step MissedBlocksCopy::ask()
{
    const bool run = phase == Phase::Run;
    // For the compact recorder, a read starts one block before the one wanted.
    askedFirst = blockReadStart(run ? firstNotStaged() : *check.block(), compactRecorder);
    askedLast = run ? runLast : *check.block();
    answered.clear();
    heard = false;
    checkCame = false;
    return {Action::Ask, askedFirst, askedLast};
}

MissedBlocksCopy::Step MissedBlocksCopy::askAgain()
{
    // GiveUp names the block that never came whole: the run's first unstaged block, or the check
    // block.
    if (++rounds >= roundsToGiveUp)
        return {Action::GiveUp, phase == Phase::Run ? firstNotStaged() : *check.block()};
    return ask();
}

bool MissedBlocksCopy::roundGotAll() const
{
    // A Run round is complete only when staged covers runFirst to runLast without a hole.
    return phase == Phase::Run ? firstNotStaged() > runLast : checkCame;
}

std::uint32_t MissedBlocksCopy::firstNotStaged() const
{
    std::uint32_t number = runFirst;
    // staged is ordered by number, so the walk stops at the first missing number.
    for (auto block = staged.begin(); block != staged.end() && block->first == number; ++block)
        ++number;
    return number;
}

void MissedBlocksCopy::storeRun()
{
    for (auto& [number, bytes] : staged)
        memory.setBlock(name, number, std::move(bytes));
    staged.clear();
    // The search resumes after the run, so a gap longer than maxRunBlocks continues as the next
    // run.
    searchFrom = runLast + 1;
}

} // namespace memutil
