/*
 * Checks the sequence parser and the items it produces. It covers the error code and error text
 * for rejected input, the rewritten text, parameter id, layout and slot count of single items, how
 * loops repeat their bodies under the cursor, raw-to-value scaling, and the error messages. The
 * walk helper steps the cursor from wherever it stands, so a second walk needs reset() first.
 * parsedItem returns the first item of a text, or a default item if parsing fails.
 */
#include "base/NullValue.h"
#include "decoder/SequenceFormat.h"
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cmath>

namespace {

// Names of the items in the order the cursor visits them.
QStringList walk(SequenceFormat& format)
{
    QStringList names;
    for (const SequenceItem* item = format.currentItem(); item; item = format.next() ? format.currentItem() : nullptr)
        names << QString::fromStdString(item->name);
    return names;
}

// A default item has an empty name, which scaling() checks for before trusting the result.
SequenceItem parsedItem(const char* text)
{
    SequenceFormat format;
    if (!format.parse(text) || !format.currentItem())
        return {};
    return *format.currentItem();
}

} // namespace

class SequenceFormatTest : public QObject {
    Q_OBJECT
private slots:
    void parseErrors_data();
    void parseErrors();
    void itemDescriptors_data();
    void itemDescriptors();
    void loopsRepeatTheirBody();
    void cursorWalksNestedLoops_data();
    void cursorWalksNestedLoops();
    void scaling_data();
    void scaling();
    void errorMessages();
    void deepNestingParses();
};

// The position column holds the text where parsing stopped, cut to 16 characters. Code 1 is the
// missing '{' and 8 the constraints error, as errorMessages shows.
void SequenceFormatTest::parseErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("position");
    QTest::newRow("one-character name") << "Inc:11:P I:11" << 6u << "I:11";
    QTest::newRow("name with a dash") << "In-c" << 6u << "In-c";
    QTest::newRow("loop without count") << "{Inc}" << 3u << "{Inc}";
    QTest::newRow("count out of range") << "256{Inc}" << 3u << "256{Inc}";
    QTest::newRow("count zero") << "0{Inc}" << 3u << "0{Inc}";
    QTest::newRow("count beyond any integer") << "99999999999{Inc}" << 3u << "99999999999{Inc}";
    QTest::newRow("count with a blank") << "3 {Inc}" << 3u << "3 {Inc}";
    QTest::newRow("braces only") << "3{}" << 4u << "3{}";
    QTest::newRow("blank body") << "3{ }" << 4u << "3{ }";
    QTest::newRow("separator body") << "Inc 2{;}" << 4u << "2{;}";
    QTest::newRow("empty inner loop") << "2{Azm 3{ }}" << 4u << "3{ }";
    QTest::newRow("no closing brace") << "3{Inc" << 2u << "3{Inc";
    QTest::newRow("no opening brace") << "3 Inc" << 1u << "3 Inc";
    // The count 3 inside the outer body has no brace after it. The reported text stops at the
    // outer closing brace.
    QTest::newRow("brace only inside outer body") << "2{3} 4{Inc}" << 1u << "3";
    QTest::newRow("unknown encoding letter") << "Inc:q5" << 7u << "Inc:q5";
    QTest::newRow("bits above 21") << "X1:e22" << 7u << "X1:e22";
    QTest::newRow("empty type") << "Inc:" << 7u << "Inc:";
    QTest::newRow("check not a prefix") << "Inc:11:Pz" << 7u << "Inc:11:Pz";
    QTest::newRow("offset with exponent") << "Inc:o11.2" << 8u << "Inc:o11.2";
    QTest::newRow("float fields out of limits") << "Mx:e16.4" << 8u << "Mx:e16.4";
    QTest::newRow("too many symbol bits") << "Inc:21:P" << 8u << "Inc:21:P";
    QTest::newRow("offset without range") << "Foo:o8" << 8u << "Foo:o8";
    // 16 + 15 data bits with parity go past the limit, while 15 + 14 with parity (row "joined at
    // 30 symbol bits") is allowed. The position shows the 16-character cut.
    QTest::newRow("joined beyond 30 symbol bits") << "Gama:16+Temp:15:P" << 8u << "Gama:16+Temp:15:";
    QTest::newRow("joined with bad part") << "Gama+T" << 6u << "Gama+T";
    QTest::newRow("unknown character") << "Inc #Azm" << 5u << "#Azm";
    QTest::newRow("position cut at 16") << "#abcdefghijklmnopqrstuvwxyz" << 5u << "#abcdefghijklmno";
    QTest::newRow("non-ASCII byte") << "Inc \xC3\xA9t\xC3\xA9" << 5u << "\xC3\xA9t\xC3\xA9";
}

