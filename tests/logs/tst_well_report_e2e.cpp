// The well report as an operator makes it from the main window: File, "Well
// report...", a folder, Run; the workbook, the LAS file and the PDF plots read
// by readers that share no code with the suite.
#include "base/WindowOpening.h"
#include "logs/LwdPlotList.h"
#include "logs/WellReportDlg.h"
#include "logs/plot/PlotEngine.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PdfReader.h"
#include "tests/support/TestMain.h"
#include "tests/support/WorkbookReader.h"
#include "wellpath/wpSurveyTrack.h"

#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <cmath>

using namespace testsupport;

// Collects the URLs it receives once registered as the file URL handler, so the report's folder is
// recorded instead of opened.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class WellReportEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowFixture::resetHome(); }

    void reportOfAGammaWell()
    {
        UrlSink opened;
        // Registered before the window is made, so the folder opened at the end of the run lands
        // in opened; it is unset at the end of the test.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        MainWindowFixture f;
        QVERIFY(describeLogWell(QStringLiteral("Field7"), QStringLiteral("Pad2"), QStringLiteral("15/9-F-12"), 155));
        QVERIFY(setReportStations({{1000.0, 0.0}, {1150.0, 6.0}, {1400.0, 12.0}}));
        wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        // Every plotted table has its TVD, or the plot by TVD is refused.
        MwdTable* gamma = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(gamma);
        QList<QList<double>> rows;
        for (int i = 1; i <= 20; ++i) {
            // Twenty Gamma rows every 0.05 m from 1200.05 to 1201.00 m, with TVD taken from the
            // Report track and GR rising by 1.25 per row.
            const double md = 1200.0 + i * 0.05;
            rows.append({1.7e9 + i, md, track->interpolateAtMd(md), 60.0 + i * 1.25});
        }
        appendWholeRows(gamma, rows);
        MwdTable* resistivity = addLoggingTable(QStringLiteral("Resistivity"), {QStringLiteral("RES")});
        QVERIFY(resistivity);
        QList<QList<double>> deep;
        for (int i = 0; i <= 60; ++i) {
            // Sixty-one Resistivity rows every 5 m from 1000 to 1300 m, which set the LAS depth
            // range.
            const double md = 1000.0 + i * 5;
            deep.append({1.7e9 + i * 60, md, track->interpolateAtMd(md), 2.0 + i});
        }
        appendWholeRows(resistivity, deep);
        const QJsonObject curve{{"item", tableColumn(gamma, QStringLiteral("GR_API")).toJson()}};
        const QJsonObject res{{"item", tableColumn(resistivity, QStringLiteral("RES")).toJson()}};
        const QJsonObject plot{{"scale", 500},
                               {"page_size", "A3"},
                               {"columns", QJsonArray{QJsonObject{{"curves", QJsonArray{curve}}},
                                                      QJsonObject{{"scale", 1}, {"curves", QJsonArray{res}}}}}};
        QVERIFY(lwdplots::store({QJsonObject{{"name", "Report"}, {"plot", plot}}}));

        f.trigger("actionWellReport");
        // The action opens the dialog as a top-level window, which is found by its class name.
        auto* dialog = qobject_cast<WellReportDlg*>(findTopLevelWindow("WellReportDlg"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QTemporaryDir folder;
        dialog->setDirectory(folder.path());
        // Clicking Run goes through the same path a user takes.
        dialog->findChild<QPushButton*>(QStringLiteral("run"))->click();
        QStringList statuses;
        for (const WellReportDlg::ReportOutput& output : dialog->outputs())
            statuses << output.status->text();
        QCOMPARE(statuses, (QStringList{"OK", "OK", "OK", "OK", "OK"}));
        const QString name = QStringLiteral("Field7 Pad2-15_9-F-12");
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{name});
        const QDir report(folder.filePath(name));
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(report.absolutePath())});

        const Workbook book = readWorkbook(report.filePath(name + QLatin1String(".xlsx")));
        QVERIFY2(book.error.isEmpty(), qPrintable(book.error));
        const WorkbookSheet& sheet = book.sheets.front();
        const int header = sheet.rowStartingWith(QStringLiteral("Measured Depth [m]"));
        QVERIFY(header >= 0);
        QCOMPARE(sheet.cell(header + 1, 0).value.toDouble(), 1000.0);
        QCOMPARE(sheet.cell(header + 2, 0).value.toDouble(), 1150.0);
        QCOMPARE(sheet.cell(header + 3, 0).value.toDouble(), 1400.0);

        const QJsonObject las = readLasFile(report.filePath(name + QLatin1String(".las")));
        QCOMPARE(las.value("curves").toArray().toVariantList(), (QVariantList{"DEPT", "TVD", "TVDSS", "GR", "RES"}));
        const QJsonArray data = las.value("rows").toArray();
        // 3001 rows: the depths from 1000 to 1300 m every 0.1 m, (1300 − 1000) / 0.1 + 1.
        QCOMPARE(data.size(), 3001);
        for (int i = 0; i < 11; ++i) {
            // Rows 2000 to 2010 cover 1200.0 to 1201.0 m. DEPT is rounded to 2 decimals, TVD lies
            // within 0.005 of the track, and TVDSS is 155 − TVD within 0.0101.
            const QJsonArray row = data[i + 2000].toArray();
            const double md = 1200.0 + i * 0.1;
            QCOMPARE(row[0].toDouble(), std::round(md * 100) / 100);
            QVERIFY(qAbs(row[1].toDouble() - track->interpolateAtMd(md)) <= 0.005);
            QVERIFY(qAbs(row[2].toDouble() - (155 - row[1].toDouble())) <= 0.0101);
            // At 1200.0 m there is no Gamma row, so GR is the null -999.25. After that, step i
            // lands on Gamma row 2i, whose value is 60 + 2i × 1.25; for example, i = 1 gives
            // 1200.1 m and 62.5.
            QCOMPARE(row[3].toDouble(), i == 0 ? -999.25 : std::round((60.0 + 2 * i * 1.25) * 100) / 100);
        }

        // The MD plot is laid out with sort column 1 and the TVD plot with sort column 2.
        checkPlot(report.filePath(name + QLatin1String("_MD.pdf")), plot, 1, QStringLiteral("Measured Depth Report 1:500"));
        checkPlot(report.filePath(name + QLatin1String("_TVD.pdf")), plot, 2, QStringLiteral("Vertical Depth Report 1:500"));
        const QStringList words = pdfWords(report.filePath(name + QLatin1String("_MD.pdf")));
        for (const char* word : {"Customer:", "Acme", "Field7", "GR.API", "RES.", "MD", "TVDSS"})
            QVERIFY2(words.contains(QLatin1String(word)), word);
        // Depth labels every 10 m from 1000 to 1300 m, and none at the 5 m points in between.
        for (int md = 1000; md <= 1300; md += 10) {
            QVERIFY2(words.contains(QString::number(md)), qPrintable(QString::number(md)));
            QVERIFY(!words.contains(QString::number(md + 5)));
        }
        // TVDSS labels rounded to the axis' decimals (10 m steps: none).
        for (int md : {1010, 1150, 1300})
            QVERIFY(words.contains(QString::number(std::round(155 - track->interpolateAtMd(md)), 'f', 0)));

        // Folders where the plots would go: those two rows fail, the others are written over.
        const QFileInfo mdPlot(report.filePath(name + QLatin1String("_MD.pdf")));
        // Each plot file is replaced by a directory of the same name, so writing it fails with
        // EISDIR.
        for (const QString& plotFile : {name + QLatin1String("_MD.pdf"), name + QLatin1String("_TVD.pdf")}) {
            QVERIFY(QFile::remove(report.filePath(plotFile)));
            QVERIFY(report.mkdir(plotFile));
        }
        dialog->findChild<QPushButton*>(QStringLiteral("run"))->click();
        statuses.clear();
        for (const WellReportDlg::ReportOutput& output : dialog->outputs())
            statuses << output.status->text();
        // The system's own message for EISDIR, decoded as local 8-bit text, is what the status
        // must show.
        const QString isFolder = QStringLiteral("ERROR: ") + QString::fromLocal8Bit(std::strerror(EISDIR));
        QCOMPARE(statuses, (QStringList{"OK", "OK", "OK", isFolder, isFolder}));
        QVERIFY(mdPlot.isDir());
        f.destroy();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

