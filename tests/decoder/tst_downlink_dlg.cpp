// The downlink dialog on a clock the test moves: the schedule of each mode,
// what it tells the operator at each moment, the end of a run, and the
// timeline drawn offscreen.
#include "decoder/gui/DownlinkDlg.h"
#include "decoder/gui/DownlinkPlotWidget.h"

#include "tests/support/DecoderTestClocks.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using testsupport::ModalAnswerer;

using Times = std::vector<double>;
// Registers the vector of seconds with Qt's meta-type system, so QTest::addColumn<Times> and
// QFETCH can carry a whole schedule in one data row.
Q_DECLARE_METATYPE(Times)

namespace {

// A dialog whose time stands still until the test moves it. The dialog reads the shared manual
// clock, its own timer is silenced, and tickAt both moves the clock and calls onTimer, so each
// check sees exactly one tick at a known moment.
struct Downlink {
    Downlink()
    {
        dialog.setClock(clock);
        // The test moves the clock and ticks itself.
        dialog.findChild<QTimer*>()->blockSignals(true);
    }
    // Takes the pump state from the one label set in 28-point type. Returns an empty string if no
    // label has that size, which fails the comparisons.
    QString pumps() const
    {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            if (label->font().pointSize() == 28)
                return label->text();
        return {};
    }
    int countdown() const { return dialog.findChild<QLCDNumber*>()->intValue(); }
    // The tests rely on the first push button found being the one that starts and closes.
    QPushButton* startButton() const { return dialog.findChild<QPushButton*>(); }
    // To `seconds` after the start, then one tick.
    void tickAt(double seconds)
    {
        // The clock moves by the difference from the last target, both rounded to whole
        // milliseconds, so targets never drift. tickAt(4.6) after 0 moves it 4600 ms, and a later
        // tickAt(15.06) another 10460 ms.
        clock->advanceMs(int64_t(std::llround(seconds * 1000.0)) - elapsedMs);
        elapsedMs = int64_t(std::llround(seconds * 1000.0));
        // Called directly because the constructor blocked the timer's signals.
        dialog.onTimer();
    }

    // Declared before the dialog, so it is built first and destroyed last.
    std::shared_ptr<ManualDecoderClock> clock = std::make_shared<ManualDecoderClock>();
    DownlinkDlg dialog;
    // Milliseconds the clock has been moved since the run began. Tests reset it to 0 when a new
    // run starts.
    int64_t elapsedMs = 0;
};

// Schedules match when they have the same length and each time lies within 0.5 ms of its expected
// value. A failure prints the actual time to four decimals.
void compareTimes(const Times& actual, const Times& expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        QVERIFY2(std::fabs(actual[i] - expected[i]) < 5e-4, qPrintable(QString::number(actual[i], 'f', 4)));
}

// Maps a time to a column by the contents rect less 16 px at each side, spread over span seconds.
// With a 600 px rect the area is 568 px wide, so 35 s of 417.517 lands at 16 + int(47.6) = 63.
QColor pixel(const QImage& image, double seconds, int y, const DownlinkPlotWidget& plot)
{
    const QRect plotRect = plot.contentsRect().adjusted(16, 0, -16, 0);
    const int x = plotRect.left() + int(seconds * plotRect.width() / plot.span());
    return image.pixelColor(x, y);
}

} // namespace

class DownlinkDlgTest : public QObject {
    Q_OBJECT
private slots:
    void scheduleOfEachMode_data();
    void scheduleOfEachMode();
    void tellsWhenToSwitch_data();
    void tellsWhenToSwitch();
    void completedRunAsksForTheMode();
    void closeWhileRunning();
    void commandChangedWhileRunning();
    void axisStep_data();
    void axisStep();
    void timelineDrawsSlotsAndElapsedTime();
};

void DownlinkDlgTest::scheduleOfEachMode_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Times>("times");
    // After the first 15 s the preamble steps by about 41.38 s. Each mode then adds a pair 60 s
    // apart, and mode 4's pair starts 180 s after mode 1's.
    const Times preamble{15.0, 56.379, 97.759, 139.138};
    Times one = preamble;
    one.insert(one.end(), {210.517, 270.517});
    Times four = preamble;
    four.insert(four.end(), {390.517, 450.517});
    QTest::newRow("mode 1") << 0 << one;
    QTest::newRow("mode 4") << 3 << four;
}

