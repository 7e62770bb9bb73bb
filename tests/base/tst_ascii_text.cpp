/*
 * Checks the ASCII number and name readers in base/AsciiText.h with Qt Test data-driven cases:
 * each *_data slot builds named rows of input and expected result, and the matching slot fetches
 * one row at a time, runs the reader on a string_view over the QByteArray, and compares. The
 * prefix readers report through an out parameter where they stopped, and that position is compared
 * only when a number was found. The whole-text readers must consume every byte or yield nothing.
 * Case folding, trimming and hex digit checks keep to ASCII and leave NUL and bytes above 127 as
 * they are.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <cctype>

#include "base/AsciiText.h"

// The one reader of numbers and names in the suite's ASCII texts: what it takes,
// where it stops and what it refuses.
class AsciiTextTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a text, whether a number should be read from its start, the value, and the
    // index just past the last byte taken; value and end are ignored where found is false. A minus
    // sign is part of the number, but a plus sign or a leading space makes the text no number at
    // all.
    void integerPrefix_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("end");
        QTest::newRow("digits only") << QByteArray("42") << true << 42 << 2;
        QTest::newRow("leading zeros") << QByteArray("0007") << true << 7 << 4;
        QTest::newRow("stops at a letter") << QByteArray("12ms") << true << 12 << 2;
        QTest::newRow("negative") << QByteArray("-15,") << true << -15 << 3;
        QTest::newRow("plus sign is no number") << QByteArray("+5") << false << 0 << 0;
        QTest::newRow("leading space is no number") << QByteArray(" 5") << false << 0 << 0;
        QTest::newRow("empty") << QByteArray() << false << 0 << 0;
        // 2147483648 is one past the largest 32-bit int, so the read must fail instead of giving a
        // wrapped or clamped value; the next row sits exactly at that limit and needs all ten
        // digits taken.
        QTest::newRow("too large for int") << QByteArray("2147483648") << false << 0 << 0;
        QTest::newRow("largest int") << QByteArray("2147483647") << true << 2147483647 << 10;
    }
    void integerPrefix()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, found);
        QFETCH(int, value);
        QFETCH(int, end);
        // stop is compared only when found is true, so whatever the reader writes to it on failure
        // goes unchecked.
        std::size_t stop = 0;
        // The view takes its length from the QByteArray, so the reader sees exactly the row's
        // bytes; the base 10 is passed explicitly.
        const std::optional<int> read = ::integerPrefix<int>(std::string_view(text.constData(), size_t(text.size())), 10, &stop);
        QCOMPARE(read.has_value(), found);
        if (found) {
            QCOMPARE(*read, value);
            QCOMPARE(int(stop), end);
        }
    }

    // The value column is qlonglong so that every unsigned 32-bit result and the -1 meaning
    // nothing was read fit in one column. A trailing space or a decimal part makes the whole text
    // fail, where the prefix reader would stop before it.
    void integerText_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("base");
        QTest::addColumn<qlonglong>("value"); // -1: none
        QTest::newRow("whole text") << QByteArray("0123") << 10 << 123LL;
        QTest::newRow("trailing space") << QByteArray("123 ") << 10 << -1LL;
        QTest::newRow("trailing decimals") << QByteArray("12.5") << 10 << -1LL;
        QTest::newRow("hex digits either case") << QByteArray("fF") << 16 << 255LL;
        // A minus sign read into unsigned gives no value, so the expected -1 here is the none
        // marker, not a wrapped 4294967295.
        QTest::newRow("minus into unsigned") << QByteArray("-1") << 10 << -1LL;
        QTest::newRow("largest unsigned") << QByteArray("4294967295") << 10 << 4294967295LL;
        QTest::newRow("past unsigned") << QByteArray("4294967296") << 10 << -1LL;
    }
    void integerText()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, base);
        QFETCH(qlonglong, value);
        const std::optional<unsigned> read = ::integerText<unsigned>(std::string_view(text.constData(), size_t(text.size())), base);
        // A missing result is mapped to -1, so one comparison covers both the found and the
        // not-found rows.
        QCOMPARE(read ? qlonglong(*read) : -1LL, value);
    }

    // The bounds are inclusive: 7 against a maximum of 7 is read, while 8 above it and -1 below
    // the minimum of 0 both give nullopt.
    void integerTextWithin()
    {
        QCOMPARE(::integerTextWithin<int>("7", 0, 7), std::optional<int>(7));
        QCOMPARE(::integerTextWithin<int>("8", 0, 7), std::nullopt);
        QCOMPARE(::integerTextWithin<int>("-1", 0, 7), std::nullopt);
    }

    // end counts the bytes taken: in -1.5e3; the six bytes before the semicolon, and in 3,75 only
    // the 3, since a comma is no decimal point. inf, nan and a value beyond the range of a double
    // are refused rather than read.
    void doublePrefix_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("end");
        QTest::newRow("fixed") << QByteArray("12.5") << true << 12.5 << 4;
        QTest::newRow("point first") << QByteArray(".25") << true << 0.25 << 3;
        QTest::newRow("exponent") << QByteArray("-1.5e3;") << true << -1500.0 << 6;
        QTest::newRow("decimal comma ends it") << QByteArray("3,75") << true << 3.0 << 1;
        // The text has 17 significant digits, and the end of 18 requires every one of them, along
        // with the point, to be consumed.
        QTest::newRow("exact digits") << QByteArray("1234.5678901234567") << true << 1234.5678901234567 << 18;
        QTest::newRow("infinity") << QByteArray("inf") << false << 0.0 << 0;
        QTest::newRow("not a number") << QByteArray("nan") << false << 0.0 << 0;
        QTest::newRow("beyond a double") << QByteArray("1e400") << false << 0.0 << 0;
        QTest::newRow("letters") << QByteArray("x1") << false << 0.0 << 0;
    }
    void doublePrefix()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, found);
        QFETCH(double, value);
        QFETCH(int, end);
        std::size_t stop = 0;
        const std::optional<double> read = ::doublePrefix(std::string_view(text.constData(), size_t(text.size())), &stop);
        QCOMPARE(read.has_value(), found);
        if (found) {
            // QCOMPARE on doubles is a fuzzy comparison, so this checks the value within a
            // relative tolerance rather than bit for bit.
            QCOMPARE(*read, value);
            QCOMPARE(int(stop), end);
        }
    }

    // Unlike doublePrefix, the whole text must be a number: a trailing space or an empty text
    // gives nullopt.
    void doubleText()
    {
        QCOMPARE(::doubleText("2.5"), std::optional<double>(2.5));
        QCOMPARE(::doubleText("2.5 "), std::nullopt);
        QCOMPARE(::doubleText(""), std::nullopt);
    }

    // Each pair is checked for equality in both orders, and less tells whether a sorts before b
    // once letters are folded. Folding comes before ordering, so a sorts before Z even though Z
    // has the smaller byte. The underscore row shows that letters fold to lower case: '_' is 95,
    // which sorts before 'a' at 97 but would sort after 'A' at 65.
    void compareIgnoringCase_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("less");
        QTest::newRow("same letters, other case") << QByteArray("MwdCfg") << QByteArray("MWDCFG") << true << false;
        QTest::newRow("digits and signs kept") << QByteArray("T_1") << QByteArray("t_1") << true << false;
        // After folding, ab is a proper prefix of abc, so it is unequal and the shorter text sorts
        // first.
        QTest::newRow("prefix sorts first") << QByteArray("ab") << QByteArray("ABC") << false << true;
        QTest::newRow("folded before ordering") << QByteArray("a") << QByteArray("Z") << false << true;
        QTest::newRow("underscore before folded letters") << QByteArray("_") << QByteArray("A") << false << true;
        // Latin-1 E acute in both cases: bytes above 127 are no letters.
        QTest::newRow("high bytes not folded") << QByteArray("\xC9") << QByteArray("\xE9") << false << true;
        // A byte above 127 sorts after every ASCII letter, so bytes are ordered as unsigned; as a
        // signed char, 0xE9 would be negative and sort first.
        QTest::newRow("high bytes after ASCII") << QByteArray("\xE9") << QByteArray("z") << false << false;
    }
    void compareIgnoringCase()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        QFETCH(bool, less);
        const std::string_view left(a.constData(), size_t(a.size()));
        const std::string_view right(b.constData(), size_t(b.size()));
        QCOMPARE(equalsIgnoringCase(left, right), equal);
        QCOMPARE(equalsIgnoringCase(right, left), equal);
        QCOMPARE(lessIgnoringCase(left, right), less);
        // When a pair is equal, neither text may sort before the other, which keeps
        // lessIgnoringCase consistent with equalsIgnoringCase.
        if (equal)
            QVERIFY(!lessIgnoringCase(right, left));
    }

    // start is the text with its leading blanks removed, and both has blanks removed at each end.
    // The rows use all six C whitespace bytes: space, tab, newline, vertical tab, form feed and
    // carriage return. Inner blanks stay, and a text of blanks only trims to empty.
    void trimmed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("both");
        QTest::newRow("blanks at both ends") << QByteArray(" \t GAMA/S \r\n") << QByteArray("GAMA/S \r\n") << QByteArray("GAMA/S");
        QTest::newRow("inner blanks kept") << QByteArray("\va b\f") << QByteArray("a b\f") << QByteArray("a b");
        QTest::newRow("blanks only") << QByteArray(" \r\n\t") << QByteArray() << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray();
        QTest::newRow("no blanks") << QByteArray("x") << QByteArray("x") << QByteArray("x");
        // A NUL or a byte above 127 is no blank.
        QTest::newRow("NUL and high bytes stay") << QByteArray("\0 \xA0", 3) << QByteArray("\0 \xA0", 3)
                                                  << QByteArray("\0 \xA0", 3);
    }
    void trimmed()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, both);
        const std::string_view view(text.constData(), size_t(text.size()));
        // The trimmed views point into text, so they are copied into QByteArray for comparison
        // while text is still alive.
        QCOMPARE(QByteArray::fromStdString(std::string(trimmedAsciiStart(view))), start);
        QCOMPARE(QByteArray::fromStdString(std::string(trimmedAscii(view))), both);
    }

    // Every digit 0-9, a-f and A-F maps to its value. The bytes just outside each digit range ('/'
    // before '0', ':' after '9', '@' before 'A', 'G' after 'F', '`' before 'a', 'g' after 'f')
    // give -1, and so do space, NUL and a high byte.
    void hexDigitValue()
    {
        const std::string_view digits = "0123456789abcdef";
        for (std::size_t value = 0; value < digits.size(); ++value) {
            QCOMPARE(::hexDigitValue(digits[value]), int(value));
            // std::toupper leaves the decimal digits unchanged, so those ten are simply checked
            // twice.
            QCOMPARE(::hexDigitValue(char(std::toupper(digits[value]))), int(value));
        }
        for (const char other : {'g', 'G', '/', ':', '@', '`', ' ', '\0', '\xC1'})
            QCOMPARE(::hexDigitValue(other), -1);
    }

    // A prefix longer than the text fails rather than reading past it, and the empty prefix
    // matches any text.
    void startsWithIgnoringCase()
    {
        QVERIFY(::startsWithIgnoringCase("LOOP 3", "loop"));
        QVERIFY(!::startsWithIgnoringCase("LO", "loop"));
        QVERIFY(::startsWithIgnoringCase("anything", ""));
    }
};

VELMORA_TEST_GUILESS_MAIN(AsciiTextTest)
#include "tst_ascii_text.moc"
