#include "memutil/ToolCopyFilesHandler.h"

#include "base/AsciiText.h"
#include "memutil/CopyProgressDialog.h"
#include "memutil/RecorderRequest.h"


namespace memutil {

namespace {

QString nameText(const std::string& name)
{
    return QString::fromLatin1(name);
}

} // namespace

ToolCopyFilesHandler::ToolCopyFilesHandler(std::shared_ptr<DownholeMemory> memory, QObject* parent,
                                           std::shared_ptr<const CalendarClock> clock)
    : AbstractTaskHander(std::move(memory), parent)
    , window(new CopyProgressDialog(std::move(clock)))
{
    showWindow(window);
}

// Files whose status is not known yet add nothing to the expected total.
void ToolCopyFilesHandler::setFiles(std::vector<std::string> names)
{
    statusRead = false;
    files = std::move(names);
    std::uint64_t expected = 0;
    for (const std::string& name : files)
        if (const DownholeMemory::Item* item = memory->findItem(name); item && item->statusKnown)
            expected += std::uint64_t(item->blockCount) * item->blockSize;
    window->start(tr("Copying"), int(files.size()), expected);
}

void ToolCopyFilesHandler::step(bool timedOut)
{
    while (index < files.size()) {
        switch (stepFile(files[index], timedOut)) {
        case Next::Wait: return;
        case Next::Done: finishFile(); break;
        case Next::Skip: break;
        }
        nextFile();
        timedOut = false;
    }
    done = true;
}

ToolCopyFilesHandler::Next ToolCopyFilesHandler::stepFile(const std::string& name, bool timedOut)
{
    if (!isRequestableFileName(name)) {
        skipped << nameText(name);
        emit message(tr("'%1' skipped: its name cannot be sent to the tool").arg(nameText(name)));
        return Next::Skip;
    }
    if (!statusRead) {
        // The time-outs count from the first request: a status that never
        // comes must not keep the task asking for ever.
        if (timedOut && ++timeouts >= timeoutsToGiveUp) {
            skip(tr("%1 (its status never came)").arg(nameText(name)));
            return Next::Skip;
        }
        emit message(tr("Read status of '%1'...").arg(nameText(name)));
        sendRecorderCall(name + "/S");
        return Next::Wait;
    }
    if (missed)
        return stepMissed(name, timedOut);
    if (requested) {
        // Blocks come in any order: once the last one came, a pause ends the
        // range, whatever did not come.
        if (!timedOut || (!lastCame && ++timeouts < timeoutsToGiveUp))
            return Next::Wait;
        if (!lastCame)
            emit message(tr("'%1' given up: no more blocks came").arg(nameText(name)));
        settleStaged(name);
        return Next::Done;
    }
    const DownholeMemory::Item* item = memory->findItem(name);
    if (!item)
        return Next::Skip;
    if (item->blockCount == 0)
        return Next::Done;
    staged.reset();
    if (item->holdsBlocks())
        staged.emplace();
    stagedBytes = 0;
    requestBlocks(name, 0, item->blockCount - 1);
    return Next::Wait;
}

ToolCopyFilesHandler::Next ToolCopyFilesHandler::stepMissed(const std::string& name, bool timedOut)
{
    const MissedBlocksCopy::Step next = timedOut ? missed->timedOut() : missed->next();
    if (const DownholeMemory::Item* item = memory->findItem(name))
        window->setProgress(item->copiedBytes());
    switch (next.action) {
    case MissedBlocksCopy::Action::Ask: requestBlocks(name, next.first, next.last); return Next::Wait;
    case MissedBlocksCopy::Action::Wait: return Next::Wait;
    case MissedBlocksCopy::Action::Done: return Next::Done;
    case MissedBlocksCopy::Action::GiveUp: break;
    }
    emit message(tr("'%1' given up: block %2 never came whole").arg(nameText(name)).arg(qulonglong(next.first)));
    return Next::Done;
}

void ToolCopyFilesHandler::requestBlocks(const std::string& name, std::uint32_t first, std::uint32_t last)
{
    firstBlock = first;
    lastBlock = last;
    requested = true;
    sendRecorderCall(blockRequestText(name, first, last));
}

bool ToolCopyFilesHandler::handleReply(const QMixTokenList&, const RecorderReply& reply)
{
    if (index >= files.size() || reply.name.empty() || !equalsIgnoringCase(reply.name, files[index]))
        return false;
    return statusRead ? takeBlock(reply) : takeStatus(reply);
}

bool ToolCopyFilesHandler::takeStatus(const RecorderReply& reply)
{
    if (reply.command != 'S')
        return false;
    memory->setStatus(reply.name, reply.data);
    statusRead = true;
    timeouts = 0;
    const DownholeMemory::Item* item = memory->findItem(reply.name);
    emit message(tr("Reading '%1'...").arg(nameText(item->name)));
    window->startFile(nameText(item->name), tr("Current project"), std::uint64_t(item->blockCount) * item->blockSize);
    if (!missedOnly)
        return true;
    // Filling the gaps of one recording with blocks of another would give a
    // file that never was. The status tells a recording that shrank or
    // changed its layout; one made anew at the same length only its blocks tell.
    if (item->toolHoldsLessThanCopied())
        refuse(tr("%1 (the tool holds less than the project)").arg(nameText(item->name)));
    else if (item->toolRecordsOtherwiseThanCopied())
        refuse(anotherRecording(*item));
    else
        missed.emplace(*memory, item->name, toolInfo().compactRecorder);
    return true;
}

bool ToolCopyFilesHandler::takeBlock(const RecorderReply& reply)
{
    if (reply.command != 'B')
        return false;
    const std::string& name = files[index];
    const DownholeMemory::Item* item = memory->findItem(name);
    const std::optional<std::uint32_t> number = integerPrefix<std::uint32_t>(reply.value, 16);
    if (!item || !number)
        return false;
    if (missed)
        return takeMissedBlock(*item, *number, reply.data);
    timeouts = 0;
    // Only blocks of the pending range are taken: a stray number stores nothing.
    if (!requested || *number < firstBlock || *number > lastBlock)
        return false;
    emit message(readingText(*item, *number));
    if (staged) {
        const auto [block, added] = staged->try_emplace(*number);
        stagedBytes += std::uint64_t(reply.data.size()) - (added ? 0 : std::uint64_t(block->second.size()));
        block->second = reply.data;
        window->setProgress(stagedBytes);
    } else {
        // An empty reply is no block; a held block gives way only to a longer one.
        const auto held = item->blocks.find(*number);
        if (!reply.data.isEmpty() && (held == item->blocks.end() || held->second.size() < reply.data.size()))
            memory->setBlock(name, *number, reply.data);
        window->setProgress(item->copiedBytes());
    }
    arrived.insert(*number);
    lastCame = lastCame || *number == lastBlock;
    if (arrived.size() <= lastBlock - firstBlock)
        return false;
    settleStaged(name);
    finishFile();
    nextFile();
    return true;
}

bool ToolCopyFilesHandler::takeMissedBlock(const DownholeMemory::Item& item, std::uint32_t number, const QByteArray& bytes)
{
    const MissedBlocksCopy::Taken taken = missed->take(number, bytes);
    if (taken == MissedBlocksCopy::Taken::Stray)
        return false;
    if (taken == MissedBlocksCopy::Taken::AnotherRecording) {
        refuse(anotherRecording(item));
        return true;
    }
    emit message(readingText(item, number));
    return taken == MissedBlocksCopy::Taken::RoundOver;
}

QString ToolCopyFilesHandler::readingText(const DownholeMemory::Item& item, std::uint32_t number)
{
    return tr("Reading '%1': %2 of %3 blocks").arg(nameText(item.name)).arg(qulonglong(number) + 1).arg(item.blockCount);
}

// The blocks held before give way only to the whole file: every block came,
// each whole. Otherwise they stay as they were, and the outcome says so.
void ToolCopyFilesHandler::settleStaged(const std::string& name)
{
    const DownholeMemory::Item* item = memory->findItem(name);
    if (!staged || !item)
        return;
    const std::uint32_t whole = item->wholeBlockCount(*staged);
    if (whole == item->blockCount)
        memory->replaceBlocks(name, std::move(*staged));
    else
        notReplaced << tr("%1 (%2 of %3 blocks came whole; the copy held before stays)")
                           .arg(nameText(item->name))
                           .arg(whole)
                           .arg(item->blockCount);
    staged.reset();
}

// A file left short is named at the end, with what it holds.
void ToolCopyFilesHandler::finishFile()
{
    const DownholeMemory::Item* item = memory->findItem(files[index]);
    if (!item)
        return;
    const std::uint32_t held = item->heldBlockCount();
    if (held < item->blockCount)
        incomplete << tr("%1 %2/%3 blocks").arg(nameText(item->name)).arg(held).arg(item->blockCount);
}

// Each file starts afresh: a file given up does not shorten the next one's wait.
void ToolCopyFilesHandler::nextFile()
{
    firstBlock = lastBlock = 0;
    requested = lastCame = false;
    arrived.clear();
    statusRead = false;
    missed.reset();
    timeouts = 0;
    staged.reset();
    stagedBytes = 0;
    window->fileDone();
    ++index;
}

void ToolCopyFilesHandler::skip(const QString& refused)
{
    skipped << refused;
    emit message(tr("Not copied: %1").arg(refused));
}

void ToolCopyFilesHandler::refuse(const QString& refused)
{
    skip(refused);
    nextFile();
}

QString ToolCopyFilesHandler::anotherRecording(const DownholeMemory::Item& item)
{
    return tr("%1 (the tool holds another recording: copy the file whole to replace the project's)")
        .arg(nameText(item.name));
}

QString ToolCopyFilesHandler::outcome() const
{
    QStringList parts;
    if (!incomplete.isEmpty())
        parts << tr("incomplete: %1").arg(incomplete.join(QStringLiteral(", ")));
    if (!notReplaced.isEmpty())
        parts << tr("not replaced: %1").arg(notReplaced.join(QStringLiteral(", ")));
    if (!skipped.isEmpty())
        parts << tr("skipped: %1").arg(skipped.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral("; "));
}

} // namespace memutil
