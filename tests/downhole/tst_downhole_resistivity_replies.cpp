/*
 * Tests the pure functions that read and format the resistivity tools' replies, with no widgets
 * involved. These cover 12-digit YYMMDDhhmmss tool times, WPR clocks counted from 2000-01-01 in
 * 32-bit seconds and 1/64-second ticks, Verer value and identity arrays, WPR status and channel
 * arrays, re-tokenized Centerfire register dumps and status-register HTML, and Korvet adapter
 * versions with the request strings they select. initTestCase pins the process time zone to UTC so
 * that local-time conversions give the same text on every machine. Most slots are data-driven,
 * with each _data table feeding the slot of the same name.
 */
#include "downhole/CenterfireStatusRegister.h"
#include "downhole/KorvetAdapterVersion.h"
#include "downhole/ResistivityReplies.h"
#include "downhole/ToolClockText.h"
#include "tests/support/FixedCalendarClock.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPrinters.h"

#include <QtTest>

#include <climits>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Multiples of 100 starting at one: counting(3) is {100, 200, 300}, so the 13th and 14th values
// are 1300 and 1400.
std::vector<double> counting(int count)
{
    std::vector<double> values;
    for (int i = 1; i <= count; ++i)
        values.push_back(i * 100.0);
    return values;
}

// "name=value" of each channel.
QStringList describe(const std::vector<tool::ChannelValue>& channels)
{
    // Each line is "name=value", with value formatted by QString::arg(double)'s default shortest
    // form, so 7.0 prints as "7".
    QStringList list;
    for (const auto& [name, value] : channels)
        list << QStringLiteral("%1=%2").arg(QLatin1String(name.data(), qsizetype(name.size()))).arg(value);
    return list;
}

} // namespace

