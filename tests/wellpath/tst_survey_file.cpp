/*
 * Tests the survey file code against a temporary project: writing UT text files, parsing and
 * importing survey text, and exporting the survey table to a workbook that is read back and
 * checked cell by cell. Most tests first rewrite the well with describeWell and build a track with
 * trackOf. Any dialog the code opens is answered by a ModalAnswerer whose answers are queued
 * before the call that opens it. initTestCase sets the application name and version, which the UT
 * header line carries, and points the exchange folder at a temporary directory, so offered default
 * paths land there. The anonymous-namespace helpers build the expected column headers and a
 * station with sensor values, and exportSheet writes a workbook and finds its header row.
 */
#include "base/Settings.h"
#include "platform/tabulix/Tabulix.h"
#include "project/MwdDatabase.h"
#include "project/MwdWell.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WorkbookReader.h"
#include "tests/wellpath/SurveyPathFile.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/wpSurveyFile.h"
#include "wellpath/gui/wpSurveySpreadsheet.h"
#include "wellpath/wpSurveyTrack.h"

#include <QSqlQuery>
#include <QStringEncoder>
#include <QtTest>

#include <cmath>

using namespace SurveyParam;
using testsupport::directional;
using testsupport::readWorkbook;
using testsupport::sqlExec;
using testsupport::TempProject;
using testsupport::trackOf;
using testsupport::Workbook;
using testsupport::WorkbookSheet;

namespace {

// North reference codes written into wlNorthRef. expectedHeaders indexes the list "true, magnetic,
// grid" by the same value, so these numbers and that order must agree.
constexpr int TrueNorth = 0;
constexpr int MagneticNorth = 1;
constexpr int GridNorth = 2;

// Names, reference, declination, altitude and site origin of the test well; opens the file again.
bool describeWell(const TempProject& project, int northReference, double declination = 10.0)
{
    // The UPDATEs have no WHERE clause, so they rewrite every well and target row in the project.
    // The default UT name and the header lines checked in spreadsheetLayouts come from these
    // values. If either update fails, the && stops before the database is reopened and the result
    // is false.
    return sqlExec(QStringLiteral("UPDATE wl SET wlName='7', wlField='Zapad', wlPad='12', wlCustomer='Acme & Co',"
                                  " wlNorthRef=%1, wlDecl=%2, wlAltitude=150.5, wlOrgNS=1000, wlOrgEW=-2000")
                       .arg(northReference)
                       .arg(declination))
           && sqlExec(QStringLiteral("UPDATE trg SET trgDir=45")) && MwdDatabase::instance()->open(project.filePath());
}

// Decodes as local 8-bit text and splits on LF only. A file ending in a newline therefore gives a
// last empty element, which the expected lists include. A CR before each LF would stay in the
// lines and fail those comparisons.
QStringList fileLines(const QString& path)
{
    return QString::fromLocal8Bit(testsupport::fileBytes(path)).split(QLatin1Char('\n'));
}

// A station with sensor values at known steps and a comment.
SurveyStation sensorStation(double md)
{
    // The values carry digits past their rounding step so the spreadsheet test can see the
    // rounding. For example, Gx 0.1234567 becomes 0.12346 at 1e-5, Gt 0.987654 becomes 0.9877 at
    // 1e-4, and the inclination 12.345678 is shown as 12.35. Dip is left null so its cell must
    // come out empty.
    SurveyStation station = directional(md, 12.345678, 100.0);
    station.values[Gx] = 0.1234567;
    station.values[Gy] = -0.1234549;
    station.values[Gz] = 0.9876543;
    station.values[Bx] = 12345.678912;
    station.values[By] = -23456.123456;
    station.values[Bz] = 34567.987654;
    station.values[Gt] = 0.987654;
    station.values[Bt] = 48765.43219;
    station.values[Dip] = MwdNullValue;
    station.comment = QStringLiteral("after trip");
    station.time = QDateTime(QDate(2025, 11, 2), QTime(8, 15, 30));
    return station;
}

// Builds the header row each layout should produce. Layout 1 adds Datetime and ten sensor columns.
// Layout 2 adds those too, plus the two site columns, and drops Vertical Section. A separate
// magnetic azimuth column appears only when the well is not on magnetic north, since otherwise the
// first azimuth is already magnetic. For example, layout 0 on true north gives 11 headers, and
// layout 2 on grid gives 23.
QStringList expectedHeaders(int layout, int northReference)
{
    const QString degree = QString(QChar(0x00B0));
    QStringList headers;
    if (layout > 0)
        headers << "Datetime";
    headers << "Measured Depth [m]" << "Inclination [" + degree + "]";
    // northReference must be 0, 1 or 2, because QStringList::at is not range checked.
    headers << QStringList {"true", "magnetic", "grid"}.at(northReference) + " Azimuth [" + degree + "]";
    if (northReference != MagneticNorth)
        headers << "magnetic Azimuth [" + degree + "]";
    if (layout > 0)
        headers << "Ax" << "Ay" << "Az" << "Grav" << "HSg" << "Mx" << "My" << "Mz" << "Mag" << "Dip";
    headers << "Vertical Depth [m]" << "Absolute Depth [m]";
    if (layout == 2)
        headers << "+N/-S (ZevIda) [m]" << "+E/-W (ZevIda) [m]";
    headers << "+N/-S [m]" << "+E/-W [m]";
    if (layout != 2)
        headers << "Vertical Section [m]";
    headers << "Dogleg Rate [" + degree + "/10m]" << "Comment";
    return headers;
}

// Exported sheet plus the position of its header row. headerRow stays -1 and headers empty when
// the export or the workbook read fails, so the header comparisons in the callers fail instead of
// reading stray cells.
struct ExportedSheet {
    WorkbookSheet sheet;
    int headerRow = -1;
    QStringList headers;

