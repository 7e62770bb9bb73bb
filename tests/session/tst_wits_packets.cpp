// Packets as a receiver gets them over UDP from WitsConnection.
#include "base/NullValue.h"
#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"
#include "session/WitsConnection.h"
#include "session/WitsLogModel.h"
#include "tests/support/TestMain.h"
#include "wellpath/SurveyStation.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/WitsReceiver.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QtTest>

#include <limits>

using testsupport::readWitsRecord;
using testsupport::witsLines;
using testsupport::WitsRecordRead;

namespace {

// One fixed time used for rows' dates and for the manual clock, so header items 05 and 06 are
// predictable in every packet.
const QDateTime kSentAt(QDate(2024, 5, 1), QTime(12, 34, 56), QTimeZone::utc());

// Writes routes in the stored JSON shape with auto spelled out, so no route depends on a default.
QJsonArray routeArray(const QList<WitsRoute>& routes)
{
    QJsonArray array;
    for (const WitsRoute& route : routes)
        array.append(QJsonObject{{"name", route.name}, {"code", route.code}, {"auto", route.autoSend}});
    return array;
}

// A logging table header of Date, MD, TVD and these columns.
MwdTrackHeader tableOf(const QStringList& names)
{
    // A logging header whose names double as LAS names; rowOf finds columns by these names through
    // indexOf.
    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    QList<MwdParam> columns;
    for (const QString& name : names) {
        MwdParam& column = columns.emplace_back();
        column.name = column.las_name = name;
    }
    header.setColumns(columns);
    return header;
}

MwdRecord rowOf(const MwdTrackHeader& header, double md, const QList<QPair<QString, double>>& values)
{
    MwdRecord row;
    // The time lands in values[0], the Date column; values[1] is MD.
    row.setDateTime(kSentAt);
    row.values[1] = md;
    for (const auto& [name, value] : values)
        row.values[size_t(header.indexOf(name))] = value;
    return row;
}

// The eight header lines of a record sent at kSentAt by the default identification.
QStringList headerLines(int record, const QString& depth = QString(), int actCod = 0)
{
    const QString r = QStringLiteral("%1").arg(record, 2, 10, QLatin1Char('0'));
    // Item 01 is the default well id 0000, 02 the stack number (empty by default), 03 the record,
    // 04 holds 0, 05 and 06 kSentAt's date and time, 07 the activity.
    QStringList lines{"&&", r + "010000", r + "0200", r + "03" + QString::number(record), r + "040",
                      r + "05240501", r + "06123456", r + "07" + QString::number(actCod)};
    // Item 08 appears only when a depth is given.
    if (!depth.isEmpty())
        lines << r + "08" + depth;
    return lines;
}

// WITS over UDP to a receiver of the test's own.
struct UdpOutput {
    explicit UdpOutput(QJsonObject settings = {})
    {
        // The device is forced to UDP toward this test's receiver, so every packet sent lands
        // where received() can read it.
        settings["device"] = QJsonObject{{"transport", "udp"}, {"remote_udp", receiver.udpAddress()}};
        logger->setValue("wits", QVariant::fromValue(settings), AbstractLogger::Json);
        wits = std::make_unique<WitsConnection>(logger, clock);
    }
    // The packets the receiver got after expecting count more of them (and a moment for strays).
    QList<QByteArray> received(int count)
    {
        // sent holds every packet seen so far, so successive calls return only the new ones.
        const int before = int(sent.size());
        // A count of 0 waits a fixed 100 ms instead, to catch packets that must not arrive.
        if (count > 0)
            receiver.waitForUdp(before + count);
        else
            QTest::qWait(100);
        const QList<QByteArray> all = receiver.udpPackets();
        sent = all;
        return all.mid(before);
    }

    testsupport::WitsReceiver receiver;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // The clock starts at kSentAt, so sendValue and sendSurvey stamp the same time as rows do.
    std::shared_ptr<testsupport::ManualSessionClock> clock = testsupport::manualSessionClock(kSentAt);
    std::unique_ptr<WitsConnection> wits;
    QList<QByteArray> sent;
};

} // namespace

class WitsPacketsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void gammaRowIsTheTwelveLineRecord();
    void valueByCode_data();
    void valueByCode();
    void valueNamesIgnoreCase();
    void twinRoutesSendEachColumnAndValueOnce_data();
    void twinRoutesSendEachColumnAndValueOnce();
    void routesOfOneRecordShareAPacket();
    void aValueItemWinsOverADepthItem();
    void autoOnlyLeavesHandRoutes();
    void absentValuesAreNeverSent();
    void routeCodesAreFourDigits();
    void refusedCodesAreNamedAsStored_data();
    void refusedCodesAreNamedAsStored();
    void aRecordGoesOutOnlyWithValues();
    void dateItemsOnlyForYearsOfFourDigits_data();
    void dateItemsOnlyForYearsOfFourDigits();
    void textItemsAreWrittenAsTheyAre();
    void appendEolEndsWithNul();
    void surveyRecord_data();
    void surveyRecord();
    void isRoutedNeedsATransportAndAColumn();
    void eachSendIsLogged();
    void aSendDoesNotRunTheEventLoop();
};

void WitsPacketsTest::initTestCase()
{
    // Without a valid receiver every later wait would only time out, so the run stops here.
    QVERIFY(testsupport::WitsReceiver().isValid());
}

// The full record 08 packet for GR at code 824: eight header lines with ACTCOD 2, item 08 the MD,
// item 21 the MD again because 824 carries its depth there, item 24 the value, then the !!
// trailer. Each line ends with CR LF, and numbers carry two decimals.
void WitsPacketsTest::gammaRowIsTheTwelveLineRecord()
{
    UdpOutput out({{"ACTCOD", 2}, {"route", routeArray({{"GR", 824, true}})}});
    const MwdTrackHeader gamma = tableOf({"GR"});
    QVERIFY(out.wits->sendRecord(gamma, rowOf(gamma, 1234.5, {{"GR", 55.5}}), true));
    const QList<QByteArray> packets = out.received(1);
    QCOMPARE(packets.size(), 1);
    QCOMPARE(packets[0], QByteArray("&&\r\n08010000\r\n080200\r\n08038\r\n08040\r\n0805240501\r\n0806123456\r\n08072\r\n"
                                    "08081234.50\r\n08211234.50\r\n082455.50\r\n!!\r\n"));
}

void WitsPacketsTest::valueByCode_data()
{
    // The code splits as record = code / 100 and item = code % 100: 1215 is record 12, item 15.
    // Items below 09 belong to the header, and record 00 is no record.
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("depth");
    // An empty list also means sendValue must return false.
    QTest::addColumn<QStringList>("lines"); // empty: nothing sent

    QTest::newRow("100 is no item") << 100 << 10.0 << QStringList();
    QTest::newRow("108 is the header's depth") << 108 << 10.0 << QStringList();
    QTest::newRow("5 has no record") << 5 << 10.0 << QStringList();
    QTest::newRow("808 is the header's depth") << 808 << 10.0 << QStringList();
    QTest::newRow("109 is record 1 item 9") << 109 << 10.0 << (headerLines(1, "10.00") << "010912.00" << "!!");
    QTest::newRow("824 sends the depth twice") << 824 << 10.0 << (headerLines(8, "10.00") << "082110.00" << "082412.00" << "!!");
    QTest::newRow("847 sends it once") << 847 << 10.0 << (headerLines(8, "10.00") << "084712.00" << "!!");
    QTest::newRow("no depth, no depth lines") << 824 << MwdNullValue << (headerLines(8) << "082412.00" << "!!");
    // The depth of 809 to 811 would fall on the time, the activity or the header's depth.
    QTest::newRow("809 keeps the time") << 809 << 10.0 << (headerLines(8, "10.00") << "080912.00" << "!!");
    QTest::newRow("809 without depth keeps the time") << 809 << MwdNullValue << (headerLines(8) << "080912.00" << "!!");
    QTest::newRow("810 keeps the activity") << 810 << 10.0 << (headerLines(8, "10.00") << "081012.00" << "!!");
    // In these cases the depth item lies three below the value item: 812 gives 09, 824 gives 21
    // and 846 gives 43, while 847 carries no depth line.
    QTest::newRow("812 carries it at item 9") << 812 << 10.0 << (headerLines(8, "10.00") << "080910.00" << "081212.00" << "!!");
    QTest::newRow("846 carries it at item 43") << 846 << 10.0 << (headerLines(8, "10.00") << "084310.00" << "084612.00" << "!!");
    QTest::newRow("10000 has five digits") << 10000 << 10.0 << QStringList();
    QTest::newRow("12345 has five digits") << 12345 << 10.0 << QStringList();
    QTest::newRow("9999 is record 99 item 99") << 9999 << 10.0 << (QStringList{"&&", "99010000", "990200", "990399", "99040",
                                                                              "9905240501", "9906123456", "99070",
                                                                              "990810.00", "999912.00", "!!"});
    QTest::newRow("record 12") << 1215 << 10.0 << (QStringList{"&&", "12010000", "120200", "120312", "12040", "1205240501",
                                                                "1206123456", "12070", "120810.00", "121512.00", "!!"});
}