// What the resistivity tools' replies say, read without a window.
class TestDownholeResistivityReplies : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Without this, the expected dd.MM.yyyy texts would depend on the machine's zone; tzset
        // makes the C library reread TZ.
        qputenv("TZ", "UTC0");
        tzset();
    }

    // Only exactly twelve ASCII digits with a valid month make a date, with the year read as 20YY;
    // any other input yields an invalid time, which toolDateTimeText shows as "".
    void toolTimes_data()
    {
        QTest::addColumn<std::string>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("twelve digits") << "240102153045"s << "02.01.2024 15:30:45";
        QTest::newRow("eleven") << "24010215304"s << "";
        QTest::newRow("thirteen") << "2401021530450"s << "";
        QTest::newRow("month 13") << "241302153045"s << "";
        QTest::newRow("not digits") << "24010215304x"s << "";
        QTest::newRow("empty") << ""s << "";
        QTest::newRow("byte above 127") << "2401021530\xb0\xb0"s << "";
    }
    void toolTimes()
    {
        QFETCH(std::string, value);
        QFETCH(QString, shown);
        QCOMPARE(toolDateTimeText(toolTimeToDateTime(value)), shown);
    }

    void clockIsSetToLocalWholeSeconds()
    {
        // Milliseconds are dropped, not rounded (45.999 s → "45"). With TZ at UTC, a UTC instant
        // gives the same local digits.
        const QDateTime now(QDate(2024, 1, 2), QTime(15, 30, 45, 999));
        QCOMPARE(currentLocalTimeStamp(*testsupport::fixedCalendar(now)), "240102153045"s);
        const QDateTime utc(QDate(2009, 12, 31), QTime(23, 59, 59), QTimeZone::utc());
        QCOMPARE(currentLocalTimeStamp(*testsupport::fixedCalendar(utc)), "091231235959"s);
    }

    // Ticks of 1/64 s become whole milliseconds, truncated: 63 × 1000 / 64 = 984.375 → 984.
    // INT_MAX ticks give 33554431984 ms, which needs 64 bits. That is about 388.4 days after
    // 2000-01-01, hence 23.01.2001.
    void wprToolClock_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("sixtyFourths");
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("shown");
        QTest::newRow("origin, half a second") << 0 << 32 << qint64(500) << "01.01.2000 00:00:00";
        QTest::newRow("a day and a bit") << 86400 << 63 << qint64(984) << "02.01.2000 00:00:00";
        // Seconds since 1970 are 32-bit unsigned, as the tool counts them: no overflow.
        QTest::newRow("one before the origin") << -1 << 0 << qint64(0) << "31.12.1999 23:59:59";
        // The seconds are added to the origin's 946684800 Unix seconds and the sum is kept as
        // 32-bit unsigned: -1 gives 946684799, just before 2000, -946684801 gives -1 wrapped to
        // 4294967295 in 2106, and INT_MAX gives 3094168447 in 2068.
        QTest::newRow("wraps past 2106") << -946684801 << 0 << qint64(0) << "07.02.2106 06:28:15";
        QTest::newRow("largest seconds") << INT_MAX << 0 << qint64(0) << "19.01.2068 03:14:07";
        QTest::newRow("largest count, no overflow") << 0 << INT_MAX << qint64(33554431984) << "23.01.2001 08:40:31";
        QTest::newRow("negative count") << 0 << -64 << qint64(-1000) << "31.12.1999 23:59:59";
    }
    void wprToolClock()
    {
        QFETCH(int, seconds);
        QFETCH(int, sixtyFourths);
        QFETCH(qint64, milliseconds);
        QFETCH(QString, shown);
        QCOMPARE(wprTimUMilliseconds(sixtyFourths), milliseconds);
        const QDateTime clock = ::wprToolClock(seconds, milliseconds);
        QCOMPARE(clock.timeSpec(), Qt::UTC);
        QCOMPARE(toolDateTimeText(clock), shown);
    }

    // The leading digits are read as seconds since 2000-01-01, in hex or decimal, and reading
    // stops at the first character that is not a digit. No digit, a minus sign, an empty value or
    // anything above 32 bits gives 0, the origin. Hex "1A" is 26, and FFFFFFFF counted from 2000
    // reaches 2136, with no wrap.
    void wprSampleTime_data()
    {
        QTest::addColumn<std::string>("value");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hex") << "1A"s << true << "01.01.2000 00:00:26";
        QTest::newRow("decimal") << "26"s << false << "01.01.2000 00:00:26";
        QTest::newRow("hex letters read as decimal stop") << "26AB"s << false << "01.01.2000 00:00:26";
        QTest::newRow("leading digits only") << "86400s"s << false << "02.01.2000 00:00:00";
        QTest::newRow("largest") << "FFFFFFFF"s << true << "07.02.2136 06:28:15";
        QTest::newRow("hex overflow") << "100000000"s << true << "01.01.2000 00:00:00";
        QTest::newRow("decimal overflow") << "4294967296"s << false << "01.01.2000 00:00:00";
        QTest::newRow("no digit") << "x1"s << false << "01.01.2000 00:00:00";
        QTest::newRow("minus") << "-5"s << false << "01.01.2000 00:00:00";
        QTest::newRow("empty") << ""s << true << "01.01.2000 00:00:00";
    }
    void wprSampleTime()
    {
        QFETCH(std::string, value);
        QFETCH(bool, hex);
        QFETCH(QString, shown);
        QCOMPARE(toolDateTimeText(wprTimxDateTime(value, hex)), shown);
    }

    // Up to twelve values fill the channels in a fixed order. The six amplitudes are divided by
    // 10000 (100 → 0.01) and the six phases by 100 (700 → 7). A status appears only from fourteen
    // values on, built from the 14th as RIAv and the 13th as RTmp; any further values are ignored.
    void vererValues_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QString>("status");
        const QStringList twelve{"AL_VK=0.01", "AH_VK=0.02", "ALD_VK=0.03", "AHD_VK=0.04", "ALE_VK=0.05", "AHE_VK=0.06",
                                 "PL_VK=7",    "PH_VK=8",    "PLD_VK=9",    "PHD_VK=10",   "PLE_VK=11",   "PHE_VK=12"};
        QTest::newRow("none") << 0 << QStringList() << QString();
        QTest::newRow("five") << 5 << twelve.mid(0, 5) << QString();
        QTest::newRow("twelve") << 12 << twelve << QString();
        QTest::newRow("thirteen leave the status") << 13 << twelve << QString();
        QTest::newRow("fourteen") << 14 << twelve << "RIAv=1400  RTmp=1300";
        QTest::newRow("ten thousand") << 10000 << twelve << "RIAv=1400  RTmp=1300";
    }
    void vererValues()
    {
        QFETCH(int, count);
        QFETCH(QStringList, channels);
        QFETCH(QString, status);
        const tool::VererValues values = tool::readVererValues(counting(count));
        QCOMPARE(describe(values.channels), channels);
        QCOMPARE(values.status.value_or(QString()), status);
    }

    void vererStatusInSixDigits()
    {
        // The status uses six significant digits, so 1234567 becomes 1.23457e+06 and 25.1234567
        // becomes 25.1235.
        std::vector<double> values(14, 0.0);
        values[12] = 25.1234567;
        values[13] = 1234567.0;
        QCOMPARE(*tool::readVererValues(values).status, QStringLiteral("RIAv=1.23457e+06  RTmp=25.1235"));
    }

    // At least ten values are needed. The serial is the first four values in upper-case hex with
    // at least two digits each: 1, 2, 171, 4 → "0102AB04". The version is the 7th value, then the
    // 8th to 10th in parentheses: "07 (08.09.0A)". Wider values keep every digit: 256 → "100",
    // 4095 → "FFF".
    void vererIdentity_data()
    {
        QTest::addColumn<std::vector<int>>("values");
        QTest::addColumn<std::string>("serial"); // empty: no identity
        QTest::addColumn<std::string>("version");
        QTest::newRow("nine") << std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9} << ""s << ""s;
        QTest::newRow("ten") << std::vector<int>{1, 2, 171, 4, 5, 6, 7, 8, 9, 10} << "0102AB04"s << "07 (08.09.0A)"s;
        QTest::newRow("wider than a byte") << std::vector<int>{256, 0, 0, 0, 0, 0, 0, 0, 0, 4095} << "100000000"s
                                           << "00 (00.00.FFF)"s;
    }
    void vererIdentity()
    {
        QFETCH(std::vector<int>, values);
        QFETCH(std::string, serial);
        QFETCH(std::string, version);
        const std::optional<tool::VererIdentity> identity = tool::readVererIdentity(values);
        QCOMPARE(identity.has_value(), !serial.empty());
        if (identity) {
            QCOMPARE(identity->serial, serial);
            QCOMPARE(identity->version, version);
        }
    }

    void wprReadings()
    {
        // Two values give no status. From four, only the first three are reported. Channels need
        // exactly eight values, so seven or nine give none.
        QVERIFY(!tool::readWprConnectionStatus({1, 2}));
        QCOMPARE(*tool::readWprConnectionStatus({3, 0, 12, 9}),
                 QStringLiteral("connection status: timeout=3, nak=0, checksum=12"));

        QVERIFY(tool::readWprChannels(std::vector<double>(7, 1.0)).empty());
        QVERIFY(tool::readWprChannels(std::vector<double>(9, 1.0)).empty());
        QCOMPARE(describe(tool::readWprChannels({1.5, 2, 3, 4, 5, 6, 7, -8})),
                 (QStringList{"ATBHX=1.5", "PDBHX=2", "ATBSHX=3", "PDBSHX=4", "ATBLX=5", "PDBLX=6", "ATBSLX=7",
                              "PDBSLX=-8"}));
    }

    // When an item named RCCD, in any letter case, carries a dump between '|' marks, the dump is
    // tokenized again and its items, split at ';' or a space, replace the whole reply; "SN:5"
    // before it is dropped. Without a dump, the tokens pass through unchanged.
    void centerfireDumpIsReadAgain_data()
    {
        QTest::addColumn<std::string>("reply");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("register dump") << "RCCD|CCA1:0.5;CCP4:7 HKD:ok|"s << QStringList{"CCA1", "CCP4", "HKD"};
        QTest::newRow("dump after other items") << "SN:5;RCCD|CCA2:1|"s << QStringList{"CCA2"};
        QTest::newRow("lower-case dump") << "rccd|CCP1:2|"s << QStringList{"CCP1"};
        QTest::newRow("empty dump") << "RCCD||"s << QStringList();
        QTest::newRow("no dump") << "CCA1:3;Time:240102153045"s << QStringList{"CCA1", "Time"};
    }
    void centerfireDumpIsReadAgain()
    {
        QFETCH(std::string, reply);
        QFETCH(QStringList, names);
        const QMixTokenList tokens = tool::centerfireReplyTokens(tokenizeQMixText(reply));
        QStringList read;
        for (const QMixToken& token : tokens.tokens)
            read << QString::fromLatin1(token.name.data(), qsizetype(token.name.size()));
        QCOMPARE(read, names);
    }

    void centerfireChannels()
    {
        // A name must start with upper-case "CCA" or "CCP", with anything or nothing after; lower
        // case, a shorter name or another prefix is refused.
        for (const char* name : {"CCA1", "CCP4", "CCA", "CCPx"})
            QVERIFY2(tool::isCenterfireChannel(name), name);
        for (const char* name : {"cca1", "CC", "XCCA1", "CCB1", ""})
            QVERIFY2(!tool::isCenterfireChannel(name), name);
    }

    // The version follows a "V1." that has a character before it, so a "V1.5.3" at the very start,
    // a lower-case 'v' or an empty text falls back to 0x10000. The number after the first dot is
    // the minor and the one after the next dot is the patch, each cut to its low byte (300 → 44 =
    // 0x2C). A number above 32 bits reads as 0, a quote ends the text, and "A V1.2 B V1.9" takes
    // its patch from the later dot.
    void korvetVersion_data()
    {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<uint>("version");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("tool text") << "Korvet V1.5.3"s << 0x10503u << "1.5.3"s;
        QTest::newRow("marker first") << "V1.5.3"s << 0x10000u << "1.0.0"s;
        QTest::newRow("minor only") << "ADP V1.4"s << 0x10400u << "1.4.0"s;
        QTest::newRow("no marker") << "Korvet v1.5.3"s << 0x10000u << "1.0.0"s;
        QTest::newRow("empty") << ""s << 0x10000u << "1.0.0"s;
        QTest::newRow("quote cuts") << "ADP V1.4\"5.6"s << 0x10400u << "1.4.0"s;
        QTest::newRow("nothing after the marker") << "X V1."s << 0x10000u << "1.0.0"s;
        QTest::newRow("low byte only") << "X V1.300.258"s << 0x12C02u << "1.44.2"s;
        QTest::newRow("beyond 32 bits is 0") << "X V1.99999999999.7"s << 0x10007u << "1.0.7"s;
        QTest::newRow("words after the number") << "X V1.6.2 (2021)"s << 0x10602u << "1.6.2"s;
        QTest::newRow("the first dot after the marker") << "A V1.2 B V1.9"s << 0x10209u << "1.2.9"s;
    }
    void korvetVersion()
    {
        QFETCH(std::string, text);
        QFETCH(uint, version);
        QFETCH(std::string, shown);
        QCOMPARE(tool::korvetAdapterVersion(text), uint32_t(version));
        // Each byte prints in decimal as major.minor.patch, so 0x12C02 becomes "1.44.2".
        QCOMPARE(tool::korvetVersionText(version), shown);
    }

    void korvetRequestsFollowTheVersion()
    {
        // Version 0x10403 gets four GV requests and no ResTSn?, while 0x10500 gets eight GV
        // requests and ResTSn? before Time?. Serial numbers are zero-padded to at least four
        // digits.
        const tool::KorvetRequests old = tool::korvetRequests(0x10403);
        QCOMPARE(old.channels, "GV0?;GV1?;GV2?;GV3?"s);
        QCOMPARE(old.identity, "ResSN?;Time?;AcqRes!"s);
        const tool::KorvetRequests current = tool::korvetRequests(0x10500);
        QCOMPARE(current.channels, "GV0?;GV1?;GV2?;GV3?;GV4?;GV5?;GV6?;GV7?"s);
        QCOMPARE(current.identity, "ResSN?;ResTSn?;Time?;AcqRes!"s);
        QCOMPARE(tool::korvetSerialText(42), "#0042"s);
        QCOMPARE(tool::korvetSerialText(123456), "#123456"s);
        QCOMPARE(tool::korvetSerialText(0), "#0000"s);
    }

    // The text is read as hex of up to 32 bits; a non-hex, empty or nine-digit text gives "Bad
    // input". Each set bit that has a description adds a line, and fault is set only then: 0x41 is
    // bits 0 and 6 (ReLR, ReBV), and 0x12080 is 0x80 ReBC plus 0x2000 ReDF, while 0x10000 and
    // 0x4000 add nothing. The header pads the value to four digits ("0" → "$0000") and escapes '<'
    // and '>'.
    void centerfireStatus_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fault");
        QTest::addColumn<QStringList>("lines"); // the lines after the header, in order
        QTest::addColumn<QString>("header");
        const QString red = QStringLiteral("<p><font color=\"#FF0000\">$%1 - Fault or warning has occurred</font></p>");
        QTest::newRow("two bits") << "0041" << true
                                  << QStringList{"ReLR - Lower Receiver (RX 1) Fault",
                                                 "ReBV - Low Battery Warning (Battery Voltage &lt;16 Vdc)"}
                                  << red.arg("0041");
        QTest::newRow("bit without description") << "4000" << false << QStringList()
                                                 << "<p>$4000 - No faults or warnings</p>";
        QTest::newRow("zero") << "0" << false << QStringList() << "<p>$0000 - No faults or warnings</p>";
        QTest::newRow("last bit") << "2000" << true << QStringList{"ReDF - Failed to initialize"}
                                              << red.arg("2000");
        QTest::newRow("wider than four digits") << "12080" << true
                                                << QStringList{"ReBC - Battery Current Limit is exceeded (&gt;0.6 A)",
                                                               "ReDF - Failed to initialize"}
                                                << red.arg("12080");
        QTest::newRow("not hexadecimal") << "xyz" << false << QStringList() << "<p>Bad input</p>";
        QTest::newRow("empty") << "" << false << QStringList() << "<p>Bad input</p>";
        QTest::newRow("beyond 32 bits") << "123456789" << false << QStringList() << "<p>Bad input</p>";
    }
    void centerfireStatus()
    {
        QFETCH(QString, text);
        QFETCH(bool, fault);
        QFETCH(QStringList, lines);
        QFETCH(QString, header);
        const tool::StatusRegisterHelp help = tool::centerfireStatusHelp(text);
        QCOMPARE(help.fault, fault);
        // The expected HTML is the fixed title, the header, and, only when there are lines, a
        // <pre> block in which each line ends with a newline.
        QString expected = "<html><body><p><b>ReSR</b> - Resistivity Status Register" + header;
        if (!lines.isEmpty())
            expected += "<pre>" + lines.join('\n') + "\n</pre>";
        QCOMPARE(help.html, expected + "</body></html>");
    }

    void everyStatusBitInTableOrder()
    {
        // FFFF sets all 16 low bits; the text between <pre> and </pre> is split into lines and
        // their 4-character names are kept, which yields fourteen names in bit order.
        const QString html = tool::centerfireStatusHelp(QStringLiteral("FFFF")).html;
        const QString listed = html.section(QStringLiteral("<pre>"), 1).section(QStringLiteral("</pre>"), 0, 0);
        QStringList names;
        for (const QString& line : listed.split('\n', Qt::SkipEmptyParts))
            names << line.left(4);
        QCOMPARE(names, (QStringList{"ReLR", "ReUR", "RLSX", "RLLX", "RUSX", "RULX", "ReBV", "ReBC", "ReDP", "ReAQ",
                                     "ReMW", "ReMF", "ReSF", "ReDF"}));
    }
};

// The test class is declared in this .cpp, so its moc output is included below.
VELMORA_TEST_MAIN(TestDownholeResistivityReplies)
#include "tst_downhole_resistivity_replies.moc"