void SequenceFormatTest::parseErrors()
{
    QFETCH(QString, text);
    QFETCH(uint, code);
    QFETCH(QString, position);
    SequenceFormat format;
    const QByteArray bytes = text.toUtf8();
    // Passed as a byte view with an explicit length, so the non-ASCII row's UTF-8 bytes reach the
    // parser unchanged.
    QVERIFY(!format.parse(std::string_view(bytes.constData(), bytes.size())));
    QCOMPARE(format.error(), code);
    QCOMPARE(QString::fromStdString(format.errorPosition()), position);
}

// The written column is the normalised form: encoding letter, bits and exponent, then the check
// letter p, n or e. The parameter id is 1000 for names the parser does not know.
void SequenceFormatTest::itemDescriptors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::addColumn<uint>("parameterId");
    QTest::addColumn<quint64>("layout");
    QTest::addColumn<quint64>("slotCount");
    QTest::newRow("survey word with parity") << "Inc:11:P" << "Inc:o11.0:p" << 0u << Q_UINT64_C(0xCCCC4) << Q_UINT64_C(48);
    QTest::newRow("header") << "SSq:u3" << "SSq:u3.0:n" << 1000u << Q_UINT64_C(0xC1) << Q_UINT64_C(12);
    QTest::newRow("header with ECC") << "SSq:u3:e" << "SSq:u3.0:e" << 1000u << Q_UINT64_C(0xC82) << Q_UINT64_C(20);
    QTest::newRow("seven symbol bits") << "aTFA:6:P" << "aTFA:o6.0:p" << 7u << Q_UINT64_C(0xC883) << Q_UINT64_C(28);
    QTest::newRow("one bit padded to two") << "Bat2" << "Bat2:u1.0:n" << 261u << Q_UINT64_C(0x81) << Q_UINT64_C(8);
    QTest::newRow("float splits its fields") << "Mx:e16" << "Mx:e16.8:n" << 16u << Q_UINT64_C(0xCCCC886) << Q_UINT64_C(64);
    QTest::newRow("wide float") << "Q1:e20" << "Q1:e20.11:n" << 1000u << Q_UINT64_C(0xCCCCCC87) << Q_UINT64_C(80);
    QTest::newRow("unknown name defaults to 8 bits") << "Foo" << "Foo:i8.0:n" << 1000u << Q_UINT64_C(0xCC83) << Q_UINT64_C(32);
    // "x" is rewritten as unsigned, and the negative exponent is kept.
    QTest::newRow("x reads unsigned") << "Foo:x4.-2" << "Foo:u4.-2:n" << 1000u << Q_UINT64_C(0x882) << Q_UINT64_C(16);
    QTest::newRow("bits with leading zeros") << "Inc:o0000011:P" << "Inc:o11.0:p" << 0u << Q_UINT64_C(0xCCCC4)
                                             << Q_UINT64_C(48);
    QTest::newRow("check prefix") << "Azm:par" << "Azm:o10.0:p" << 3u << Q_UINT64_C(0xCCC84) << Q_UINT64_C(44);
    QTest::newRow("ECC on ten bits") << "Inc:E" << "Inc:o10.0:e" << 0u << Q_UINT64_C(0xCCC885) << Q_UINT64_C(52);
    // A leading caret is dropped from the name, and the written text uses the lower-case spelling.
    QTest::newRow("caret dropped") << "^gama:8" << "gama:o8.0:n" << 259u << Q_UINT64_C(0xCC83) << Q_UINT64_C(32);
    // After a '>' name, even the type text "junk" is accepted; it comes out as i0.0.
    QTest::newRow("marker kept as written") << ">Gap:junk" << ">Gap:i0.0:n" << 1000u << Q_UINT64_C(0x81) << Q_UINT64_C(8);
    QTest::newRow("joined") << "Gama+Temp" << "Gama+Temp:u20.0:n" << 1000u << Q_UINT64_C(0xCCCCCC87) << Q_UINT64_C(80);
    QTest::newRow("joined at 30 symbol bits") << "Gama:15+Temp:14:P" << "Gama+Temp:u29.0:p" << 1000u
                                            << Q_UINT64_C(0xCCCCCCCCCCA) << Q_UINT64_C(120);
}

