// Decoding of copied memory files: the parser a file name selects, the
// shared field readers (stamps, floats, time steps, angles), the record
// layouts of gamma, temperature, battery and pulse files, and the table the
// viewer shows, which must agree with the text export.
#include "memutil/records/GammaRecords.h"
#include "memutil/records/ParserSimple.h"
#include "memutil/records/RecordFields.h"
#include "memutil/records/RecordParsers.h"
#include "memutil/records/RecordTable.h"
#include "memutil/records/RecordTextExport.h"
#include "tests/memutil/RecordBytes.h"
#include "tests/support/TestMain.h"

#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <tuple>
#include <typeinfo>

using namespace recordbytes;
using memutil::DecodedRecords;

namespace {

// The table as text lines: the titles, then each row's cells joined by TAB.
QStringList tableLines(const QAbstractItemModel& model)
{
    QStringList lines;
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.headerData(column, Qt::Horizontal).toString();
    lines << cells.join(u'\t');
    // Cells are read in the display role, so the lines are what the viewer shows; checkLayout
    // compares them with the export file.
    for (int row = 0; row < model.rowCount(); ++row) {
        cells.clear();
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column).data().toString();
        lines << cells.join(u'\t');
    }
    return lines;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so a missing export fails the comparison
    // instead of stopping the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDateTime stampOf(const QByteArray& four)
{
    QDataStream stream(four);
    // Stamps go through the same reader as the parsers use, so expected times come from the very
    // bytes a row feeds in.
    return memutil::readFatDateTime(stream);
}

// Sets the process's time zone for one test and puts the old one back.
class TimeZoneScope {
public:
    // Whether TZ was set is kept apart from its value, since unsetting TZ and setting it empty
    // need not mean the same zone.
    explicit TimeZoneScope(const QByteArray& zone) : old(qgetenv("TZ")), hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // tzset makes the C library read the new TZ; without it, the change may not reach local
        // time conversions.
        tzset();
    }
    ~TimeZoneScope()
    {
        // The old value is put back only if there was one; otherwise TZ is removed. Either way,
        // tzset runs again.
        if (hadZone)
            qputenv("TZ", old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray old;
    bool hadZone;
};

// Most records start with this stamp, and stampAText is how every table and export line shows it.
const QByteArray stampA = stamp(2021, 3, 15, 12, 42, 30);
const QString stampAText = QStringLiteral("03/15/2021 12:42:30");

QByteArray filled(int count, int value = 0xFF)
{
    // The default of 0xFF is the value of erased memory.
    return QByteArray(count, char(value));
}

QByteArray signedWord(int value)
{
    // Casting through int16_t stores a negative value as a two's complement word, so -4096 becomes
    // 0xF000.
    return word(std::uint16_t(std::int16_t(value)));
}

QByteArray longLittleEndian(std::uint32_t value)
{
    // The low half comes first and each half is little-endian, so 0x01020304 is written as 04 03
    // 02 01.
    return wordLittleEndian(std::uint16_t(value & 0xFFFF)) + wordLittleEndian(std::uint16_t(value >> 16));
}

QByteArray floatLittleEndian(float value)
{
    // This writes the float's bit pattern in little-endian order, as the rssm records hold it.
    return longLittleEndian(std::bit_cast<std::uint32_t>(value));
}

QTestData& layoutRow(const char* tag, const char* name, bool compact, double version, const QByteArray& content)
{
    // Fills the first four columns of recordLayouts and returns the row, so the caller can append
    // the expected lines.
    return QTest::newRow(tag) << QString::fromLatin1(name) << compact << version << content;
}

// Directional and survey files: scales, angle wrapping, the recorder's
// layout choices and the record numbers skipped records use up.
void addDirectionalLayouts()
{
    const QString dirdTitles = QStringLiteral(
        "Record#\tDate\tInclination (°)\tAzimuth (°)\tMagnetic Field\tDip Angle (°)\tTemperature (°C)\t"
        "Gravity Tool Face Angle (°)\tMagnetic Tool Face Angle (°)\tGravity (G)\tDirectional Flag Register\t"
        "Directional Sensor Fault Register");
    // A dird record is a stamp, eight floats and two flag bytes, 38 bytes in all; erasedStamp plus
    // 34 bytes makes an erased record of the same size.
    const QByteArray dird = stampA + float32(0.5f) + float32(-1.0f) + float32(0.5f) + float32(-0.5f) + float32(25.5f)
        + float32(1.0f) + float32(7.0f) + float32(1.0f) + bytes({0x0A, 0xF0});
    // Angles are radians shown in degrees, wrapped into 0 to 360: 0.5 gives 28.65, -1.0 gives
    // 302.70, -0.5 gives 331.352 and 7.0 gives 41.07. The field and gravity floats show as stored.
    const QString dirdRow = QStringLiteral("\t28.65\t302.70\t0.50000\t331.352\t25.500\t57.30\t41.07\t1.0000\t$0a\t$f0");
    // The erased middle record gives no row but uses up number 2, so the rows are numbered 1 and
    // 3.
    layoutRow("dird", "dird", false, 1.02, dird + erasedStamp() + filled(34, 0x12) + dird)
        << QStringList{dirdTitles, "1\t" + stampAText + dirdRow, "3\t" + stampAText + dirdRow};
    const QString sudTitles = QStringLiteral("Rec#\tDate\tInc\tAzm\tMagF\tDipA\tGrav\tTemp\tgTFA\tmTFA");
    // A standard sud record is a stamp, four words, a signed temperature byte and three words, 19
    // bytes in all. The rows fit 8192 to a radian for the angles and gravity (0x3000 → 85.94,
    // -4096 → -28.65) and 32768 for the field (0x4000 → 0.5). Azimuth stays negative while the
    // tool faces wrap (-0x3244 → 270.00). Gravity is stored last but shown before the temperature
    // byte 0xF6, which reads as -10.
    const QByteArray sudStandard = stampA + word(0x3000) + signedWord(-4096) + word(0x4000) + word(0x1000)
        + bytes({0xF6}) + word(0x3244) + signedWord(-0x3244) + word(0x2000);
    layoutRow("sud standard", "sud", false, 1.02, sudStandard + erasedStamp() + filled(15, 0) + sudStandard)
        << QStringList{sudTitles, "1\t" + stampAText + "\t85.94\t-28.65\t0.50000\t28.648\t1.0000\t-10.0\t90.00\t270.00",
                       "3\t" + stampAText + "\t85.94\t-28.65\t0.50000\t28.648\t1.0000\t-10.0\t90.00\t270.00"};
    QByteArray sudCompact = stampA;
    for (int i = 1; i <= 8; ++i)
        sudCompact += float32(float(i));
    // The compact sud record holds eight floats shown as stored, with no angle conversion. The
    // eighth, gravity, is shown before the fifth, temperature, as 8.0000 before 5.0 shows.
    layoutRow("sud compact", "sud", true, 2.1, sudCompact + erasedStamp() + filled(32, 0) + sudCompact)
        << QStringList{sudTitles, "1\t" + stampAText + "\t1.00\t2.00\t3.00000\t4.000\t8.0000\t5.0\t6.00\t7.00",
                       "3\t" + stampAText + "\t1.00\t2.00\t3.00000\t4.000\t8.0000\t5.0\t6.00\t7.00"};

    const QByteArray stampB = stamp(2021, 3, 15, 13, 0, 0);
    // Each burst is a stamp, two zero bytes and a first sample word, followed by pairs of a step
    // byte and a sample word, up to three 0xFF bytes. 0x0400 shows as 14.3 and 0x0800 as 28.6, the
    // step 5 puts the second sample five seconds later, and -1024 wraps to 345.7. The last burst
    // shows with no date.
    const QByteArray atfa = stampA + bytes({0, 0}) + word(0x0400) + bytes({5}) + word(0x0800) + filled(3)
        + stampB + bytes({0, 0}) + signedWord(-1024) + filled(3) + filled(3) + erasedStamp().left(2) + bytes({0, 0})
        + bytes({0, 0}) + word(0) + filled(3);
    layoutRow("atfa standard bursts", "atfa", false, 1.02, atfa)
        << QStringList{"Rec#\tDate\taTFA", "1\t" + stampAText + "\t14.3", "1\t03/15/2021 12:42:35\t28.6",
                       "2\t03/15/2021 13:00:00\t345.7", "3\t\t0.0"};
    QByteArray sixteen = stampA + bytes({0, 0}) + word(0);
    QStringList sixteenLines{"Rec#\tDate\taTFA", "1\t" + stampAText + "\t0.0"};
    for (int i = 1; i < 16; ++i) {
        sixteen += bytes({1}) + word(0x0400);
        sixteenLines << QStringLiteral("1\t03/15/2021 12:42:%1\t14.3").arg(30 + i);
    }
    // Sixteen samples fill a burst, so the next stamp follows directly, without three 0xFF bytes;
    // each step of 1 adds a second, from 12:42:31 to 12:42:45.
    layoutRow("atfa sixteen samples need no terminator", "atfa", false, 1.02,
              sixteen + stampB + bytes({0, 0}) + word(0) + filled(3))
        << (sixteenLines << "2\t03/15/2021 13:00:00\t0.0");
    layoutRow("atfa compact 1.0", "atfa", true, 1.0, stampA + float32(12.5f))
        << QStringList{"Rec#\tDate\taTFA", "1\t" + stampAText + "\t12.5"};
    // Compact atfa of version 2.1 adds the XVal and YVal floats; version 1.0 holds only the angle.
    layoutRow("atfa compact 2.1", "atfa", true, 2.1, stampA + float32(12.5f) + float32(-1.0f) + float32(0.5f))
        << QStringList{"Rec#\tDate\taTFA\tXVal\tYVal", "1\t" + stampAText + "\t12.5\t-1.0\t0.5"};

    layoutRow("rinc standard", "rinc", false, 2.1, stampA + float32(2.5f))
        << QStringList{"Record#\tDate\tRInc", "1\t" + stampAText + "\t2.50"};
    const QByteArray rincWords = stampA + float32(1.5f) + float32(2.5f) + word(0x8000) + word(0x8000) + word(0xFFFF)
        + word(0);
    // Compact rinc of version 2.02 reads two floats and then words: the real angles come from
    // words (0x8000 gives 90.00 and 180.00), followed by two debug columns. Version 2.0 instead
    // reads four floats and has no debug columns.
    layoutRow("rinc compact 2.02", "rinc", true, 2.02, rincWords + word(0xFFFF) + word(0) + word(0) + filled(16, 0))
        << QStringList{"Record#\tDate\tRInc\tRAzm\tRealRInc\tRealRAzm\tDbg1\tDbg2",
                       "1\t" + stampAText + "\t1.50\t2.50\t90.00\t180.00\t-1.000000\t1.666666",
                       "3\t\t0.00\t0.00\t0.00\t0.00\t-1.000000\t-1.666667"};
    layoutRow("rinc compact 2.0", "rinc", true, 2.0, stampA + float32(1.5f) + float32(2.5f) + float32(3.5f)
                                                         + float32(4.5f))
        << QStringList{"Record#\tDate\tRInc\tRAzm\tRealRInc\tRealRAzm", "1\t" + stampAText + "\t1.50\t2.50\t3.50\t4.50"};

    QByteArray rssm = bytes({0, 0, 0, 0});
    for (int i = 1; i <= 6; ++i)
        rssm += floatLittleEndian(i / 4.0f);
    // Four zero bytes are the epoch stamp, 01/01/1970. They are followed by six little-endian
    // floats from 0.25 to 1.5 and the words 258 and 65535, 32 bytes a record.
    rssm += wordLittleEndian(0x0102) + wordLittleEndian(0xFFFF);
    // Nothing is tested: the erased records that fill the block give rows too.
    const QString erasedRssm = QStringLiteral("\t02/07/2106 06:28:15\tnan\tnan\tnan\tnan\tnan\tnan\t65535\t65535");
    // The second record's stamp is the epoch second 1615812150, shown in UTC as stampA's time,
    // with zeros after it. Erased records past the content read their 0xFFFFFFFF stamp as the last
    // second of unsigned 32-bit epoch time and their floats as nan.
    layoutRow("rssm", "rssm", false, 1.02, rssm + longLittleEndian(1615812150) + filled(28, 0))
        << QStringList{"Record#\tDate\tax\tay\taz\tmx\tmy\tmz\tLat\tLon",
                       "1\t01/01/1970 00:00:00\t0.2500\t0.5000\t0.7500\t1.0000\t1.2500\t1.5000\t258\t65535",
                       "2\t03/15/2021 12:42:30\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\t0\t0",
                       "3" + erasedRssm, "4" + erasedRssm};
}

// Event logs of both recorders and the generic-variable files.
void addEventAndVariableLayouts()
{
    const QString eventTitles = QStringLiteral("Record#\tDate\tEvent");
    // Each standard event is a code byte and a time word, and some codes carry more bytes. The
    // time words 0x6000, 0x6020 and on rise by 0x20 as the rows rise by a minute. Numbers 3 and 4
    // are used up without rows, and the unknown code 0x99 is shown with its value.
    const QByteArray standard = bytes({0x02}) + word(0x6000) + word(0x2A6F) + filled(8, 0x10) + bytes({0x59})
        + word(0x6020) + bytes({0x00, 0x00, 0x99}) + word(0x6040) + bytes({0x65}) + word(0x6060) + longWord(0x3F800000)
        + bytes({7, 12, 0x13}) + word(0x6080) + bytes({9}) + word(0xBEEF) + bytes({0x50}) + word(0x60A0)
        + bytes({0x0C, 0x57}) + word(0x60C0) + word(0x1A2B) + bytes({0x21}) + word(0x60E0) + bytes({3, 0x7B})
        + word(0x6100);
    layoutRow("evnt standard", "evnt", false, 1.02, standard)
        << QStringList{eventTitles,
                       "1\t03/15/2021 12:00:00\tSystem Reset",
                       "2\t03/15/2021 12:01:00\tBus fault",
                       "5\t03/15/2021 12:02:00\tUnknown Event (0x99)",
                       "6\t03/15/2021 12:03:00\tMPT Mode Parameter Change  Pulse Width: 1.000  Survey Sequence Number:  7"
                       "  Tool Face Sequence Number:  12",
                       "7\t03/15/2021 12:04:00\tChange in device's qDWR: $beef Node#9",
                       "8\t03/15/2021 12:05:00\tChange in BattSR status register  $0c",
                       "9\t03/15/2021 12:06:00\tInternal Communication Initialized - 0x1a2b",
                       "10\t03/15/2021 12:07:00\tStatus change from online to offline: Node #3",
                       "11\t03/15/2021 12:08:00\tZTFA! command was entered"};
    // An event read before any date word keeps an empty date.
    layoutRow("evnt standard before any date", "evnt", false, 1.02, bytes({0x20}) + word(0x6000) + bytes({17}))
        << QStringList{eventTitles, "1\t\tStatus change from offline to online: Node #17"};
    // A compact event is 8 bytes: a stamp and four bytes, the first of which is the code. 0x4D
    // 0x50 is the node name MP in ASCII. A zero stamp repeats the date before it, as event 2
    // shows.
    const QByteArray compact = stampA + bytes({0x02, 0x4D, 0x50, 5}) + filled(4, 0) + bytes({0x10, 4, 0, 0})
        + stamp(2021, 3, 15, 13, 0, 0) + bytes({0x04, 3, 0, 0x1F}) + filled(1) + stamp(2021, 3, 15, 13, 0, 2)
        + bytes({0x42, 0, 0, 0}) + filled(3);
    layoutRow("evnt compact", "evnt", true, 2.1, compact)
        << QStringList{eventTitles,
                       "1\t" + stampAText + "\tQBus Node \"MP\" added to active node list, 5 nodes active in total",
                       "2\t" + stampAText + "\tDownlink command received. RTRD switched to \"Off\".",
                       "3\t03/15/2021 13:00:00\tQBus Node fault occurred. Total num of event happened: 3. Event flag: 0x1f",
                       "4\t03/15/2021 13:00:02\tUnknown Event (0x42)"};
    // With no earlier date, a zero stamp leaves the date empty; the code 0x01 shows its data byte
    // 0xab.
    layoutRow("evnt compact first stamp invalid", "evnt", true, 2.1, filled(4, 0) + bytes({0x01, 0xAB, 0, 0}))
        << QStringList{eventTitles, "1\t\tSystem Reset Occurred, Code:0xab"};

    // A gvar record is a stamp, a variable number byte and a float, 9 bytes in all; the erased
    // middle record uses up number 2.
    const QByteArray gvar = stampA + bytes({7}) + float32(2.5f);
    layoutRow("gvar", "gvar", false, 1.02, gvar + erasedStamp() + filled(5, 0) + gvar)
        << QStringList{"Record#\tDate\tVariable\tValue", "1\t" + stampAText + "\tGV7\t2.50",
                       "3\t" + stampAText + "\tGV7\t2.50"};
    // A gv36 record is a stamp followed by entries of an id byte and a float until 0xFF. Each
    // entry is its own row under the record's stamp and number. Id 35 is named, while id 40 shows
    // as Unknown.
    layoutRow("gv36", "gv36", false, 1.02,
              stampA + bytes({1}) + float32(1.5f) + bytes({2}) + float32(-2.0f) + bytes({40}) + float32(0.125f)
                  + filled(1) + stamp(2021, 3, 15, 13, 0, 0) + bytes({35}) + float32(3.0f) + filled(1))
        << QStringList{"Record#\tDate\tName\tValue", "1\t" + stampAText + "\tGV1\t1.500000",
                       "1\t" + stampAText + "\tGV2\t-2.000000", "1\t" + stampAText + "\tUnknown\t0.125000",
                       "2\t03/15/2021 13:00:00\tGV35\t3.000000"};
    // The block ends after an entry and after an erased stamp: no entries
    // are made of the zeros beyond the content.
    layoutRow("gv36 entries end with the content", "gv36", false, 1.02,
              filled(115) + stamp(2021, 3, 15, 13, 0, 0) + bytes({1}) + float32(1.0f))
        << QStringList{"Record#\tDate\tName\tValue", "24\t03/15/2021 13:00:00\tGV1\t1.000000"};
}

// Vibration, shock and rotation files and the duration histograms.
void addDynamicsLayouts()
{
    const QString kssiTitles = QStringLiteral("Record#\tDate\tLVib\tZVib\tLShk\tZShk\tKSSI\tDRPM");
    const QString erasedKssi = QStringLiteral("\t\t0.0\t0.0\t0.0\t0.0\t0.00\t0.0");
    QStringList kssiLines{kssiTitles,
                          "1\t" + stampAText + "\t2.0\t3.0\t4.0\t5.0\t2.00\t120.0",
                          "2\t" + stampAText + "\t0.0\t0.0\t4.0\t5.0\t2.00\t120.0",
                          "3" + erasedKssi,
                          "4\t" + stampAText + "\t0.0\t0.0\t0.0\t0.0\t0.00\t0.0",
                          "5\t" + stampAText + "\t2.0\t3.0\t4.0\t5.0\t0.00\t250.0"};
    // The rest of the block is erased memory: a row of zeros a record.
    for (int number = 6; number <= 13; ++number)
        kssiLines << QString::number(number) + erasedKssi;
    // A kssi record is a stamp and six bytes, 10 in all. In record 1, 0x20 shows as KSSI 2.00, the
    // bytes 6, 9, 12 and 15 as 2.0 to 5.0, and 0x78 as 120 rpm. In records 2 and 5 the bytes 0xF3
    // and 0xF1 show as 0, and 0xFB as 250.0. Ten 0xFF bytes make record 3 a row of zeros with no
    // date.
    layoutRow("kssi ranges", "kssi", false, 1.02,
              stampA + bytes({0x20, 0x06, 0x09, 0x0C, 0x0F, 0x78}) + stampA + bytes({0x20, 0xF3, 0x00, 0x0C, 0x0F, 0x78})
                  + filled(10) + stampA + bytes({0x20, 0x00, 0x00, 0x00, 0x0F, 0x78}) + stampA
                  + bytes({0xF1, 0x06, 0x09, 0x0C, 0x0F, 0xFB}))
        << kssiLines;

    // Records are 32 bytes: a stamp, a step byte, and up to nine samples of vibration, shock and
    // rpm bytes ending at 0xFF. The step 0x82 spaces record 1's samples twenty seconds apart, and
    // 3, 6 and 9 show as 1.0, 2.0 and 3.0. Record 2, with 0xFF after its stamp, and record 3, with
    // an erased stamp, give no rows.
    const QByteArray vsrr = stampA + bytes({0x82, 3, 6, 60, 6, 9, 61, 9, 12, 62, 0xFF, 1, 1}) + filled(15, 0x11)
        + stamp(2021, 3, 15, 13, 0, 0) + bytes({0xFF}) + filled(27, 3) + erasedStamp() + filled(28, 3)
        + stamp(2021, 3, 15, 14, 0, 0) + bytes({0x05, 30, 0, 1, 0xFF});
    const QString vsrrTitles = QStringLiteral("Record#\tDate\tVib\tShk\tRPM");
    for (const auto& [tag, compact, version, factor] :
         {std::tuple{"vsrr standard", false, 2.1, 1}, std::tuple{"vsrr compact 2.0", true, 2.0, 1},
          std::tuple{"vsrr compact 2.1", true, 2.1, 2}}) {
        // Compact files of version 2.1 show the rpm doubled; the standard layout and compact 2.0
        // show the byte as it is.
        const auto rpm = [&](int value) { return QString::number(value * factor) + ".0"; };
        layoutRow(tag, "vsrr", compact, version, vsrr)
            << QStringList{vsrrTitles, "1\t" + stampAText + "\t1.0\t2.0\t" + rpm(60),
                           "1\t03/15/2021 12:42:50\t2.0\t3.0\t" + rpm(61), "1\t03/15/2021 12:43:10\t3.0\t4.0\t" + rpm(62),
                           "4\t03/15/2021 14:00:00\t10.0\t0.0\t" + rpm(1)};
    }

    // A shvb record is a stamp, a float, three words and three bytes, 17 bytes in all, each shown
    // as stored.
    const QByteArray shvb = stampA + float32(85.5f) + word(1000) + word(2000) + word(65535) + bytes({1, 2, 255});
    layoutRow("shvb", "shvb", false, 1.02, shvb + erasedStamp() + filled(13, 0x20) + shvb)
        << QStringList{"Record#\tDate\tTemp\tXg\tZg\tTg\tXgLv\tZgLv\tTgLv",
                       "1\t" + stampAText + "\t85.5\t1000\t2000\t65535\t1\t2\t255",
                       "3\t" + stampAText + "\t85.5\t1000\t2000\t65535\t1\t2\t255"};
    // An rpm record is a stamp and pairs of low and high bytes, 24 bytes in all. The pair starting
    // with 0xFF gives no row yet keeps its slot, so the third pair shows six minutes after the
    // first, with its 0xFF high byte shown as 255.
    const QByteArray rpm = stampA + bytes({10, 20, 0xFF, 5, 30, 0xFF}) + filled(14);
    layoutRow("rpm", "rpm", false, 1.02, rpm + erasedStamp() + filled(20, 0x20) + rpm)
        << QStringList{"Record#\tDate\tRRLo\tRRHi", "1\t" + stampAText + "\t10\t20", "1\t03/15/2021 12:48:30\t30\t255",
                       "3\t" + stampAText + "\t10\t20", "3\t03/15/2021 12:48:30\t30\t255"};

    // Seven words, 11, 21 … 71, are stored; the histograms show the first six as tenths of an hour
    // (11 → 1.1) and leave the seventh out.
    QByteArray sixWords;
    for (int i = 1; i <= 7; ++i)
        sixWords += wordLittleEndian(std::uint16_t(10 * i + 1));
    const QStringList shockLabels{"       <  5", "  5 to < 10", " 10 to < 15", " 15 to < 20", " 20 to < 25",
                                  "      >= 25"};
    for (const auto& [name, kind] : {std::pair{"mxsk", "Shock"}, std::pair{"mxvb", "Vibration"}}) {
        QStringList lines{QStringLiteral("Record#\tMax %1 Range\tMax %1 Duration(Hours)").arg(kind)};
        for (int i = 0; i < 6; ++i)
            lines << QStringLiteral("%1\t%2\t%3.1").arg(i + 1).arg(shockLabels[i]).arg(i + 1);
        layoutRow(name, name, false, 1.02, sixWords) << lines;
    }
    // An empty file gives the titles and no rows.
    layoutRow("mxsk empty", "mxsk", false, 1.02, QByteArray())
        << QStringList{"Record#\tMax Shock Range\tMax Shock Duration(Hours)"};

    QByteArray twelveWords;
    for (int i = 1; i <= 12; ++i)
        twelveWords += wordLittleEndian(std::uint16_t(i));
    const QStringList temperatureLabels{"        <  25°C", "  25 to <  50°C", "  50 to <  75°C", "  75 to < 100°C",
                                        " 100 to < 125°C", " 125 to < 150°C", " 150 to < 160°C", " 160 to < 170°C",
                                        " 170 to < 175°C", " 175 to < 180°C", " 180 to < 185°C", "       >= 185°C"};
    const QString mxtpTitles = QStringLiteral("Record#\tTemperature Range\tTemperature Duration(Hours)");
    QStringList mxtp102{mxtpTitles}, mxtp31{mxtpTitles};
    // Version 1.02 shows ten ranges, the tenth open from 175°C and holding word 10 as 1.0. Version
    // 3.1 shows all twelve words, under ranges that split further above 175°C.
    for (int i = 1; i <= 12; ++i) {
        const QString hours = QStringLiteral("0.%1").arg(i);
        if (i <= 10)
            mxtp102 << QStringLiteral("%1\t%2\t%3")
                           .arg(i)
                           .arg(i == 10 ? QStringLiteral("       >= 175°C") : temperatureLabels[i - 1],
                                i < 10 ? hours : QStringLiteral("1.0"));
        mxtp31 << QStringLiteral("%1\t%2\t%3").arg(i).arg(temperatureLabels[i - 1],
                                                          i < 10 ? hours : QString::number(i / 10.0, 'f', 1));
    }
    layoutRow("mxtp 1.02", "mxtp", false, 1.02, twelveWords) << mxtp102;
    layoutRow("mxtp 3.1", "mxtp", true, 3.1, twelveWords) << mxtp31;
}


} // namespace

// Each private slot runs as one test; a _data slot supplies the rows its namesake reads.
class MemoryRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void fileNameSelectsParser_data();
    void fileNameSelectsParser();
    void stampFields_data();
    void stampFields();
    void stampKeepsWallClockInEveryZone_data();
    void stampKeepsWallClockInEveryZone();
    void float32Words_data();
    void float32Words();
    void timeSteps_data();
    void timeSteps();
    void anglesInDegrees_data();
    void anglesInDegrees();
    void recordLayouts_data();
    void recordLayouts();
    void sizedRecordLayouts_data();
    void sizedRecordLayouts();
    void eventTextTabOnlyInViewer();
    void compactGammaGivesRowPerCount();
    void temperatureHistogramKeepsErasedRows();
    void everyRowHasColumnCount_data();
    void everyRowHasColumnCount();
    void modelHoldsValuesAndAlignment();
    void exportIsByteExact_data();
    void exportIsByteExact();
    void exportKeepsShortRowTabs();
    void exportBlanksTabsInCells();
    void exportRefusesUndecodable();
    void exportReportsUnwritablePath();
    void exportNamesStayInFolder_data();
    void exportNamesStayInFolder();
};