private:
    // Paper, page count and metadata of a PDF plot as pdfinfo reads them.
    static void checkPlot(const QString& file, const QJsonObject& plot, int sortColumn, const QString& title)
    {
        // An empty map means pdfinfo returned nothing, and the message below names the tool that
        // is needed.
        const QMap<QString, QString> info = pdfInfo(file);
        QVERIFY2(!info.isEmpty(), "pdfinfo (poppler-utils) did not read the plot");
        // The writer puts the page's size in whole points.
        QCOMPARE(info.value("Page size"), QStringLiteral("842 x 1191 pts (A3)"));
        QCOMPARE(info.value("Title"), title);
        QCOMPARE(info.value("Creator"), QCoreApplication::applicationName() + QStringLiteral(" v")
                                            + QCoreApplication::applicationVersion());
        // Lays the same plot out on a scratch A3 writer with 20/10/10/10 mm margins to get the
        // page count the report should have. The layout must span more than one page, so the
        // comparison shows the report was not cut short.
        PlotEngine engine(plot);
        engine.setSortColumn(sortColumn);
        QTemporaryDir scratch;
        QPdfWriter writer(scratch.filePath(QStringLiteral("layout.pdf")));
        writer.setPageSize(QPageSize(QPageSize::A3));
        writer.setPageMargins(QMarginsF(20, 10, 10, 10), QPageLayout::Millimeter);
        engine.setDevice(&writer, true);
        engine.layout(PlotEngine::Everything);
        QVERIFY(engine.pageCount() > 1);
        QCOMPARE(info.value("Pages").toInt(), engine.pageCount());
    }
};

VELMORA_TEST_MAIN(WellReportEndToEndTest)
#include "tst_well_report_e2e.moc"