void DownlinkDlgTest::scheduleOfEachMode()
{
    QFETCH(int, index);
    QFETCH(Times, times);
    DownlinkDlg dialog;
    QCOMPARE(dialog.windowTitle(), QString("Downlink Procedures"));
    for (QComboBox* box : dialog.findChildren<QComboBox*>())
        if (box->isEnabled())
            box->setCurrentIndex(index);
    QCOMPARE(dialog.mode(), uint32_t(index + 1));
    compareTimes(dialog.switchTimes(), times);
    // The plot leaves the last "on" open.
    compareTimes(dialog.plot()->switchTimes(), Times(times.begin(), times.end() - 1));
    // Label 1 spans 27 s either side of 210.517, and the span ends 27 s after 390.517. The same
    // values are checked for both rows.
    const auto& labels = dialog.plot()->labels();
    QCOMPARE(labels.size(), size_t(5));
    QCOMPARE(labels[0].text, QString("ModeNumber"));
    QCOMPARE(labels[4].text, QString("#4"));
    QVERIFY(std::fabs(labels[1].start - 183.517) < 5e-4);
    QVERIFY(std::fabs(labels[1].end - 237.517) < 5e-4);
    QVERIFY(std::fabs(dialog.plot()->span() - 417.517) < 5e-4);
}

// The countdown is the time left to the next switch, to the nearest second. At 140 s, 210.517 −
// 140 = 70.517 shows as 71; at 4.6 s, 10.4 shows as 10.
void DownlinkDlgTest::tellsWhenToSwitch_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("pumps");
    QTest::addColumn<int>("countdown");
    QTest::newRow("at the start") << 0.0 << "Off" << 15;
    QTest::newRow("falling from 15") << 4.6 << "Off" << 10;
    // At exactly 15 s the switch has not happened yet, so the pumps stay Off with 0 left. At 15.06
    // s they are On, with 41.319 s shown as 41.
    QTest::newRow("exactly at the first switch") << 15.0 << "Off" << 0;
    QTest::newRow("just after it") << 15.06 << "On" << 41;
    QTest::newRow("second off slot") << 100.0 << "On" << 39;
    QTest::newRow("before the command") << 140.0 << "Off" << 71;
    QTest::newRow("pumps on for the command") << 250.0 << "On" << 21;
}

void DownlinkDlgTest::tellsWhenToSwitch()
{
    QFETCH(double, seconds);
    QFETCH(QString, pumps);
    QFETCH(int, countdown);
    Downlink downlink;
    QCOMPARE(downlink.pumps(), QString("Off"));
    QCOMPARE(downlink.countdown(), 15);
    downlink.startButton()->click();
    QVERIFY(downlink.dialog.isRunning());
    QCOMPARE(downlink.startButton()->text(), QString("&Close"));
    downlink.tickAt(seconds);
    QCOMPARE(downlink.pumps(), pumps);
    QCOMPARE(downlink.countdown(), countdown);
    QVERIFY(std::fabs(downlink.dialog.plot()->position() - seconds) < 1e-3);
}

void DownlinkDlgTest::completedRunAsksForTheMode()
{
    Downlink downlink;
    downlink.dialog.show();
    downlink.startButton()->click();
    ModalAnswerer answers;
    answers.clickNext(QMessageBox::No);
    downlink.tickAt(270.6);
    QCOMPARE(answers.seen(), QStringList{"Downlink Procedures|Downlink completed. Shall we change to mode #1?"});
    QCOMPARE(downlink.pumps(), QString("Done"));
    QVERIFY(!downlink.dialog.isRunning());
    QVERIFY(downlink.dialog.isVisible());

    // The button starts a new run from zero.
    downlink.startButton()->click();
    QVERIFY(downlink.dialog.isRunning());
    // Zeroing this makes tickAt(1.0) move the clock 1000 ms past where the last run stopped, which
    // is 1 s into the new run.
    downlink.elapsedMs = 0;
    downlink.tickAt(1.0);
    QCOMPARE(downlink.pumps(), QString("Off"));
    QCOMPARE(downlink.countdown(), 14);

    answers.clickNext(QMessageBox::Yes);
    downlink.tickAt(300.0);
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(downlink.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!downlink.dialog.isVisible());
}

