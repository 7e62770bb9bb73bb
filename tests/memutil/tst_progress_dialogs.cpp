// The task windows: sizes and times as text, the plain progress window, and
// the copy window's counts, speed and time left; neither closes from its frame.
#include "memutil/CopyProgressDialog.h"
#include "memutil/ProgressDialog.h"
#include "tests/support/TestMain.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using memutil::CopyProgressDialog;
using memutil::ProgressDialog;

namespace {

// A calendar the test moves on.
struct SteppingCalendar : CalendarClock {
    // Starts at a fixed moment; now() returns whatever the test last set, so time only moves when
    // a test calls addSecs on it.
    QDateTime time = QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8));
    QDateTime now() const override { return time; }
};

// Reads the text of the child label whose object name matches, so the dialog's label names are
// part of what these tests rely on.
QString labelText(QWidget& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QLatin1String(name))->text();
}

QProgressBar* bar(QWidget& dialog, const char* name)
{
    return dialog.findChild<QProgressBar*>(QLatin1String(name));
}

// Presses the Cancel button of the dialog's button box with the left mouse button, the way a user
// would.
void clickCancel(QWidget& dialog)
{
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

} // namespace

class ProgressDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void durations_data();
    void durations();
    void plainWindowRangesAndCancel();
    void windowsStayOpenWhenClosedFromTheFrame();
    void copyWindowShowsSpeedAfterTenSeconds();
    void copyWindowWithNothingCopiedShowsNoTimeLeft();
    void copyWindowCountsFiles();
    void barsScaleBeyondWhatABarHolds();
};

// The rows mark the unit edges: exactly 1024 still counts as bytes and 1025 becomes 1.00 Kb, since
// 1025/1024 rounds to two decimals. Gb is the largest unit, so 5 TiB reads 5120.00 Gb.
void ProgressDialogsTest::sizes_data()
{
    QTest::addColumn<double>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "0.00 b";
    QTest::newRow("1024 stays bytes") << 1024.0 << "1024.00 b";
    QTest::newRow("1025") << 1025.0 << "1.00 Kb";
    QTest::newRow("1536") << 1536.0 << "1.50 Kb";
    QTest::newRow("3 MiB") << 3.0 * 1024 * 1024 << "3.00 Mb";
    QTest::newRow("5 TiB in Gb") << 5.0 * 1024 * 1024 * 1024 * 1024 << "5120.00 Gb";
}

void ProgressDialogsTest::sizes()
{
    QFETCH(double, bytes);
    QFETCH(QString, text);
    QCOMPARE(memutil::formatSize(bytes), text);
}

// Under a minute only seconds show. Under an hour minutes and seconds show. From an hour on,
// seconds are dropped: 90061 s is 25 h 1 min 1 s and reads "25 hours 1 mins".
void ProgressDialogsTest::durations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("59") << qint64(59) << "59 s";
    QTest::newRow("60") << qint64(60) << "1 mins 0 s";
    QTest::newRow("3599") << qint64(3599) << "59 mins 59 s";
    QTest::newRow("3600") << qint64(3600) << "1 hours 0 mins";
    QTest::newRow("90061") << qint64(90061) << "25 hours 1 mins";
}

void ProgressDialogsTest::durations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(memutil::formatDuration(seconds), text);
}

void ProgressDialogsTest::plainWindowRangesAndCancel()
{
    ProgressDialog dialog;
    dialog.show();
    // The plain window is expected at exactly 400 by 100 once shown.
    QCOMPARE(dialog.size(), QSize(400, 100));
    // The bounds are given high first, and the bar must still end up with minimum 0 and maximum 5.
    dialog.setRange(5, 0);
    QCOMPARE(dialog.findChild<QProgressBar*>()->minimum(), 0);
    QCOMPARE(dialog.findChild<QProgressBar*>()->maximum(), 5);
    dialog.setValue(2);
    // advance adds to the current value: 2 + 1 = 3.
    dialog.advance(1);
    QCOMPARE(dialog.value(), 3);
    dialog.setLabelText(QStringLiteral("Read tool version..."));
    QCOMPARE(dialog.labelText(), QStringLiteral("Read tool version..."));
    // Both the Cancel click and Escape must each raise requestToBreak exactly once, so the count
    // goes 1 then 2.
    QSignalSpy cancelled(&dialog, &ProgressDialog::requestToBreak);
    clickCancel(dialog);
    QCOMPARE(cancelled.size(), 1);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QCOMPARE(cancelled.size(), 2);
    // Breaking is the task's to do: the window stays until the task goes.
    QVERIFY(dialog.isVisible());
}

void ProgressDialogsTest::windowsStayOpenWhenClosedFromTheFrame()
{
    ProgressDialog plain;
    CopyProgressDialog copy;
    // For both window kinds, close() must report failure and leave the window shown.
    for (QDialog* dialog : {static_cast<QDialog*>(&plain), static_cast<QDialog*>(&copy)}) {
        dialog->show();
        QVERIFY(!dialog->close());
        QVERIFY(dialog->isVisible());
    }
}