void MemoryRecordsTest::fileNameSelectsParser_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("parser");
    // Parsers are told apart by the name of their dynamic type; an empty expected name means no
    // parser is made.
    const QByteArray gama = typeid(memutil::ParserGama).name();
    // Blanks, tabs and case around a known name are ignored, but a longer name is not matched by
    // its prefix.
    QTest::newRow("blanks and case") << " GAMA " << gama;
    QTest::newRow("tab around") << "\tGama\t" << gama;
    QTest::newRow("longer name") << "gama2" << QByteArray();
    QTest::newRow("empty") << "" << QByteArray();
    QTest::newRow("unknown") << "xyzw" << QByteArray();
    QTest::newRow("generic float type") << "CDIR" << QByteArray(typeid(memutil::ParserSimple).name());
}

void MemoryRecordsTest::fileNameSelectsParser()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, parser);
    const auto made = memutil::createRecordParser(name.toStdString());
    // typeid on the dereferenced pointer gives the dynamic type, the parser class actually made.
    QCOMPARE(made ? QByteArray(typeid(*made).name()) : QByteArray(), parser);
    // A newly made parser is bound to no item yet.
    if (made)
        QVERIFY(!made->item);
}

void MemoryRecordsTest::stampFields_data()
{
    QTest::addColumn<QByteArray>("four");
    QTest::addColumn<QString>("text");
    QTest::newRow("example") << bytes({0x2A, 0x6F, 0x65, 0x4F}) << stampAText;
    // Rows with an impossible field (second 60, date word 0, February 30, hour 24, minute 60) or
    // an erased stamp give an invalid time and empty text. A leap day and the row for the last
    // year still decode.
    QTest::newRow("60 seconds") << bytes({0x2A, 0x6F, 0x65, 0x5E}) << QString();
    QTest::newRow("erased") << erasedStamp() << QString();
    QTest::newRow("date word 0") << bytes({0x00, 0x00, 0x65, 0x4F}) << QString();
    QTest::newRow("February 30") << stamp(2021, 2, 30, 0, 0, 0) << QString();
    QTest::newRow("hour 24") << stamp(2021, 2, 3, 24, 0, 0) << QString();
    QTest::newRow("minute 60") << stamp(2021, 2, 3, 1, 60, 0) << QString();
    QTest::newRow("leap day") << stamp(2024, 2, 29, 23, 59, 58) << QStringLiteral("02/29/2024 23:59:58");
    QTest::newRow("last year") << stamp(2127, 12, 31, 0, 0, 0) << QStringLiteral("12/31/2127 00:00:00");
}

