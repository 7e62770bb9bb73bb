// The LWD window as an operator uses it from the main window: F5, a gamma
// column dragged into the plot, a table edit seen by the plot, a click on the
// depth axis, a second plot fed from the first, its PDF, and the plots kept
// for the well report and the next opening; and the window in Russian.
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "logs/LwdMainWindow.h"
#include "logs/LwdPlotList.h"
#include "logs/WellReportDlg.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "logs/plot/PlotterWindow.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableView.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "project/MwdTables.h"
#include "project/MwdWellConfig.h"
#include "session/SessionView.h"
#include "tests/logs/PlotViewFixture.h"
#include "tests/support/DesktopUrlCatcher.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/PdfReader.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

MwdTable* wellTable(const QString& name)
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (header.name == name)
            return MwdTables::instance()->table(header.trackId);
    }
    return nullptr;
}

// GR_API every 0.5 m from 1000 to 1500 m, TVD a little shallower.
void fillGamma(MwdTable* gamma)
{
    const int md = gamma->header().indexOf(QStringLiteral("MD"));
    const int tvd = gamma->header().indexOf(QStringLiteral("TVD"));
    const int api = gamma->header().indexOf(QStringLiteral("GR_API"));
    QList<MwdRecord> records;
    for (int i = 0; i <= 1000; ++i) {
        MwdRecord record;
        record.values[0] = 1700000000 + i * 30;
        record.values[size_t(md)] = 1000 + i * 0.5;
        record.values[size_t(tvd)] = (1000 + i * 0.5) * 0.95;
        record.values[size_t(api)] = 40 + i % 60;
        records.append(record);
    }
    gamma->appendRecords(records);
}

LwdMainWindow* lwdWindow()
{
    return qobject_cast<LwdMainWindow*>(findTopLevelWindow("LwdMainWindow"));
}

PlotterWindow* plotNamed(const LwdMainWindow* window, const QString& name)
{
    for (PlotterWindow* plot : window->findChildren<PlotterWindow*>()) {
        if (plot->name() == name)
            return plot;
    }
    return nullptr;
}

QColor rowColour(const SessionView* view, int row)
{
    return view->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
}

// "hh:mm:ss " before the text.
QString withoutStamp(const QString& line)
{
    return line.mid(9);
}