// The value is always 12, so each value line ends in 12.00.
void WitsPacketsTest::valueByCode()
{
    QFETCH(int, code);
    QFETCH(double, depth);
    QFETCH(QStringList, lines);
    UdpOutput out({{"route", routeArray({{"V", code, true}})}});
    QCOMPARE(out.wits->sendValue("V", 12, depth), !lines.isEmpty());
    // With nothing expected, received() only waits briefly.
    const QList<QByteArray> packets = out.received(lines.isEmpty() ? 0 : 1);
    if (lines.isEmpty()) {
        QVERIFY(packets.isEmpty());
        return;
    }
    QCOMPARE(packets.size(), 1);
    QCOMPARE(witsLines(packets[0]), lines);
}

// Names match regardless of case. The first of two case twins wins, TFA at 1109 over tfa at 1111.
// A hand route (auto false), an unknown name and an absent value all send nothing.
void WitsPacketsTest::valueNamesIgnoreCase()
{
    UdpOutput out({{"route", routeArray({{"TFA", 1109, true}, {"GHS", 1110, false}, {"tfa", 1111, true}})}});
    QVERIFY(out.wits->sendValue("Tfa", 340, 1000));
    QVERIFY(!out.wits->sendValue("ghs", 12, 1000)); // not sent automatically
    QVERIFY(!out.wits->sendValue("TFAX", 12, 1000));
    QVERIFY(!out.wits->sendValue("TFA", MwdNullValue, 1000));
    const QList<QByteArray> packets = out.received(1);
    QCOMPARE(packets.size(), 1);
    QVERIFY(witsLines(packets[0]).contains("1109340.00"));
    // The extra wait shows that no second packet follows the single sent one.
    QTest::qWait(100);
    QCOMPARE(out.receiver.udpPackets().size(), 1);
}

void WitsPacketsTest::twinRoutesSendEachColumnAndValueOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("item");
    // item is the value item expected in record 11: 09 for ZZ's route 1109 and 10 for zz's 1110. A
    // third spelling matches neither exactly and goes by the first route.
    QTest::newRow("its own spelling") << "ZZ" << 9;
    QTest::newRow("the twin's own spelling") << "zz" << 10;
    QTest::newRow("a third spelling goes by the first") << "Zz" << 9;
}

