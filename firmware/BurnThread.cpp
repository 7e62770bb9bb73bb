/*
 * Runs one firmware burn on its own thread as a state machine. run() loads and checks the file,
 * opens the link, and then calls turn() until interruption. turn() dispatches on m_state:
 * WaitDevice, PowerUpDelay, Erase, BlankCheck, Program, Verify and Reset, ending in Stop. A block
 * found not blank sends BlankCheck back to Erase. Deadlines and the probe time are nanoseconds of
 * m_clock, while the link's answers are timed by the separate answer clock. All feedback reaches
 * the dialog as events posted to parent(). m_link is shared with stop() under m_linkMutex, so
 * another thread can cancel a waiting transaction.
 */
#include "firmware/BurnThread.h"

#include "base/PostedEvents.h"
#include "firmware/BurnEvents.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareSettings.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace firmware {

namespace {

// This sentinel deadline never passes: WaitDevice has no time limit, and remainingMs() returns it
// unchanged.
constexpr int64_t never = std::numeric_limits<int64_t>::max();

QString versionText(const QString& format, BootloaderVersion version)
{
    // The chained arg() calls fill %1, %2 and %3 in turn, so version 1.2.3 gives "v1.2.3".
    return format.arg(version.major).arg(version.minor).arg(version.patch);
}

} // namespace

// m_clock times the states' deadlines and probes. answerClock is handed to each run's
// BootloaderLink.
BurnThread::BurnThread(QObject* parent, std::shared_ptr<const LinkClock> clock,
                       std::shared_ptr<const LinkClock> answerClock)
    : QThread(parent)
    , m_clock(std::move(clock))
    , m_answerClock(std::move(answerClock))
{
}

BurnThread::~BurnThread()
{
    // A thread still running is cancelled and waited for before the object goes.
    if (isRunning())
        stop();
}

void BurnThread::start(const QString& portName, const QString& fileName)
{
    // The names are stored before QThread::start, and run() reads them on the new thread.
    m_portName = portName;
    m_fileName = fileName;
    QThread::start();
}

void BurnThread::stop()
{
    {
        // The link lives on run()'s stack. The mutex keeps stop() from cancelling it while run()
        // publishes or clears the pointer. Cancelling ends a waiting read at once, so the loop
        // sees the interruption quickly, and wait() then blocks until run() returns.
        std::lock_guard lock(m_linkMutex);
        if (m_link)
            m_link->cancel();
    }
    requestInterruption();
    wait();
}

void BurnThread::run()
{
    // Every run starts from cleared flags and a zero erase count, so a second start does not
    // inherit the previous outcome.
    m_state = Stop;
    m_finished = false;
    m_succeeded = false;
    m_mismatch = false;
    m_erases = 0;
    const QString refusal = settingsRefusal();
    // A non-empty refusal ends the run before the file is loaded or the port is touched.
    if (!refusal.isEmpty()) {
        postError(refusal);
        return;
    }
    FirmwareImage image;
    BootloaderLink link(*eraseGuard(), m_answerClock);
    {
        std::lock_guard lock(m_linkMutex);
        m_link = &link;
    }
    // When preparation fails, the loop is skipped and only the pointer is cleared.
    if (prepare(image, link)) {
        setState(WaitDevice, image);
        // The loop ends on stop(), or when the Stop state requests interruption on its turn.
        while (!isInterruptionRequested())
            turn(image, link);
        // Only finish() sets m_finished, so an unfinished loop means the user pressed Break.
        if (!m_finished)
            postLog(tr("Operation cancelled by user"));
    }
    // The lock_guard was declared after link, so it is released before link is destroyed. The
    // pointer is therefore cleared under the lock while the link still exists.
    std::lock_guard lock(m_linkMutex);
    m_link = nullptr;
}

bool BurnThread::prepare(FirmwareImage& image, BootloaderLink& link)
{
    // The file's own error text is escaped because the log shows rich text.
    if (!loadFirmwareFile(image, m_fileName, *firmwareKey())) {
        postError(tr("Can't open input file. %1").arg(image.error.toHtmlEscaped()));
        return false;
    }
    // A file the device cannot take never reaches the port.
    const QString refusal = burnRefusal(image);
    if (!refusal.isEmpty()) {
        postError(tr("Can't program this file. %1").arg(refusal.toHtmlEscaped()));
        return false;
    }
    postLog(tr("Uploading firmware: '%1' %2").arg(image.target.toHtmlEscaped(), image.version.toHtmlEscaped()));
    // With image.link equal to 1, the link reads its own request back before each answer.
    link.setEcho(image.link == 1);
    if (!link.open(m_portName.toStdString(), image.baudrate)) {
        postError(tr("Can't open serial port '%1'. %2").arg(m_portName.toHtmlEscaped(), QString::fromStdWString(link.errorString()).toHtmlEscaped()));
        return false;
    }
    return true;
}