// The curves of the first plot as the project file holds them (a refused change is pending in memory).
QStringList storedCurveNames()
{
    QSqlQuery stored(QStringLiteral("SELECT cfgValue FROM config WHERE cfgKey='lwdplot2'"));
    QStringList names;
    if (!stored.next())
        return names;
    for (const QJsonValue& curve : lwdplots::fromCbor(stored.value(0).toByteArray())
                                       .at(0)["plot"]["columns"][0]["curves"]
                                       .toArray())
        names << curve["item"]["name"].toString();
    return names;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class LwdEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowFixture::resetHome(); }

    void gammaFromTableToPlotToReport()
    {
        MainWindowFixture f;
        MwdTable* gamma = wellTable(QStringLiteral("Gamma"));
        QVERIFY(gamma);
        QVERIFY(wellTable(QStringLiteral("Surface")));
        QVERIFY(MwdWellConfig::instance()->value("lwdplot2").isNull());
        fillGamma(gamma);

        f.trigger("actionLwdSurveys");
        LwdMainWindow* window = lwdWindow();
        QVERIFY(window);
        QCOMPARE(window->objectName(), QStringLiteral("lwdMainWnd"));
        QStringList tabs;
        for (int i = 0; i < window->tabWidget()->count(); ++i)
            tabs << window->tabWidget()->tabText(i);
        QVERIFY(tabs.contains(QStringLiteral("Gamma")) && tabs.contains(QStringLiteral("Surface")));
        PlotterWindow* report = plotNamed(window, QStringLiteral("Report"));
        QVERIFY(report);
        QCOMPARE(window->findChildren<PlotterWindow*>().size(), 1);

        // The column as the table view drags it, dropped on the first column's strip.
        PlotterWidget* view = report->view();
        QMimeData column;
        column.setData(QLatin1String(MwdTableView::ColumnMimeType), tableColumnDrag(gamma, QStringLiteral("GR_API")));
        QVERIFY(view->dropAt(&column, stripPoint(*view, 0), nullptr));
        QCOMPARE(curveNames(*report->engine(), 0), QStringList{"GR_API"});
        const PlotCurve& curve = report->engine()->sheet().columns[0].curves[0];
        QCOMPARE(curve.points.size(), gamma->rowCount());

        // A table edit reaches the open plot.
        const int api = gamma->header().indexOf(QStringLiteral("GR_API"));
        MwdRecord row = gamma->record(10);
        row.values[size_t(api)] = 777;
        row.flags |= MwdRecord::Modified;
        gamma->setRecord(10, row);
        gamma->save();
        QCOMPARE(report->engine()->sheet().columns[0].curves[0].points.at(10).x(), 777.0);

        // A click on the depth axis at 1500 m selects Gamma's nearest row.
        auto* gammaView = qobject_cast<MwdTableView*>(window->tabWidget()->widget(tabs.indexOf("Gamma")));
        window->tabWidget()->setCurrentWidget(gammaView);
        gammaView->setCurrentIndex(gammaView->model()->index(0, api));
        QSignalSpy clicked(report, &PlotterWindow::mainAxisClicked);
        const PlotEngine* engine = report->engine();
        int y = engine->headerHeight();
        while (engine->valueAt(y) < 1500.0 && y < engine->totalSize().height() - 1)
            ++y;
        view->verticalScrollBar()->setValue(y - 100);
        const int scrolled = view->verticalScrollBar()->value();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(stripPoint(*view, 0).x(), y - scrolled));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(gammaView->currentIndex().row(), gamma->rowCount() - 1);
        QCOMPARE(gammaView->currentIndex().column(), api);

        // A second plot, fed from the first, sorted by TVD.
        f.modal().triggerNextMenu({"New..."});
        f.modal().acceptNextInput(QStringLiteral("P2"));
        window->showWidgetMenu(report, window->geometry().center());
        QVERIFY(f.modal().waitAllAnswered());
        PlotterWindow* second = plotNamed(window, QStringLiteral("P2"));
        QVERIFY(second);
        std::unique_ptr<QMimeData> dragged(view->startCurveDrag({0, 0}));
        QVERIFY(second->view()->dropAt(dragged.get(), stripPoint(*second->view(), 0), view));
        QCOMPARE(curveNames(*second->engine(), 0), QStringList{"GR_API"});
        QCOMPARE(curveNames(*report->engine(), 0), QStringList{"GR_API"});
        second->sortCombo->setCurrentIndex(second->sortCombo->findData(2));
        QCOMPARE(second->engine()->sortColumn(), 2);

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("p2.pdf"));
        f.modal().chooseNextFile(pdf);
        second->pdfAction->trigger();
        QVERIFY(f.modal().waitAllAnswered());
        const QString reference = dir.filePath(QStringLiteral("reference.pdf"));
        QVERIFY(PlotEngine(second->engine()->settings()).exportPdf(reference));
        const QMap<QString, QString> info = testsupport::pdfInfo(pdf);
        QVERIFY(!info.value(QStringLiteral("Pages")).isEmpty());
        QCOMPARE(info.value(QStringLiteral("Pages")), testsupport::pdfInfo(reference).value(QStringLiteral("Pages")));
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Vertical Depth Report 1:200"));

        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QCborArray stored =
            QCborValue::fromCbor(MwdWellConfig::instance()->value("lwdplot2").toByteArray()).toArray();
        QCOMPARE(stored.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QJsonObject plot = stored.at(i).toJsonValue().toObject();
            QCOMPARE(plot["name"].toString(), i == 0 ? QStringLiteral("Report") : QStringLiteral("P2"));
            const QJsonArray columns = plot["plot"].toObject()["columns"].toArray();
            const QJsonArray curves = columns.at(0).toObject()["curves"].toArray();
            const QJsonObject item = curves.at(0).toObject()["item"].toObject();
            QCOMPARE(item["name"].toString(), QStringLiteral("GR_API"));
        }

        f.trigger("actionWellReport");
        auto* reportDialog = qobject_cast<WellReportDlg*>(findTopLevelWindow("WellReportDlg"));
        QVERIFY(reportDialog);
        auto* plots = reportDialog->findChild<QComboBox*>(QStringLiteral("plot"));
        QStringList names;
        for (int i = 0; i < plots->count(); ++i)
            names << plots->itemText(i);
        QCOMPARE(names, (QStringList{"Report", "P2"}));
        reportDialog->close();

        f.trigger("actionLwdSurveys");
        window = lwdWindow();
        QVERIFY(window);
        QVERIFY(plotNamed(window, QStringLiteral("Report")) && plotNamed(window, QStringLiteral("P2")));
        QCOMPARE(plotNamed(window, QStringLiteral("P2"))->engine()->sortColumn(), 2);
        window->close();
    }

    // A plot change the project file refuses on a full disk: told once in red,
    // kept on screen and for the well report (open since before), and stored
    // with the next change once there is room, or with the retry of the well's
    // refused changes (as at Quit, before the question) when no change comes first.
    // The window's close writes nothing: it comes after that question.
    void plotChangeTheFullDiskRefusesIsToldKeptAndReported_data()
    {
        QTest::addColumn<bool>("storedByRetry");
        QTest::newRow("stored with the next change") << false;
        QTest::newRow("stored with the retry of refused changes") << true;
    }
    void plotChangeTheFullDiskRefusesIsToldKeptAndReported()
    {
        QFETCH(bool, storedByRetry);
        DesktopUrlCatcher opened;
        QTemporaryDir dir;
        SmallFilesystem disk(dir.filePath(QStringLiteral("disk")), 16 * 1024 * 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.error()));
        MainWindowFixture f;
        QVERIFY(f.window().openDatabase(disk.filePath(QStringLiteral("well.db")), true));
        MwdTable* gamma = wellTable(QStringLiteral("Gamma"));
        QVERIFY(gamma);
        fillGamma(gamma);
        f.trigger("actionLwdSurveys");
        LwdMainWindow* window = lwdWindow();
        QVERIFY(window);
        PlotterWindow* report = plotNamed(window, QStringLiteral("Report"));
        QVERIFY(report);
        f.trigger("actionWellReport");
        auto* reportDialog = qobject_cast<WellReportDlg*>(findTopLevelWindow("WellReportDlg"));
        QVERIFY(reportDialog);

        const int before = int(f.sessionLines().size());
        // The log beside the open file keeps the room it took and would take the change
        // there; cut back to nothing, it needs room the full disk no longer has.
        const auto cutLog = [] {
            QSqlQuery checkpoint;
            return checkpoint.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) && checkpoint.next()
                && checkpoint.value(0).toInt() == 0;
        };
        QTRY_VERIFY(cutLog());
        disk.fill();
        QMimeData column;
        column.setData(QLatin1String(MwdTableView::ColumnMimeType), tableColumnDrag(gamma, QStringLiteral("GR_API")));
        QVERIFY(report->view()->dropAt(&column, stripPoint(*report->view(), 0), nullptr));
        report->engine()->setScale(500);
        f.processEvents();
        QStringList lines = f.sessionLines().mid(before);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(withoutStamp(lines[0]).startsWith(QStringLiteral(
                     "The log plots could not be saved to the project file; the change is kept and saved again with the "
                     "next change:\n")),
                 qPrintable(lines[0]));
        QCOMPARE(rowColour(f.sessionView(), before), QColor(Qt::red));
        QCOMPARE(storedCurveNames(), QStringList());

        // The report writes elsewhere: the plot it draws is the one on screen.
        QTemporaryDir reports;
        reportDialog->setDirectory(reports.path());
        reportDialog->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("R1"));
        reportDialog->run();
        QCOMPARE(reportDialog->outputs()[2].status->text(), QStringLiteral("OK"));
        // GR_API goes to LAS as GR in API units.
        QVERIFY(fileBytes(reports.filePath(QStringLiteral("R1/R1.las"))).contains(".API"));
        reportDialog->close();

        disk.free();
        if (storedByRetry) {
            QCOMPARE(retryUnsavedRows(), 0);
        } else {
            report->engine()->setScale(200);
            f.processEvents();
            lines = f.sessionLines().mid(before + 1);
            QCOMPARE(lines.size(), 1);
            QCOMPARE(withoutStamp(lines[0]), QStringLiteral("The log plots are saved to the project file again."));
        }
        QCOMPARE(storedCurveNames(), QStringList{"GR_API"});
        window->close();
        QCOMPARE(unsavedChangeCount(), 0);
    }

    // Chosen in the main window, Russian reaches the logging window: its
    // title, menus, the actions of its tables and of its plots.
    void loggingWindowSpeaksRussian()
    {
        MainWindowFixture f;
        const auto language = [&](const QString& name) {
            for (QAction* action : f.window().form()->menuLanguage->actions()) {
                if (action->text() == name)
                    action->trigger();
            }
        };
        language(QStringLiteral("Russian"));
        f.trigger("actionLwdSurveys");
        LwdMainWindow* window = lwdWindow();
        QVERIFY(window);
        QStringList texts{window->windowTitle()};
        for (const QMenu* menu : window->findChildren<QMenu*>())
            texts << menu->title();
        for (const QAction* action : window->findChildren<QAction*>()) {
            // A dock's entry is the name its plot was given.
            if (!qobject_cast<QDockWidget*>(action->parent()) && !action->isSeparator())
                texts << action->text();
        }
        window->close();
        language(QStringLiteral("English"));
        texts.removeAll(QString());
        QVERIFY(texts.size() > 20);
        const QRegularExpression cyrillic(QStringLiteral("\\p{Cyrillic}"));
        for (const QString& text : texts)
            QVERIFY2(text.contains(cyrillic), qPrintable(text));
    }
};

VELMORA_TEST_MAIN(LwdEndToEndTest)
#include "tst_lwd_e2e.moc"
