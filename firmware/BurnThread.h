#pragma once

#include "comm/LinkClock.h"
#include "firmware/BootloaderLink.h"
#include "firmware/FirmwareImage.h"

#include <QString>
#include <QThread>

#include <memory>
#include <mutex>

namespace firmware {

// Writes a firmware file into a device board: waits for its bootloader, a
// power-up delay, erases, blank-checks, programs, verifies and resets it.
// Reports reach the parent (the dialog) only as posted BurnMessageEvent and
// BurnProgressEvent; the thread touches no widget.
class BurnThread : public QThread {
    Q_OBJECT
public:
    enum State : uint32_t {
        Stop = 0,
        WaitDevice = 1,
        PowerUpDelay = 2,
        Erase = 3,
        BlankCheck = 4,
        Program = 5,
        Verify = 7,
        Reset = 8,
    };

    static constexpr uint32_t blockSize = 512;
    static constexpr int64_t powerUpMs = 3000;
    // A command of a step that fails is sent again until the step's deadline;
    // each deadline that passes without success uses one retry, and when none
    // is left the run fails. A device that stays not blank is erased as often.
    static constexpr int64_t stepDeadlineMs = 1000;
    static constexpr int maxRetries = 3;
    // How long a turn rests while it waits for its deadline.
    static constexpr unsigned long idleMs = 5;

    // The clock times the steps; the answer clock times each answer of the
    // board within a step (both the steady clock unless a test drives them).
    explicit BurnThread(QObject* parent, std::shared_ptr<const LinkClock> clock = steadyLinkClock(),
                        std::shared_ptr<const LinkClock> answerClock = steadyLinkClock());
    ~BurnThread() override;

    void start(const QString& portName, const QString& fileName);
    // Breaks a run off: cancels the link's waiting I/O and waits for the thread.
    void stop();

protected:
    void run() override;

private:
    bool prepare(FirmwareImage& image, BootloaderLink& link);
    void turn(FirmwareImage& image, BootloaderLink& link);
    void setState(uint32_t state, FirmwareImage& image);
    void finish(bool succeeded, FirmwareImage& image);
    void enterBlockState(const QString& label, const FirmwareImage& image);
    void waitDevice(FirmwareImage& image, BootloaderLink& link);
    void powerUpStep(FirmwareImage& image, BootloaderLink& link);
    void probe(BootloaderLink& link);
    // While a refused command waits for the step's deadline: true, after a short rest.
    bool pausedAfterRefusal();
    // One refusal more: true when no retry is left; otherwise the command waits for the step's deadline.
    bool refusalSpendsTheLastRetry();
    void eraseStep(FirmwareImage& image, BootloaderLink& link);
    // The board refused the request (the version, the erase, a block's blank
    // check, write or read) or answered it unreadably: asked again at the
    // step's deadline, or the run fails once no retry is left. The texts keep
    // one place open: the seconds, or the count of times.
    void askAgainLater(const QString& askingAgain, const QString& givenUp, FirmwareImage& image);
    void eraseRefused(FirmwareImage& image);
    // The texts take the block and the seconds, or the block and the refusals.
    void blockRefused(const QString& askingAgain, const QString& givenUp, FirmwareImage& image);
    // The request names what was asked ("the erase").
    void answerUnreadable(const QString& request, FirmwareImage& image);
    static QString unreadableAskingAgain();
    void blankCheckStep(FirmwareImage& image, BootloaderLink& link);
    void programStep(FirmwareImage& image, BootloaderLink& link);
    void verifyStep(FirmwareImage& image, BootloaderLink& link);
    // Moves to the next block when the last step succeeded; false when there is none.
    bool nextBlock(FirmwareImage& image);
    QString blockText(const FirmwareImage& image) const;
    // After a failed command: the command is sent again, or the run fails once no retry is left.
    void retryOrGiveUp(const QString& step, FirmwareImage& image);
    void stepSucceeded();

    void postLog(const QString& text);
    void postError(const QString& text);
    void postLabel(const QString& text);
    void postProgress(int kind, int value);

    void setDeadline(int64_t milliseconds);
    bool deadlinePassed() const;
    int64_t remainingMs() const;

    std::shared_ptr<const LinkClock> m_clock;
    std::shared_ptr<const LinkClock> m_answerClock;
    QString m_portName;
    QString m_fileName;
    uint32_t m_state = Stop;
    int64_t m_deadline = 0;           // clock nanoseconds; INT64_MAX never passes
    bool m_advance = true;
    int m_retries = 0;                // deadlines passed in this step without success
    int m_erases = 0;                 // erases of this run
    bool m_refused = false;           // the step's command was refused or answered unreadably; asked again at the deadline
    int64_t m_probeAgain = 0;         // clock nanoseconds: the power-up probe after one refused or unreadable
    bool m_mismatch = false;          // a verified block read back different
    bool m_finished = false;          // the run came to its end, good or bad
    bool m_succeeded = false;         // ... verified and reset

    std::mutex m_linkMutex;           // the link pointer, for stop() from the GUI thread
    BootloaderLink* m_link = nullptr;
};

} // namespace firmware