void BurnThread::turn(FirmwareImage& image, BootloaderLink& link)
{
    // A lost line fails the run in any state but Stop. Stop is excluded so that its turn can still
    // end the loop.
    if (m_state != Stop && link.lineLost()) {
        postError(tr("The serial line was lost. %1").arg(QString::fromStdWString(link.errorString()).toHtmlEscaped()));
        finish(false, image);
        return;
    }
    switch (m_state) {
    // Requesting interruption here ends run()'s loop after this turn.
    case Stop: requestInterruption(); break;
    case WaitDevice: waitDevice(image, link); break;
    case PowerUpDelay: powerUpStep(image, link); break;
    case Erase: eraseStep(image, link); break;
    case BlankCheck: blankCheckStep(image, link); break;
    case Program: programStep(image, link); break;
    case Verify: verifyStep(image, link); break;
    // The reset's answer is not examined, and the run succeeds right after it.
    case Reset:
        link.reset();
        finish(true, image);
        break;
    default: requestInterruption(); break;
    }
}

void BurnThread::setState(uint32_t state, FirmwareImage& image)
{
    m_state = state;
    // With m_advance set and the blocks reset, the first nextBlock() call of a block state moves
    // to the first block.
    m_advance = true;
    m_retries = 0;
    m_refused = false;
    m_probeAgain = 0;
    image.blocks.reset(0);
    // The state's deadline is set before it is told: a clock moved once the state
    // shows brings that deadline nearer.
    setDeadline(state == WaitDevice ? never : state == PowerUpDelay ? powerUpMs : stepDeadlineMs);
    postProgress(BurnProgressEvent::Value, 0);
    // Break is offered in every state: a board left half-written keeps its
    // bootloader and is programmed again, while one that stops answering must
    // never hold the operator.
    postProgress(BurnProgressEvent::BreakEnabled, 1);
    switch (state) {
    case Stop:
        postLabel({});
        // finish() has already set m_succeeded by the time Stop is entered.
        if (m_succeeded)
            postLog(tr("<b>Complete</b>"));
        else
            postError(tr("<b>Failed</b>"));
        break;
    case WaitDevice:
        postLabel(tr("Waiting for device"));
        postLog(tr("Waiting for device on '%1'...").arg(m_portName.toHtmlEscaped()));
        break;
    case PowerUpDelay:
        postLabel(tr("Delay"));
        postProgress(BurnProgressEvent::Minimum, 0);
        // The range is in milliseconds, and powerUpStep sets the bar to the time elapsed.
        postProgress(BurnProgressEvent::Maximum, int(powerUpMs));
        postLog(tr("Powerup delay..."));
        break;
    case Erase:
        postLabel(tr("Erasing"));
        postLog(tr("<b>DO NOT TURN OFF</b> device during programming"));
        postLog(tr("Erasing..."));
        break;
    case BlankCheck:
        enterBlockState(tr("Blank Checking"), image);
        break;
    case Program:
        enterBlockState(tr("Programming"), image);
        break;
    case Verify:
        // Clearing the flag here makes only this Verify pass's mismatches count.
        m_mismatch = false;
        enterBlockState(tr("Verifying"), image);
        break;
    case Reset:
        postLabel(tr("Reset"));
        postLog(tr("Reset device"));
        break;
    default: break;
    }
}

void BurnThread::enterBlockState(const QString& label, const FirmwareImage& image)
{
    postLabel(label);
    // The bar spans the image's address range, and the block states set its value to each block's
    // address.
    const auto [first, last] = image.range();
    postProgress(BurnProgressEvent::Minimum, int(first));
    postProgress(BurnProgressEvent::Maximum, int(last));
    postLog(label + QStringLiteral("..."));
}

void BurnThread::finish(bool succeeded, FirmwareImage& image)
{
    // The flags are set before the Stop state, so its message and run()'s final check can read
    // them.
    m_finished = true;
    m_succeeded = succeeded;
    setState(Stop, image);
}

