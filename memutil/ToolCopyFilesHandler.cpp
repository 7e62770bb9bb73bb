#include "memutil/ToolCopyFilesHandler.h"

#include "base/AsciiText.h"
#include "memutil/CopyProgressDialog.h"
#include "memutil/RecorderRequest.h"

#include <algorithm>

namespace memutil {

namespace {

QString nameText(const std::string& name)
{
    return QString::fromLatin1(name);
}

// The tool's block and the held one agree as far as both go.
bool sameRecording(const QByteArray& held, const QByteArray& read)
{
    const qsizetype common = std::min(held.size(), read.size());
    return held.left(common) == read.left(common);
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
        firstBlock = lastBlock = 0;
        emit message(tr("Read status of '%1'...").arg(nameText(name)));
        sendRecorderCall(name + "/S");
        return Next::Wait;
    }
    if (pending()) {
        if (!timedOut || ++timeouts < timeoutsToGiveUp)
            return Next::Wait;
        emit message(tr("'%1' given up: no more blocks came").arg(nameText(name)));
        settleStaged(name);
        return Next::Done;
    }
    const DownholeMemory::Item* item = memory->findItem(name);
    if (!item)
        return Next::Skip;
    if (missedOnly) {
        if (checkBlock) {
            requestBlocks(name, readStart(*checkBlock), *checkBlock);
            return Next::Wait;
        }
        const std::optional<std::uint32_t> missing = item->findMissingBlock(searchFrom);
        if (!missing)
            return Next::Done;
        searchFrom = *missing;
        requestBlocks(name, readStart(*missing), *missing);
        return Next::Wait;
    }
    if (item->blockCount == 0)
        return Next::Done;
    staged.reset();
    if (item->holdsBlocks())
        staged.emplace();
    stagedBytes = 0;
    requestBlocks(name, 0, item->blockCount - 1);
    return Next::Wait;
}

// The compact recorder starts a read one block early.
std::uint32_t ToolCopyFilesHandler::readStart(std::uint32_t block) const
{
    return toolInfo().compactRecorder && block > 0 ? block - 1 : block;
}

void ToolCopyFilesHandler::requestBlocks(const std::string& name, std::uint32_t first, std::uint32_t last)
{
    firstBlock = first;
    lastBlock = last;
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
    // file that never was. A status that changed since the copy may be the
    // same recording grown: the first held block, read again, tells.
    if (item->toolHoldsLessThanCopied())
        refuse(tr("%1 (the tool holds less than the project)").arg(nameText(item->name)));
    else if (item->toolRecordsOtherwiseThanCopied())
        refuse(anotherRecording(*item));
    else if (item->toolStatusChangedSinceCopy() && item->blocks.begin()->first < item->blockCount)
        checkBlock = item->blocks.begin()->first;
    return true;
}

bool ToolCopyFilesHandler::takeBlock(const RecorderReply& reply)
{
    if (reply.command != 'B')
        return false;
    const std::string& name = files[index];
    const DownholeMemory::Item* item = memory->findItem(name);
    const std::optional<std::uint32_t> number = integerPrefix<std::uint32_t>(reply.value, 16);
    // An empty block tells no recording from another: it is asked for again.
    if (checkBlock && number == checkBlock && reply.data.isEmpty())
        return false;
    timeouts = 0;
    // Only blocks of the pending range are taken: a stray number stores nothing.
    if (!item || !number || *number < firstBlock || *number > lastBlock)
        return false;
    emit message(tr("Reading '%1': %2 of %3 blocks").arg(nameText(name)).arg(qulonglong(*number) + 1).arg(item->blockCount));
    if (staged) {
        const auto [block, added] = staged->try_emplace(*number);
        stagedBytes += std::uint64_t(reply.data.size()) - (added ? 0 : std::uint64_t(block->second.size()));
        block->second = reply.data;
        window->setProgress(stagedBytes);
    } else {
        // A held block read again (the first one, or the one before a gap on
        // the compact recorder) must be the recording's: one that differs is
        // another recording's, whose blocks never fill this one's gaps.
        const auto held = item->blocks.find(*number);
        if (missedOnly && held != item->blocks.end() && !sameRecording(held->second, reply.data)) {
            refuse(anotherRecording(*item));
            return true;
        }
        // The check stores nothing; a held block gives way only to a longer one.
        if (!checkBlock && (held == item->blocks.end() || held->second.size() < reply.data.size()))
            memory->setBlock(name, *number, reply.data);
        window->setProgress(item->copiedBytes());
    }
    if (*number != lastBlock)
        return false;
    if (missedOnly) {
        // The search goes on past the range: a block that came short again
        // is asked for by the next run, not at once for ever. After the
        // check it starts at the first block.
        searchFrom = checkBlock ? 0 : lastBlock + 1;
        checkBlock.reset();
        firstBlock = lastBlock = 0;
        return true;
    }
    settleStaged(name);
    finishFile();
    nextFile();
    return true;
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
    firstBlock = lastBlock = searchFrom = 0;
    statusRead = false;
    checkBlock.reset();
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