void SequenceFormatTest::itemDescriptors()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    QFETCH(uint, parameterId);
    QFETCH(quint64, layout);
    QFETCH(quint64, slotCount);
    SequenceFormat format;
    QVERIFY2(format.parse(text.toStdString()), format.errorPosition().c_str());
    const SequenceItem* item = format.currentItem();
    QVERIFY(item);
    QCOMPARE(QString::fromStdString(item->text()), written);
    QCOMPARE(item->parameterId, parameterId);
    QCOMPARE(item->layout(), layout);
    QCOMPARE(format.symbolsAndSlots().second, slotCount);
    QCOMPARE(format.itemCount(), Q_UINT64_C(1));
}

void SequenceFormatTest::loopsRepeatTheirBody()
{
    SequenceFormat format;
    QVERIFY(format.parse("20{aTFA:6:P;Gama:8:P}"));
    QCOMPARE(format.nodes().size(), size_t(4));
    QCOMPARE(format.nodes()[1].repeat, Q_UINT64_C(20));
    QCOMPARE(format.nodes()[1].children.size(), size_t(2));
    QCOMPARE(format.itemCount(), Q_UINT64_C(40));
    QCOMPARE(format.symbolsAndSlots(), (std::pair<uint64_t, uint64_t>{120, 1280}));
    const QStringList names = walk(format);
    QCOMPARE(names.size(), 40);
    QCOMPARE(names.mid(0, 4), QStringList({"aTFA", "Gama", "aTFA", "Gama"}));

    // After a full walk the cursor stands past the end. Without reset(), a second walk would
    // return nothing.
    format.reset();
    QCOMPARE(walk(format).size(), 40);
}

void SequenceFormatTest::cursorWalksNestedLoops_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("nested") << "Inc 2{A1 3{B1} C1} D1"
                            << QStringList{"Inc", "A1", "B1", "B1", "B1", "C1", "A1", "B1", "B1", "B1", "C1", "D1"};
    // Commas, semicolons, spaces and line ends all separate items.
    QTest::newRow("loop first and last") << "2{3{X1}},Y1;2{Z1}" << QStringList{"X1", "X1", "X1", "X1", "X1", "X1", "Y1", "Z1", "Z1"};
    QTest::newRow("count with leading zeros") << "00002{X1}" << QStringList{"X1", "X1"};
    QTest::newRow("joined item is one step") << "2{Gama+Temp}" << QStringList{"Gama+Temp", "Gama+Temp"};
    // A text of separators alone still parses, giving no items and an empty walk.
    QTest::newRow("only separators") << " ;,\r\n" << QStringList{};
    QTest::newRow("default survey") << "Inc:11:P Azm:11:P DipA:10:P Grav:10:P MagF:10:P Bat2 BatV:6"
                                    << QStringList{"Inc", "Azm", "DipA", "Grav", "MagF", "Bat2", "BatV"};
}

