/*
 * Copies the listed files from the tool into the project one at a time. step() runs on each reply
 * or time-out, and handleReply() takes each recorder answer. For each file it first asks for the
 * status, then lets a WholeFileCopy or a MissedBlocksCopy built from that status plan the block
 * requests; step() turns their answers into requests or moves on. Both paths share index,
 * statusRead, timeouts and the two optional copies, and nextFile() resets all of them together.
 * Files left short, not replaced or not copied are collected for outcome().
 */
#include "memutil/ToolCopyFilesHandler.h"

#include "base/AsciiText.h"
#include "memutil/CopyProgressDialog.h"
#include "memutil/RecorderRequest.h"


namespace memutil {

namespace {

// Latin-1 maps every byte to one character, so any name can be shown, whatever bytes it holds.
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
    // A new list begins with a status request; sizes read before do not count as read for this
    // task.
    statusRead = false;
    files = std::move(names);
    std::uint64_t expected = 0;
    // Example: two files with known status, each of 10 blocks of 512 bytes, plus one of unknown
    // status, give 2 × 5120 = 10240 expected bytes. The product is taken in 64 bits so large files
    // cannot overflow it.
    for (const std::string& name : files)
        if (const DownholeMemory::Item* item = memory->findItem(name); item && item->statusKnown)
            expected += std::uint64_t(item->blockCount) * item->blockSize;
    window->start(tr("Copying"), int(files.size()), expected);
}

// Loops so that a file finished or skipped lets the next one begin in the same call. It returns on
// the first Wait, which means a request is out, and sets done once index passes the last file.
void ToolCopyFilesHandler::step(bool timedOut)
{
    while (index < files.size()) {
        switch (stepFile(files[index], timedOut)) {
        case Next::Wait: return;
        case Next::Done: finishFile(); break;
        case Next::Skip: break;
        }
        nextFile();
        // The time-out belonged to the file just left; the next file starts without one.
        timedOut = false;
    }
    done = true;
}

ToolCopyFilesHandler::Next ToolCopyFilesHandler::stepFile(const std::string& name, bool timedOut)
{
    // A name that cannot go into a call is dropped before any request, so it never uses up
    // time-outs.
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
        // The request is sent again after each time-out until the limit is reached; takeStatus
        // takes the 'S' reply.
        sendRecorderCall(name + "/S");
        return Next::Wait;
    }
    if (missed)
        return stepMissed(name, timedOut);
    // With the status read, whole is set unless the task copies only missed blocks.
    return whole ? stepWhole(name, timedOut) : Next::Skip;
}

ToolCopyFilesHandler::Next ToolCopyFilesHandler::stepWhole(const std::string& name, bool timedOut)
{
    // The state is read before and after the step so that "given up" is reported only once, on the
    // step where the copy stops asking.
    const bool stopped = whole->blocksStopped();
    const WholeFileCopy::Step next = timedOut ? whole->timedOut() : whole->next();
    if (!stopped && whole->blocksStopped())
        emit message(tr("'%1' given up: no more blocks came").arg(nameText(name)));
    switch (next.action) {
    case WholeFileCopy::Action::Ask: requestBlocks(name, next.first, next.last); return Next::Wait;
    case WholeFileCopy::Action::Wait: return Next::Wait;
    case WholeFileCopy::Action::Done: return Next::Done;
    // The project kept its earlier copy; returning Done lets finishFile still list the file if it
    // holds fewer blocks than its count.
    case WholeFileCopy::Action::NotReplaced:
        notReplaced << tr("%1 (%2 of %3 blocks came whole; the copy held before stays)")
                           .arg(nameText(name))
                           .arg(whole->wholeBlocksCame())
                           .arg(memory->findItem(name)->blockCount);
        return Next::Done;
    // Falls through to the skip below, which names the block that could not be read again.
    case WholeFileCopy::Action::NotShown: break;
    }
    skip(tr("%1 (block %2 could not be read again to show that its blocks are of one recording: none was stored)")
             .arg(nameText(name))
             .arg(qulonglong(whole->checkBlock())));
    return Next::Skip;
}

ToolCopyFilesHandler::Next ToolCopyFilesHandler::stepMissed(const std::string& name, bool timedOut)
{
    const MissedBlocksCopy::Step next = timedOut ? missed->timedOut() : missed->next();
    // A missed-blocks copy adds to blocks already held, so progress is read from the item's copied
    // bytes rather than from the copy.
    if (const DownholeMemory::Item* item = memory->findItem(name))
        window->setProgress(item->copiedBytes());
    switch (next.action) {
    case MissedBlocksCopy::Action::Ask: requestBlocks(name, next.first, next.last); return Next::Wait;
    case MissedBlocksCopy::Action::Wait: return Next::Wait;
    case MissedBlocksCopy::Action::Done: return Next::Done;
    case MissedBlocksCopy::Action::GiveUp: break;
    }
    // Done rather than Skip, so finishFile lists the file as incomplete with the blocks it does
    // hold.
    emit message(tr("'%1' given up: block %2 never came whole").arg(nameText(name)).arg(qulonglong(next.first)));
    return Next::Done;
}

