/*
 * Checks the timing that sequenceTiming works out from a parsed sequence, and the HTML summary
 * built from it. timingOf parses a text and returns its timing, or an empty timing on a parse
 * error. walkItems gets the same slot totals by moving the cursor over every item and recording
 * where each name starts. The tests compare the two, check the minutes-and-seconds text, the
 * shortening of long listings, and the error shown in each theme colour.
 */
#include "base/Theme.h"
#include "base/AsciiText.h"
#include "decoder/gui/MwdToolConfigHelpers.h"
#include "decoder/SequenceFormat.h"
#include "decoder/gui/SequenceTiming.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <map>

namespace {

SequenceTiming timingOf(const char* text)
{
    SequenceFormat format;
    if (!format.parse(text))
        return {};
    return sequenceTiming(format);
}

// The same figures the slow way: every item visited, one after the other.
struct Walked {
    uint64_t slotTotal = 0;
    uint64_t lastStart = 0;
    std::map<std::string, std::vector<uint64_t>> starts; // by lower-case name
};

// Starts are recorded before the item's own slots are added, so each one is the slot where that
// item begins. lastStart ends as the start of the final item.
Walked walkItems(const char* text)
{
    SequenceFormat format;
    Walked walked;
    if (!format.parse(text))
        return walked;
    // next() returns false past the last item, which ends the loop.
    for (const SequenceItem* item = format.currentItem(); item; item = format.next() ? format.currentItem() : nullptr) {
        std::string key;
        // Lower-cased so spellings that differ only in case count as one name, as the averages do.
        for (char c : item->name)
            key += lowerAscii(c);
        walked.starts[key].push_back(walked.slotTotal);
        walked.lastStart = walked.slotTotal;
        walked.slotTotal += itemSlots(*item);
    }
    return walked;
}

} // namespace