void BurnThread::waitDevice(FirmwareImage& image, BootloaderLink& link)
{
    if (pausedAfterRefusal())
        return;
    switch (link.version()) {
    // Silence is not counted: the device may simply be off, and the run waits until Break is
    // pressed.
    case BootloaderLink::Outcome::NoAnswer: return; // not on yet: asked again at once
    case BootloaderLink::Outcome::Refused:
        askAgainLater(tr("The device refused the version request; asking again in %1 s"),
                      tr("The device refused the version request %1 times; the run is given up"), image);
        return;
    case BootloaderLink::Outcome::Unreadable: answerUnreadable(tr("the version request"), image); return;
    case BootloaderLink::Outcome::Accepted: break;
    }
    postLog(versionText(tr("Found device bootloader: v%1.%2.%3"), link.bootloaderVersion()));
    postLog(versionText(tr("Existing firmware: v%1.%2.%3"), link.firmwareVersion()));
    // A device of another id ends the run before anything is erased.
    if (link.deviceId() != image.device) {
        postError(tr("Device is not supported: the device reports id %1, the file is made for id %2")
                      .arg(link.deviceId())
                      .arg(image.device));
        finish(false, image);
        return;
    }
    setState(PowerUpDelay, image);
}

void BurnThread::powerUpStep(FirmwareImage& image, BootloaderLink& link)
{
    const bool passed = deadlinePassed();
    // m_probeAgain is 0 after setState, so the first turn of the delay probes at once.
    const bool probing = m_clock->nanoseconds() >= m_probeAgain;
    if (!probing && !passed) {
        // Sleeping when nothing is due keeps the loop from spinning on the clock.
        QThread::msleep(idleMs);
        return;
    }
    // The bar shows the elapsed milliseconds. With powerUpMs 2000 and 1500 remaining, it shows
    // 500.
    postProgress(BurnProgressEvent::Value, int(std::clamp<int64_t>(powerUpMs - remainingMs(), 0, powerUpMs)));
    if (probing)
        probe(link);
    // On the turn the delay ends, a due probe is still sent. Erase follows whatever the probe's
    // outcome.
    if (passed)
        setState(Erase, image);
}

// The probes' answers do not count, but a board that refuses them or
// answers noise is told so and probed once a second, not at once.
void BurnThread::probe(BootloaderLink& link)
{
    // Whole seconds by integer division, used only in the messages.
    const int64_t seconds = stepDeadlineMs / 1000;
    switch (link.probe()) {
    case BootloaderLink::Outcome::Accepted:
    case BootloaderLink::Outcome::NoAnswer: return;
    case BootloaderLink::Outcome::Refused:
        postError(tr("The device refused the power-up probe; probing again in %1 s").arg(seconds));
        break;
    case BootloaderLink::Outcome::Unreadable:
        postError(unreadableAskingAgain().arg(tr("the power-up probe")).arg(seconds));
        break;
    }
    // Accepted and NoAnswer returned above, so only a refusal or noise postpones the next probe.
    m_probeAgain = m_clock->nanoseconds() + linkMilliseconds(stepDeadlineMs);
}

// A refused command is asked again once per step's time, not at once: the
// board refuses in an instant, and a thousand refusals say no more than one.
bool BurnThread::pausedAfterRefusal()
{
    if (!m_refused)
        return false;
    // While the pause runs, the step is skipped and the thread sleeps. Once it passes, the flag is
    // cleared and the retried command gets a fresh deadline.
    if (!deadlinePassed()) {
        QThread::msleep(idleMs);
        return true;
    }
    m_refused = false;
    setDeadline(stepDeadlineMs);
    return false;
}

bool BurnThread::refusalSpendsTheLastRetry()
{
    // m_retries counts refusals and unreadable answers alike. If maxRetries were 3, the fourth one
    // would give up with m_retries at 4.
    if (++m_retries > maxRetries)
        return true;
    m_refused = true;
    setDeadline(stepDeadlineMs);
    return false;
}

void BurnThread::eraseStep(FirmwareImage& image, BootloaderLink& link)
{
    if (pausedAfterRefusal())
        return;
    switch (link.erase()) {
    case BootloaderLink::Outcome::Refused: eraseRefused(image); return;
    case BootloaderLink::Outcome::Unreadable: answerUnreadable(tr("the erase"), image); return;
    case BootloaderLink::Outcome::NoAnswer: retryOrGiveUp(tr("Erase"), image); return;
    case BootloaderLink::Outcome::Accepted: break;
    }
    // setState does not reset m_erases, so it counts every erase of the run and bounds the erase
    // and blank-check loop.
    ++m_erases;
    postLog(tr("Erase successful"));
    setState(BlankCheck, image);
}

