#pragma once

#include "base/CalendarClock.h"
#include "memutil/TaskWindow.h"

#include <QDateTime>

#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;

namespace memutil {

// "1.50 Kb": the size in the largest unit it exceeds (b, Kb, Mb, Gb), two decimals.
QString formatSize(double bytes);
// "59 s", "1 mins 0 s", "1 hours 0 mins".
QString formatDuration(std::int64_t seconds);

// The copy tasks' window: the current file, counts, sizes, transfer speed
// and the time left. Bars of any size are scaled to what a progress bar holds.
class CopyProgressDialog : public TaskWindow {
    Q_OBJECT
public:
    // Speed and time left show once this much time has passed.
    static constexpr int speedDelaySeconds = 10;

    explicit CopyProgressDialog(std::shared_ptr<const CalendarClock> clock = systemCalendarClock(),
                                QWidget* parent = nullptr);

    void start(const QString& baseText, int files, std::uint64_t expectedBytes);
    void startFile(const QString& from, const QString& to, std::uint64_t fileBytes);
    void setProgress(std::uint64_t fileBytes);
    void fileDone();

protected:
    void changeEvent(QEvent* event) override;

private:
    struct ScaledBar {
        QProgressBar* bar;
        int shift = 0;
        std::uint64_t maximum = 0;

        void setMaximum(std::uint64_t bytes);
        void setValue(std::uint64_t bytes);
    };

    QString speedText(std::uint64_t total) const;

    std::shared_ptr<const CalendarClock> clock;
    QLabel* lblSpeed;
    QLabel* lblFrom;
    QLabel* lblTo;
    QLabel* lblTotalCounts;
    QLabel* lblTotalSizes;
    QLabel* fromCaption;
    QLabel* toCaption;
    ScaledBar current;
    ScaledBar total;
    QDateTime startTime;
    QString baseText;
    int fileIndex = 0;
    int fileCount = 0;
    std::uint64_t currentBytes = 0;
    std::uint64_t finishedBytes = 0;
    std::uint64_t expectedBytes = 0;
};

} // namespace memutil