class TestSequenceTiming : public QObject {
    Q_OBJECT
private slots:
    // Seconds round to the nearest whole second, with halves rounding up. 83.5 gives 84, which
    // prints as 01:24. Minutes never roll over into hours, so 3599.6 prints as 60:00 and 6000 as
    // 100:00. Not-a-number prints as 00:00.
    void minutesAndSeconds_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:00";
        QTest::newRow("below half") << 0.4 << "00:00";
        QTest::newRow("half rounds up") << 0.5 << "00:01";
        QTest::newRow("83.5 s") << 83.5 << "01:24";
        QTest::newRow("just below an hour") << 3599.6 << "60:00";
        QTest::newRow("three digits of minutes") << 6000.0 << "100:00";
        QTest::newRow("not a number") << std::nan("") << "00:00";
        QTest::newRow("absurdly long") << 1e300 << "16666666666666:40";
    }

    void minutesAndSeconds()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(formatMinutesSeconds(seconds), text);
    }

    void repeatedToolFaceSummary()
    {
        // 6 data bits and parity in three symbols: 12 + 8 + 8 slots per item.
        const SequenceTiming timing = timingOf("20{aTFA:6:P}");
        // 20 items of 3 symbols each make 60 symbols, and 20 × 28 slots make 560 slots.
        QCOMPARE(timing.itemCount, uint64_t(20));
        QCOMPARE(timing.symbols, uint64_t(60));
        QCOMPARE(timing.slotCount, uint64_t(560));
        // More than 15 items, so the listing keeps the first six and the last one.
        QVERIFY(timing.elided);
        QCOMPARE(timing.lines.size(), size_t(7));
        // The last item starts after 19 whole items: 19 × 28 = 532.
        QCOMPARE(timing.lines.back().start, uint64_t(19 * 28));
        QCOMPARE(timing.averages.size(), size_t(1));
        QCOMPARE(timing.averages[0].interval, uint64_t(28));

        // 0.75 is seconds per slot. The 560 slots take 420 s, shown as 07:00, and the 28-slot
        // interval takes 21 s, shown as 00:21.
        const QString summary = MwdToolConfigHelpers::sequenceSummary("TSq1", "20{aTFA:6:P}", 0.75);
        QVERIFY(summary.startsWith("<p style='white-space:pre'><u>Tool Face / Logging Sequence: <b>TSq1</b></u>\n\n"));
        QVERIFY(summary.contains("Transmission time: <b>07:00</b> Total pulses: <b>60</b>"));
        QVERIFY(summary.contains("Average Update Time<pre>aTFA        00:21\n</pre>"));
        // The item listing is the first pre block; the averages block comes after it.
        const QString listing = summary.section("<pre>", 1, 1).section("</pre>", 0, 0);
        const QStringList lines = listing.split('\n', Qt::SkipEmptyParts);
        // Eight lines: the seven listed items plus the dots line, which sits before the last item.
        // The last item starts at 532 × 0.75 = 399 s, or 06:39.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines[1].left(21), "00:21  aTFA:o6.0:p   ");
        QCOMPARE(lines[6], ".....");
        QVERIFY(lines[7].startsWith("06:39  aTFA:o6.0:p"));
        // Each listing line ends with ± and the item's resolution, right-justified to 14
        // characters.
        QVERIFY(lines[7].endsWith(QString("±") + QString::number(timingOf("aTFA:6:P").lines[0].item.resolution(), 'g', 6)
                                                     .rightJustified(14)));
    }

    void listingLength_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("elided");
        QTest::newRow("15 items all listed") << QByteArray("15{Ab:2}") << 15 << false;
        // Sixteen items is the first count that gets shortened. Only the first six and the last
        // are listed.
        QTest::newRow("16 items: six and the last") << QByteArray("16{Ab:2}") << 7 << true;
        QTest::newRow("one item") << QByteArray("Inc:11:P") << 1 << false;
    }

    void listingLength()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, listed);
        QFETCH(bool, elided);
        const SequenceTiming timing = timingOf(text.constData());
        QCOMPARE(int(timing.lines.size()), listed);
        QCOMPARE(timing.elided, elided);
        const QString summary = MwdToolConfigHelpers::sequenceSummary("SSq1", text, 0.5);
        QCOMPARE(summary.contains("....."), elided);
    }

    void averagesAgreeWithAWalkThroughEveryItem_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("default survey") << QByteArray("Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6");
        QTest::newRow("default tool face") << QByteArray("20{aTFA:6:P;Gama:8:P}");
        QTest::newRow("mixed") << QByteArray("20{aTFA:6:P;Gama:8:P;aTFA:6:P;GV0:u12;aTFA:6:P;GV3:u12}");
        QTest::newRow("nested") << QByteArray("Inc:11 3{aTFA:6:P 2{Gama:8 GV1:u12} aTFA:6:P} Gama:8 Azm:11");
        QTest::newRow("case differs") << QByteArray("aTFA:6:P 2{Gama:8} ATFA:6:P atfa:4");
        QTest::newRow("joined items") << QByteArray("4{Gama:8+Temp:6:P aTFA:6:P} Gama:8+Temp:6:P");
    }

    // Each name that occurs at least twice must have exactly one average. That average is the
    // integer mean gap between its first and last start, and the list is sorted by interval,
    // shortest first.
    void averagesAgreeWithAWalkThroughEveryItem()
    {
        QFETCH(QByteArray, text);
        const SequenceTiming timing = timingOf(text.constData());
        const Walked walked = walkItems(text.constData());
        QVERIFY(walked.slotTotal > 0);
        QCOMPARE(timing.slotCount, walked.slotTotal);
        QCOMPARE(timing.lines.back().start, walked.lastStart);
        size_t repeated = 0;
        for (const auto& entry : walked.starts) {
            const std::string& name = entry.first;
            const std::vector<uint64_t>& starts = entry.second;
            if (starts.size() < 2)
                continue;
            ++repeated;
            const auto average = std::find_if(timing.averages.begin(), timing.averages.end(),
                                              [&](const auto& a) { return equalsIgnoringCase(a.name, name); });
            QVERIFY2(average != timing.averages.end(), name.c_str());
            // Integer division. For example, starts at 0, 28 and 56 give (56 − 0) / 2 = 28.
            QCOMPARE(average->interval, (starts.back() - starts.front()) / (starts.size() - 1));
        }
        QCOMPARE(timing.averages.size(), repeated);
        QVERIFY(std::is_sorted(timing.averages.begin(), timing.averages.end(),
                               [](const auto& a, const auto& b) { return a.interval < b.interval; }));
    }

    // Both spellings fall under one average, named the way it is first written.
    void firstSpellingNamesTheVariable()
    {
        const SequenceTiming timing = timingOf("aTFA:6:P Gama:8 ATFA:6:P");
        QCOMPARE(timing.averages.size(), size_t(1));
        QCOMPARE(timing.averages[0].name, std::string("aTFA"));
    }

    void noRepeatNoAverageSection()
    {
        // A title starting SSq gives "Survey Sequence", where TSq gave "Tool Face / Logging
        // Sequence". With no repeated name, the averages section is left out.
        const QString summary = MwdToolConfigHelpers::sequenceSummary("SSq2", "Inc:11:P Azm:11:P", 0.5);
        QVERIFY(summary.startsWith("<p style='white-space:pre'><u>Survey Sequence: <b>SSq2</b></u>"));
        QVERIFY(!summary.contains("Average Update Time"));
    }

    // Sixteen million items: worked out from the loops, not walked one by one
    // (bench_sequence_timing shows the speed).
    void hugeLoopsAreSummed()
    {
        // Both names repeat with the same stride, so their intervals are equal. The listing is
        // still cut to seven lines.
        const SequenceTiming timing = timingOf("255{255{255{aTFA:6:P Gama:8}}}");
        QCOMPARE(timing.itemCount, uint64_t(2) * 255 * 255 * 255);
        QCOMPARE(timing.averages.size(), size_t(2));
        QCOMPARE(timing.averages[0].interval, timing.averages[1].interval);
        QCOMPARE(timing.lines.size(), size_t(7));
    }

    void anInvalidSequenceShowsTheError_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("colour");
        QTest::newRow("light") << false << "#c62828";
        QTest::newRow("dark") << true << "#ef5350";
    }

    void anInvalidSequenceShowsTheError()
    {
        QFETCH(bool, dark);
        QFETCH(QString, colour);
        // Changes the theme flag for the whole process before the summary is built.
        isDarkTheme().dark = dark;
        bool valid = true;
        // The optional pointer reports whether the sequence parsed. The summary then shows the
        // error in the theme's colour and escapes the rest of the text, so "<" becomes "&lt;".
        const QString summary = MwdToolConfigHelpers::sequenceSummary("SSq3", "Inc:11:P #x<y", 0.5, &valid);
        QVERIFY(!valid);
        QVERIFY(summary.contains("<u>Survey Sequence: <b>SSq3</b></u>"));
        QVERIFY(summary.contains(QString("<font color=\"%1\">Unknown character:<pre>#x&lt;y</pre></font>").arg(colour)));
    }
};

VELMORA_TEST_MAIN(TestSequenceTiming)
#include "tst_sequence_timing.moc"