void BurnThread::eraseRefused(FirmwareImage& image)
{
    // %1 is filled with the setting's name here. %2 is left open for askAgainLater, which fills it
    // with the seconds or the retry count.
    const QString guard = QLatin1String(eraseGuardSetting);
    askAgainLater(tr("The device refused the erase (erase guard setting \"%1\"); asking again in %2 s").arg(guard),
                  tr("The device refused the erase %2 times; the run is given up. Check the erase guard setting \"%1\"")
                      .arg(guard),
                  image);
}

bool BurnThread::nextBlock(FirmwareImage& image)
{
    // After a failed command m_advance is false, so the same block is asked for again.
    if (!m_advance)
        return true;
    return image.blocks.next(blockSize);
}

QString BurnThread::blockText(const FirmwareImage& image) const
{
    // The address is shown as five hex digits and the size as three: address 0x1200 with 256 bytes
    // reads "01200:100".
    return QStringLiteral("%1:%2").arg(image.blocks.address(), 5, 16, QLatin1Char('0'))
        .arg(image.blocks.bytes().size(), 3, 16, QLatin1Char('0'));
}

void BurnThread::blankCheckStep(FirmwareImage& image, BootloaderLink& link)
{
    if (pausedAfterRefusal())
        return;
    // Running out of blocks with none found non-blank means the device is blank.
    if (!nextBlock(image)) {
        postLog(tr("Blank check complete, device is blank"));
        setState(Program, image);
        return;
    }
    postProgress(BurnProgressEvent::Value, int(image.blocks.address()));
    const BootloaderLink::BlankCheck check = link.blankCheck(image.blocks.address(), uint32_t(image.blocks.bytes().size()));
    m_advance = check.outcome == BootloaderLink::Outcome::Accepted;
    switch (check.outcome) {
    case BootloaderLink::Outcome::Accepted: break;
    case BootloaderLink::Outcome::Refused:
        blockRefused(tr("The device refused the blank check of memory block %1; asking again in %2 s"),
                     tr("The device refused the blank check of memory block %1 %2 times; the run is given up"), image);
        return;
    case BootloaderLink::Outcome::Unreadable:
        answerUnreadable(tr("the blank check of memory block %1").arg(blockText(image)), image);
        return;
    case BootloaderLink::Outcome::NoAnswer: retryOrGiveUp(tr("Blank check of %1").arg(blockText(image)), image); return;
    }
    stepSucceeded();
    if (check.blank)
        return;
    postError(tr("Found bad memory block %1").arg(blockText(image)));
    // A block that is still not blank sends the run back to Erase, until the erases of this run
    // exceed maxRetries.
    if (m_erases > maxRetries) {
        postError(tr("The device is still not blank after %1 erases").arg(m_erases));
        finish(false, image);
        return;
    }
    setState(Erase, image);
}

void BurnThread::programStep(FirmwareImage& image, BootloaderLink& link)
{
    if (pausedAfterRefusal())
        return;
    if (!nextBlock(image)) {
        postLog(tr("Programming complete"));
        setState(Verify, image);
        return;
    }
    postProgress(BurnProgressEvent::Value, int(image.blocks.address()));
    const BootloaderLink::Outcome outcome = link.write(image.blocks.address(), image.blocks.bytes());
    m_advance = outcome == BootloaderLink::Outcome::Accepted;
    switch (outcome) {
    // Success returns here. Silence falls through to the error and the timed retry below.
    case BootloaderLink::Outcome::Accepted: stepSucceeded(); return;
    case BootloaderLink::Outcome::Refused:
        blockRefused(tr("The device refused to write memory block %1; asking again in %2 s"),
                     tr("The device refused to write memory block %1 %2 times; the run is given up"), image);
        return;
    case BootloaderLink::Outcome::Unreadable:
        answerUnreadable(tr("the write of memory block %1").arg(blockText(image)), image);
        return;
    case BootloaderLink::Outcome::NoAnswer: break;
    }
    postError(tr("Error while writing memory block %1").arg(blockText(image)));
    retryOrGiveUp(tr("Writing memory block %1").arg(blockText(image)), image);
}

void BurnThread::blockRefused(const QString& askingAgain, const QString& givenUp, FirmwareImage& image)
{
    // The block text fills %1 of both texts, leaving %2 for the seconds or the count.
    askAgainLater(askingAgain.arg(blockText(image)), givenUp.arg(blockText(image)), image);
}

void BurnThread::askAgainLater(const QString& askingAgain, const QString& givenUp, FirmwareImage& image)
{
    if (refusalSpendsTheLastRetry()) {
        // m_retries fills the remaining placeholder of the given-up text.
        postError(givenUp.arg(m_retries));
        finish(false, image);
        return;
    }
    postError(askingAgain.arg(stepDeadlineMs / 1000));
}