void ToolCopyFilesHandler::requestBlocks(const std::string& name, std::uint32_t first, std::uint32_t last)
{
    sendRecorderCall(blockRequestText(name, first, last));
}

bool ToolCopyFilesHandler::handleReply(const QMixTokenList&, const RecorderReply& reply)
{
    // Only a reply naming the current file, compared without regard to case, is considered; any
    // other gets false.
    if (index >= files.size() || reply.name.empty() || !equalsIgnoringCase(reply.name, files[index]))
        return false;
    return statusRead ? takeBlock(reply) : takeStatus(reply);
}

bool ToolCopyFilesHandler::takeStatus(const RecorderReply& reply)
{
    if (reply.command != 'S')
        return false;
    // The status is stored first so that findItem below sees the block count and size it
    // describes.
    memory->setStatus(reply.name, reply.data);
    statusRead = true;
    timeouts = 0;
    const DownholeMemory::Item* item = memory->findItem(reply.name);
    emit message(tr("Reading '%1'...").arg(nameText(item->name)));
    window->startFile(nameText(item->name), tr("Current project"), std::uint64_t(item->blockCount) * item->blockSize);
    // A whole copy needs no check against the project's copy, because its blocks replace it.
    if (!missedOnly) {
        whole.emplace(*memory, item->name, toolInfo().compactRecorder);
        return true;
    }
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
    const DownholeMemory::Item* item = memory->findItem(files[index]);
    // The block number is the hex prefix of the reply's value: a value beginning "1A" is block 26.
    // An unreadable number takes nothing.
    const std::optional<std::uint32_t> number = integerPrefix<std::uint32_t>(reply.value, 16);
    if (!item || !number)
        return false;
    if (missed)
        return takeMissedBlock(*item, *number, reply.data);
    // A block reply with no copy under way is not taken.
    return whole && takeWholeBlock(*item, *number, reply.data);
}

// Only blocks of the pending range are taken: a stray number stores nothing.
bool ToolCopyFilesHandler::takeWholeBlock(const DownholeMemory::Item& item, std::uint32_t number, const QByteArray& bytes)
{
    const WholeFileCopy::Taken taken = whole->take(number, bytes);
    if (taken == WholeFileCopy::Taken::Stray)
        return false;
    // refuse has already moved to the next file, so the reply still counts as taken.
    if (taken == WholeFileCopy::Taken::RecordedAnew) {
        refuse(recordedAnew(item));
        return true;
    }
    emit message(readingText(item, number));
    window->setProgress(whole->bytesCame());
    // True only when the requested round is over; earlier blocks of the round give false.
    return taken == WholeFileCopy::Taken::RoundOver;
}

bool ToolCopyFilesHandler::takeMissedBlock(const DownholeMemory::Item& item, std::uint32_t number, const QByteArray& bytes)
{
    const MissedBlocksCopy::Taken taken = missed->take(number, bytes);
    if (taken == MissedBlocksCopy::Taken::Stray)
        return false;
    // Both outcomes end the file; only the reason given differs.
    if (taken == MissedBlocksCopy::Taken::AnotherRecording || taken == MissedBlocksCopy::Taken::RecordedAnew) {
        refuse(taken == MissedBlocksCopy::Taken::RecordedAnew ? recordedAnew(item) : anotherRecording(item));
        return true;
    }
    emit message(readingText(item, number));
    return taken == MissedBlocksCopy::Taken::RoundOver;
}

QString ToolCopyFilesHandler::readingText(const DownholeMemory::Item& item, std::uint32_t number)
{
    // Blocks are numbered from 0 but shown from 1: block 4 of a 5-block file reads "5 of 5
    // blocks".
    return tr("Reading '%1': %2 of %3 blocks").arg(nameText(item.name)).arg(qulonglong(number) + 1).arg(item.blockCount);
}

// A file left short is named at the end, with what it holds.
void ToolCopyFilesHandler::finishFile()
{
    // Example: a file of 5 blocks holding 4 is listed as "NAME 4/5 blocks"; a full file adds
    // nothing.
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
    statusRead = false;
    // Dropping both copies makes the next file choose its own copy from its own status.
    whole.reset();
    missed.reset();
    timeouts = 0;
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
    // Used from within a reply, where step's loop does not run, so it advances to the next file
    // itself.
    skip(refused);
    nextFile();
}

QString ToolCopyFilesHandler::anotherRecording(const DownholeMemory::Item& item)
{
    return tr("%1 (the tool holds another recording: copy the file whole to replace the project's)")
        .arg(nameText(item.name));
}

QString ToolCopyFilesHandler::recordedAnew(const DownholeMemory::Item& item)
{
    return tr("%1 (the tool recorded it anew during the copy: blocks that could not be shown to be of one recording "
              "were not stored)")
        .arg(nameText(item.name));
}

QString ToolCopyFilesHandler::outcome() const
{
    // Empty when every file was copied whole; otherwise the non-empty lists are joined with "; ",
    // e.g. "incomplete: A 4/5 blocks; skipped: B".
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