// Routes whose names name one column, kept from before the dialog refused them:
// the session log says so once per later twin, and a stored row's column goes
// out by one route, the same one a live value of that name goes by.
void WitsPacketsTest::twinRoutesSendEachColumnAndValueOnce()
{
    QFETCH(QString, name);
    QFETCH(int, item);
    // The third route repeats ZZ exactly, so two errors are logged: one per later twin, each
    // paired with the first route.
    UdpOutput out({{"route", routeArray({{"ZZ", 1109, true}, {"zz", 1110, true}, {"ZZ", 1111, true}})}});
    const QString told = QStringLiteral("The WITS routes \"%1\" and \"%2\" name one column: they differ at most in the "
                                        "case of A to Z, by which columns are found. A column or value goes by the "
                                        "first route of its own spelling alone; rename one of them in WITS Settings.");
    QCOMPARE(out.logger->errors(), (QStringList{told.arg("ZZ", "zz"), told.arg("ZZ", "ZZ")}));
    const MwdTrackHeader table = tableOf({name});
    // Both record sends and the live value must each give exactly one value item above 08.
    QVERIFY(out.wits->sendRecord(table, rowOf(table, 50, {{name, 5}}), true));
    QVERIFY(out.wits->sendRecord(table, rowOf(table, 50, {{name, 5}}), false));
    QVERIFY(out.wits->sendValue(name, 6, 50));
    const QList<QByteArray> packets = out.received(3);
    QCOMPARE(packets.size(), 3);
    for (qsizetype k = 0; k < packets.size(); ++k) {
        const WitsRecordRead read = readWitsRecord(packets[k]);
        QVERIFY2(read.faults.isEmpty(), qPrintable(read.faults.join('\n')));
        QCOMPARE(read.record, 11);
        QList<int> valueItems;
        for (const auto& [number, text] : read.items) {
            if (number > 8)
                valueItems << number;
        }
        QCOMPARE(valueItems, QList<int>{item});
        // The first two packets carry the row's 5, the third the live 6.
        QCOMPARE(read.items.at(item), k < 2 ? QStringLiteral("5.00") : QStringLiteral("6.00"));
    }
    QTest::qWait(100);
    QCOMPARE(out.receiver.udpPackets().size(), 3);
}

void WitsPacketsTest::routesOfOneRecordShareAPacket()
{
    // 210 and 211 share record 02 and so one packet; 824 goes to record 08. STKNUM 7 shows in item
    // 02 of both.
    UdpOutput out({{"STKNUM", "7"}, {"route", routeArray({{"ROP", 824, true}, {"A", 210, true}, {"B", 211, true}})}});
    const MwdTrackHeader table = tableOf({"A", "B", "ROP"});
    QVERIFY(out.wits->sendRecord(table, rowOf(table, 50, {{"A", 1}, {"B", 2.5}, {"ROP", 12}}), true));
    const QList<QByteArray> packets = out.received(2);
    QCOMPARE(packets.size(), 2);
    // Record 02 comes first even though ROP is listed first among the routes.
    QCOMPARE(witsLines(packets[0]),
             (QStringList{"&&", "02010000", "02027", "02032", "02040", "0205240501", "0206123456", "02070", "020850.00",
                          "02101.00", "02112.50", "!!"}));
    QCOMPARE(witsLines(packets[1]),
             (QStringList{"&&", "08010000", "08027", "08038", "08040", "0805240501", "0806123456", "08070", "080850.00",
                          "082150.00", "082412.00", "!!"}));
}

void WitsPacketsTest::aValueItemWinsOverADepthItem()
{
    // 824's depth goes to item 21, which is 821's value; the route order must not matter.
    for (const auto& routes : {QList<WitsRoute>{{"X", 821, true}, {"Y", 824, true}}, QList<WitsRoute>{{"Y", 824, true}, {"X", 821, true}}}) {
        // Each order gets its own connection and receiver, so one pass cannot affect the other.
        UdpOutput out({{"route", routeArray(routes)}});
        const MwdTrackHeader table = tableOf({"X", "Y"});
        QVERIFY(out.wits->sendRecord(table, rowOf(table, 1234.5, {{"X", 7}, {"Y", 8}}), true));
        const QList<QByteArray> packets = out.received(1);
        QCOMPARE(packets.size(), 1);
        const QStringList lines = witsLines(packets[0]);
        QVERIFY2(lines.contains("08217.00"), qPrintable(lines.join('|')));
        QVERIFY(lines.contains("08248.00"));
        // 821's own depth item is 18, three below 21.
        QVERIFY(lines.contains("08181234.50")); // X's own depth item
    }
}