QString BurnThread::unreadableAskingAgain()
{
    // The text is returned with %1 for the request and %2 for the seconds still open. probe()
    // fills both directly, while answerUnreadable leaves %2 to askAgainLater.
    return tr("The device's answer to %1 cannot be read; asking again in %2 s");
}

void BurnThread::answerUnreadable(const QString& request, FirmwareImage& image)
{
    // An unreadable answer is paced and counted like a refusal, against the same m_retries.
    askAgainLater(unreadableAskingAgain().arg(request),
                  tr("The device's answer to %1 could not be read %2 times; the run is given up").arg(request), image);
}

void BurnThread::verifyStep(FirmwareImage& image, BootloaderLink& link)
{
    if (pausedAfterRefusal())
        return;
    if (!nextBlock(image)) {
        // A board that does not hold the image is not reset into it.
        if (m_mismatch) {
            finish(false, image);
            return;
        }
        postLog(tr("Verification successful"));
        setState(Reset, image);
        return;
    }
    postProgress(BurnProgressEvent::Value, int(image.blocks.address()));
    const BootloaderLink::ReadBack read = link.read(image.blocks.address(), uint32_t(image.blocks.bytes().size()));
    m_advance = read.outcome == BootloaderLink::Outcome::Accepted;
    switch (read.outcome) {
    case BootloaderLink::Outcome::Accepted: break;
    case BootloaderLink::Outcome::Refused:
        blockRefused(tr("The device refused to read back memory block %1; asking again in %2 s"),
                     tr("The device refused to read back memory block %1 %2 times; the run is given up"), image);
        return;
    case BootloaderLink::Outcome::Unreadable:
        answerUnreadable(tr("the read-back of memory block %1").arg(blockText(image)), image);
        return;
    case BootloaderLink::Outcome::NoAnswer:
        postError(tr("Error while verifying %1").arg(blockText(image)));
        retryOrGiveUp(tr("Verifying %1").arg(blockText(image)), image);
        return;
    }
    stepSucceeded();
    // Compared byte for byte. A mismatch is logged and marked, and verification goes on with the
    // next block.
    if (read.bytes != image.blocks.bytes()) {
        postError(tr("Data no match %1").arg(blockText(image)));
        m_mismatch = true;
    }
}

void BurnThread::retryOrGiveUp(const QString& step, FirmwareImage& image)
{
    // Before the deadline, silence costs nothing: the next turn asks again at once for the same
    // block. Each passed deadline spends one retry and starts a new one.
    if (!deadlinePassed())
        return;
    if (++m_retries <= maxRetries) {
        setDeadline(stepDeadlineMs);
        return;
    }
    postError(tr("%1: no valid answer from the device within %2 s, %3 times; the run is given up")
                  .arg(step)
                  .arg(stepDeadlineMs / 1000)
                  .arg(m_retries));
    finish(false, image);
}

void BurnThread::stepSucceeded()
{
    // An answered command clears the retry count, and the next command gets a full step time.
    m_retries = 0;
    setDeadline(stepDeadlineMs);
}

// Texts are rich text for the log; what comes from outside is escaped where it is put in.
void BurnThread::postLog(const QString& text)
{
    // Every message goes to parent() as a posted event, so this thread never calls the dialog's
    // widgets.
    postEventAcross(parent(), new BurnMessageEvent(BurnMessageEvent::Log, text));
}

void BurnThread::postError(const QString& text)
{
    postEventAcross(parent(), new BurnMessageEvent(BurnMessageEvent::Error, text));
}

void BurnThread::postLabel(const QString& text)
{
    postEventAcross(parent(), new BurnMessageEvent(BurnMessageEvent::StateLabel, text));
}

void BurnThread::postProgress(int kind, int value)
{
    postEventAcross(parent(), new BurnProgressEvent(kind, value));
}

void BurnThread::setDeadline(int64_t milliseconds)
{
    // never is kept as it is instead of being added to the clock's time.
    m_deadline = milliseconds == never ? never : m_clock->nanoseconds() + linkMilliseconds(milliseconds);
}

bool BurnThread::deadlinePassed() const
{
    return m_clock->nanoseconds() >= m_deadline;
}

int64_t BurnThread::remainingMs() const
{
    if (m_deadline == never)
        return never;
    // The nanoseconds left are divided by one millisecond's span on the clock. Once the deadline
    // has passed, the result is 0.
    return std::max<int64_t>(0, (m_deadline - m_clock->nanoseconds()) / linkMilliseconds(1));
}

} // namespace firmware
