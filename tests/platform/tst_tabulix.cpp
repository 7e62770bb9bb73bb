/*
 * Writes report workbooks with Tabulix from a small item model and checks them by reading the
 * files back with the test support reader: header lines, logo, typed and formatted cells, widths,
 * frozen panes, zoom and print scale. initTestCase points the "dir_exchange" setting at a
 * temporary directory. Every test writes into that directory, and exportReport offers it as its
 * folder. The export tests queue answers in a ModalAnswerer before the call that opens the file
 * dialog or message box, then check what was offered, what was answered and what is on disk.
 * sheetName's cleaning of titles is checked on its own, down to characters outside the first
 * plane.
 */
#include "base/Settings.h"
#include "platform/tabulix/Tabulix.h"
#include "platform/tabulix/TabulixWorkbook.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"
#include "tests/support/WorkbookReader.h"

#include <QFileDialog>
#include <QPointer>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using testsupport::readWorkbook;
using testsupport::Workbook;
using testsupport::WorkbookSheet;

namespace {

// The value goes under Qt::UserRole only, and the exported cells show these values, so the report
// reads them from this role.
QStandardItem* valueItem(const QVariant& value)
{
    auto* item = new QStandardItem;
    item->setData(value, Qt::UserRole);
    return item;
}

// Time, depth, a count and a note, as the survey and comparison exports hand them over.
std::unique_ptr<QStandardItemModel> sampleModel()
{
    // Two rows: the first full and typed, with a text that looks like a formula; the second an
    // invalid date-time, -999.25, a NaN and an empty string, all expected to come out blank.
    auto model = std::make_unique<QStandardItemModel>(0, 4);
    const QStringList headers {"Time", "Depth", "Count", "Note"};
    for (int column = 0; column < headers.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, headers[column], Qt::EditRole);
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 30, 15));
    // The headers are set under EditRole, and the workbook's header row shows them.
    model->appendRow({valueItem(time), valueItem(1234.56), valueItem(7), valueItem(QStringLiteral("=1+2"))});
    model->appendRow({valueItem(QDateTime()), valueItem(-999.25), valueItem(std::numeric_limits<double>::quiet_NaN()),
                      valueItem(QString())});
    return model;
}

QPixmap sampleLogo()
{
    QPixmap logo(64, 32);
    logo.fill(Qt::darkCyan);
    return logo;
}

Tabulix::Table sampleTable(QAbstractItemModel* model)
{
    // Properties keyed by column index. Column 2 has none. The width is given once as an int (17)
    // and once as a double (12.0), and both read back as widths.
    Tabulix::ColumnProperties columns;
    columns[0] = {{"align", int(Qt::AlignLeft)}, {"width", 17}, {"number_format", Tabulix::defDateTimeFormat()}};
    columns[1] = {{"number_format", QStringLiteral("0.00")}, {"color", QColor(0x19, 0x76, 0xd2)}};
    columns[3] = {{"align", int(Qt::AlignHCenter | Qt::AlignVCenter)}, {"width", 12.0}, {"number_format", "@"}};
    // Fields as the test reads them back: the title names the sheet, the logo becomes the one
    // image, and the HTML header splits at <br> into two lines. Zoom is 97 and print scale 90.
    // Column 1, without its own width, reads back near the 7.5 given here, and the final 2 matches
    // panes frozen before column C.
    return {QStringLiteral("Surveys"), sampleLogo(), QStringLiteral("Field: <b>North &amp; South</b> Pad: <b>7</b><br>Customer: <b>Acme</b>"),
            model, 97.0, 90.0, columns, 7.5, 2};
}

} // namespace