    // Maps a data row (0 is the first station written) and a header text to a cell. The row is
    // headerRow + 1 + row, and the column is the header's position in the header row.
    testsupport::WorkbookCell cell(int row, const QString& header) const
    {
        return sheet.cell(headerRow + 1 + row, int(headers.indexOf(header)));
    }
};

} // namespace

// UT files, the text import and the survey spreadsheet, on a temporary project.
class SurveyFileTest : public QObject {
    Q_OBJECT
private slots:
    // The application name and version appear in the first line of every UT file written below.
    // Pointing dir_exchange at m_files makes exportUt offer a name inside that folder, which
    // exportUtAsksForTheName checks.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Velmora"));
        QCoreApplication::setApplicationVersion(QStringLiteral("4.59"));
        QVERIFY(m_project.isOpen());
        setSettingValue("dir_exchange", m_files.path());
    }

    // Four stations: a normal one at 100; one flagged Valid with only MD, so its inclination and
    // azimuth are written as -999.2500; one at 175 whose fourth argument 0 leaves it without
    // Valid, so it is not written; and one with a very large MD. The large MD shows the number is
    // widened past its 11 characters rather than cut, and 359.99994 rounds to 359.9999 rather than
    // 360.0000.
    void utFileListsValidStations()
    {
        QVERIFY(describeWell(m_project, MagneticNorth));
        SurveyStation withoutDirection;
        withoutDirection.flags = SurveyFlag::Valid;
        withoutDirection.values[MD] = 150.0;
        wpSurveyTrack* track = trackOf({directional(100, 2.5, 45), withoutDirection, directional(175, 3, 46, 0),
                                        directional(12345678.5, 3.25, 359.99994)});
        QVERIFY(track);
        const QString path = m_files.filePath(wpSurveyFile::defaultUtFileName(track->well()->data));
        // The default name is the field, a blank, the pad, a dash and the well name, taken from
        // describeWell's values.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Zapad 12-7.ut"));
        // Blanks and tabs around each part are trimmed before the parts are joined.
        WellData untrimmed;
        untrimmed.field = QStringLiteral(" North ");
        untrimmed.pad = QStringLiteral("\t3 ");
        untrimmed.name = QStringLiteral(" 12b");
        QCOMPARE(wpSurveyFile::defaultUtFileName(untrimmed), QStringLiteral("North 3-12b.ut"));
        QVERIFY(wpSurveyFile::writeUt(track, path));
        // Expected file: a header line, the field, the well name, two empty lines, then one line
        // per valid station. Each line holds MD, inclination and azimuth right-aligned in 11
        // characters with four decimals and separated by commas. The final "" is the empty piece
        // after the closing LF.
        QCOMPARE(fileLines(path), (QStringList {"D File export from Velmora v4.59", "Zapad", "7", "", "",
                                                "   100.0000,     2.5000,    45.0000",
                                                "   150.0000,  -999.2500,  -999.2500",
                                                "12345678.5000,     3.2500,   359.9999", ""}));
    }

    // The proposed UT file name is made safe as the other exports' are: a slash opened
    // another folder, quotes made the dialog read a list of names, and a long Cyrillic
    // name took 321 bytes, more than a file name may have.
    void utFileNameIsSafe_data()
    {
        // A slash and a double quote each become an underscore. In the long row each character
        // takes two UTF-8 bytes. The expected name keeps the first 100 characters of the joined
        // name (field, blank, 39 characters), which is 199 bytes, plus the 3 bytes of ".ut" for
        // 202 in all.
        QTest::addColumn<QStringList>("names"); // field, pad, well
        QTest::addColumn<QString>("proposed");
        QTest::newRow("a slash") << QStringList{"N/S", "1", "15/9"} << "N_S 1-15_9.ut";
        QTest::newRow("quotes") << QStringList{"North", "\"A\"", "7"} << "North _A_-7.ut";
        QTest::newRow("long Cyrillic")
            << QStringList{QString(60, QChar(0x0416)), QString(60, QChar(0x0416)), QString(40, QChar(0x0416))}
            << QString(60, QChar(0x0416)) + u' ' + QString(39, QChar(0x0416)) + QStringLiteral(".ut");
    }
    // Checks the exact proposal and also the two rules that must hold for any input: at most 255
    // UTF-8 bytes and no slash.
    void utFileNameIsSafe()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, proposed);
        WellData well;
        well.field = names[0];
        well.pad = names[1];
        well.name = names[2];
        const QString name = wpSurveyFile::defaultUtFileName(well);
        QCOMPARE(name, proposed);
        QVERIFY(name.toUtf8().size() <= 255);
        QVERIFY(!name.contains(u'/'));
    }

    // Each call must fail and return false: an empty path, a null track, and a path in a folder
    // that does not exist. The "missing" folder is never created, so the write cannot succeed.
    void utWriteFailures()
    {
        wpSurveyTrack* track = trackOf({directional(100, 2.5, 45)});
        QVERIFY(!wpSurveyFile::writeUt(track, QString()));
        QVERIFY(!wpSurveyFile::writeUt(nullptr, m_files.filePath(QStringLiteral("none.ut"))));
        QVERIFY(!wpSurveyFile::writeUt(track, m_files.filePath(QStringLiteral("missing/x.ut"))));
    }

    // With an empty path, exportUt asks for the name. The first queued answer picks chosen and
    // records the default offered, and the second rejects the dialog of the next call. pending()
    // == 0 proves both answers were used.
    void exportUtAsksForTheName()
    {
        QVERIFY(describeWell(m_project, MagneticNorth));
        wpSurveyTrack* track = trackOf({directional(100, 2.5, 45)});
        const QString chosen = m_files.filePath(QStringLiteral("asked.ut"));
        QString offered;
        testsupport::ModalAnswerer answerer;
        answerer.chooseNextFile(chosen, &offered);
        answerer.rejectNext();
        QVERIFY(wpSurveyFile::exportUt(track, QString(), nullptr));
        // The offered name is the default UT name made absolute in the exchange folder that
        // initTestCase set.
        QCOMPARE(offered, QDir(m_files.path()).absoluteFilePath(QStringLiteral("Zapad 12-7.ut")));
        QCOMPARE(fileLines(chosen).value(5), QStringLiteral("   100.0000,     2.5000,    45.0000"));
        QVERIFY(!wpSurveyFile::exportUt(track, QString(), nullptr)); // Cancel
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(!wpSurveyFile::exportUt(nullptr, chosen, nullptr));
    }

    // Each row gives the text, the azimuth correction and the expected MD, Inc and AZraw, three
    // per station; an empty list means nothing is read. A comma is taken as a decimal sign between
    // digits, so "1.5,2.5,3.5" is not three numbers. The UT rows, with a comma followed by blanks,
    // still read, and the UT header lines are skipped because they do not begin with three
    // numbers. Non-finite values and the overflowing 1e400 reject their lines.
    void parseText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("correction");
        QTest::addColumn<QList<double>>("values"); // MD, Inc, AZraw of each station
        QTest::newRow("decimal commas") << "1000,5 12,3 45,6" << 0.0 << QList<double> {1000.5, 12.3, 45.6};
        QTest::newRow("bars") << "1000|12|45" << 0.0 << QList<double> {1000, 12, 45};
        QTest::newRow("tabs and more columns") << "1000\t12\t45\t7\tnote" << 0.0 << QList<double> {1000, 12, 45};
        QTest::newRow("commas without blanks") << "1.5,2.5,3.5" << 0.0 << QList<double> {};
        QTest::newRow("ut file") << "D File export from Velmora v4.59\nZapad\n7\n\n\n   100.0000,     2.5000,    45.0000\r\n"
                                    "   200.0000,  -999.2500,    46.0000\r\n"
                                 << 0.0 << QList<double> {100, 2.5, 45, 200, -999.25, 46};
        QTest::newRow("two numbers") << "1000 12" << 0.0 << QList<double> {};
        QTest::newRow("word first") << "MD 1000 12 45" << 0.0 << QList<double> {};
        QTest::newRow("not a number") << "nan 12 45\n1000 inf 45\n1000 12 -inf\n1e400 12 45" << 0.0 << QList<double> {};
        // The correction is subtracted and the result wrapped into one turn: 5 − 10 = −5 becomes
        // 355, and in the next row 365 becomes 5.
        QTest::newRow("subtracted correction") << "1000 12 5" << 10.0 << QList<double> {1000, 12, 355};
        QTest::newRow("full turn") << "1000 12 365" << 0.0 << QList<double> {1000, 12, 5};
        QTest::newRow("empty") << "" << 0.0 << QList<double> {};
        QTest::newRow("lone CR line ends") << "100 1 10\r200 2 20\r300 3 30\r" << 0.0
                                           << QList<double> {100, 1, 10, 200, 2, 20, 300, 3, 30};
        // The -999.25 marker is kept as it is. Subtracting 10 and wrapping would have turned it
        // into an ordinary azimuth.
        QTest::newRow("null azimuth stays absent") << "   300.0000,    10.0000,  -999.2500" << 10.0
                                                   << QList<double> {300, 10, -999.25};
    }
    // Beyond the numbers, every parsed station must be flagged Valid and Modified, carry one
    // timestamp shared by the whole batch and taken no earlier than the call, have AZwrk and TVD
    // still null, and have id -1, meaning it is not yet stored. AZraw is compared within 1e-9
    // because the correction and the wrap are floating-point arithmetic.
    void parseText()
    {
        QFETCH(QString, text);
        QFETCH(double, correction);
        QFETCH(QList<double>, values);
        const QDateTime before = QDateTime::currentDateTime();
        const QList<SurveyStation> stations = wpSurveyFile::parseText(text, correction);
        QCOMPARE(stations.size() * 3, values.size());
        for (int k = 0; k < stations.size(); ++k) {
            const SurveyStation& station = stations[k];
            QCOMPARE(station.value(MD), values[3 * k]);
            QCOMPARE(station.value(Inc), values[3 * k + 1]);
            QVERIFY(std::fabs(station.value(AZraw) - values[3 * k + 2]) < 1e-9);
            QCOMPARE(station.flags, uint32_t(SurveyFlag::Valid | SurveyFlag::Modified));
            QCOMPARE(station.time, stations[0].time);
            QVERIFY(station.time >= before);
            QCOMPARE(station.value(AZwrk), MwdNullValue);
            QCOMPARE(station.value(TVD), MwdNullValue);
            QCOMPARE(station.id, -1);
        }
    }

    // The declination is 10 in every row. A true or grid azimuth of 5 is stored as raw magnetic
    // 355 and as working 5 in the well's own reference. A magnetic 5 into a true-north well keeps
    // raw 5 and gains 10 as working 15.
    void importTextInNorthReference_data()
    {
        QTest::addColumn<int>("wellReference");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<double>("azraw");
        QTest::addColumn<double>("azwrk");
        QTest::newRow("magnetic keeps the azimuth") << MagneticNorth << "Magnetic" << 5.0 << 5.0;
        QTest::newRow("true less the declination") << TrueNorth << "True" << 355.0 << 5.0;
        QTest::newRow("grid less the declination") << GridNorth << "Grid" << 355.0 << 5.0;
        // Magnetic azimuths into a well on true north gain the declination.
        QTest::newRow("magnetic into a true well") << TrueNorth << "Magnetic" << 5.0 << 15.0;
    }
    // The first import is cancelled. Its dialog must list True, Magnetic and Grid in that order,
    // start on True in every row whatever the well's reference, and not be editable. The second
    // import is accepted with the row's choice.
    void importTextInNorthReference()
    {
        QFETCH(int, wellReference);
        QFETCH(QString, chosen);
        QFETCH(double, azraw);
        QFETCH(double, azwrk);
        QVERIFY(describeWell(m_project, wellReference, 10.0));
        wpSurveyTrack* track = trackOf({});
        testsupport::ModalAnswerer answerer;
        answerer.answerNext([](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            QCOMPARE(input->comboBoxItems(), (QStringList {"True", "Magnetic", "Grid"}));
            QCOMPARE(input->textValue(), QStringLiteral("True"));
            QVERIFY(!input->isComboBoxEditable());
            input->reject();
        });
        answerer.acceptNextInput(chosen);
        QVERIFY(!wpSurveyFile::importText(track, QStringLiteral("1000 12 5"), nullptr)); // Cancel adds nothing
        QCOMPARE(track->count(), 0);
        QVERIFY(wpSurveyFile::importText(track, QStringLiteral("1000 12 5\n1100 14 5"), nullptr));
        QCOMPARE(answerer.pending(), 0);
        // The answerer records each dialog as title and text joined by "|".
        QCOMPARE(answerer.seen().value(0), QStringLiteral("Import data|North reference:"));
        QCOMPARE(track->count(), 2);
        const SurveyStation& station = track->stations().at(0);
        QVERIFY(std::fabs(station.value(AZraw) - azraw) < 1e-9);
        QVERIFY(std::fabs(station.value(AZwrk) - azwrk) < 1e-9);
        // A positive id shows the import wrote the stations to the database, unlike parseText,
        // which leaves them at -1.
        QVERIFY(station.id > 0); // stored at once
        answerer.clickNext(QMessageBox::Ok); // nothing to read is told
        // Empty text is reported in a message box and no reference is asked. Only the OK answer is
        // queued, and pending() == 0 confirms it was the one used.
        QVERIFY(!wpSurveyFile::importText(track, QString(), nullptr));
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(!wpSurveyFile::importText(nullptr, QStringLiteral("1000 12 5"), nullptr));
    }

    // A file that cannot be read or holds no station is told, and nothing is asked after it.
    void importFileFailuresAreTold()
    {
        wpSurveyTrack* track = trackOf({});
        const QString empty = m_files.filePath(QStringLiteral("empty.txt"));
        QFile file(empty);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        testsupport::ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::Ok);
        answerer.clickNext(QMessageBox::Ok);
        // Two OK answers are queued, one for each failure box: the missing file and the empty
        // file.
        QVERIFY(!wpSurveyFile::importFile(track, m_files.filePath(QStringLiteral("missing.ut")), nullptr));
        QVERIFY(!wpSurveyFile::importFile(track, empty, nullptr));
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.seen().at(0).contains(QStringLiteral("missing.ut could not be read")));
        QVERIFY(answerer.seen().at(1).contains(QStringLiteral("|No survey station was read")));
        // With an empty path an open dialog comes first. Rejecting it returns false, and the count
        // of three seen dialogs shows no message box followed the cancel.
        answerer.rejectNext(); // the open dialog
        QVERIFY(!wpSurveyFile::importFile(track, QString(), nullptr));
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(answerer.seen().size(), 3); // the open dialog, no box after it
        QCOMPARE(track->count(), 0);
    }

    // Whatever ends its lines and whatever mark begins it, a file is read as written.
    void importFileReadsEveryLineEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray lines = "MD Inc Az\n100 1 10\n200 2 20\n300 3 30\n";
        // QByteArray::replace changes the array it is called on, so each variant works on its own
        // copy and lines stays LF for the first row.
        QByteArray crOnly = lines;
        QByteArray crLf = lines;
        QTest::newRow("LF") << lines;
        QTest::newRow("lone CR") << crOnly.replace('\n', '\r');
        QTest::newRow("CR LF") << crLf.replace("\n", "\r\n");
        QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        // The byte-order mark written by WriteBom is what lets the import recognise UTF-16.
        // importOfNothingIsTold checks the same text without the mark.
        QTest::newRow("UTF-16 with its mark") << QByteArray(utf16.encode(QString::fromLatin1(lines)));
    }
    // Every variant begins with the word line "MD Inc Az", which is skipped. The well is on
    // magnetic north, so AZwrk equals the azimuth in the file.
    void importFileReadsEveryLineEnd()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(describeWell(m_project, MagneticNorth));
        const QString path = m_files.filePath(QStringLiteral("lines.txt"));
        QVERIFY(testsupport::writeFileBytes(path, bytes));
        wpSurveyTrack* track = trackOf({});
        testsupport::ModalAnswerer answerer;
        answerer.rejectUnexpected(); // "No survey station was read" ends the test, not ctest's time-out
        answerer.acceptNextInput(QStringLiteral("Magnetic"));
        QVERIFY2(wpSurveyFile::importFile(track, path, nullptr), qPrintable(answerer.seen().join(u'\n')));
        QCOMPARE(answerer.pending(), 0);
        QList<double> read;
        for (const SurveyStation& station : track->stations())
            read << station.value(MD) << station.value(Inc) << station.value(AZwrk);
        QCOMPARE(read, (QList<double> {100, 1, 10, 200, 2, 20, 300, 3, 30}));
    }

    // A file of which no line is read says so, asks nothing more and adds nothing.
    void importOfNothingIsTold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // None of these lines can be read: commas without blanks act as decimal signs, semicolons
        // do not separate fields, UTF-16 without its mark is not decoded, and the empty file has
        // no lines.
        QTest::newRow("commas without blanks") << QByteArray("100,1,10\n200,2,20\n");
        QTest::newRow("semicolons") << QByteArray("100;1;10\n200;2;20\n");
        QStringEncoder utf16(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16 without its mark") << QByteArray(utf16.encode(QStringLiteral("100 1 10\n200 2 20\n")));
        QTest::newRow("empty") << QByteArray();
    }
    // Only the OK answer is queued. If a north reference were asked, the queue would run short and
    // seen() would hold more than the one message.
    void importOfNothingIsTold()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_files.filePath(QStringLiteral("nothing.txt"));
        QVERIFY(testsupport::writeFileBytes(path, bytes));
        wpSurveyTrack* track = trackOf({});
        testsupport::ModalAnswerer answerer;
        answerer.clickNext(QMessageBox::Ok);
        QVERIFY(!wpSurveyFile::importFile(track, path, nullptr));
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(answerer.seen(), QStringList {QStringLiteral(
                                      "Import data|No survey station was read: each line of a station begins with its "
                                      "MD, inclination and azimuth, separated by blanks, tabs or \"|\".")});
        QCOMPARE(track->count(), 0);
    }

    // A station the UT file holds without its azimuth comes back without it:
    // it stays off the path, which is the same as the one written.
    void utNullAzimuthReadsBackAbsent()
    {
        QVERIFY(describeWell(m_project, MagneticNorth));
        SurveyStation noAzimuth = directional(200, 2, 0);
        noAzimuth.values[AZraw] = MwdNullValue;
        wpSurveyTrack* original = trackOf({directional(100, 1, 10), noAzimuth, directional(300, 3, 30)});
        wpSurveyTrack* imported = trackOf({}, QStringLiteral("Imported"));
        QCOMPARE(original->stations().at(1).value(AZwrk), MwdNullValue);
        const QString utPath = m_files.filePath(QStringLiteral("gap.ut"));
        QVERIFY(wpSurveyFile::writeUt(original, utPath));
        QCOMPARE(fileLines(utPath).value(6), QStringLiteral("   200.0000,     2.0000,  -999.2500"));
        testsupport::ModalAnswerer answerer;
        answerer.acceptNextInput(QStringLiteral("Magnetic"));
        // The reference conversion must not touch the null marker: both AZraw and AZwrk of the
        // middle station stay null after import.
        QVERIFY(wpSurveyFile::importFile(imported, utPath, nullptr));
        QCOMPARE(imported->count(), 3);
        QCOMPARE(imported->stations().at(1).value(AZraw), MwdNullValue);
        QCOMPARE(imported->stations().at(1).value(AZwrk), MwdNullValue);
        // The positions of the last station match those of the original, so the station without an
        // azimuth does not shift the path computed through it.
        for (int id : {TVD, North, East})
            QCOMPARE(imported->stations().at(2).value(id), original->stations().at(2).value(id));
    }

    void importFileAsksForTheFile()
    {
        QVERIFY(describeWell(m_project, MagneticNorth));
        const QString path = m_files.filePath(QStringLiteral("survey.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A word line, then a station written with decimal commas, which must read as MD 500,
        // inclination 1.5 and azimuth 120.
        file.write("MD Inc Az\n500,0 1,5 120,0\n");
        file.close();
        wpSurveyTrack* track = trackOf({});
        testsupport::ModalAnswerer answerer;
        answerer.chooseNextFile(path);
        answerer.acceptNextInput(QStringLiteral("Magnetic"));
        QVERIFY(wpSurveyFile::importFile(track, QString(), nullptr));
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(track->count(), 1);
        QCOMPARE(track->stations().at(0).value(AZwrk), 120.0);
    }

    // The reference line names the declination for a true-north well and the correction for a grid
    // well. It names neither for a magnetic-north well. describeWell's 10.0 is shown with two
    // decimals and a degree sign.
    void spreadsheetLayouts_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("northReference");
        QTest::addColumn<QString>("referenceLine");
        QTest::newRow("plain, true") << 0 << TrueNorth << "North reference: True Magnetic declination: 10.00\u00B0";
        QTest::newRow("sensors, magnetic") << 1 << MagneticNorth << "North reference: Magnetic";
        QTest::newRow("well head, grid") << 2 << GridNorth << "North reference: Grid Magnetic correction: 10.00\u00B0";
    }
    void spreadsheetLayouts()
    {
        QFETCH(int, layout);
        QFETCH(int, northReference);
        QFETCH(QString, referenceLine);
        QVERIFY(describeWell(m_project, northReference));
        // Stations: a vertical one at 100, the sensor station at 200, one at 250 made without
        // Valid, and one at 300. The sheet therefore holds three data rows: 0 is MD 100, 1 is MD
        // 200 and 2 is MD 300. stations().at(1) is still the sensor station.
        wpSurveyTrack* track = trackOf({directional(100, 0, 0), sensorStation(200), directional(250, 20, 100, 0),
                                        directional(300, 20, 90)});
        QVERIFY(track);
        const ExportedSheet exported = exportSheet(track, layout);
        QCOMPARE(exported.headers, expectedHeaders(layout, northReference));
        QCOMPARE(exported.sheet.name, QStringLiteral("Surveys"));
        QCOMPARE(exported.sheet.lastRow(), exported.headerRow + 3); // the station without Valid is left out

        // The well's header above the table.
        QVERIFY(exported.sheet.rowStartingWith(QStringLiteral("Field: Zapad Pad: 12 Well: 7")) >= 0);
        QVERIFY(exported.sheet.rowStartingWith(QStringLiteral("Customer: Acme & Co")) >= 0);
        QVERIFY2(exported.sheet.rowStartingWith(referenceLine) >= 0, qPrintable(referenceLine));
        QVERIFY(exported.sheet.rowStartingWith(QStringLiteral("Altitude: 150.50m")) >= 0);
        QVERIFY(exported.sheet.rowStartingWith(QStringLiteral("Vertical section direction: 45.00\u00B0")) >= 0);

        // No numeric cell anywhere on the sheet may hold the null marker. The row and column go
        // into the message when the check fails.
        for (const auto& [place, cell] : exported.sheet.cells.asKeyValueRange()) {
            QVERIFY2(!(cell.type == QStringLiteral("n") && cell.value.toDouble() == MwdNullValue),
                     qPrintable(QStringLiteral("%1 %2").arg(place.first).arg(place.second)));
        }
        const SurveyStation& station = track->stations().at(1);
        QCOMPARE(exported.cell(1, QStringLiteral("Measured Depth [m]")).value.toDouble(), 200.0);
        QCOMPARE(exported.cell(1, QStringLiteral("Inclination [\u00B0]")).value.toDouble(), 12.35);
        QCOMPARE(exported.cell(1, QStringLiteral("Comment")).value.toString(), QStringLiteral("after trip"));
        const double tvd = station.value(TVD);
        // TVD and Absolute Depth are rounded to 0.01, so they may differ by half a step, 0.005,
        // plus a little for floating point. Absolute Depth is the altitude 150.5 minus the TVD.
        QVERIFY(std::fabs(exported.cell(1, QStringLiteral("Vertical Depth [m]")).value.toDouble() - tvd) <= 0.005 + 1e-9);
        QVERIFY(std::fabs(exported.cell(1, QStringLiteral("Absolute Depth [m]")).value.toDouble() - (150.5 - tvd))
                <= 0.005 + 1e-9);
        // The Comment column is text-formatted ("@"), centred both ways and 12 wide. The second
        // column is about 7.5 wide in every layout.
        const testsupport::WorkbookCell comment = exported.cell(0, QStringLiteral("Comment"));
        QCOMPARE(comment.numberFormat, QStringLiteral("@"));
        QCOMPARE(comment.hAlign, QStringLiteral("center"));
        QCOMPARE(comment.vAlign, QStringLiteral("center"));
        QCOMPARE(exported.sheet.widths.value(int(exported.headers.size()) - 1), 12.0);
        QVERIFY(std::fabs(exported.sheet.widths.value(1) - 7.5) < 0.15);

        if (layout == 0) {
            // The cell arithmetic in ExportedSheet treats headerRow as zero-based, so headerRow +
            // 2 is the first data row in the sheet's one-based numbering. Freezing there keeps the
            // header rows on screen while scrolling. Layout 0 freezes the MD column, and the
            // others freeze Datetime and MD.
            QCOMPARE(exported.sheet.freezePanes, QStringLiteral("B%1").arg(exported.headerRow + 2));
            return;
        }
        QCOMPARE(exported.sheet.freezePanes, QStringLiteral("C%1").arg(exported.headerRow + 2));
        // The station time is stored as a date cell in the library's default date-time format,
        // left-aligned, in a column 17 wide.
        const testsupport::WorkbookCell time = exported.cell(1, QStringLiteral("Datetime"));
        QCOMPARE(time.type, QStringLiteral("d"));
        QCOMPARE(time.value.toString(), QStringLiteral("2025-11-02T08:15:30"));
        QCOMPARE(time.numberFormat, Tabulix::defDateTimeFormat());
        QCOMPARE(time.hAlign, QStringLiteral("left"));
        QCOMPARE(exported.sheet.widths.value(0), 17.0);
        // Sensors to 1e-5, Gt and Bt to 1e-4, the others to 0.01, half away from zero.
        const QList<QPair<QString, double>> stepped {{"Ax", 0.12346}, {"Ay", -0.12345}, {"Az", 0.98765},
                                                     {"Mx", 12345.67891}, {"My", -23456.12346}, {"Mz", 34567.98765},
                                                     {"Grav", 0.9877}, {"Mag", 48765.4322}};
        // The values are rounded at their own step, yet the display format is "0.0000" for all of
        // them. For example, My −23456.123456 becomes −23456.12346.
        for (const auto& [header, value] : stepped) {
            const testsupport::WorkbookCell cell = exported.cell(1, header);
            QVERIFY2(std::fabs(cell.value.toDouble() - value) < 1e-9, qPrintable(header));
            QCOMPARE(cell.numberFormat, QStringLiteral("0.0000"));
        }
        // Absent values are empty cells: as -999.25 they would poison every sum and chart.
        QVERIFY(!exported.cell(1, QStringLiteral("Dip")).value.isValid());
        // Station 0 was built without sensor values, so every sensor column of its row must be
        // empty, HSg included.
        for (const char* header : {"Ax", "Ay", "Az", "Grav", "HSg", "Mx", "My", "Mz", "Mag", "Dip"})
            QVERIFY2(!exported.cell(0, QLatin1String(header)).value.isValid(), header); // a station without sensors
        if (layout != 2)
            return;
        // The site columns are 11 wide. Each holds the position shifted by the site origin set in
        // describeWell: north plus 1000 and east minus 2000. The 0.0101 tolerance allows two
        // values each rounded to 0.01.
        const int siteNorth = int(exported.headers.indexOf(QStringLiteral("+N/-S (ZevIda) [m]")));
        QCOMPARE(exported.sheet.widths.value(siteNorth), 11.0);
        QCOMPARE(exported.sheet.widths.value(siteNorth + 1), 11.0);
        QVERIFY(std::fabs(exported.cell(2, QStringLiteral("+N/-S (ZevIda) [m]")).value.toDouble()
                          - (exported.cell(2, QStringLiteral("+N/-S [m]")).value.toDouble() + 1000.0))
                < 0.0101);
        QVERIFY(std::fabs(exported.cell(2, QStringLiteral("+E/-W (ZevIda) [m]")).value.toDouble()
                          - (exported.cell(2, QStringLiteral("+E/-W [m]")).value.toDouble() - 2000.0))
                < 0.0101);
    }

    // exportToExcel must fail with a null track, and with a path in a folder that does not exist,
    // in two different layouts.
    void spreadsheetWithoutTrackOrPath()
    {
        QVERIFY(!wpSurveyFile::exportToExcel(nullptr, m_files.filePath(QStringLiteral("none.xlsx")), 0));
        wpSurveyTrack* track = trackOf({directional(100, 0, 0)});
        QVERIFY(!wpSurveyFile::exportToExcel(track, m_files.filePath(QStringLiteral("missing/x.xlsx")), 1));
    }

    // The independently computed path leaves as a UT file and comes back into a
    // second track; the first goes out as a spreadsheet with the path's positions.
    void surveyPathRoundTrip()
    {
        // Uses its own project file, separate from m_project, so setWell's well values do not
        // affect the other tests.
        TempProject project(QStringLiteral("path.db"));
        const SurveyPath path = readSurveyPath();
        QCOMPARE(path.rows.size(), 200);
        QVERIFY(testsupport::setWell(project, path.totalField, path.dip, path.azimuthCorrection, path.sectionDirection));
        wpSurveyTrack* original = trackOf(surveyPathStations(path), QStringLiteral("Probe"));
        wpSurveyTrack* imported = trackOf({}, QStringLiteral("Imported"));
        QVERIFY(original && imported);
        const QString utPath = m_files.filePath(QStringLiteral("path.ut"));
        QVERIFY(wpSurveyFile::writeUt(original, utPath));
        testsupport::ModalAnswerer answerer;
        answerer.acceptNextInput(QStringLiteral("True")); // the well's own reference
        // The import reads back the UT file just written. True is chosen because it is this well's
        // own reference, so the working azimuths should match the original's.
        QVERIFY(wpSurveyFile::importFile(imported, utPath, nullptr));
        // One station of the path is not valid: it is neither written nor shown.
        QList<SurveyStation> valid;
        std::copy_if(original->stations().begin(), original->stations().end(), std::back_inserter(valid),
                     [](const SurveyStation& s) { return s.flags & SurveyFlag::Valid; });
        QCOMPARE(valid.size(), 199);
        QCOMPARE(imported->count(), valid.size());
        for (int k = 0; k < valid.size(); ++k) {
            const SurveyStation& a = valid.at(k);
            const SurveyStation& b = imported->stations().at(k);
            // The UT file keeps four decimals, so each value may move by half a step, 0.5e-4.
            // std::remainder folds the azimuth difference into ±180, so 359.99996 written as
            // 360.0000 differs by −0.00004, not by 360.
            QVERIFY(std::fabs(a.value(MD) - b.value(MD)) <= 0.5e-4);
            QVERIFY(std::fabs(a.value(Inc) - b.value(Inc)) <= 0.5e-4 + 1e-9);
            QVERIFY2(std::fabs(std::remainder(a.value(AZwrk) - b.value(AZwrk), 360.0)) <= 0.5e-4 + 1e-9,
                     qPrintable(QStringLiteral("MD %1").arg(a.value(MD))));
        }

        // The same original track is exported in layout 1, and the header row shows the track is
        // on true north. It holds 199 rows because the invalid station is left out.
        const ExportedSheet exported = exportSheet(original, 1);
        QCOMPARE(exported.headers, expectedHeaders(1, TrueNorth));
        QCOMPARE(exported.sheet.lastRow() - exported.headerRow, 199);
        // k counts only the valid rows of the path, matching the sheet rows, which skip the
        // invalid station.
        int k = 0;
        for (const SurveyPathRow& row : path.rows) {
            if (!(row.flags & SurveyFlag::Valid))
                continue;
            QVERIFY(std::fabs(exported.cell(k, QStringLiteral("Measured Depth [m]")).value.toDouble() - row.values[MD])
                    <= 0.005);
            const QList<QPair<QString, int>> positions {{"Vertical Depth [m]", TVD}, {"+N/-S [m]", North},
                                                        {"+E/-W [m]", East}};
            for (const auto& [header, id] : positions) {
                const double shown = exported.cell(k, header).value.toDouble();
                // The shown positions, rounded to 0.01, are compared with the positions computed
                // independently for the path file, within half that step plus 1e-6.
                QVERIFY2(std::fabs(shown - row.expected[id]) <= 0.005 + 1e-6,
                         qPrintable(QStringLiteral("%1 at MD %2: %3").arg(header).arg(row.values[MD]).arg(shown)));
            }
            QCOMPARE(exported.cell(k, QStringLiteral("Datetime")).type, QStringLiteral("d"));
            ++k;
        }
    }

private:
    // Each layout writes its own file name, so layout 1 is rewritten by both spreadsheetLayouts
    // and surveyPathRoundTrip. Layouts with sensors begin their header row with Datetime, and
    // layout 0 begins with MD, so that text locates the header row.
    ExportedSheet exportSheet(wpSurveyTrack* track, int layout)
    {
        ExportedSheet exported;
        const QString path = m_files.filePath(QStringLiteral("layout%1.xlsx").arg(layout));
        if (!wpSurveyFile::exportToExcel(track, path, layout))
            return exported;
        const Workbook book = readWorkbook(path);
        if (book.sheets.isEmpty())
            return exported;
        exported.sheet = book.sheets[0];
        const QString first = layout > 0 ? QStringLiteral("Datetime") : QStringLiteral("Measured Depth [m]");
        exported.headerRow = exported.sheet.rowStartingWith(first);
        exported.headers = exported.sheet.rowTexts(exported.headerRow);
        return exported;
    }

    // The project stays open for the whole test class, and describeWell rewrites its well before
    // most tests. m_files is a temporary folder that holds every file written here and is removed
    // when the test object is destroyed.
    TempProject m_project;
    QTemporaryDir m_files;
};

VELMORA_TEST_MAIN(SurveyFileTest)
#include "tst_survey_file.moc"
