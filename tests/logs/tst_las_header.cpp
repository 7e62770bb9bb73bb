/*
 * Checks the fixed-width LAS header text. formatHeaderLine and formatCurveLine must give exact
 * lines, and parseHeaderLine must split written and hand-made lines back into mnemonic, unit, data
 * and description, or refuse them. writeHeaderSections must write whole ~Version, ~Well and
 * ~Parameter sections; the section tests collect its output in a QString through the private
 * sections helper and compare it line by line. The commented header's banner carries the
 * application version, so initTestCase sets it before any section is written.
 */
#include "logs/las/LasHeaderLine.h"
#include "logs/las/LasHeaderSections.h"
#include "logs/las/WellInformation.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QtTest>

// The fixed-width header lines of every LAS file the suite writes, and the
// parser the LAS import reads them with.
class LasHeaderTest : public QObject {
    Q_OBJECT
private slots:
    // This version is the one the commented section test expects after the "v" of its banner line.
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("4.59")); }

    // Mnemonics are padded to eight characters before the period. A longer mnemonic, or a long
    // unit, pushes the later fields right instead of being cut. Numbers get at least two decimals:
    // 1200.0 gives "1200.00" and 1.0 gives "1.00", while 0.05 and -999.25 keep theirs. A string
    // such as "1.2" goes out as written, and a null QVariant leaves the data field blank.
    void headerLine_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("line");
        QTest::newRow("text data") << "VERS" << "" << QVariant(QStringLiteral("1.2")) << "Las Version 1.2"
                                   << "VERS    .                                    1.2 : Las Version 1.2\n";
        QTest::newRow("null") << "NULL" << "" << QVariant(-999.25) << "NULL Value"
                              << "NULL    .                                -999.25 : NULL Value\n";
        QTest::newRow("step of 0.05") << "STEP" << "M" << QVariant(0.05) << "Depth Increment"
                                      << "STEP    .M                                  0.05 : Depth Increment\n";
        QTest::newRow("whole depth") << "STRT" << "M" << QVariant(1200.0) << "Start Depth"
                                     << "STRT    .M                               1200.00 : Start Depth\n";
        QTest::newRow("nine-character mnemonic shifts the line")
            << "RESISTIVE" << "OHMM" << QVariant(1.0) << "R"
            << "RESISTIVE.OHMM                               1.00 : R\n";
        QTest::newRow("long unit shifts the rest") << "GR" << "GAPI/HR" << QVariant() << "x"
                                                   << "GR      .GAPI/HR                                  : x\n";
        QTest::newRow("no data, no description") << "GR" << "API" << QVariant() << ""
                                                 << "GR      .API                                     : \n";
    }

    // The expected lines end in "\n", so the line end is part of what formatHeaderLine must
    // return.
    void headerLine()
    {
        QFETCH(QString, mnemonic);
        QFETCH(QString, unit);
        QFETCH(QVariant, data);
        QFETCH(QString, description);
        QFETCH(QString, line);
        QCOMPARE(las::formatHeaderLine(mnemonic, unit, data, description), line);
    }

    // A blank, period or colon in a mnemonic, or a blank in a unit, would move
    // text into the next field when the line is read back.
    void curveLineSplitsBack_data()
    {
        QTest::addColumn<QString>("mnemonic");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plain") << "GR" << "API" << QStringList{"GR", "API"};
        // Each blank, period or colon becomes an underscore, so "Temp C" reads back as "Temp_C"
        // and "R.A:B" as "R_A_B". An empty unit stays empty.
        QTest::newRow("blank in mnemonic") << "Temp C" << "" << QStringList{"Temp_C", ""};
        QTest::newRow("period and colon in mnemonic") << "R.A:B" << "OHMM" << QStringList{"R_A_B", "OHMM"};
        QTest::newRow("blank in unit") << "T" << "deg C" << QStringList{"T", "deg_C"};
    }

    void curveLineSplitsBack()
    {
        QFETCH(QString, mnemonic);
        QFETCH(QString, unit);
        QFETCH(QStringList, parts);
        las::HeaderLine header;
        // The curve line carries no data, so a successful parse must give an empty data field
        // between the unit and the "desc" description.
        QVERIFY(las::parseHeaderLine(las::formatCurveLine(mnemonic, unit, QStringLiteral("desc")), header));
        QCOMPARE((QStringList{header.mnemonic, header.unit, header.data, header.description}),
                 (parts + QStringList{"", "desc"}));
    }

    void parseHeaderLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<QStringList>("parts"); // mnemonic, unit, data, description
        // Padding is optional on input, so "STRT.M 1200.0 : START DEPTH" splits without it. In the
        // next row a period followed by a blank gives an empty unit, and the trailing CR LF is
        // dropped from the description.
        QTest::newRow("start depth") << "STRT.M 1200.0 : START DEPTH" << true
                                     << QStringList{"STRT", "M", "1200.0", "START DEPTH"};
        QTest::newRow("empty unit") << "NULL.    -999.25 : NULL VALUE\r\n" << true
                                    << QStringList{"NULL", "", "-999.25", "NULL VALUE"};
        // A line from formatHeaderLine reads back with its data as written, so 0.1 comes back as
        // the text "0.10".
        QTest::newRow("written line reads back")
            << las::formatHeaderLine("STEP", "M", 0.1, "Depth Increment") << true
            << QStringList{"STEP", "M", "0.10", "Depth Increment"};
        // Without a period the mnemonic is the first 9 characters; the tenth is dropped.
        QTest::newRow("no period") << "MNEMONICSXUNIT  12 : text" << true
                                   << QStringList{"MNEMONICS", "UNIT", "12", "text"};
        // The first nine characters trim to "GR" and the tenth, a blank, is dropped. What follows
        // up to the colon is data, with no unit.
        QTest::newRow("no period, blank at nine") << "GR        55 : gamma" << true
                                                  << QStringList{"GR", "", "55", "gamma"};
        // Refused lines: an empty mnemonic before the period, no colon at all, a line end alone,
        // or nothing.
        QTest::newRow("period first") << ".M 1 : x" << false << QStringList{};
        QTest::newRow("no colon") << "STRT.M 1200.0 START DEPTH" << false << QStringList{};
        QTest::newRow("line end only") << "\r\n" << false << QStringList{};
        QTest::newRow("empty") << "" << false << QStringList{};
        // The unit runs to the first blank after the period. "STRT.M:1200" has none, so it is
        // refused rather than taking ":1200" into the unit.
        QTest::newRow("no blank after the period") << "STRT.M:1200" << false << QStringList{};
        // The only colons lie before the first blank, inside the mnemonic and unit, so no colon is
        // left to end the data.
        QTest::newRow("last colon before the blank") << "TI:ME.HH:MM 12 x" << false << QStringList{};
        // The data ends at the last colon on the line, so everything before it stays data and only
        // "day 2" is description. The same rule keeps "12:30:15" whole in the next row.
        QTest::newRow("colon in the description") << "DATE. 12.03.2024 : logged: day 2" << true
                                                  << QStringList{"DATE", "", "12.03.2024 : logged", "day 2"};
        QTest::newRow("time of day as data") << "TIME. 12:30:15 : Start time" << true
                                             << QStringList{"TIME", "", "12:30:15", "Start time"};
    }

    void parseHeaderLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, parsed);
        QFETCH(QStringList, parts);
        las::HeaderLine header;
        // The result must match either way, but the fields are compared only when the line was
        // accepted.
        QCOMPARE(las::parseHeaderLine(line, header), parsed);
        if (parsed)
            QCOMPARE((QStringList{header.mnemonic, header.unit, header.data, header.description}), parts);
    }

    void headerSectionsWithComments()
    {
        // STEP 0.10, NULL -999.25 and the blank LOC and SRVC lines in the expected text are not
        // set here; they come from the WellInformation defaults and from writeHeaderSections.
        las::WellInformation info;
        info.start = 1200;
        info.stop = 1201;
        info.company = QStringLiteral("Acme");
        info.well = QStringLiteral("15/9-F-12");
        info.field = QStringLiteral("Field7");
        info.pad = QStringLiteral("Pad2");
        info.elevation = 155;
        // With comments on, three banner lines come first, and the ~Well and ~Parameter sections
        // each get two "#" column-title lines.
        const QStringList lines = sections(info, true);
        const QStringList expected{
            "################################################",
            "# File generated by Velmora v4.59",
            "################################################",
            "~Version Information",
            "VERS    .                                    1.2 : Las Version 1.2",
            "WRAP    .                                     NO : One line per depth step",
            "DLM     .                                  SPACE : Column Data Delimiter",
            "~Well Information",
            "# MNEM  .UNIT                               DATA : INFORMATION",
            "# ----  .----                               ---- : -----------",
            "STRT    .M                               1200.00 : Start Depth",
            "STOP    .M                               1201.00 : Stop Depth",
            "STEP    .M                                  0.10 : Depth Increment",
            "NULL    .                                -999.25 : NULL Value",
            "COMP    .                                   Acme : Company",
            "WELL    .                              15/9-F-12 : Well",
            "FLD     .                                 Field7 : Field",
            "LOC     .                                        : Location",
            "SRVC    .                                        : Service Co",
            "~Parameter Information",
            "# MNEM  .UNIT                              VALUE : DESCRIPTION",
            "# ----  .----                              ----- : -----------",
            "ELVT    .M                                155.00 : Elevation above Sea Level",
            ""};
        // The list ends with an empty string because the written text ends with a line end and
        // split keeps the empty piece after it.
        QCOMPARE(lines, expected);
    }

    void headerSectionsWithoutComments()
    {
        las::WellInformation info;
        // Setting wrap to true writes YES with its own description. Without comments there is no
        // banner and there are no column titles, so no line may start with "#".
        info.wrap = true;
        const QStringList lines = sections(info, false);
        QCOMPARE(lines.first(), QStringLiteral("~Version Information"));
        QVERIFY(lines.contains("WRAP    .                                    YES : Multiple lines per depth step"));
        QVERIFY(lines.contains("DLM     .                                  SPACE : Column Data Delimiter"));
        QCOMPARE(lines.filter(QRegularExpression("^#")), QStringList());
        // Counting from the end, the lines are the empty piece after the last line end, then the
        // ELVT line, then the ~Parameter title, which has no title lines under it here.
        QCOMPARE(lines.at(lines.size() - 3), QStringLiteral("~Parameter Information"));
    }

private:
    static QStringList sections(const las::WellInformation& info, bool comments)
    {
        // QTextStream buffers, so the flush must come before split, or part of the text would not
        // yet be in the string.
        QString text;
        QTextStream stream(&text);
        las::writeHeaderSections(stream, info, comments);
        stream.flush();
        return text.split(QLatin1Char('\n'));
    }
};

VELMORA_TEST_GUILESS_MAIN(LasHeaderTest)
#include "tst_las_header.moc"