// With true, sendRecord sends only auto routes; with false, the hand route A goes out as well.
void WitsPacketsTest::autoOnlyLeavesHandRoutes()
{
    UdpOutput out({{"route", routeArray({{"A", 210, false}, {"B", 211, true}})}});
    const MwdTrackHeader table = tableOf({"A", "B"});
    const MwdRecord row = rowOf(table, 5, {{"A", 1}, {"B", 2}});
    QVERIFY(out.wits->sendRecord(table, row, true));
    QVERIFY(out.wits->sendRecord(table, row, false));
    const QList<QByteArray> packets = out.received(2);
    QCOMPARE(packets.size(), 2);
    QVERIFY(!witsLines(packets[0]).contains("02101.00"));
    QVERIFY(witsLines(packets[0]).contains("02112.00"));
    QVERIFY(witsLines(packets[1]).contains("02101.00"));
}

void WitsPacketsTest::absentValuesAreNeverSent()
{
    // Skipped alike: a value equal to MwdNullValue, a route whose column is not in the table, and
    // a route with no name. With nothing left, sendRecord returns false.
    UdpOutput out({{"route", routeArray({{"A", 210, true}, {"Missing", 211, true}, {"", 212, true}})}});
    const MwdTrackHeader table = tableOf({"A", "B"});
    QVERIFY(!out.wits->sendRecord(table, rowOf(table, 5, {{"A", MwdNullValue}, {"B", 3}}), true));
    // A row with no MD still sends its value, just without item 08.
    QVERIFY(out.wits->sendRecord(table, rowOf(table, MwdNullValue, {{"A", 4}}), true));
    const QList<QByteArray> packets = out.received(1);
    QCOMPARE(packets.size(), 1);
    QCOMPARE(witsLines(packets[0]), (headerLines(2) << "02104.00" << "!!"));
}

// A receiver reads a code as four digits: a route of five is not kept and the
// session log says so; what goes out reads back whole.
void WitsPacketsTest::routeCodesAreFourDigits()
{
    // 12345 is refused when the settings are loaded, so Name never sends even though its column
    // holds 7.
    UdpOutput out({{"route", routeArray({{"Name", 12345, true}, {"GR", 824, true}, {"ROP", 1215, true}})}});
    QCOMPARE(out.logger->errors(), QStringList{"The WITS route \"Name\" is not kept: its code 12345 is no WITS code "
                                               "(four digits, record 01 to 99 and item 09 to 99)"});
    QCOMPARE(out.wits->settings().routes, (QList<WitsRoute>{{"GR", 824, true}, {"ROP", 1215, true}}));
    const MwdTrackHeader table = tableOf({"Name", "GR", "ROP"});
    QVERIFY(out.wits->sendRecord(table, rowOf(table, 1234.5, {{"Name", 7}, {"GR", 55.5}, {"ROP", 12}}), true));
    // Sent last, so its packet is the third received.
    QVERIFY(out.wits->sendValue("GR", 1, 2)); // the last packet
    const QList<QByteArray> packets = out.received(3);
    QCOMPARE(packets.size(), 3);
    QList<int> records;
    for (const QByteArray& packet : packets) {
        const WitsRecordRead read = readWitsRecord(packet);
        QVERIFY2(read.faults.isEmpty(), qPrintable(read.faults.join('\n')));
        records << read.record;
    }
    // The row gives record 08 for GR and record 12 for ROP; the value then goes in another record
    // 08.
    QCOMPARE(records, (QList<int>{8, 12, 8}));
    QCOMPARE(readWitsRecord(packets[0]).items.at(24), QStringLiteral("55.50"));
    QCOMPARE(readWitsRecord(packets[1]).items.at(15), QStringLiteral("12.00"));
    QCOMPARE(readWitsRecord(packets[2]).items.at(24), QStringLiteral("1.00"));
}

void WitsPacketsTest::refusedCodesAreNamedAsStored_data()
{
    QTest::addColumn<QJsonObject>("route");
    QTest::addColumn<QString>("said");
    // Each malformed code is echoed as its JSON text: a string keeps its quotes, null is written
    // null and 1e12 is written out in full.
    const QString noWitsCode = QStringLiteral("The WITS route \"X\" is not kept: its code %1 is no WITS code "
                                              "(four digits, record 01 to 99 and item 09 to 99)");
    QTest::newRow("a fraction") << QJsonObject{{"name", "X"}, {"code", 824.5}} << noWitsCode.arg("824.5");
    QTest::newRow("a text") << QJsonObject{{"name", "X"}, {"code", "824"}} << noWitsCode.arg("\"824\"");
    QTest::newRow("null") << QJsonObject{{"name", "X"}, {"code", QJsonValue::Null}} << noWitsCode.arg("null");
    QTest::newRow("beyond an int") << QJsonObject{{"name", "X"}, {"code", 1e12}} << noWitsCode.arg("1000000000000");
    QTest::newRow("none") << QJsonObject{{"name", "X"}} << QStringLiteral("The WITS route \"X\" is not kept: it has no code");
}