void MemoryRecordsTest::stampFields()
{
    QFETCH(QByteArray, four);
    QFETCH(QString, text);
    const QDateTime time = stampOf(four);
    QCOMPARE(time.isValid(), !text.isEmpty());
    QCOMPARE(memutil::recordStampText(time), text);
    // The reader taking a byte array must agree with the stream reader on every row, invalid times
    // included.
    std::array<std::uint8_t, 4> raw{};
    std::copy_n(four.constData(), 4, raw.begin());
    QCOMPARE(memutil::fatDateTimeFromBytes(raw), time);
}

void MemoryRecordsTest::stampKeepsWallClockInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("New York") << QByteArray("America/New_York");
}

// 02:30 on the day Berlin's clocks jump from 02:00 to 03:00: a local time
// that does not exist there, still a recorded one.
void MemoryRecordsTest::stampKeepsWallClockInEveryZone()
{
    QFETCH(QByteArray, zone);
    TimeZoneScope scope(zone);
    const QDateTime time = stampOf(bytes({0x2A, 0x7C, 0x13, 0xC0}));
    // The time stays valid in every zone, even in Berlin, where that minute does not exist.
    QVERIFY(time.isValid());
    QCOMPARE(memutil::recordStampText(time), QStringLiteral("03/28/2021 02:30:00"));
    // 0x3C is below 0x80, so it adds 60 seconds, and the sum is still shown as written, at 02:31.
    QCOMPARE(memutil::recordStampText(memutil::addTimeDelta(time, 0x3C)), QStringLiteral("03/28/2021 02:31:00"));

    // Epoch stamps of the raw sensor records are UTC, shown as UTC.
    const RecordedFile rssm("rssm", QByteArray(32, '\0'));
    const auto model = memutil::buildRecordModel(rssm.item());
    QVERIFY(model);
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("01/01/1970 00:00:00"));
}

