/*
 * Copies one downhole file's blocks through the phases Start, Blocks, Check and Over, telling the
 * caller each time what to request next. The caller calls next() at the start and after each fully
 * answered round, take() for every block of a reply, and timedOut() after a silence. take() hands
 * each block to the RecordingCheck and stages it in a map once a check block is known. endBlocks()
 * then either keeps the old blocks, ends, or re-asks the range up to the check block. When the
 * check block comes again unchanged, store() hands the staged map to
 * DownholeMemory::replaceBlocks.
 */
#include "memutil/WholeFileCopy.h"

#include "memutil/DownholeMemory.h"
#include "memutil/RecorderRequest.h"

#include <utility>

namespace memutil {

WholeFileCopy::WholeFileCopy(DownholeMemory& memory, std::string name, bool compactRecorder)
    : memory(memory)
    , name(std::move(name))
    , compactRecorder(compactRecorder)
{
}

// rounds is reset to 0 when the check starts, so with checkRounds 3 the tool is asked for the
// check range three times: once from endBlocks, then at rounds 1 and 2; at rounds 3 the answer is
// NotShown.
WholeFileCopy::Step WholeFileCopy::next()
{
    switch (phase) {
    case Phase::Start: return start();
    case Phase::Blocks: return endBlocks();
    case Phase::Check:
        if (checkCame)
            return store();
        if (++rounds >= checkRounds) {
            phase = Phase::Over;
            return {Action::NotShown};
        }
        return askCheck();
    case Phase::Over: break;
    }
    return {Action::Done};
}

// Blocks still coming (a long file) are no pause; once the last one came,
// a pause ends the range, whatever did not come.
WholeFileCopy::Step WholeFileCopy::timedOut()
{
    // Outside the block phase a silence counts as the end of a round: in Check it uses up a check
    // round like a full reply would.
    if (phase != Phase::Blocks)
        return next();
    // Each block taken resets pauses, so with pausesToGiveUp 3 two silent pauses in a row wait and
    // the third ends the range.
    if (!lastCame && ++pauses < pausesToGiveUp)
        return {Action::Wait};
    stopped = !lastCame;
    return endBlocks();
}

WholeFileCopy::Taken WholeFileCopy::take(std::uint32_t number, const QByteArray& bytes)
{
    // Numbers outside the last requested range, or blocks after the copy ended, change nothing.
    if ((phase != Phase::Blocks && phase != Phase::Check) || number < askedFirst || number > askedLast)
        return Taken::Stray;
    // A set, so a block sent twice counts once toward the round: for range 0 to 9 the round is
    // over at 10 distinct numbers, since 10 > 9.
    answered.insert(number);
    if (phase == Phase::Blocks) {
        pauses = 0;
        lastCame = lastCame || number == askedLast;
    }
    const DownholeMemory::Item* item = memory.findItem(name);
    // Without the item no block counts as whole.
    const bool whole = item && std::uint64_t(bytes.size()) >= item->wholeBlockLength(number);
    switch (check.take(number, bytes, whole)) {
    case RecordingCheck::Read::Anew: phase = Phase::Over; return Taken::RecordedAnew;
    // A matching check block counts only in the check phase; during the first pass it only
    // confirms what came.
    case RecordingCheck::Read::Same: checkCame = checkCame || phase == Phase::Check; break;
    case RecordingCheck::Read::First:
    case RecordingCheck::Read::Short:
    case RecordingCheck::Read::Other: break;
    }
    // What came before the check block came whole is of no recording shown.
    if (phase == Phase::Blocks && check.block())
        stage(number, bytes);
    return answered.size() > askedLast - askedFirst ? Taken::RoundOver : Taken::Taken;
}

std::uint32_t WholeFileCopy::wholeBlocksCame() const
{
    const DownholeMemory::Item* item = memory.findItem(name);
    return item ? item->wholeBlockCount(staged) : 0;
}

WholeFileCopy::Step WholeFileCopy::start()
{
    // A missing file, or one without blocks, ends without any request.
    const DownholeMemory::Item* item = memory.findItem(name);
    if (!item || item->blockCount == 0) {
        phase = Phase::Over;
        return {Action::Done};
    }
    // Taken before anything is staged, so it tells whether the file held blocks when the copy
    // began.
    heldBefore = item->holdsBlocks();
    phase = Phase::Blocks;
    return ask(0, item->blockCount - 1);
}

// Nothing is read again for a file that would not take what came.
WholeFileCopy::Step WholeFileCopy::endBlocks()
{
    const DownholeMemory::Item* item = memory.findItem(name);
    // Set first so that every return below leaves the copy ended unless the check phase is chosen.
    phase = Phase::Over;
    // A file that already held blocks keeps them unless every block came whole.
    if (item && heldBefore && wholeBlocksCame() < item->blockCount)
        return {Action::NotReplaced};
    if (!item || staged.empty())
        return {Action::Done};
    phase = Phase::Check;
    rounds = 0;
    return askCheck();
}

WholeFileCopy::Step WholeFileCopy::ask(std::uint32_t first, std::uint32_t last)
{
    askedFirst = first;
    askedLast = last;
    answered.clear();
    return {Action::Ask, first, last};
}

WholeFileCopy::Step WholeFileCopy::askCheck()
{
    // Cleared each round, so only a matching check block from this round's reply lets next()
    // store.
    checkCame = false;
    // The range runs from where blockReadStart puts the read of the check block up to the check
    // block itself.
    return ask(blockReadStart(checkBlock(), compactRecorder), checkBlock());
}

WholeFileCopy::Step WholeFileCopy::store()
{
    phase = Phase::Over;
    // std::exchange leaves staged empty; stagedBytes is kept, so bytesCame() still reports what
    // came.
    memory.replaceBlocks(name, std::exchange(staged, {}));
    return {Action::Done};
}

// An empty block is none; a block that comes twice keeps its longer reading.
void WholeFileCopy::stage(std::uint32_t number, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const auto [block, added] = staged.try_emplace(number);
    if (!added && block->second.size() >= bytes.size())
        return;
    // Only the growth is added: a block that came with 100 bytes, then 150, counts 100 + 50 = 150.
    stagedBytes += std::uint64_t(bytes.size()) - std::uint64_t(block->second.size());
    block->second = bytes;
}

} // namespace memutil