// The session log names the code as the well's settings hold it, not as the
// number it failed to be.
void WitsPacketsTest::refusedCodesAreNamedAsStored()
{
    QFETCH(QJsonObject, route);
    QFETCH(QString, said);
    // A fresh logger and a const connection: only construction runs, and the errors it logs are
    // the whole check.
    auto logger = std::make_shared<RecordingLogger>();
    logger->setValue("wits", QVariant::fromValue(QJsonObject{{"route", QJsonArray{route}}}), AbstractLogger::Json);
    const WitsConnection wits(logger, testsupport::manualSessionClock(kSentAt));
    QCOMPARE(logger->errors(), QStringList{said});
}

// No record without a value: a row whose values are all no number sends
// nothing and says so, as does a tool face or a station that is no number;
// a row without its time goes without the date and time lines.
void WitsPacketsTest::aRecordGoesOutOnlyWithValues()
{
    UdpOutput out({{"route", routeArray({{"GR", 824, true}, {"ROP", 113, true}, {"TFA", 1109, true}})}});
    const MwdTrackHeader table = tableOf({"GR", "ROP"});
    // NaN and both infinities count as no number, just like MwdNullValue.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QVERIFY(!out.wits->sendRecord(table, rowOf(table, 1234.5, {{"GR", nan}, {"ROP", inf}}), true));
    QVERIFY(!out.wits->sendRecord(table, rowOf(table, 1234.5, {{"GR", -inf}, {"ROP", MwdNullValue}}), false));
    QVERIFY(!out.wits->sendValue("TFA", nan, 1234.5));
    QVERIFY(!out.wits->sendValue("tfa", inf, 1234.5));
    // A station whose only value beside MD is no number sends nothing.
    SurveyStation station;
    station.time = kSentAt;
    station.values[SurveyParam::MD] = 1500;
    station.values[SurveyParam::Inc] = nan;
    QVERIFY(!out.wits->sendSurvey(station));

    // A row without a time (an absent Date, or no number) sends its values
    // without the date and time items. The first packets to come are these rows'.
    MwdRecord timeless = rowOf(table, 1234.5, {{"GR", 55.5}, {"ROP", nan}});
    // Each of these times leaves the row without a time, yet GR still sends.
    const QList<double> times{nan, inf, MwdNullValue};
    for (const double time : times) {
        timeless.values[0] = time;
        QVERIFY(out.wits->sendRecord(table, timeless, true));
    }
    const QList<QByteArray> packets = out.received(int(times.size()));
    QCOMPARE(packets.size(), times.size());
    for (const QByteArray& packet : packets) {
        const WitsRecordRead read = readWitsRecord(packet);
        QVERIFY2(read.faults.isEmpty(), qPrintable(read.faults.join('\n')));
        QCOMPARE(read.record, 8);
        QList<int> items;
        for (const auto& [item, value] : read.items)
            items << item;
        // Items 05 and 06 are missing; 21 appears because 824 carries the depth, and ROP's NaN
        // adds no record 01 packet.
        QCOMPARE(items, (QList<int>{1, 2, 3, 4, 7, 8, 21, 24}));
        QCOMPARE(read.items.at(24), QStringLiteral("55.50"));
    }
}

