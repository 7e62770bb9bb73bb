/*
 * Checks the plain value types behind project tables, with no database. MwdRecord is a row of
 * values plus id, brId, flags and a comment. MwdParam is a column descriptor filled from a name
 * catalogue and round-tripped through JSON. MwdTrackHeader orders, looks up, formats and sorts its
 * columns. The survey parameter tables give names and decimals by id, and
 * encodeNvData/decodeNvData turn a row's values into bytes and back. Each slot builds its objects
 * from scratch, so the slots need no order; each data-driven slot pairs a _data function that adds
 * rows with a body that fetches them.
 */
#include "project/MwdParam.h"
#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"
#include "project/NvData.h"
#include "project/ProjectSettings.h"
#include "project/SurveyParamNames.h"
#include "tests/support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

namespace {

// Collects the column names in header order, so one comparison checks both the catalogue names the
// columns took and where they stand.
QStringList names(const MwdTrackHeader& header)
{
    QStringList list;
    for (const MwdParam& column : header.columns)
        list << column.name;
    return list;
}

// Builds each column through the name constructor, so every name goes through the catalogue lookup
// (as the setColumns test shows, "GR" becomes GR_API).
QList<MwdParam> params(const QStringList& columnNames)
{
    QList<MwdParam> list;
    for (const QString& name : columnNames)
        list << MwdParam(name);
    return list;
}

} // namespace

// Rows, column descriptors, track headers, survey parameter names and the nvData bytes.
class TestProjectRecords : public QObject {
    Q_OBJECT
private slots:
    // A new record has id and brId -1, no flags and every value MwdNullValue. reset() brings id,
    // brId, flags and values back to that state but leaves comment as it was, so a record that is
    // reused keeps its comment.
    void newRecordIsEmptyAndResetKeepsComment()
    {
        MwdRecord record;
        QCOMPARE(record.id, -1);
        QCOMPARE(record.brId, -1);
        QCOMPARE(record.flags, 0u);
        QVERIFY(std::all_of(record.values.begin(), record.values.end(), [](double v) { return v == MwdNullValue; }));
        record.id = 5;
        record.brId = 2;
        // Sets the top bit as well as the lowest, so the check after reset shows that all 32 flag
        // bits are cleared.
        record.flags = 0x80000001;
        record.values[3] = 1;
        record.comment = QStringLiteral("keep");
        record.reset();
        QCOMPARE(record.id, -1);
        QCOMPARE(record.brId, -1);
        QCOMPARE(record.flags, 0u);
        QCOMPARE(record.values[3], MwdNullValue);
        QCOMPARE(record.comment, QStringLiteral("keep"));
    }

