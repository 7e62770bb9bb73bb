// The recorder part of a reply: name, command letter, value and payload.
#include "memutil/RecorderReply.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using memutil::RecorderReply;

class RecorderReplyTest : public QObject {
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void malformedPartsFail_data();
    void malformedPartsFail();
};

void RecorderReplyTest::parts_data()
{
    // Each row holds a reply text and the name, command letter, value and payload expected from
    // it.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<char>("command");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("data");
    // After '$' the bytes between the bars are hex digits and are decoded. An odd last digit is
    // dropped, so "0A1" yields only 0x0A, and text that is not hex, like "0G", is kept as it
    // stands.
    QTest::newRow("hex payload") << QByteArray("GAMA/S|$0A1B|") << QByteArray("GAMA") << 'S' << QByteArray()
                                 << QByteArray::fromHex("0A1B");
    QTest::newRow("odd hex digit dropped") << QByteArray("GAMA/S|$0A1|") << QByteArray("GAMA") << 'S' << QByteArray()
                                           << QByteArray::fromHex("0A");
    QTest::newRow("not hex stays text") << QByteArray("GAMA/S|$0G|") << QByteArray("GAMA") << 'S' << QByteArray()
                                        << QByteArray("0G");
    QTest::newRow("quoted value") << QByteArray("/V:\"1.05\"") << QByteArray() << 'V' << QByteArray("1.05")
                                  << QByteArray();
    // Blanks around the name and inside the quotes are trimmed, so " 1.05 " becomes "1.05".
    QTest::newRow("quoted value trimmed") << QByteArray(" /V: \" 1.05 \"") << QByteArray() << 'V'
                                          << QByteArray("1.05") << QByteArray();
    // A value without quotes and without a bar still parses, but gives an empty value.
    QTest::newRow("unquoted value without a bar") << QByteArray("/V:1.05") << QByteArray() << 'V' << QByteArray()
                                                  << QByteArray();
    QTest::newRow("block number") << QByteArray(" GAMA /B:0000000A|$FF00|") << QByteArray("GAMA") << 'B'
                                  << QByteArray("0000000A") << QByteArray::fromHex("FF00");
    // The explicit length of 24 keeps the NUL inside the QByteArray. After '%' the payload runs up
    // to the last bar, so the inner bars and the NUL stay in its 6 bytes.
    QTest::newRow("raw bytes keep inner bars") << QByteArray("GAMA/B:00000001|%a|b\x00|c|", 24) << QByteArray("GAMA")
                                               << 'B' << QByteArray("00000001") << QByteArray("a|b\x00|c", 6);
    QTest::newRow("raw status with a colon") << QByteArray("GAMA/S|%ab:cd|") << QByteArray("GAMA") << 'S'
                                             << QByteArray() << QByteArray("ab:cd");
    QTest::newRow("file list") << QByteArray("/L|GAMA DIRD  TEMP|") << QByteArray() << 'L' << QByteArray()
                               << QByteArray("GAMA DIRD  TEMP");
    // Two bars with nothing between them give an empty payload. One bar alone, or an opening bar
    // with no closing bar, still parses but yields no payload.
    QTest::newRow("empty list") << QByteArray("/L||") << QByteArray() << 'L' << QByteArray() << QByteArray();
    QTest::newRow("one bar only") << QByteArray("GAMA/S|") << QByteArray("GAMA") << 'S' << QByteArray() << QByteArray();
    QTest::newRow("no closing bar") << QByteArray("GAMA/S|00") << QByteArray("GAMA") << 'S' << QByteArray()
                                    << QByteArray();
}

void RecorderReplyTest::parts()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, name);
    QFETCH(char, command);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, data);
    RecorderReply reply;
    // The string_view is built with the explicit size, so an embedded NUL reaches the parser
    // instead of ending the text.
    QVERIFY(memutil::parseRecorderReply(std::string_view(text.constData(), std::size_t(text.size())), reply));
    QCOMPARE(QByteArray::fromStdString(reply.name), name);
    QCOMPARE(reply.command, command);
    QCOMPARE(QByteArray::fromStdString(reply.value), value);
    QCOMPARE(reply.data, data);
}

void RecorderReplyTest::malformedPartsFail_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blanks") << QByteArray(" \t\r\n");
    QTest::newRow("no slash") << QByteArray("GAMA S|$00|");
    QTest::newRow("slash last") << QByteArray("GAMA/");
}

void RecorderReplyTest::malformedPartsFail()
{
    QFETCH(QByteArray, text);
    RecorderReply reply;
    // The reply starts out filled with leftover parts, so the checks below show that a failed
    // parse clears every part, with the command back to '\0'.
    reply.command = 'X';
    reply.name = "left over";
    reply.data = "left over";
    QVERIFY(!memutil::parseRecorderReply(text.toStdString(), reply));
    QCOMPARE(reply.command, '\0');
    QVERIFY(reply.name.empty());
    QVERIFY(reply.value.empty());
    QVERIFY(reply.data.isEmpty());
}

VELMORA_TEST_MAIN(RecorderReplyTest)
#include "tst_recorder_reply.moc"