void MemoryRecordsTest::float32Words_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<double>("value");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("pi") << 0x40490FDBu << 3.1415927410125732;
    QTest::newRow("1.5") << 0x3FC00000u << 1.5;
    QTest::newRow("-0.5") << 0xBF000000u << -0.5;
    QTest::newRow("zero") << 0x00000000u << 0.0;
    QTest::newRow("smallest subnormal") << 0x00000001u << std::ldexp(1.0, -149);
    QTest::newRow("largest float") << 0x7F7FFFFFu << double(std::numeric_limits<float>::max());
    // Only the two all-ones words become infinities; other words with an all-ones exponent are
    // read as normal numbers scaled by 2^128.
    QTest::newRow("all ones") << 0x7FFFFFFFu << inf;
    QTest::newRow("all ones negative") << 0xFFFFFFFFu << -inf;
    // IEEE would give an infinity and NaNs here; the recorder's rule gives finite values.
    QTest::newRow("exponent all ones, fraction 0") << 0x7F800000u << std::ldexp(1.0, 128);
    QTest::newRow("exponent all ones, fraction 1") << 0xFF800001u << -std::ldexp(1.0 + std::ldexp(1.0, -23), 128);
    QTest::newRow("quiet NaN pattern") << 0x7FC00000u << std::ldexp(1.5, 128);
}