    // Column 0 holds the time in seconds since the epoch. dateTime() reads it as local time, and
    // setDateTime() keeps whole seconds by dropping the milliseconds: 1700000000999 ms is stored
    // as 1700000000.0, not rounded up.
    void recordTimeIsWholeSeconds()
    {
        MwdRecord record;
        record.values[0] = 1.7e9;
        QCOMPARE(record.dateTime(), QDateTime::fromSecsSinceEpoch(1700000000, Qt::LocalTime));
        record.setDateTime(QDateTime::fromMSecsSinceEpoch(1700000000999LL));
        QCOMPARE(record.values[0], 1700000000.0);
        // A NaN in the time slot gives an invalid QDateTime, not some arbitrary time.
        record.values[0] = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!record.dateTime().isValid());
        // An absent time is none, not 1969-12-31 23:43:21.
        record.values[0] = MwdNullValue;
        QVERIFY(!record.dateTime().isValid());
        // dateTimeOf keeps the same rule under any time spec, here UTC.
        QVERIFY(!dateTimeOf(MwdNullValue, Qt::UTC).isValid());
    }

    // An absent value formats as empty text. Any other value gets exactly the column's decimals,
    // rounded or padded: 12.36 at 1 decimal is 12.4, and 7 at 3 decimals is 7.000.
    void formatValue_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << 2 << MwdNullValue << QString();
        QTest::newRow("rounded") << 1 << 12.36 << QStringLiteral("12.4");
        QTest::newRow("padded") << 3 << 7.0 << QStringLiteral("7.000");
    }
    void formatValue()
    {
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(QString, text);
        // A one-column header, so formatValue(0, ...) reads the decimals of that single column.
        MwdTrackHeader header;
        MwdParam column(QStringLiteral("X"));
        column.decimals = decimals;
        header.columns = {column};
        QCOMPARE(header.formatValue(0, value), text);
    }

    // parameterValueToText takes its decimals from the survey parameter id: Gt prints 4 and GHS
    // prints 1. An id outside the table (77) falls back to 2, and an absent value prints as empty
    // text.
    void parameterValueText_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << int(SurveyParam::Inc) << MwdNullValue << QString();
        QTest::newRow("Gt has 4") << int(SurveyParam::Gt) << 1.0 << QStringLiteral("1.0000");
        QTest::newRow("GHS has 1") << int(SurveyParam::GHS) << 12.34 << QStringLiteral("12.3");
        QTest::newRow("unknown has 2") << 77 << 3.0 << QStringLiteral("3.00");
    }
    void parameterValueText()
    {
        QFETCH(int, id);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(parameterValueToText(id, value), text);
    }

    // On a Logging track, setColumns puts Date, MD and TVD first in that order, adding TVD even
    // though it was not passed. It also gives every column the header's trackId, overwriting a
    // column's own track (7 becomes 42).
    void setColumnsPutsSystemColumnsFirstOnLoggingTracks()
    {
        MwdTrackHeader logging;
        logging.kind = MwdTrackHeader::Logging;
        logging.trackId = 42;
        MwdParam foreign(QStringLiteral("GR"));
        foreign.track = 7;
        logging.setColumns({foreign, MwdParam(QStringLiteral("md")), MwdParam(QStringLiteral("Date"))});
        // Columns take the catalogue's names: "md" is MD, "GR" is the mnemonic of GR_API.
        QCOMPARE(names(logging), (QStringList{"Date", "MD", "TVD", "GR_API"}));
        QVERIFY(std::all_of(logging.columns.begin(), logging.columns.end(), [](const MwdParam& p) { return p.track == 42; }));

        // A header of the default kind keeps the order it is given; only the names are normalised
        // by the catalogue.
        MwdTrackHeader survey;
        survey.setColumns(params({"GR", "md", "Date"}));
        QCOMPARE(names(survey), (QStringList{"GR_API", "MD", "Date"}));
    }

    // A name found in the catalogue regardless of case ("gr") takes the entry's name, LAS name,
    // unit, description, decimals and colour. track stays -1 until a header assigns one.
    void columnTakesCatalogueEntryOrFallsBack()
    {
        const MwdParam known(QStringLiteral("gr"));
        QCOMPARE(known.name, QStringLiteral("GR_API"));
        QCOMPARE(known.las_name, QStringLiteral("GR"));
        QCOMPARE(known.las_unit, QStringLiteral("API"));
        QCOMPARE(known.desc, QStringLiteral("Gamma Ray 1 reading"));
        QCOMPARE(known.decimals, 2);
        QCOMPARE(known.color, 0xFF004000u);
        QCOMPARE(known.track, -1);
        // Decimals come from each catalogue entry, not from one shared default: svygtot has 4.
        QCOMPARE(MwdParam(QStringLiteral("svygtot")).decimals, 4);

        // A name missing from the catalogue serves as both name and LAS name, with an empty unit
        // and the default of 2 decimals.
        const MwdParam unknown(QStringLiteral("Zzq"));
        QCOMPARE(unknown.name, QStringLiteral("Zzq"));
        QCOMPARE(unknown.las_name, QStringLiteral("Zzq"));
        QVERIFY(unknown.las_unit.isEmpty());
        QCOMPARE(unknown.decimals, 2);
    }

    // toJson writes the colour as a signed 32-bit integer: 0xFF004000 read as int32 is -16760832,
    // and fromJson turns that back into the same unsigned colour.
    void columnJson()
    {
        MwdParam column(QStringLiteral("GR_API"));
        column.track = 3;
        const QJsonObject json = column.toJson();
        QCOMPARE(json.value("color").toInteger(), -16760832);
        const MwdParam back = MwdParam::fromJson(json);
        // Equality ignores colour, so the colour is compared on its own to show it survives the
        // round trip.
        QVERIFY(back == column);
        QCOMPARE(back.color, column.color);

        // A field counts only when it has the expected JSON type and form. A string "3" for
        // decimals and a fractional track of 1.5 are ignored, which leaves the defaults 2 and -1.
        const MwdParam sparse = MwdParam::fromJson(QJsonObject{{"name", "A"}, {"decimals", "3"}, {"track", 1.5}});
        QCOMPARE(sparse.name, QStringLiteral("A"));
        QCOMPARE(sparse.decimals, 2);
        QCOMPARE(sparse.track, -1);
        // A JSON value that is not an object gives a column with an empty name.
        QCOMPARE(MwdParam::fromJson(QJsonValue(12)).name, QString());
        // A damaged count would make every shown value of the column gigabytes long.
        QCOMPARE(MwdParam::fromJson(QJsonObject{{"decimals", 2000000000}}).decimals, 2);
        // A negative count is refused as well, falling back to 2. Zero is a valid count and is
        // kept.
        QCOMPARE(MwdParam::fromJson(QJsonObject{{"decimals", -1}}).decimals, 2);
        QCOMPARE(MwdParam::fromJson(QJsonObject{{"decimals", 0}}).decimals, 0);
    }

    // Two columns compare equal even when their colours differ, but a change of decimals makes
    // them unequal.
    void equalityIgnoresColour()
    {
        MwdParam a(QStringLiteral("A"));
        MwdParam b = a;
        b.color = 0xFFFF0000;
        QVERIFY(a == b);
        b.decimals = 5;
        QVERIFY(!(a == b));
    }

    // indexOf, contains, containsAll and setValue all match column names without regard to case.
    // containsAll of an empty header is true, since no wanted column is missing.
    void lookupsIgnoreCase()
    {
        MwdTrackHeader header;
        header.columns = params({"Date", "MD", "GR_CPS"});
        QCOMPARE(header.indexOf(QStringLiteral("gr_cps")), 2);
        QCOMPARE(header.indexOf(QLatin1String("md")), 1);
        QVERIFY(!header.contains(QLatin1String("ROP")));
        MwdTrackHeader wanted;
        wanted.columns = params({"md", "GR_CPS"});
        QVERIFY(header.containsAll(wanted));
        wanted.columns << MwdParam(QStringLiteral("ROP"));
        QVERIFY(!header.containsAll(wanted));
        QVERIFY(header.containsAll(MwdTrackHeader()));

        MwdRecord record;
        header.setValue(record, QLatin1String("gr_cps"), 5.5);
        // An unknown name matches no column, so setValue writes nothing and the record's other
        // values stay MwdNullValue.
        header.setValue(record, QLatin1String("nothing"), 9);
        QCOMPARE(record.values[2], 5.5);
    }

    // setSortColumn returns whether the sort column changed: setting 2 twice gives true, then
    // false. An index past the last column (7) or a negative one (-3) clears sorting to -1, and
    // that counts as a change when a column had been set.
    void sortColumn()
    {
        MwdTrackHeader header;
        header.columns = params({"A", "B", "C", "D", "E"});
        QVERIFY(header.setSortColumn(2));
        QVERIFY(!header.setSortColumn(2));
        QVERIFY(header.setSortColumn(7));
        QCOMPARE(header.sortColumn, -1);
        QVERIFY(header.setSortColumn(4));
        QVERIFY(header.setSortColumn(-3));
        QCOMPARE(header.sortColumn, -1);
    }

    // setColumnsFromJson keeps at most MwdRecord::MaxValues columns, one for each value slot of a
    // row. On a Logging track the system columns still come first after the cut, so Date is column
    // 0.
    void columnsBeyondRowWidthAreDropped()
    {
        QJsonArray array;
        for (int i = 0; i < 60; ++i)
            array.append(MwdParam(QStringLiteral("C%1").arg(i)).toJson());
        MwdTrackHeader header;
        header.kind = MwdTrackHeader::Logging;
        header.setColumnsFromJson(array);
        QCOMPARE(header.columns.size(), MwdRecord::MaxValues);
        QCOMPARE(header.columns.at(0).name, QStringLiteral("Date"));
    }

    // Known ids fall in two ranges, 0..30 and 256..263. Ids just outside them (31, 255, 264) are
    // "Unknown", and an id far beyond them (1000) is "<None>". Decimals are 2 unless the table
    // lists the id with another count: 4 for Gt, Bz and Bh, 1 for GHS and Td.
    void surveyParameters_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("decimals");
        QTest::newRow("Inc") << 0 << "Inc" << 2;
        QTest::newRow("Gt") << 4 << "Gt" << 4;
        QTest::newRow("GHS") << 8 << "GHS" << 1;
        QTest::newRow("Td") << 10 << "Td" << 1;
        QTest::newRow("Bz") << 18 << "Bz" << 4;
        QTest::newRow("Bh") << 24 << "Bh" << 4;
        QTest::newRow("north") << 27 << "+N/-S" << 2;
        QTest::newRow("VSect") << 30 << "VSect" << 2;
        QTest::newRow("31") << 31 << "Unknown" << 2;
        QTest::newRow("255") << 255 << "Unknown" << 2;
        QTest::newRow("Date") << 256 << "Date" << 2;
        QTest::newRow("DAO") << 262 << "DAO" << 2;
        QTest::newRow("rss_TF") << 263 << "rss_TF" << 2;
        QTest::newRow("264") << 264 << "Unknown" << 2;
        QTest::newRow("none") << 1000 << "<None>" << 2;
    }
    void surveyParameters()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(int, decimals);
        QCOMPARE(QString(surveyParamName(id)), name);
        QCOMPARE(surveyParamDecimals(id), decimals);
    }

    // systemColumnId matches names regardless of case ("tvdss" gives 3). An id can have no name of
    // its own: "Depth" gives 4, yet systemColumnName(4) is empty.
    void systemColumns()
    {
        QCOMPARE(systemColumnId(QStringLiteral("tvdss")), 3);
        QCOMPARE(systemColumnId(QStringLiteral("Depth")), 4);
        QCOMPARE(systemColumnName(1), QStringLiteral("MD"));
        QVERIFY(systemColumnName(4).isEmpty());
    }

    // encodeNvData writes the first n values as 8-byte doubles, most significant byte first, so
    // two values make 16 bytes.
    void nvDataIsBigEndianDoubles()
    {
        MwdRecord record;
        record.values[0] = 1.0;
        record.values[1] = -2.5;
        const QByteArray bytes = encodeNvData(record, 2);
        QCOMPARE(bytes.toHex(), QByteArray("3ff0000000000000c004000000000000"));
    }

    // decodeNvData reads whole 8-byte doubles only, and at most MaxValues (55) of them. 20 bytes
    // give 2 values and the 4-byte tail is dropped; 60 doubles stop at 55. Every slot it does not
    // read stays MwdNullValue.
    void nvDataDecoding_data()
    {
        QTest::addColumn<int>("byteCount");
        QTest::addColumn<int>("valuesRead");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("three") << 24 << 3;
        QTest::newRow("partial double") << 20 << 2;
        QTest::newRow("all 55") << 55 * 8 << 55;
        QTest::newRow("more than 55") << 60 * 8 << 55;
    }
    void nvDataDecoding()
    {
        QFETCH(int, byteCount);
        QFETCH(int, valuesRead);
        MwdRecord source;
        // Slot i holds i + 0.5, so each decoded value shows which position it came from.
        for (int i = 0; i < MwdRecord::MaxValues; ++i)
            source.values[size_t(i)] = i + 0.5;
        QByteArray bytes = encodeNvData(source, MwdRecord::MaxValues);
        // To make longer inputs, the first double is repeated until byteCount is reached. truncate
        // then cuts to the exact length, which may fall inside a double.
        while (bytes.size() < byteCount)
            bytes.append(bytes.left(8));
        bytes.truncate(byteCount);
        MwdRecord record;
        decodeNvData(bytes, record);
        for (int i = 0; i < MwdRecord::MaxValues; ++i)
            QCOMPARE(record.values[size_t(i)], i < valuesRead ? i + 0.5 : MwdNullValue);
    }
};

VELMORA_TEST_GUILESS_MAIN(TestProjectRecords)
#include "tst_project_records.moc"