void DownlinkDlgTest::closeWhileRunning()
{
    Downlink downlink;
    downlink.dialog.show();
    downlink.startButton()->click();
    downlink.tickAt(20.0);
    downlink.startButton()->click();
    QVERIFY(!downlink.dialog.isRunning());
    QCOMPARE(downlink.dialog.result(), int(QDialog::Accepted));
}

void DownlinkDlgTest::commandChangedWhileRunning()
{
    Downlink downlink;
    downlink.startButton()->click();
    downlink.tickAt(200.0);
    QCOMPARE(downlink.countdown(), 11);   // mode 1 switches on at 210.517
    for (QComboBox* box : downlink.dialog.findChildren<QComboBox*>())
        if (box->isEnabled())
            box->setCurrentIndex(2);
    // Changing the mode mid-run keeps the run's clock, so at 201 s the countdown aims at mode 3's
    // 330.517.
    downlink.tickAt(201.0);
    QCOMPARE(downlink.countdown(), 130);   // mode 3 at 330.517, on the same clock
    QCOMPARE(downlink.pumps(), QString("Off"));
}

void DownlinkDlgTest::axisStep_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("step");
    QTest::newRow("wide") << 2000 << 417.517 << 10;
    QTest::newRow("dialog width") << 500 << 417.517 << 60;
    QTest::newRow("narrow: 120 s") << 200 << 417.517 << 120;
    // At 100 px over 417.517 s, a 120 s step covers only about 28.7 px, and the expected step
    // falls back to 1.
    QTest::newRow("too narrow even for 120 s: 1 s") << 100 << 417.517 << 1;
    QTest::newRow("no width") << 0 << 417.517 << 1;
}

void DownlinkDlgTest::axisStep()
{
    QFETCH(int, width);
    QFETCH(double, span);
    QFETCH(int, step);
    QCOMPARE(DownlinkPlotWidget::axisStep(width, width / span, 30), step);
}

void DownlinkDlgTest::timelineDrawsSlotsAndElapsedTime()
{
    DownlinkPlotWidget plot;
    plot.resize(600, plot.sizeHint().height());
    DownlinkDlg schedule;
    plot.setSchedule(schedule.plot()->switchTimes(), schedule.plot()->labels());
    plot.setPosition(100.0);
    const QImage image = plot.grab().toImage();
    const int th = plot.fontMetrics().boundingRect("88:88").height();
    const int pumpRow = 16 + th + 6 + th;    // inside the 3-line pump row
    const int elapsedRow = image.height() - 4; // below the axis text
    // 180 s lies after the preamble's last switch at 139.138 and before either mode's command, and
    // 35 s lies inside the first slot, 15 to 56.379 s.
    const QColor background = pixel(image, 180.0, pumpRow, plot);
    const QColor pumpsOn = pixel(image, 35.0, pumpRow, plot);
    QVERIFY2(pumpsOn != background, qPrintable(pumpsOn.name()));
    QVERIFY(pumpsOn.red() > pumpsOn.blue());
    QCOMPARE(pixel(image, 80.0, pumpRow, plot), background);   // pumps off
    QCOMPARE(pixel(image, 120.0, pumpRow, plot), pumpsOn);     // second on slot
    QCOMPARE(pixel(image, 400.0, pumpRow, plot), pumpsOn);     // the last "on" stays open
    // The position is 100 s, so 50 s lies in the elapsed part of the bottom row and 150 s does
    // not.
    const QColor elapsed = pixel(image, 50.0, elapsedRow, plot);
    QVERIFY(elapsed.blue() > elapsed.red());
    QCOMPARE(pixel(image, 150.0, elapsedRow, plot), background);
}

VELMORA_TEST_MAIN(DownlinkDlgTest)
#include "tst_downlink_dlg.moc"
