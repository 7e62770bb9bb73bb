// The tool and its recorder: addressing by tool type, the compact recorder,
// the recorder version number, the project's "tool" map, and which files a
// task applies to.
#include "memutil/AbstractTaskHander.h"
#include "memutil/ToolInfo.h"
#include "tests/support/TestMain.h"

#include <QCborMap>
#include <QtTest>

using memutil::ToolInfo;

// Qt Test runs each slot that has a matching _data slot once per row of that table, and QFETCH
// reads the row's columns by name.
class ToolInfoTest : public QObject {
    Q_OBJECT
private slots:
    void typesSetTheAddressing_data();
    void typesSetTheAddressing();
    void unknownTypeKeepsTheAddressing();
    void compactRecorderIsNamedByItsSoftware_data();
    void compactRecorderIsNamedByItsSoftware();
    void recorderVersionNumber_data();
    void recorderVersionNumber();
    void toolMapRoundTrip();
    void toolMapReadsLeniently();
    void tasksApplyToFilesByState_data();
    void tasksApplyToFilesByState();
};

// Types 0 to 4, each with the address, serial key and recorder item that setRecorderType must
// pick; only types 2 and 3 take the "RcdX" item and an address that opens with underscores.
void ToolInfoTest::typesSetTheAddressing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("serialKey");
    QTest::addColumn<QString>("recorderItem");
    QTest::newRow("directional probe") << 0 << "MPTx20MAcc01/?" << "DSSN" << "Rcdr";
    QTest::newRow("type 1") << 1 << "PWR 23MAcc01/?" << "SN" << "Rcdr";
    QTest::newRow("RSS adapter") << 2 << "____22MAcc01/?" << "RSSN" << "RcdX";
    QTest::newRow("resistivity adapter") << 3 << "____26MAcc01/?" << "RESSN" << "RcdX";
    QTest::newRow("bridge") << 4 << "BBMC76MAcc01/?" << "SN" << "Rcdr";
}

void ToolInfoTest::typesSetTheAddressing()
{
    QFETCH(int, type);
    QFETCH(QString, address);
    QFETCH(QString, serialKey);
    QFETCH(QString, recorderItem);
    ToolInfo tool;
    tool.setRecorderType(type);
    QCOMPARE(tool.type, type);
    QCOMPARE(QString::fromStdString(tool.address), address);
    QCOMPARE(QString::fromStdString(tool.serialKey), serialKey);
    QCOMPARE(QString::fromStdString(tool.recorderItem), recorderItem);
    // recorderNode is the address's first six characters, e.g. "MPTx20" for type 0, so it tracks
    // whatever setRecorderType last chose.
    QCOMPARE(QString::fromStdString(std::string(tool.recorderNode())), address.left(6));
    // Five names, one per type row, with the bridge (type 4) last.
    QCOMPARE(ToolInfo::typeNames().size(), std::size_t(5));
    QVERIFY(ToolInfo::typeNames().at(4).endsWith(QStringLiteral(" Bridge")));
}

void ToolInfoTest::unknownTypeKeepsTheAddressing()
{
    // A fresh tool has no address and a recorder version of 1.02, unlike the 1.0 that unreadable
    // version text gives.
    ToolInfo tool;
    QVERIFY(tool.address.empty());
    QCOMPARE(tool.recorderVersion, 1.02);
    tool.setRecorderType(2);
    // 7 lies outside 0 to 4: the type is stored, but the address, serial key and recorder item
    // chosen for type 2 stay.
    tool.setRecorderType(7);
    QCOMPARE(tool.type, 7);
    QCOMPARE(tool.address, std::string("____22MAcc01/?"));
    QCOMPARE(tool.serialKey, std::string("RSSN"));
    QCOMPARE(tool.recorderItem, std::string("RcdX"));
}

void ToolInfoTest::compactRecorderIsNamedByItsSoftware_data()
{
    // As the rows show, the recorder is compact when the software text holds "vdmpt" in either
    // case; split by a space, or empty, it is not.
    QTest::addColumn<QString>("asw");
    QTest::addColumn<bool>("compact");
    QTest::newRow("capitals") << "MPU VDMPT 2.1" << true;
    QTest::newRow("small letters") << "vdmpt" << true;
    QTest::newRow("other") << "VDMP T" << false;
    QTest::newRow("empty") << "" << false;
}

void ToolInfoTest::compactRecorderIsNamedByItsSoftware()
{
    QFETCH(QString, asw);
    QFETCH(bool, compact);
    ToolInfo tool;
    // Both arguments carry extra spaces, and both are stored trimmed, so "  3.1 " becomes "3.1".
    tool.setVersion(QStringLiteral("  3.1 "), asw + QStringLiteral("  "));
    QCOMPARE(tool.compactRecorder, compact);
    QCOMPARE(tool.mpu_version, QStringLiteral("3.1"));
    QCOMPARE(tool.mpu_asw, asw.trimmed());
}