void MemoryRecordsTest::float32Words()
{
    QFETCH(quint32, word);
    QFETCH(double, value);
    QByteArray four = longWord(word);
    QDataStream stream(four);
    const double read = memutil::readFloat32(stream);
    // Whatever the bits, readFloat32 never gives NaN.
    QVERIFY(!std::isnan(read));
    QCOMPARE(read, value);
}

void MemoryRecordsTest::timeSteps_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("seconds");
    // Codes below 0x80 are plain seconds. The rows fit tens of seconds in the low six bits from
    // 0x80 to 0xBF (0x85 → 50, 0xBF → 630), and hundreds from 0xC0 (0xC3 → 300, 0xFF → 6300).
    QTest::newRow("0x00") << 0x00 << 0;
    QTest::newRow("0x7F") << 0x7F << 127;
    QTest::newRow("0x80") << 0x80 << 0;
    QTest::newRow("0x85") << 0x85 << 50;
    QTest::newRow("0xBF") << 0xBF << 630;
    QTest::newRow("0xC3") << 0xC3 << 300;
    QTest::newRow("0xFF") << 0xFF << 6300;
}

void MemoryRecordsTest::timeSteps()
{
    QFETCH(int, code);
    QFETCH(int, seconds);
    const QDateTime start = stampOf(stampA);
    QCOMPARE(start.secsTo(memutil::addTimeDelta(start, std::uint8_t(code))), seconds);
}

void MemoryRecordsTest::anglesInDegrees_data()
{
    QTest::addColumn<double>("radians");
    QTest::addColumn<double>("degrees");
    // -0.5 rad is -28.65° and wraps to 331.35; 7.0 rad is 401.07° and wraps to 41.07. -2π - 1
    // wraps past a whole turn to 360 - 57.30 = 302.70.
    QTest::newRow("-0.5") << -0.5 << 331.35;
    QTest::newRow("7.0") << 7.0 << 41.07;
    QTest::newRow("0") << 0.0 << 0.0;
    QTest::newRow("-2 pi - 1") << -2 * M_PI - 1 << 302.70;
}

void MemoryRecordsTest::anglesInDegrees()
{
    QFETCH(double, radians);
    QFETCH(double, degrees);
    const double result = memutil::toDegrees360(radians);
    // The result lies in [0, 360), which is checked before rounding to hundredths.
    QVERIFY(result >= 0 && result < 360);
    QCOMPARE(std::round(result * 100) / 100, degrees);
}