void WitsPacketsTest::dateItemsOnlyForYearsOfFourDigits_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("clock");
    const QTimeZone utc = QTimeZone::utc();
    // The calendar has no year 0: the year before 1 is -1.
    QTest::newRow("year 0") << QDateTime(QDate(-1, 12, 31), QTime(23, 59, 59), utc) << QString() << QString();
    QTest::newRow("year 1") << QDateTime(QDate(1, 1, 1), QTime(0, 0), utc) << "010101" << "000000";
    QTest::newRow("year 9999") << QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), utc) << "991231" << "235959";
    QTest::newRow("year 10000") << QDateTime(QDate(10000, 1, 1), QTime(0, 0), utc) << QString() << QString();
}

// Items 05 and 06 are six digits: a time whose year two digits cannot tell
// goes without them, whether a row, a station or a value sent now carries it.
void WitsPacketsTest::dateItemsOnlyForYearsOfFourDigits()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, date);
    QFETCH(QString, clock);
    UdpOutput out({{"route", routeArray({{"GR", 824, true}, {"TFA", 1109, true}})}});
    // The clock matters for sendValue, which stamps the present time; the row and the station
    // carry their own.
    out.clock->setUtc(time);
    const MwdTrackHeader table = tableOf({"GR"});
    MwdRecord row = rowOf(table, 1234.5, {{"GR", 55.5}});
    row.setDateTime(time);
    SurveyStation station;
    station.time = time;
    station.values[SurveyParam::MD] = 1500;
    station.values[SurveyParam::Inc] = 12.5;
    QVERIFY(out.wits->sendRecord(table, row, true));
    QVERIFY(out.wits->sendSurvey(station));
    QVERIFY(out.wits->sendValue("TFA", 15.0, 1234.5));
    const QList<QByteArray> packets = out.received(3);
    QCOMPARE(packets.size(), 3);
    for (const QByteArray& packet : packets) {
        const WitsRecordRead read = readWitsRecord(packet);
        QVERIFY2(read.faults.isEmpty(), qPrintable(read.faults.join('\n')));
        QCOMPARE(read.items.contains(5) ? read.items.at(5) : QString(), date);
        QCOMPARE(read.items.contains(6) ? read.items.at(6) : QString(), clock);
        // Activity and depth items are written whatever the time.
        QVERIFY(read.items.contains(7) && read.items.contains(8));
    }
}

void WitsPacketsTest::textItemsAreWrittenAsTheyAre()
{
    // CR, LF and NUL would break the receiver's framing; everything else stays, UTF-8.
    UdpOutput out({{"WELLID", QStringLiteral("A\r\nB\u0000C \u00e9")}, {"STKNUM", "7"}, {"route", routeArray({{"V", 150, true}})}});
    QVERIFY(out.wits->sendValue("V", 1, MwdNullValue));
    const QList<QByteArray> packets = out.received(1);
    QCOMPARE(packets.size(), 1);
    const QStringList lines = witsLines(packets[0]);
    // CR, LF and NUL are dropped from the well id, while the space and the accented letter stay.
    QCOMPARE(lines.at(1), QStringLiteral("0101ABC \u00e9"));
    QCOMPARE(lines.at(2), QStringLiteral("01027"));
}

void WitsPacketsTest::appendEolEndsWithNul()
{
    UdpOutput out({{"append_eol", true}, {"route", routeArray({{"V", 150, true}})}});
    QVERIFY(out.wits->sendValue("V", 1, 2));
    const QList<QByteArray> packets = out.received(1);
    QCOMPARE(packets.size(), 1);
    // With append_eol, a single NUL follows the trailer's final CR LF, and no other NUL appears in
    // the packet.
    QVERIFY(packets[0].endsWith(QByteArray("\r\n!!\r\n\0", 7)));
    QCOMPARE(packets[0].count('\0'), 1);
}

void WitsPacketsTest::surveyRecord_data()
{
    QTest::addColumn<bool>("dirOnly");
    QTest::addColumn<QStringList>("lines");
    // Record 07 carries the survey, with MD 1500 as item 08. Item 12 is the text MWD, and 13 to 16
    // are inclination, the raw and working azimuths, and MHS.
    const QStringList head = headerLines(7, "1500.00");
    QTest::newRow("directional only")
        << true << (QStringList(head) << "0712MWD" << "071345.25" << "0714181.00" << "0715182.50" << "071612.00" << "!!");
    // Without survey_dir_only, TVD (item 09) and items 18 to 20, North, East and DLS, are added.
    QTest::newRow("all") << false
                         << (QStringList(head) << "07091400.00" << "0712MWD" << "071345.25" << "0714181.00" << "0715182.50"
                                               << "071612.00" << "0718-10.00" << "071920.00" << "07203.10" << "!!");
}

