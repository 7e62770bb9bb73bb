// The well report as an operator makes it from the main window: File, "Well
// report...", a folder, Run; the workbook and the LAS file read by readers
// that share no code with the suite.
#include "app/shared/WindowOpening.h"
#include "logs/LwdPlotList.h"
#include "logs/WellReportDlg.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/WorkbookReader.h"
#include "wellpath/wpSurveyTrack.h"

#include <QDesktopServices>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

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
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
        MainWindowFixture f;
        QVERIFY(describeLogWell(QStringLiteral("Field7"), QStringLiteral("Pad2"), QStringLiteral("15/9-F-12"), 155));
        QVERIFY(setReportStations({{1000.0, 0.0}, {1150.0, 6.0}, {1400.0, 12.0}}));
        MwdTable* gamma = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(gamma);
        QList<QList<double>> rows;
        for (int i = 1; i <= 20; ++i)
            rows.append({1200.0 + i * 0.05, 60.0 + i * 1.25});
        appendRows(gamma, rows);
        const QJsonObject curve{{"item", tableColumn(gamma, QStringLiteral("GR_API")).toJson()}};
        const QJsonObject plot{{"columns", QJsonArray{QJsonObject{{"curves", QJsonArray{curve}}}, QJsonObject()}}};
        QVERIFY(lwdplots::store({QJsonObject{{"name", "Report"}, {"plot", plot}}}));

        f.trigger("actionWellReport");
        auto* dialog = qobject_cast<WellReportDlg*>(findTopLevelWindow("WellReportDlg"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QTemporaryDir folder;
        dialog->setDirectory(folder.path());
        dialog->findChild<QPushButton*>(QStringLiteral("run"))->click();
        QStringList statuses;
        for (const WellReportDlg::ReportOutput& output : dialog->outputs())
            statuses << output.status->text();
        QCOMPARE(statuses, (QStringList{"OK", "OK", "OK", "Skip", "Skip"}));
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
        QCOMPARE(las.value("curves").toArray().toVariantList(), (QVariantList{"DEPT", "TVD", "TVDSS", "GR"}));
        const QJsonArray data = las.value("rows").toArray();
        QCOMPARE(data.size(), 11);
        wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
        for (int i = 0; i < data.size(); ++i) {
            const QJsonArray row = data[i].toArray();
            const double md = 1200.0 + i * 0.1;
            QCOMPARE(row[0].toDouble(), std::round(md * 100) / 100);
            QVERIFY(qAbs(row[1].toDouble() - track->interpolateAtMd(md)) <= 0.005);
            QVERIFY(qAbs(row[2].toDouble() - (155 - row[1].toDouble())) <= 0.0101);
            QCOMPARE(row[3].toDouble(), i == 0 ? -999.25 : std::round((60.0 + 2 * i * 1.25) * 100) / 100);
        }
        f.destroy();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }
};

QTEST_MAIN(WellReportEndToEndTest)
#include "tst_well_report_e2e.moc"