void MemoryRecordsTest::recordLayouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<double>("version");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");

    const QString gammaTitles = QStringLiteral("Record#\tDate\tGamma Counts");
    // The word 0x3FC00000 is the float 1.5.
    QTest::newRow("gamr float") << "gamr" << false << 1.02 << stampA + longWord(0x3FC00000)
                                << QStringList{gammaTitles, "1\t" + stampAText + "\t1.50"};
    // An erased stamp and its value give no row but use up number 1.
    QTest::newRow("gamr erased record uses its number")
        << "GAMR" << false << 1.02 << erasedStamp() + longWord(0) + stampA + float32(-0.5f)
        << QStringList{gammaTitles, "2\t" + stampAText + "\t-0.50"};
    // Only two bytes of the float are present. Padded with 0xFF, the word is 0x3FC0FFFF, about
    // 1.5078, shown as 1.51.
    QTest::newRow("gamr cut-off record still a row")
        << "gamr" << false << 1.02 << stampA + bytes({0x3F, 0xC0})
        // the missing bytes of the block read as erased memory
        << QStringList{gammaTitles, "1\t" + stampAText + "\t1.51"};
    // An empty file gives only the titles.
    QTest::newRow("gamr empty") << "gamr" << false << 1.02 << QByteArray() << QStringList{gammaTitles};
    // cdir goes to the generic float parser: six floats to four places, a temperature to three and
    // channel 7 to seven.
    QTest::newRow("cdir columns")
        << "cdir" << false << 1.02 << stampA + float32(1) + float32(2) + float32(3) + float32(4) + float32(5) + float32(6)
            + float32(25.5f) + float32(0.125f)
        << QStringList{QStringLiteral("Record#\tDate\tMx\tMy\tMz\tAx\tAy\tAz\tTemperature (°C)\tChannel 7"),
                       "1\t" + stampAText + "\t1.0000\t2.0000\t3.0000\t4.0000\t5.0000\t6.0000\t25.500\t0.1250000"};

    // A standard gama record is a stamp and sixteen pairs of a step byte and a count, 36 bytes in
    // all. Step 0x00 keeps the stamp's time, 0x05 adds 5 seconds and 0x85 adds fifty, so the
    // counts fall at 12:42:30, 12:42:35 and 12:43:25. Pairs of 0xFF give nothing.
    QByteArray standardGama = stampA + bytes({0x00, 12, 0x05, 20, 0x85, 7});
    for (int i = 3; i < 16; ++i)
        standardGama += bytes({0xFF, 0xFF});
    QTest::newRow("gama standard steps")
        << "gama" << false << 1.02 << standardGama
        << QStringList{gammaTitles, "1\t03/15/2021 12:42:30\t12", "1\t03/15/2021 12:42:35\t20",
                       "1\t03/15/2021 12:43:25\t7"};
    // The first pair starts with 0xFF and gives no row. Step 0x0A then puts count 3 ten seconds
    // after the stamp, and the later pairs starting with 0xFF give nothing.
    QByteArray firstSkipped = stampA + bytes({0xFF, 0x01, 0x0A, 3});
    for (int i = 2; i < 16; ++i)
        firstSkipped += bytes({0xFF, 0x00});
    QTest::newRow("gama standard first entry erased")
        << "gama" << false << 1.02 << firstSkipped << QStringList{gammaTitles, "1\t03/15/2021 12:42:40\t3"};
    QTest::newRow("gama empty") << "gama" << false << 1.02 << QByteArray() << QStringList{gammaTitles};

    // A compact gama record is a stamp and little-endian words up to 0xFFFF, 32 bytes in all. The
    // first word, 30, spaces the counts 30 seconds apart. 100 and 25 show as 2.00 and 0.50, and in
    // record 3, 50 shows as 1.00. Record 2 holds no count and gives no row, but keeps number 2.
    QByteArray words = stampA + wordLittleEndian(30) + wordLittleEndian(100) + wordLittleEndian(25)
        + wordLittleEndian(0xFFFF) + QByteArray(20, char(0x11));
    words += stamp(2021, 3, 15, 13, 0, 0) + wordLittleEndian(0xFFFF) + QByteArray(26, char(0x22));
    words += stamp(2021, 3, 15, 14, 0, 0) + wordLittleEndian(10) + wordLittleEndian(50) + wordLittleEndian(0xFFFF)
        + QByteArray(22, char(0x33));
    QTest::newRow("gama compact words")
        << "gama" << true << 1.05 << words
        << QStringList{gammaTitles, "1\t03/15/2021 12:42:30\t2.00", "1\t03/15/2021 12:43:00\t0.50",
                       "3\t03/15/2021 14:00:00\t1.00"};

    // Each byte is one sample: 45 shows as -5 and 0 as -50. The 0xFF between them gives no row yet
    // keeps its slot, so the third byte shows six minutes after the first.
    QByteArray ttmp = stampA + bytes({0x2D, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    QTest::newRow("ttmp standard")
        << "ttmp" << false << 1.02 << ttmp
        << QStringList{"Record#\tDate\tTemperature", "1\t03/15/2021 12:42:30\t-5", "1\t03/15/2021 12:48:30\t-50"};
    // The compact float 81.5 is shown as a whole number, 82.
    QTest::newRow("ttmp compact float")
        << "ttmp" << true << 1.02 << stampA + float32(81.5f)
        << QStringList{"Record#\tDate\tTemperature", "1\t03/15/2021 12:42:30\t82"};

    // Standard batt holds pairs of low and high bytes at a quarter volt a step (48 → 12.00, 49 →
    // 12.25). The pair starting with 0xFF gives no row but keeps its slot.
    QByteArray batt = stampA + bytes({0x30, 0x31, 0xFF, 0x20, 0x2C, 0x2D});
    batt += QByteArray(14, char(0xFF));
    QTest::newRow("batt standard")
        << "batt" << false << 1.02 << batt
        << QStringList{"Record#\tDate\tLow Voltage\tHigh Voltage", "1\t03/15/2021 12:42:30\t12.00\t12.25",
                       "1\t03/15/2021 12:48:30\t11.00\t11.25"};
    // Compact batt holds one float, shown in a single voltage column.
    QTest::newRow("batt compact float")
        << "batt" << true << 1.02 << stampA + float32(13.75f)
        << QStringList{"Record#\tDate\tBattery Voltage", "1\t03/15/2021 12:42:30\t13.75"};
    // The little-endian words 1000 and 600 show as 100.0 and 10.0.
    QTest::newRow("bttp") << "bttp" << false << 1.02 << stampA + bytes({0xE8, 0x03, 0x58, 0x02})
                          << QStringList{"Record#\tDate\tBatV\tTemp", "1\t03/15/2021 12:42:30\t100.0\t10.0"};

    // plsi samples are 30 seconds apart: the 0xFF between them keeps its slot, so 7 shows a minute
    // after 5.
    QByteArray plsi = stampA + bytes({5, 0xFF, 7});
    plsi += QByteArray(57, char(0xFF));
    QTest::newRow("plsi") << "plsi" << false << 1.02 << plsi
                          << QStringList{"Record#\tDate\tPlsI", "1\t03/15/2021 12:42:30\t5", "1\t03/15/2021 12:43:30\t7"};

    // The first four bytes, 0x00001C20 = 7200, show as 2.00 hours, and the fifth byte does not
    // show. An empty file still gives one row of zero hours.
    QTest::newRow("circ hours") << "circ" << false << 1.02 << bytes({0x00, 0x00, 0x1C, 0x20, 0x12})
                                << QStringList{"Record#\tTotal Circulation Time (hours)", "1\t2.00"};
    QTest::newRow("circ empty") << "circ" << false << 1.02 << QByteArray()
                                << QStringList{"Record#\tTotal Circulation Time (hours)", "1\t0.00"};
    // The total is a full unsigned 32-bit value, 0xFFFFFFFE = 4294967294; an empty file gives 0.
    QTest::newRow("plsr total") << "plsr" << false << 1.02 << longWord(0xFFFFFFFE)
                                << QStringList{"Record#\tTotal Pulses", "1\t4294967294"};
    QTest::newRow("plsr empty") << "plsr" << false << 1.02 << QByteArray()
                                << QStringList{"Record#\tTotal Pulses", "1\t0"};
    // The remaining rows come from the helpers, which use the same columns.
    addDirectionalLayouts();
    addDynamicsLayouts();
    addEventAndVariableLayouts();
}

// The viewer's table and the text export show the same lines.
// The viewer's table and the text export show the same lines.
void checkLayout(const QString& name, const FileLayout& layout, const QByteArray& content, const QStringList& lines)
{
    // The file is built with the given layout, then read through both the viewer's model and the
    // text export.
    const RecordedFile file(name.toStdString(), content, layout);
    const auto model = memutil::buildRecordModel(file.item());
    QVERIFY(model);
    QCOMPARE(tableLines(*model), lines);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QVERIFY(memutil::exportRecordsText(file.item(), path));
    // The export ends every line, the last included, with a newline.
    QCOMPARE(QString::fromUtf8(readAll(path)), lines.join(u'\n') + u'\n');
}

void MemoryRecordsTest::recordLayouts()
{
    QFETCH(QString, name);
    QFETCH(bool, compact);
    QFETCH(double, version);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    checkLayout(name, {compact, version, 0}, content, lines);
}

void MemoryRecordsTest::sizedRecordLayouts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("recordSize");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");

    const QString resvTitles =
        QStringLiteral("Record#\tDate\tAL\tAH\tALd\tAHd\tALe\tAHe\tPL\tPH\tPLd\tPHd\tPLe\tPHe\tTemp");
    // A resv record is a little-endian epoch stamp, thirteen words and a temperature word, 30
    // bytes in all. Signed 10000 and -10000 (0xD8F0) show as 1.000 and -1.000, and -100 (0x9C
    // 0xFF) and 100 show as -1.00 and 1.00.
    const QByteArray resv = longLittleEndian(1615812150) + wordLittleEndian(10000) + wordLittleEndian(0xD8F0)
        + filled(8, 0) + bytes({0x9C, 0xFF}) + wordLittleEndian(100) + filled(8, 0) + wordLittleEndian(25);
    const QString resvRow = QStringLiteral("\t03/15/2021 12:42:30\t1.000\t-1.000\t0.000\t0.000\t0.000\t0.000"
                                           "\t-1.00\t1.00\t0.00\t0.00\t0.00\t0.00\t25");
    // The erased records that fill the block give no rows either.
    QTest::newRow("resv 30") << "resv" << 30 << resv + filled(4) + filled(26, 0x12) + resv
                             << QStringList{resvTitles, "1" + resvRow, "3" + resvRow};
    // A record size of 32 adds the Ic word, with 0xFFFE read as -2.
    QTest::newRow("resv 32 with Ic") << "RESV" << 32 << resv + wordLittleEndian(0xFFFE)
                                     << QStringList{resvTitles + "\tIc", "1" + resvRow + "\t-2"};
    // With a record size of 0, no rows are made, only the titles.
    QTest::newRow("resv size not read") << "resv" << 0 << resv << QStringList{resvTitles};
    // A size of 65535 is read as 64, so the second record starts 64 bytes in, after 30 bytes of
    // record and 34 of filler.
    QTest::newRow("resv above 64 read as 64") << "resv" << 65535 << resv + filled(34, 0x11) + resv
                                              << QStringList{resvTitles, "1" + resvRow, "2" + resvRow};

    const QString pcdTitles =
        QStringLiteral("Record#\tDate\tCCP1\tCCA1\tCCP2\tCCA2\tCCP3\tCCA3\tCCP4\tCCA4\tGamma");
    // The pcd stamp is six byte fields followed by one more byte, then nine floats, 43 bytes in
    // all. The 43 erased bytes and the rest of the block give rows of nan with no date.
    QByteArray pcd = bytes({21, 3, 15, 12, 42, 30, 0x55});
    for (int i = 1; i <= 9; ++i)
        pcd += float32(i / 2.0f);
    const QString erasedPcd = QStringLiteral("\t\tnan\tnan\tnan\tnan\tnan\tnan\tnan\tnan\tnan");
    QTest::newRow("pcd 43") << "pcd" << 43 << pcd + filled(43)
                            << QStringList{pcdTitles,
                                           "1\t03/15/2021 12:42:30\t0.5000\t1.0000\t1.5000\t2.0000\t2.5000\t3.0000"
                                           "\t3.5000\t4.0000\t4.500",
                                           "2" + erasedPcd, "3" + erasedPcd};
    QTest::newRow("pcd size not read") << "pcd" << 0 << pcd << QStringList{pcdTitles};
}