void ToolInfoTest::recorderVersionNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    // The rows read the first number in the text: "v1.05 more words" gives 1.05, "1.2.3" stops at
    // the second dot with 1.2, and "rev 2." gives 2.0.
    QTest::newRow("words around") << "v1.05 more words" << 1.05;
    QTest::newRow("two dots") << "1.2.3" << 1.2;
    // Text without a number, empty text and 400 nines all fall back to 1.0.
    QTest::newRow("none") << "beta" << 1.0;
    QTest::newRow("empty") << "" << 1.0;
    QTest::newRow("trailing dot") << "rev 2." << 2.0;
    QTest::newRow("too long to be a number") << QString(400, u'9') << 1.0;
}

void ToolInfoTest::recorderVersionNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    ToolInfo tool;
    tool.setRecorderVersion(text.toStdString());
    QCOMPARE(tool.recorderVersion, number);
    // The raw text is kept unchanged beside the number read from it.
    QCOMPARE(tool.rcdr_version, text.toStdString());
}

void ToolInfoTest::toolMapRoundTrip()
{
    ToolInfo tool;
    tool.setRecorderType(3);
    tool.setVersion(QStringLiteral("4.2"), QStringLiteral("VDMPT 1"));
    tool.tool_serial = QStringLiteral("R-77");
    tool.setRecorderVersion(" 1.07 ");
    // toCbor writes exactly these five keys in this order, and none for the fields derived from
    // them.
    const QCborMap map = tool.toCbor();
    QCOMPARE(map.keys(), (QList<QCborValue>{QStringLiteral("type"), QStringLiteral("mpu_version"), QStringLiteral("mpu_asw"),
                                            QStringLiteral("tool_serial"), QStringLiteral("rcdr_version")}));
    ToolInfo read;
    // Reading rebuilds the derived fields: the address from type 3, compactRecorder from "VDMPT
    // 1", and 1.07 from the untrimmed " 1.07 ".
    read.fromCbor(map);
    QCOMPARE(read.toCbor(), map);
    QCOMPARE(read.address, std::string("____26MAcc01/?"));
    QVERIFY(read.compactRecorder);
    QCOMPARE(read.recorderVersion, 1.07);
    QCOMPARE(read.rcdr_version, std::string(" 1.07 "));
}

void ToolInfoTest::toolMapReadsLeniently()
{
    ToolInfo tool;
    tool.setRecorderType(4);
    tool.tool_serial = QStringLiteral("old");
    // fromCbor resets what the map lacks or holds with the wrong type: no type gives type 0 with
    // its address, the integer 12 gives an empty serial, and no rcdr_version gives 1.0; " vdmpt "
    // still marks the recorder compact.
    tool.fromCbor(QCborMap{{QStringLiteral("tool_serial"), 12}, {QStringLiteral("mpu_asw"), QStringLiteral(" vdmpt ")}});
    QCOMPARE(tool.type, 0);
    QCOMPARE(tool.address, std::string("MPTx20MAcc01/?"));
    QVERIFY(tool.tool_serial.isEmpty());
    QVERIFY(tool.compactRecorder);
    QCOMPARE(tool.recorderVersion, 1.0);
    // 2^40 is beyond the int range, and it too ends as type 0.
    tool.fromCbor(QCborMap{{QStringLiteral("type"), qint64(1) << 40}});
    QCOMPARE(tool.type, 0);
}

void ToolInfoTest::tasksApplyToFilesByState_data()
{
    // Each row pairs a task number with one state bit, named in the row, and says whether the task
    // takes a file in that state; task 1 takes even state 0, where no bit is set.
    QTest::addColumn<int>("task");
    QTest::addColumn<uint>("state");
    QTest::addColumn<bool>("applies");
    QTest::newRow("open a closed file") << 2 << uint(0x0100) << true;
    QTest::newRow("open an open file") << 2 << uint(0x0001) << false;
    QTest::newRow("copy a full file") << 3 << uint(0x4000) << true;
    QTest::newRow("copy missed of a closed file") << 4 << uint(0x0100) << false;
    QTest::newRow("erase a faulty file") << 6 << uint(0x8000) << true;
    QTest::newRow("close an overflowed file") << 5 << uint(0x1000) << true;
    QTest::newRow("erase a closed file") << 6 << uint(0x0100) << false;
    QTest::newRow("information on any file") << 1 << uint(0) << true;
}

void ToolInfoTest::tasksApplyToFilesByState()
{
    QFETCH(int, task);
    QFETCH(uint, state);
    QFETCH(bool, applies);
    QCOMPARE(memutil::fileQualifiesForTask(state, task), applies);
}

VELMORA_TEST_MAIN(ToolInfoTest)
#include "tst_tool_info.moc"