void WitsPacketsTest::surveyRecord()
{
    QFETCH(bool, dirOnly);
    QFETCH(QStringList, lines);
    UdpOutput out({{"survey_dir_only", dirOnly}});
    SurveyStation station;
    station.time = kSentAt;
    station.values[SurveyParam::MD] = 1500;
    station.values[SurveyParam::Inc] = 45.25;
    station.values[SurveyParam::AZraw] = 181;
    station.values[SurveyParam::AZwrk] = 182.5;
    station.values[SurveyParam::MHS] = 12;
    // GHS absent: no line
    station.values[SurveyParam::TVD] = 1400;
    station.values[SurveyParam::North] = -10;
    station.values[SurveyParam::East] = 20;
    station.values[SurveyParam::DLS] = 3.1;
    QVERIFY(out.wits->sendSurvey(station));
    const QList<QByteArray> packets = out.received(1);
    QCOMPARE(packets.size(), 1);
    QCOMPARE(witsLines(packets[0]), lines);
}

void WitsPacketsTest::isRoutedNeedsATransportAndAColumn()
{
    // isRouted needs a column matching a route by name, regardless of case, and a transport as
    // well.
    UdpOutput out({{"route", routeArray({{"gr", 824, true}})}});
    QVERIFY(out.wits->isRouted(tableOf({"GR"})));
    QVERIFY(!out.wits->isRouted(tableOf({"ROP"})));
    // Settings without a device leave the connection with no transport, so even a matching column
    // is not routed.
    out.wits->setSettings(QJsonObject{{"route", routeArray({{"gr", 824, true}})}});
    QVERIFY(!out.wits->hasTransport());
    QVERIFY(!out.wits->isRouted(tableOf({"GR"})));
}

void WitsPacketsTest::eachSendIsLogged()
{
    UdpOutput out({{"route", routeArray({{"V", 150, true}})}});
    SurveyStation station;
    station.time = kSentAt;
    station.values[SurveyParam::Inc] = 45.25;
    QVERIFY(out.wits->sendSurvey(station));
    QVERIFY(out.wits->sendValue("V", 1, 2));
    const QList<WitsLogModel::Row>& rows = out.wits->logModel()->rows();
    QStringList sends;
    for (const WitsLogModel::Row& row : rows) {
        if (row.kind == WitsLogModel::Info && row.text.startsWith("send"))
            sends << row.text;
    }
    // Each send is logged as Info text naming its first item line cut to four characters: survey
    // record 07, then value record 01.
    QCOMPARE(sends, (QStringList{"send WITS \"0701...\"", "send WITS \"0101...\""}));
}

// The session sends from inside its batch handlers: a send that ran the event
// loop would let a project switch or the next batch run in the middle of one.
void WitsPacketsTest::aSendDoesNotRunTheEventLoop()
{
    UdpOutput out({{"route", routeArray({{"V", 150, true}})}});
    bool ran = false;
    // A zero timer fires at the next event-loop pass, so ran stays false only if none of the three
    // sends spins the loop.
    QTimer::singleShot(0, this, [&] { ran = true; });
    QVERIFY(out.wits->sendValue("V", 1, 2));
    SurveyStation station;
    station.time = kSentAt;
    station.values[SurveyParam::Inc] = 45.25;
    QVERIFY(out.wits->sendSurvey(station));
    const MwdTrackHeader table = tableOf({"V"});
    QVERIFY(out.wits->sendRecord(table, rowOf(table, 5, {{"V", 3}}), true));
    QVERIFY(!ran);
    // received() spins the event loop while waiting, which finally lets the timer fire.
    QCOMPARE(out.received(3).size(), 3);
    QVERIFY(ran);
}

VELMORA_TEST_GUILESS_MAIN(WitsPacketsTest)
#include "tst_wits_packets.moc"
