#include "base/TextLines.h"
#include "tests/support/TestMain.h"

#include <QtTest>

// One reader of the lines of a text held whole, whatever system wrote it.
class TextLinesTest : public QObject {
    Q_OBJECT
private slots:
    void linesOfAnyEnd_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("mixed") << QByteArray("a\rb\r\nc\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("no end after the last") << QByteArray("a\nb") << QStringList{"a", "b"};
        QTest::newRow("empty lines kept") << QByteArray("a\n\n\r\rb\r\n\r\n") << QStringList{"a", "", "", "", "b", ""};
        QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
        QTest::newRow("one end") << QByteArray("\r") << QStringList{""};
    }
    // The same lines from bytes and from a string.
    void linesOfAnyEnd()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, lines);
        QStringList fromBytes;
        forEachTextLine(QByteArrayView(text), [&](QByteArrayView line) { fromBytes << QString::fromLatin1(line); });
        QCOMPARE(fromBytes, lines);
        const QString string = QString::fromLatin1(text);
        QStringList fromString;
        forEachTextLine(QStringView(string), [&](QStringView line) { fromString << line.toString(); });
        QCOMPARE(fromString, lines);
    }

    // A reader that returns false is given no further line.
    void aReaderStopsTheReading()
    {
        QStringList read;
        forEachTextLine(QByteArrayView("a\rb\r\nc\nd"), [&](QByteArrayView line) {
            read << QString::fromLatin1(line);
            return read.last() != QLatin1String("b");
        });
        QCOMPARE(read, (QStringList{"a", "b"}));
    }
};

VELMORA_TEST_GUILESS_MAIN(TextLinesTest)
#include "tst_text_lines.moc"