void MemoryRecordsTest::sizedRecordLayouts()
{
    QFETCH(QString, name);
    QFETCH(int, recordSize);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    checkLayout(name, {false, 1.02, std::uint32_t(recordSize)}, content, lines);
}

// The viewer keeps the TAB of an event text; the export writes a blank
// there, so the line keeps its three fields.
void MemoryRecordsTest::eventTextTabOnlyInViewer()
{
    // This is code 0x07 with a time word, a date word one past stampA's (0x2A70 against 0x2A6F,
    // 03/16 against 03/15) and a value word, padded with zeros.
    const QByteArray content = bytes({0x07}) + word(0x6080) + word(0x2A70) + word(0x00AB) + filled(6, 0);
    const RecordedFile file("evnt", content);
    const auto model = memutil::buildRecordModel(file.item());
    QVERIFY(model);
    // The model keeps the TAB between the text and its value.
    QCOMPARE(model->index(0, 2).data().toString(),
             QStringLiteral("Date / Time changed since initialization\tqDSR: $00ab"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("EVNT0001.txt"));
    QVERIFY(memutil::exportRecordsText(file.item(), path));
    QCOMPARE(readAll(path), QByteArray("Record#\tDate\tEvent\n"
                                       "1\t03/16/2021 12:04:00\tDate / Time changed since initialization qDSR: $00ab\n"));
}

void MemoryRecordsTest::compactGammaGivesRowPerCount()
{
    // Record 1 is a stamp, a step byte of 60 and 27 counts, the last of them 0xFF. At 32 bytes a
    // record, record 2 is a stamp and 28 bytes of 1.
    QByteArray record = stampA + bytes({60});
    for (int i = 0; i < 26; ++i)
        record += char(i);
    record += char(0xFF);
    const RecordedFile file("gama", record + stamp(2021, 3, 16, 0, 0, 0) + QByteArray(28, 1), {true, 1.0, 32});
    const auto model = memutil::buildRecordModel(file.item());
    QVERIFY(model);
    // The 27 counts from each record make 54 rows: a compact count of 0xFF is a value, not an end
    // mark.
    QCOMPARE(model->rowCount(), 54);
    QCOMPARE(model->index(0, 1).data().toString(), stampAText);
    // Row 26 is the 27th count, 26 × 60 s = 26 minutes after 12:42:30.
    QCOMPARE(model->index(26, 1).data().toString(), QStringLiteral("03/15/2021 13:08:30"));
    QCOMPARE(model->index(26, 2).data().toString(), QStringLiteral("255"));
    QCOMPARE(model->index(27, 0).data().toString(), QStringLiteral("2"));
}

// Erased words of a temperature histogram still give rows: the recorder
// pads the block with them.
void MemoryRecordsTest::temperatureHistogramKeepsErasedRows()
{
    QByteArray content;
    for (int i = 1; i <= 26; ++i)
        content += longWord(std::uint32_t(i * 10));
    // 256 bytes hold 64 words: 26 written and 38 erased.
    content += QByteArray(256 - content.size(), char(0xFF));
    const RecordedFile file("temp", content, {false, 1.02, 0});
    const auto model = memutil::buildRecordModel(file.item());
    QVERIFY(model);
    const QStringList lines = tableLines(*model);
    QCOMPARE(lines.size(), 1 + 64);
    QCOMPARE(lines[0], QStringLiteral("Record#\tTemperature Duration (hours)\tTemperature Range"));
    QCOMPARE(lines[1], QStringLiteral("1\t1.0\t       < -50°C"));
    QCOMPARE(lines[2], QStringLiteral("2\t2.0\t-50 to < -40°C"));
    QCOMPARE(lines[8], QStringLiteral("8\t8.0\t 10 to <  20°C"));
    QCOMPARE(lines[24], QStringLiteral("24\t24.0\t170 to < 180°C"));
    QCOMPARE(lines[25], QStringLiteral("25\t25.0\t      >= 180°C"));
    // Row 26's range is Unknown, and the erased rows after it take ranges from 200°C up.
    QCOMPARE(lines[26], QStringLiteral("26\t26.0\tUnknown"));
    // An erased word, 0xFFFFFFFF, is 4294967295 tenths of an hour, shown as 429496729.5.
    QCOMPARE(lines[27], QStringLiteral("27\t429496729.5\t200 to < 210°C"));
    QCOMPARE(lines[64], QStringLiteral("64\t429496729.5\t570 to < 580°C"));
    // The range column is left-aligned.
    QCOMPARE(model->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
}

void MemoryRecordsTest::everyRowHasColumnCount_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<double>("version");
    // Each parser name runs with the standard layout and with two compact versions.
    for (const char* name : {"gama", "gamr", "grav", "udir", "cdir", "gvd4", "gvd8", "avar", "dvar", "tmpr", "ttmp",
                             "batt", "bttp", "plsi", "plsr", "circ", "dird", "sud", "atfa", "rinc", "rssm", "kssi",
                             "vsrr", "shvb", "rpm", "mxsk", "mxvb", "mxtp", "temp", "evnt", "gvar", "gv36"})
        for (const auto& [compact, version] : {std::pair{false, 1.02}, std::pair{true, 1.0}, std::pair{true, 2.1}})
            QTest::addRow("%s %s %.2f", name, compact ? "compact" : "standard", version) << name << compact << version;
}

// Bytes of no particular layout: every row still fills the columns.
void MemoryRecordsTest::everyRowHasColumnCount()
{
    QFETCH(QString, name);
    QFETCH(bool, compact);
    QFETCH(double, version);
    QByteArray content;
    // 700 bytes come from a fixed pattern, (i × 37 + 11) mod 256, with a readable stamp first so
    // that the rows are not empty.
    for (int i = 0; i < 700; ++i)
        content += char((i * 37 + 11) % 256);
    content.replace(0, 4, stampA);
    const RecordedFile file(name.toStdString(), content, {compact, version, 0});
    const DecodedRecords decoded = memutil::decodeRecords(file.item());
    QCOMPARE(decoded.outcome, DecodedRecords::Outcome::Decoded);
    QVERIFY(!decoded.rows.empty());
    // Every row must have exactly one cell per column, whatever the bytes.
    for (const memutil::RecordRow& row : decoded.rows)
        QCOMPARE(row.size(), decoded.columns.size());
}

void MemoryRecordsTest::modelHoldsValuesAndAlignment()
{
    const RecordedFile file("gamr", stampA + float32(2.25f));
    const auto model = memutil::buildRecordModel(file.item());
    QVERIFY(model);
    // UserRole carries the raw values: the record number, the stamp's QDateTime and the float.
    QCOMPARE(model->index(0, 0).data(Qt::UserRole), QVariant(1));
    QCOMPARE(model->index(0, 1).data(Qt::UserRole).toDateTime(), stampOf(stampA));
    QCOMPARE(model->index(0, 2).data(Qt::UserRole).toDouble(), 2.25);
    // The date is left-aligned and the values right-aligned.
    QCOMPARE(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft));
    QCOMPARE(model->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    // The table is read-only: no cell is editable, and setData refuses.
    QVERIFY(!(model->flags(model->index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!model->setData(model->index(0, 2), 5.0));
}

void MemoryRecordsTest::exportIsByteExact_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("text");
    const QByteArray titles = "Record#\tDate\tGamma Counts\n";
    // Every number keeps its two decimals, and each line ends with a single newline.
    QTest::newRow("one record") << stamp(2025, 10, 17, 12, 35, 54) + float32(12.0f)
                                << titles + "1\t10/17/2025 12:35:54\t12.00\n";
    QTest::newRow("negative") << stampA + float32(-0.5f) << titles + "1\t03/15/2021 12:42:30\t-0.50\n";
    // The all-ones words print as inf and -inf.
    QTest::newRow("infinities") << stampA + longWord(0x7FFFFFFF) + stampA + longWord(0xFFFFFFFF)
                                << titles + "1\t03/15/2021 12:42:30\tinf\n2\t03/15/2021 12:42:30\t-inf\n";
    // An erased stamp gives no row, leaving only the title line.
    QTest::newRow("no rows") << erasedStamp() + longWord(1) << titles;
}

void MemoryRecordsTest::exportIsByteExact()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, text);
    const RecordedFile file("gamr", content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GAMR0001.txt"));
    // A longer file is put at the path first, so any of its 4096 bytes left behind would show in
    // the comparison.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(4096, 'x'));   // replaced, not overwritten in place
    old.close();
    QVERIFY(memutil::exportRecordsText(file.item(), path));
    QCOMPARE(readAll(path), text);
}

void MemoryRecordsTest::exportKeepsShortRowTabs()
{
    DecodedRecords decoded;
    decoded.outcome = DecodedRecords::Outcome::Decoded;
    decoded.columns = {memutil::recordNumberColumn(), memutil::dateColumn(), memutil::valueColumn(u"A", 1),
                       memutil::valueColumn(u"B", 1)};
    // Rows shorter than the columns, or empty, are padded with empty cells, so each line keeps all
    // its TABs; an invalid date prints as nothing.
    decoded.rows = {{1, stampOf(stampA)}, {}, {2, QDateTime(), 1.5}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.txt"));
    QVERIFY(memutil::exportRecordsText(decoded, path));
    QCOMPARE(readAll(path), QByteArray("Record#\tDate\tA\tB\n1\t03/15/2021 12:42:30\t\t\n\t\t\t\n2\t\t1.5\t\n"));
}

void MemoryRecordsTest::exportBlanksTabsInCells()
{
    DecodedRecords decoded;
    decoded.outcome = DecodedRecords::Outcome::Decoded;
    decoded.columns = {memutil::recordNumberColumn(), memutil::dateColumn(), memutil::valueColumn(u"Event", 0)};
    // Within a cell, a TAB, a CR and an LF each become a blank, so the line keeps its fields; the
    // degree sign passes through as UTF-8.
    decoded.rows = {{1, stampOf(stampA), QStringLiteral("changed\tqDSR: $0012\r\nend °")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("evnt.txt"));
    QVERIFY(memutil::exportRecordsText(decoded, path));
    QCOMPARE(QString::fromUtf8(readAll(path)),
             QStringLiteral("Record#\tDate\tEvent\n1\t03/15/2021 12:42:30\tchanged qDSR: $0012  end °\n"));
}

void MemoryRecordsTest::exportRefusesUndecodable()
{
    const RecordedFile file("zzzz", stampA + float32(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("z.txt"));
    QString error;
    // A name no parser knows fails with the error text Unsupported format, creates no file and
    // gives no model.
    QVERIFY(!memutil::exportRecordsText(file.item(), path, &error));
    QCOMPARE(error, QStringLiteral("Unsupported format"));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!memutil::buildRecordModel(file.item()));
}

void MemoryRecordsTest::exportReportsUnwritablePath()
{
    const RecordedFile file("gamr", stampA + float32(1));
    QTemporaryDir dir;
    QString error;
    // A folder that does not exist fails the export and fills in some error text.
    QVERIFY(!memutil::exportRecordsText(file.item(), dir.filePath(QStringLiteral("missing/GAMR0001.txt")), &error));
    QVERIFY(!error.isEmpty());
}

void MemoryRecordsTest::exportNamesStayInFolder_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << QByteArray("GAMA") << "GAMA0001.txt";
    // Blanks are kept. Slash, backslash, NUL and control characters, DEL included, become
    // underscores, and a name that is only . or .. becomes a single underscore.
    QTest::newRow("blanks kept") << QByteArray(" Gama  ") << " Gama  0001.txt";
    QTest::newRow("slash") << QByteArray("../x") << ".._x0001.txt";
    QTest::newRow("backslash") << QByteArray("a\\b") << "a_b0001.txt";
    // The explicit length keeps the NUL byte, where the char-array constructor would stop.
    QTest::newRow("NUL and control") << QByteArray("a\0b\x1f\x7f", 5) << "a_b__0001.txt";
    QTest::newRow("dot") << QByteArray(".") << "_0001.txt";
    QTest::newRow("dot dot") << QByteArray("..") << "_0001.txt";
}

void MemoryRecordsTest::exportNamesStayInFolder()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, fileName);
    // toStdString keeps the embedded NUL, so the exporter sees all five bytes.
    QCOMPARE(memutil::exportFileName(name.toStdString()), fileName);
}

VELMORA_TEST_GUILESS_MAIN(MemoryRecordsTest)
#include "tst_memory_records.moc"