void SequenceFormatTest::cursorWalksNestedLoops()
{
    QFETCH(QString, text);
    QFETCH(QStringList, order);
    SequenceFormat format;
    QVERIFY(format.parse(text.toStdString()));
    QCOMPARE(walk(format), order);
    // Once the cursor has passed the end, next() keeps returning false.
    QVERIFY(!format.next());
    QCOMPARE(format.itemCount(), quint64(order.size()));
}

void SequenceFormatTest::scaling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("raw");
    QTest::addColumn<double>("value");
    // Inc maps its full 10-bit range inclusively, so 1023 gives 180. Azm's range is exclusive, so
    // 512 gives 180. The i, m and u rows scale by a power of two: 3 × 2² = 12 and 3 × 2⁻¹ = 1.5.
    QTest::newRow("inclusive maximum") << "Inc" << 1023 << 180.0;
    QTest::newRow("exclusive half range") << "Azm" << 512 << 180.0;
    QTest::newRow("offset minimum") << "Temp" << 0 << -50.0;
    // An 11-bit dip runs from −90 over 2047 steps of 180/2047 each.
    QTest::newRow("dip middle") << "DipA:11" << 1024 << -90.0 + 1024.0 / 2047.0 * 180.0;
    QTest::newRow("float one") << "Mx:e16" << 0x3F00 << 1.0;
    QTest::newRow("float minus one") << "Mx:e16" << 0xBF00 << -1.0;
    QTest::newRow("float subnormal") << "Mx:e16" << 0x0080 << std::ldexp(0.5, -62);
    QTest::newRow("float infinity") << "Mx:e16" << 0x7FFF << double(INFINITY);
    QTest::newRow("float minus infinity") << "Mx:e16" << 0xFFFF << -double(INFINITY);
    QTest::newRow("two's complement") << "X1:i8" << 0xFF << -1.0;
    QTest::newRow("signed with exponent") << "X1:i8.2" << 3 << 12.0;
    QTest::newRow("sign and magnitude") << "X1:m8" << 0x81 << -1.0;
    QTest::newRow("unsigned half steps") << "X1:u4.-1" << 3 << 1.5;
    QTest::newRow("joined is unsigned") << "Gama+Temp" << 0x12345 << double(0x12345);
    QTest::newRow("marker has no sign bit") << ">Gap" << 3 << 3.0;
}

void SequenceFormatTest::scaling()
{
    QFETCH(QString, text);
    QFETCH(int, raw);
    QFETCH(double, value);
    const SequenceItem item = parsedItem(text.toStdString().c_str());
    QVERIFY(!item.name.empty());
    QCOMPARE(item.scale(raw), value);
}

// A code with no message gives an empty string. An item whose maximum equals its minimum scales to
// the null value.
void SequenceFormatTest::errorMessages()
{
    QCOMPARE(SequenceFormat::errorMessage(0), std::string("No error"));
    QCOMPARE(SequenceFormat::errorMessage(1), std::string("Missed loop tag '{'"));
    QCOMPARE(SequenceFormat::errorMessage(8), std::string("Constraints error"));
    QCOMPARE(SequenceFormat::errorMessage(9), std::string());
    QCOMPARE(parsedItem("Inc:11:P").resolution(), 180.0 / 2047.0);
    SequenceItem broken = parsedItem("Inc");
    broken.maximum = broken.minimum;
    QCOMPARE(broken.scale(5), MwdNullValue);
}

// 4000 nested loops of one repeat around one item must still parse to a single item and a one-step
// walk.
void SequenceFormatTest::deepNestingParses()
{
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "1{";
    text += "Inc";
    text += std::string(4000, '}');
    SequenceFormat format;
    QVERIFY(format.parse(text));
    QCOMPARE(format.itemCount(), Q_UINT64_C(1));
    QCOMPARE(walk(format), QStringList{"Inc"});
}

VELMORA_TEST_GUILESS_MAIN(SequenceFormatTest)
#include "tst_sequenceformat.moc"
