/*
 * Progress window of the copy tasks. start() sets the run's file count, expected bytes and start
 * time. startFile() and setProgress() follow each file, and fileDone() folds the current file's
 * bytes into the finished total before the next startFile(). Every setProgress() refreshes both
 * bars, the counts, the sizes and a speed line that also becomes the window title. Byte counts are
 * 64-bit, so each bar scales its range down by a power of two to fit an int.
 */
#include "memutil/CopyProgressDialog.h"

#include "base/WidgetHelpers.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace memutil {

QString formatSize(double bytes)
{
    static const char* const units[] = {
        QT_TRANSLATE_NOOP("memutil::CopyProgressDialog", "b"), QT_TRANSLATE_NOOP("memutil::CopyProgressDialog", "Kb"),
        QT_TRANSLATE_NOOP("memutil::CopyProgressDialog", "Mb"), QT_TRANSLATE_NOOP("memutil::CopyProgressDialog", "Gb")};
    int unit = 0;
    // The loop divides only while the value is above 1024 and stops at Gb: 1536 gives "1.50 Kb",
    // exactly 1024 stays "1024.00 b", and 5 TiB reads "5120.00 Gb".
    while (bytes > 1024.0 && unit < 3) {
        bytes /= 1024.0;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(bytes, 0, 'f', 2).arg(CopyProgressDialog::tr(units[unit]));
}

QString formatDuration(std::int64_t seconds)
{
    if (seconds < 60)
        return CopyProgressDialog::tr("%1 s").arg(seconds);
    if (seconds < 3600)
        return CopyProgressDialog::tr("%1 mins %2 s").arg(seconds / 60).arg(seconds % 60);
    // Hours drop the seconds: 3725 s gives "1 hours 2 mins".
    return CopyProgressDialog::tr("%1 hours %2 mins").arg(seconds / 3600).arg(seconds % 3600 / 60);
}

void CopyProgressDialog::ScaledBar::setMaximum(std::uint64_t bytes)
{
    maximum = bytes;
    shift = 0;
    // Finds the smallest shift that brings the maximum within int range. For example, 5 GiB is
    // 5368709120 bytes; shifted by 1 it is still above INT_MAX, and shifted by 2 it is 1342177280,
    // so each bar step is 4 bytes.
    while ((bytes >> shift) > std::uint64_t(INT_MAX))
        ++shift;
    bar->setRange(0, int(bytes >> shift));
}

void CopyProgressDialog::ScaledBar::setValue(std::uint64_t bytes)
{
    // The value is clamped to the maximum so an overrun stays inside the bar's range, then shifted
    // by the same amount as the range.
    bar->setValue(int(std::min(bytes, maximum) >> shift));
}

CopyProgressDialog::CopyProgressDialog(std::shared_ptr<const CalendarClock> clock, QWidget* parent)
    : TaskWindow(parent)
    , clock(std::move(clock))
    , lblSpeed(new QLabel(this))
    , lblFrom(new QLabel(this))
    , lblTo(new QLabel(this))
    , lblTotalCounts(new QLabel(QStringLiteral("0 / 0"), this))
    , lblTotalSizes(new QLabel(this))
    , fromCaption(new QLabel(tr("From:"), this))
    , toCaption(new QLabel(tr("To:"), this))
    , current{new QProgressBar(this)}
    , total{new QProgressBar(this)}
{
    setObjectName(QStringLiteral("CopyProgressDialog"));
    nameWidgets({{lblSpeed, "lblSpeed"}, {lblFrom, "lblFrom"}, {lblTo, "lblTo"}, {lblTotalCounts, "lblTotalCounts"},
                 {lblTotalSizes, "lblTotalSizes"}, {current.bar, "pbCurrent"}, {total.bar, "pbTotal"}});
    lblSpeed->setAlignment(Qt::AlignCenter);
    lblTotalSizes->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFrom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    lblTo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* files = new QGridLayout;
    files->addWidget(fromCaption, 0, 0);
    files->addWidget(lblFrom, 0, 1);
    files->addWidget(toCaption, 1, 0);
    files->addWidget(lblTo, 1, 1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(lblTotalCounts);
    totals->addWidget(lblTotalSizes);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setCenterButtons(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSpeed);
    layout->addLayout(files);
    layout->addWidget(current.bar);
    layout->addWidget(total.bar);
    layout->addLayout(totals);
    layout->addWidget(buttons);
    resize(400, 200);
    setMinimumSize(400, 180);
    connect(buttons, &QDialogButtonBox::accepted, this, &CopyProgressDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CopyProgressDialog::reject);
}

void CopyProgressDialog::start(const QString& base, int files, std::uint64_t expected)
{
    baseText = base;
    fileCount = files;
    expectedBytes = expected;
    startTime = clock->now();
    finishedBytes = 0;
    fileIndex = 0;
    // The total bar is scaled once per run; the current bar gets a placeholder range of 100 until
    // startFile() sets the file's size.
    total.setMaximum(expected);
    total.setValue(0);
    lblFrom->clear();
    lblTo->clear();
    current.setMaximum(100);
    setProgress(0);
}

void CopyProgressDialog::startFile(const QString& from, const QString& to, std::uint64_t fileBytes)
{
    lblFrom->setText(from);
    lblTo->setText(to);
    current.setMaximum(fileBytes);
    setProgress(0);
}

void CopyProgressDialog::setProgress(std::uint64_t fileBytes)
{
    currentBytes = fileBytes;
    current.setValue(fileBytes);
    // fileIndex counts finished files, so the file in progress is shown as fileIndex + 1.
    lblTotalCounts->setText(QStringLiteral("%1 / %2").arg(fileIndex + 1).arg(fileCount));
    // Overall progress is the sum of the finished files plus the current file's bytes. fileDone()
    // must come before the next startFile(), or that file's bytes drop out of the total.
    const std::uint64_t copied = finishedBytes + fileBytes;
    total.setValue(copied);
    lblTotalSizes->setText(formatSize(double(copied)) + QStringLiteral(" / ") + formatSize(double(expectedBytes)));
    lblSpeed->setText(speedText(copied));
    setWindowTitle(lblSpeed->text());
}

QString CopyProgressDialog::speedText(std::uint64_t copied) const
{
    const qint64 elapsed = startTime.secsTo(clock->now());
    // During the first speedDelaySeconds only the base text shows; this also keeps elapsed above
    // zero for the division below.
    if (elapsed < speedDelaySeconds)
        return baseText;
    // Time left is the bytes still expected divided by the average speed. For example, 30 MB in 60
    // s is 0.5 MB/s; with 90 MB expected, 60 MB remain, which is 120 s, "2 mins 0 s". Copying past
    // the expected size counts as 0 left.
    const double speed = double(copied) / double(elapsed);
    // Nothing has come yet: no time left can be told.
    const QString left = speed <= 0.0 ? QStringLiteral("--")
                                      : formatDuration(std::llround(double(expectedBytes > copied ? expectedBytes - copied : 0) / speed));
    return tr("%1 %2/s, %3").arg(baseText, formatSize(std::round(speed)), left);
}

void CopyProgressDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Only the two captions hold fixed text; the other labels are rewritten on every progress
        // update.
        fromCaption->setText(tr("From:"));
        toCaption->setText(tr("To:"));
    }
    TaskWindow::changeEvent(event);
}

void CopyProgressDialog::fileDone()
{
    // This adds the last reported bytes of the current file, so the file's final setProgress()
    // must carry its full size for the totals to add up.
    finishedBytes += currentBytes;
    ++fileIndex;
}

} // namespace memutil