// The report library's workbook, read back by an independent reader.
class TabulixTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The directory lives as long as the test object; the setting makes exports offer it.
        QVERIFY(m_dir.isValid());
        setSettingValue("dir_exchange", m_dir.path());
    }

    void workbookShowsHeaderAndTypedCells()
    {
        const auto model = sampleModel();
        const QString path = m_dir.filePath(QStringLiteral("sample.xlsx"));
        QVERIFY(Tabulix::createReport(sampleTable(model.get()), path));
        const Workbook book = readWorkbook(path);
        // The reader reports its own failure through error, so that is checked before any sheet is
        // looked at.
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.size(), 1);
        QCOMPARE(book.images, 1);
        const WorkbookSheet& sheet = book.sheets[0];
        QCOMPARE(sheet.name, QStringLiteral("Surveys"));

        // rowStartingWith finds a row by its first cell's text, so the test does not fix where the
        // table starts; with a logo and header lines above, the header row cannot be row 0.
        const int headerRow = sheet.rowStartingWith(QStringLiteral("Time"));
        QVERIFY(headerRow > 0);
        QCOMPARE(sheet.rowTexts(headerRow), (QStringList {"Time", "Depth", "Count", "Note"}));
        for (int column = 0; column < 4; ++column)
            QVERIFY(sheet.cell(headerRow, column).bold);
        // Header lines stand above the table, one per line break, without tags; the logo above them.
        const int customerRow = sheet.rowStartingWith(QStringLiteral("Customer: Acme"));
        // Tags are dropped and "&amp;" is read as "&"; the <br> ends the first line, so Customer
        // follows Field directly, and fieldRow >= 2 leaves room for the logo.
        const int fieldRow = sheet.rowStartingWith(QStringLiteral("Field: North & South Pad: 7"));
        QVERIFY(fieldRow >= 2);
        QCOMPARE(customerRow, fieldRow + 1);
        QVERIFY(customerRow < headerRow);

        // The date-time is stored with type "d" as an ISO text and keeps column 0's format and
        // left alignment.
        const testsupport::WorkbookCell time = sheet.cell(headerRow + 1, 0);
        QCOMPARE(time.type, QStringLiteral("d"));
        QCOMPARE(time.value.toString(), QStringLiteral("2024-03-05T14:30:15"));
        QCOMPARE(time.numberFormat, Tabulix::defDateTimeFormat());
        QCOMPARE(time.hAlign, QStringLiteral("left"));
        const testsupport::WorkbookCell depth = sheet.cell(headerRow + 1, 1);
        QCOMPARE(depth.type, QStringLiteral("n"));
        QCOMPARE(depth.value.toDouble(), 1234.56);
        QCOMPARE(depth.numberFormat, QStringLiteral("0.00"));
        QCOMPARE(depth.color, QStringLiteral("#1976d2"));
        // Column 1's colour shows on its header cell as well as on its values.
        QCOMPARE(sheet.cell(headerRow, 1).color, QStringLiteral("#1976d2"));
        QCOMPARE(sheet.cell(headerRow + 1, 2).value.toInt(), 7);
        const testsupport::WorkbookCell note = sheet.cell(headerRow + 1, 3);
        QCOMPARE(note.type, QStringLiteral("s"));
        QCOMPARE(note.value.toString(), QStringLiteral("=1+2")); // text, never a formula
        QCOMPARE(note.numberFormat, QStringLiteral("@"));
        QCOMPARE(note.hAlign, QStringLiteral("center"));
        QCOMPARE(note.vAlign, QStringLiteral("center"));

        // The absent value and what is no number are blank: a number would poison sums and charts.
        QVERIFY(!sheet.cell(headerRow + 2, 1).value.isValid());
        QVERIFY(!sheet.cell(headerRow + 2, 0).value.isValid());
        QVERIFY(!sheet.cell(headerRow + 2, 2).value.isValid());

        // The int and the double width read back alike; column 1 gets the table's 7.5 within 0.15.
        QCOMPARE(sheet.widths.value(0), 17.0);
        QCOMPARE(sheet.widths.value(3), 12.0);
        QVERIFY(qAbs(sheet.widths.value(1) - 7.5) < 0.15);
        // Rows from rowStartingWith count from 0, so headerRow + 2 is the first data row in the
        // sheet's own 1-based numbering; "C" freezes the two columns before it.
        QCOMPARE(sheet.freezePanes, QStringLiteral("C%1").arg(headerRow + 2));
        QCOMPARE(sheet.zoom, 97);
        QCOMPARE(sheet.printScale, 90);
    }

    void sheetNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Compare" << "Compare";
        QTest::newRow("refused characters") << "a/b:c*?[x]\\" << "a_b_c___x__";
        QTest::newRow("too long") << QString(40, QLatin1Char('w')) << QString(31, QLatin1Char('w'));
        QTest::newRow("apostrophes at the ends") << "'Run 2'" << "Run 2";
        QTest::newRow("empty") << "" << "Sheet1";
        // A character outside the first plane is two halves: the cut keeps them together.
        const QString fish = QString::fromUcs4(U"\U0001F41F");
        // The cut counts UTF-16 units: 30 'w's leave one unit, too few for a pair, so both fish
        // go; 20 fish are 40 units, and 15 of them (30 units) fit where 16 would need 32.
        QTest::newRow("cut before a pair") << QString(30, QLatin1Char('w')) + fish + fish << QString(30, QLatin1Char('w'));
        QTest::newRow("pairs only") << fish.repeated(20) << fish.repeated(15);
    }
    void sheetNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(tabulix::sheetName(title), name);
    }

    void refusedTitleStillGivesAWorkbook()
    {
        const auto model = sampleModel();
        Tabulix::Table table = sampleTable(model.get());
        // Refused characters rename the sheet rather than refuse the report: "[", "]" and ":" and
        // "/" each become "_".
        table.title = QStringLiteral("Run [2]: a/b");
        table.logo = QPixmap();
        table.header.clear();
        const QString path = m_dir.filePath(QStringLiteral("renamed.xlsx"));
        QVERIFY(Tabulix::createReport(table, path));
        const Workbook book = readWorkbook(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.value(0).name, QStringLiteral("Run _2__ a_b"));
        QCOMPARE(book.images, 0);
        // Without logo and header the table starts at the top.
        QCOMPARE(book.sheets.value(0).rowStartingWith(QStringLiteral("Time")), 0);
    }

    // A table named with characters outside the first plane gives a workbook whose
    // sheet holds as much of the name as fits, each character whole; it was refused
    // for a sheet name cut inside a pair, told as "the table does not fit a sheet".
    // A name the library refuses is told with the library's reason.
    void sheetNamedOutsideTheFirstPlane()
    {
        const auto model = sampleModel();
        Tabulix::Table table = sampleTable(model.get());
        const QString fish = QString::fromUcs4(U"\U0001F41F");
        // "Logs" takes 4 units, leaving 27: 13 fish use 26 and a 14th would need 28.
        table.title = QStringLiteral("Logs") + fish.repeated(20);
        const QString path = m_dir.filePath(QStringLiteral("fish.xlsx"));
        QString error;
        QVERIFY2(Tabulix::createReport(table, path, &error), qPrintable(error));
        const Workbook book = readWorkbook(path);
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        QCOMPARE(book.sheets.value(0).name, QStringLiteral("Logs") + fish.repeated(13));

        // A lone high surrogate is no whole character; the report fails with a reason about the
        // name, and no file is left at the path.
        table.title = QStringLiteral("Half ") + QChar(0xD83D) + QStringLiteral(" a pair");
        const QString refused = m_dir.filePath(QStringLiteral("half.xlsx"));
        QVERIFY(!Tabulix::createReport(table, refused, &error));
        QVERIFY2(!error.contains(QStringLiteral("does not fit")) && error.contains(QStringLiteral("name")),
                 qPrintable(error));
        QVERIFY(!QFile::exists(refused));
    }

    void writeFailuresGiveFalse()
    {
        const auto model = sampleModel();
        // A path in a missing directory and a table without a model both give false; the
        // model-less call leaves no file behind.
        QVERIFY(!Tabulix::createReport(sampleTable(model.get()), m_dir.filePath(QStringLiteral("missing/dir/x.xlsx"))));
        QVERIFY(!Tabulix::createReport(sampleTable(nullptr), m_dir.filePath(QStringLiteral("nomodel.xlsx"))));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("nomodel.xlsx"))));
    }

    void exportAsksInExchangeFolder()
    {
        const auto model = sampleModel();
        const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
        QString offered;
        testsupport::ModalAnswerer answerer;
        // The next file dialog answers with chosen and records into offered the path it proposed:
        // the title plus ".xlsx" in the exchange directory.
        answerer.chooseNextFile(chosen, &offered);
        QWidget caller;
        QVERIFY(Tabulix::exportReport(sampleTable(model.get()), &caller));
        QCOMPARE(offered, QDir(m_dir.path()).absoluteFilePath(QStringLiteral("Surveys.xlsx")));
        // A name without suffix gains the workbook's.
        QVERIFY(QFile::exists(chosen + QStringLiteral(".xlsx")));
    }

    void cancelWritesNothing()
    {
        const auto model = sampleModel();
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        testsupport::ModalAnswerer answerer;
        // The next dialog is rejected; pending() 0 shows the queued answer was used, and the
        // unchanged listing shows nothing was written.
        answerer.rejectNext();
        QWidget caller;
        QVERIFY(!Tabulix::exportReport(sampleTable(model.get()), &caller));
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    }

    // The question is its caller's: gone with it, the table it would read is not
    // read (its model went too), and nothing is written, even had a file been chosen.
    void callerGoneWhileItAsksWritesNothing()
    {
        const QString chosen = m_dir.filePath(QStringLiteral("gone.xlsx"));
        auto* caller = new QWidget;
        QStandardItemModel* model = sampleModel().release();
        model->setParent(caller);
        testsupport::ModalAnswerer answerer;
        // The answer selects a file, then deletes the caller and with it the model parented to it;
        // QPointer shows whether the dialog survived before accepting it.
        answerer.answerNext([&](QWidget* question) {
            auto* files = qobject_cast<QFileDialog*>(question);
            files->selectFile(chosen);
            const QPointer<QFileDialog> asked(files);
            delete caller;
            if (asked)
                static_cast<QDialog*>(files)->done(QDialog::Accepted);
        });
        // Any further dialog, an error box included, is rejected and logged with the "unexpected:
        // " prefix, which seen() must then not hold.
        answerer.rejectUnexpected();
        QVERIFY(!Tabulix::exportReport(sampleTable(model), caller));
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(!QFile::exists(chosen));
        QCOMPARE(answerer.seen().filter(QStringLiteral("unexpected: ")), QStringList());
    }

    void chosenFileThatCannotBeWrittenIsReported()
    {
        const auto model = sampleModel();
        testsupport::ModalAnswerer answerer;
        // The chosen path lies in a missing directory, so the write fails; the second answer
        // closes the "Cannot write" box with Ok, and the export returns false.
        answerer.chooseNextFile(m_dir.filePath(QStringLiteral("missing/report.xlsx")));
        answerer.clickNext(QMessageBox::Ok);
        QWidget caller;
        QVERIFY(!Tabulix::exportReport(sampleTable(model.get()), &caller));
        QCOMPARE(answerer.pending(), 0);
        QVERIFY2(answerer.lastSeenText().contains(QStringLiteral("Cannot write")), qPrintable(answerer.lastSeenText()));
    }

private:
    // One directory for all tests in this object, so files from earlier tests stay;
    // cancelWritesNothing compares listings before and after rather than expecting it empty.
    QTemporaryDir m_dir;
};

VELMORA_TEST_MAIN(TabulixTest)
#include "tst_tabulix.moc"