void ProgressDialogsTest::copyWindowShowsSpeedAfterTenSeconds()
{
    auto calendar = std::make_shared<SteppingCalendar>();
    CopyProgressDialog dialog(calendar);
    QCOMPARE(dialog.minimumSize(), QSize(400, 180));
    // Two files and 4096 bytes in all; the title is the text the speed label starts from.
    dialog.start(QStringLiteral("Copying"), 2, 4096);
    dialog.startFile(QStringLiteral("GAMA"), QStringLiteral("Current project"), 2048);
    QCOMPARE(labelText(dialog, "lblFrom"), QStringLiteral("GAMA"));
    QCOMPARE(labelText(dialog, "lblTo"), QStringLiteral("Current project"));
    // At 9 s the window is still short of ten seconds, so the speed label and the title show only
    // "Copying". The sizes read 1024 of 4096 bytes as "1024.00 b / 4.00 Kb".
    calendar->time = calendar->time.addSecs(9);
    dialog.setProgress(1024);
    QCOMPARE(labelText(dialog, "lblSpeed"), QStringLiteral("Copying"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Copying"));
    QCOMPARE(labelText(dialog, "lblTotalSizes"), QStringLiteral("1024.00 b / 4.00 Kb"));
    calendar->time = calendar->time.addSecs(1);
    dialog.setProgress(1536);
    // 1536 bytes in 10 s: 154 b/s; 2560 bytes left take 16.7 s.
    QCOMPARE(labelText(dialog, "lblSpeed"), QStringLiteral("Copying 154.00 b/s, 17 s"));
    QCOMPARE(dialog.windowTitle(), labelText(dialog, "lblSpeed"));
    // Only one file has started, so the current and total bars hold the same 1536.
    QCOMPARE(bar(dialog, "pbCurrent")->value(), 1536);
    QCOMPARE(bar(dialog, "pbTotal")->value(), 1536);
}

// After ten seconds without a byte no time left can be told.
void ProgressDialogsTest::copyWindowWithNothingCopiedShowsNoTimeLeft()
{
    auto calendar = std::make_shared<SteppingCalendar>();
    CopyProgressDialog dialog(calendar);
    dialog.start(QStringLiteral("Copying"), 1, 1000);
    // At 12 s, past the ten second mark, the speed is shown even though it is 0.00 b/s, and the
    // time left reads "--".
    calendar->time = calendar->time.addSecs(12);
    dialog.setProgress(0);
    QCOMPARE(labelText(dialog, "lblSpeed"), QStringLiteral("Copying 0.00 b/s, --"));
}

void ProgressDialogsTest::copyWindowCountsFiles()
{
    CopyProgressDialog dialog;
    // Before start, both counts are 0. After start, the first file counts as file 1 of 3, so the
    // number shown is the file in progress.
    QCOMPARE(labelText(dialog, "lblTotalCounts"), QStringLiteral("0 / 0"));
    dialog.start(QStringLiteral("Copying"), 3, 300);
    QCOMPARE(labelText(dialog, "lblTotalCounts"), QStringLiteral("1 / 3"));
    dialog.startFile(QStringLiteral("A"), QStringLiteral("Current project"), 100);
    dialog.setProgress(100);
    dialog.fileDone();
    dialog.startFile(QStringLiteral("B"), QStringLiteral("Current project"), 200);
    dialog.setProgress(50);
    QCOMPARE(labelText(dialog, "lblTotalCounts"), QStringLiteral("2 / 3"));
    // The total bar adds the finished file's bytes to the current ones: 100 + 50 = 150. The
    // current bar's maximum is the current file's 200 bytes.
    QCOMPARE(bar(dialog, "pbTotal")->value(), 150);
    QCOMPARE(bar(dialog, "pbCurrent")->maximum(), 200);
    QSignalSpy cancelled(&dialog, &CopyProgressDialog::requestToBreak);
    clickCancel(dialog);
    QCOMPARE(cancelled.size(), 1);
}

void ProgressDialogsTest::barsScaleBeyondWhatABarHolds()
{
    CopyProgressDialog dialog;
    // 6 GiB is more than a QProgressBar's int range holds, so the bars must scale. Half the bytes
    // has to land at half of whatever maximum each bar got.
    const std::uint64_t total = std::uint64_t(6) << 30;   // 6 GiB
    dialog.start(QStringLiteral("Copying"), 1, total);
    dialog.startFile(QStringLiteral("GAMA"), QStringLiteral("Current project"), total);
    dialog.setProgress(total / 2);
    for (const char* name : {"pbCurrent", "pbTotal"}) {
        const QProgressBar* progress = bar(dialog, name);
        QVERIFY(progress->maximum() > 0);
        QCOMPARE(progress->value(), progress->maximum() / 2);
    }
    // The size text stays exact while the bars scale: 3 GiB of 6 GiB reads "3.00 Gb / 6.00 Gb".
    QCOMPARE(labelText(dialog, "lblTotalSizes"), QStringLiteral("3.00 Gb / 6.00 Gb"));
}

VELMORA_TEST_MAIN(ProgressDialogsTest)
#include "tst_progress_dialogs.moc"
