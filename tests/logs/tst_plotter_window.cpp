// The plot window's tool bar over a real well: main axis and scale, the PDF
// export with its proposed name, and printing on the printer's own page.
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "logs/plot/PlotterWindow.h"
#include "project/MwdTable.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/logs/PlotViewFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/PdfReader.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QPrinter>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace testsupport;

namespace {

// As the operator picks an item: a change of item, then the choice itself.
void chooseItem(QComboBox* combo, int index)
{
    // setCurrentIndex alone does not emit activated, which Qt sends only for a choice made by the
    // user, so it is emitted here by hand. Choosing the item already shown still sends activated
    // even though the index does not change.
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Stands in for the print dialog through a plain function pointer, so its settings live in static
// members and not in captures. It sends the output to a PDF file on a Letter page and returns
// accept as the dialog's result.
struct PrintAnswer {
    static inline QString file;
    static inline bool accept = true;
    static bool run(QPrinter* printer, QWidget*)
    {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(file);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        return accept;
    }
};

} // namespace

class PlotterWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Clears stored settings first, so no choice saved by an earlier test is read back.
        QSettings().clear();
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
        m_table = addCaliperTable();
    }

    void cleanup()
    {
        m_window.reset();
        m_project.reset();
    }

    void unlistedScaleShowsOther()
    {
        // 300 is not one of the listed scales, so the combo shows "Other..." and not a number.
        QJsonObject plot = sheetOf(m_table, {"GR_API"});
        plot["scale"] = 300;
        makeWindow(plot);
        QCOMPARE(m_window->scaleCombo->currentText(), QStringLiteral("Other..."));
        QCOMPARE(m_window->sortCombo->currentText(), QStringLiteral("MD - Measured Depth"));

        // The fourth entry is 1:500, applied at once with no dialog.
        chooseItem(m_window->scaleCombo, 3);
        QCOMPARE(m_window->engine()->scale(), 500);
        int offered = 0;
        int minimum = 0;
        int maximum = 0;
        // The input dialog offers the plot's current scale, 500, within a range of 5 to 500000,
        // and is answered with 300.
        m_modal.answerNext([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            offered = input->intValue();
            minimum = input->intMinimum();
            maximum = input->intMaximum();
            input->setIntValue(300);
            input->accept();
        });
        chooseItem(m_window->scaleCombo, m_window->scaleCombo->count() - 1);
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(offered, 500);
        QCOMPARE(minimum, 5);
        QCOMPARE(maximum, 500000);
        QCOMPARE(m_window->engine()->scale(), 300);
        // After a custom scale the combo goes on showing "Other..." and not the number.
        QCOMPARE(m_window->scaleCombo->currentText(), QStringLiteral("Other..."));

        // Chosen again while it shows: asked again, from the plot's scale.
        m_modal.answerNext([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            offered = input->intValue();
            input->setIntValue(1234);
            input->accept();
        });
        // Choosing "Other..." again while it shows still sends activated, so the dialog opens
        // again, now offering 300.
        chooseItem(m_window->scaleCombo, m_window->scaleCombo->currentIndex());
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(offered, 300);
        QCOMPARE(m_window->engine()->scale(), 1234);
    }

    void cancelledScaleChangesNothing()
    {
        makeWindow(sheetOf(m_table, {"GR_API"}));
        QSignalSpy changed(m_window->engine(), &PlotEngine::changed);
        // The input dialog is rejected: the scale stays 1:200, the combo reverts to its entry, and
        // no change signal is sent.
        m_modal.rejectNext();
        chooseItem(m_window->scaleCombo, m_window->scaleCombo->count() - 1);
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(m_window->engine()->scale(), 200);
        QCOMPARE(m_window->scaleCombo->currentText(), QStringLiteral("1 : 200"));
        QCOMPARE(changed.size(), 0);
    }

    void timeSortPlotsAgainstTime()
    {
        makeWindow(sheetOf(m_table, {"GR_API"}));
        // The plot starts on the measured-depth axis, with the TVDSS axis shown.
        QVERIFY(m_window->engine()->tvdssAxisShown());
        chooseItem(m_window->sortCombo, m_window->sortCombo->findText(QStringLiteral("TIME - Time Based")));
        const PlotEngine* engine = m_window->engine();
        QCOMPARE(engine->sortColumn(), 0);
        QVERIFY(!engine->tvdssAxisShown());
        // After the switch to time, the curve is rebuilt against sort column 0 and the TVDSS axis
        // is hidden. Each point's y is the record's first value, so the first point's y equals row
        // 0's value in column 0.
        const PlotPoints& points = engine->sheet().columns[0].curves[0].points;
        QCOMPARE(points.size(), m_table->rowCount());
        QCOMPARE(points.front().y(), m_table->record(0).values[0]);
    }

    void proposedPdfName_data()
    {
        QTest::addColumn<QString>("well");
        QTest::addColumn<int>("axis");
        QTest::addColumn<QString>("name");
        // Axis 2 names the file _TVD and axis 1 names it _MD. Field and pad are trimmed and joined
        // by a space, then joined to the well by '-', and a '/' in the well name becomes '_', so
        // 15/9-F-12 gives 15_9-F-12.
        QTest::newRow("TVD plot") << "Well11" << 2 << "Field7 Pad2-Well11_TVD.pdf";
        QTest::newRow("separators in the well name") << "15/9-F-12" << 1 << "Field7 Pad2-15_9-F-12_MD.pdf";
    }

    void proposedPdfName()
    {
        QFETCH(QString, well);
        QFETCH(int, axis);
        QFETCH(QString, name);
        QVERIFY(describeLogWell(QStringLiteral("Field7 "), QStringLiteral(" Pad2"), well, 12));
        m_table = nullptr;
        // A plot given only its sort column is enough for the proposed name.
        QJsonObject plot;
        plot["sort_column"] = axis;
        makeWindow(plot);
        QCOMPARE(m_window->proposedPdfName(), name);
    }

    void pdfExportAddsTheSuffix()
    {
        makeWindow(sheetOf(m_table, {"GR_API"}));
        QTemporaryDir dir;
        QString offered;
        // The file dialog is answered with a name that has no suffix; the name the dialog offered
        // is captured.
        m_modal.chooseNextFile(dir.filePath(QStringLiteral("gamma")), &offered);
        m_window->pdfAction->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        QVERIFY2(offered.endsWith(QStringLiteral(".pdf")), qPrintable(offered));
        const QString written = dir.filePath(QStringLiteral("gamma.pdf"));
        QVERIFY(QFileInfo::exists(written));
        // The same pages and title as the engine writes for this plot on its own.
        const QString reference = dir.filePath(QStringLiteral("reference.pdf"));
        // A separate engine built from the same settings writes the reference PDF, so page count
        // and title come from the engine alone and not from the window.
        QVERIFY(PlotEngine(m_window->engine()->settings()).exportPdf(reference));
        const QMap<QString, QString> info = pdfInfo(written);
        QVERIFY(info.value(QStringLiteral("Pages")).toInt() > 1);
        QCOMPARE(info.value(QStringLiteral("Pages")), pdfInfo(reference).value(QStringLiteral("Pages")));
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Measured Depth Report 1:200"));
    }

    // 1000 m at 1:50 is more paper than the page limit: the export says what is missing.
    void pdfExportReportsThePageLimitCut_data()
    {
        QTest::addColumn<double>("deepest");
        QTest::addColumn<bool>("cut");
        QTest::newRow("within the limit") << 1500.0 << false;
        QTest::newRow("beyond the limit") << 4500.0 << true;
    }

    void pdfExportReportsThePageLimitCut()
    {
        QFETCH(double, deepest);
        QFETCH(bool, cut);
        appendRows(m_table, {{deepest, 70.0, 20.0, 3.0}});
        QJsonObject plot = sheetOf(m_table, {"GR_API"});
        plot["scale"] = 50;
        makeWindow(plot);
        QTemporaryDir dir;
        m_modal.chooseNextFile(dir.filePath(QStringLiteral("long.pdf")));
        // A cut plot also shows a message box, which needs its own queued answer after the file
        // dialog.
        if (cut)
            m_modal.clickNext(QMessageBox::Ok);
        m_window->pdfAction->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("long.pdf"))));
        // The client reads the PDF, not the dialog: its first page says what is missing.
        const QString firstPage = pdfWords(dir.filePath(QStringLiteral("long.pdf"))).mid(0, 200).join(u' ');
        if (!cut) {
            QVERIFY(!m_modal.lastSeenText().contains(QStringLiteral("not drawn"))); // the file dialog only
            QVERIFY(!firstPage.contains(QStringLiteral("not drawn")));
            return;
        }
        const QRegularExpression note(QStringLiteral("first (\\d+) m not drawn: page limit"));
        // The message is read through the answerer as "title|text"; the number of metres missing
        // is captured from it and then looked for, word for word, in the PDF.
        const QRegularExpressionMatch match = note.match(m_modal.lastSeenText());
        QVERIFY2(match.hasMatch(), qPrintable(m_modal.lastSeenText()));
        QVERIFY(m_modal.lastSeenText().startsWith(QStringLiteral("Export to PDF|")));
        // About 55 m of paper at 1:50 show the last 2750 m of the 3500.
        QVERIFY2(match.captured(1).toInt() > 600 && match.captured(1).toInt() < 900, qPrintable(match.captured(1)));
        QVERIFY2(firstPage.contains(QStringLiteral("Plot cut short: ") + match.captured(0)), qPrintable(firstPage));
    }

    // By TVD, a table without a single TVD value would come out as blank pages:
    // refused with its name before a file is asked for.
    void pdfByTvdOfATableWithoutTvdIsRefused()
    {
        makeWindow(sheetOf(m_table, {"GR_API"}));
        // The second entry of the sort combo selects TVD, which is sort column 2.
        chooseItem(m_window->sortCombo, 1);
        QCOMPARE(m_window->engine()->sortColumn(), 2);
        // The one queued answer is used up by the refusal message, so a file dialog would find no
        // answer and the check on the last text seen would fail.
        m_modal.rejectNext();
        m_window->pdfAction->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        // The message, not the file dialog, took the one answer.
        QCOMPARE(m_modal.lastSeenText(), QStringLiteral("Export to PDF|The plot by TVD cannot be written: no TVD in "
                                                        "Caliper. Run Calculate TVD first."));
    }

    // A plot of no data has no LAS to write: the operator is told, and no file is
    // asked for; its PDF is the strip of a plot without points. A log of one row:
    // the LAS holds that row at its depth, and the PDF is drawn around it.
    void exportsOfNoDataAndOfOneRow_data()
    {
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("no data") << false;
        QTest::newRow("one row at 1500 m") << true;
    }

    void exportsOfNoDataAndOfOneRow()
    {
        QFETCH(bool, oneRow);
        // A table with one GR_API column and no rows; one row at 1500 m is added only in the
        // one-row case.
        MwdTable* gamma = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(gamma);
        if (oneRow)
            appendRows(gamma, {{1500.0, 80.0}});
        makeWindow(sheetOf(gamma, {"GR_API"}));
        QTemporaryDir dir;
        const QString las = dir.filePath(QStringLiteral("gamma.las"));
        // The LAS header dialog is accepted first. Then, with data, a file name is chosen; with no
        // data, the message box is answered and no file dialog appears.
        m_modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); }); // the LAS header
        if (oneRow)
            m_modal.chooseNextFile(las);
        else
            m_modal.clickNext(QMessageBox::Ok);
        m_window->lasAction->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        if (oneRow) {
            // The single row is written at 1500 m, with the LAS null value -999.25 in the two
            // columns that hold nothing and 80 for GR_API.
            QCOMPARE(readLasFile(las).value("rows").toArray().toVariantList(),
                     (QVariantList{QVariantList{1500.0, -999.25, -999.25, 80.0}}));
        } else {
            QCOMPARE(m_modal.lastSeenText(),
                     QStringLiteral("Export to LAS-file|No curve holds a value: there is no data to write."));
            QVERIFY(!QFileInfo::exists(las));
        }

        const QString pdf = dir.filePath(QStringLiteral("gamma.pdf"));
        m_modal.chooseNextFile(pdf);
        m_window->pdfAction->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        // At 1:200 a major line every 4 m; the last page is drawn to its foot.
        const QList<double> labels = pdfNumbers(pdf, 100);
        const double row = oneRow ? 1500.0 : 500.0;
        QVERIFY(labels.contains(row) && labels.contains(row - 4));
        const auto [least, most] = std::minmax_element(labels.cbegin(), labels.cend());
        const QString range = QStringLiteral("%1 to %2").arg(*least).arg(*most);
        if (oneRow) {
            QCOMPARE(pdfInfo(pdf).value(QStringLiteral("Pages")), QStringLiteral("1"));
            // One row fits on a single page, with labels only from 1490 m to below 1600 m.
            QVERIFY2(*least >= 1490 && *most < 1600, qPrintable(range));
        } else {
            // With no data, the largest depth label must not pass 1080.
            QVERIFY2(*most <= 1080, qPrintable(range));
        }
    }

    void unwritablePdfIsReported()
    {
        makeWindow(sheetOf(m_table, {"GR_API"}));
        QTemporaryDir dir;
        // The folder does not exist, so writing fails: the error is reported in a message box
        // titled "Export to PDF" and no file is left behind.
        const QString path = dir.filePath(QStringLiteral("missing/folder/plot.pdf"));
        m_modal.chooseNextFile(path);
        m_modal.clickNext(QMessageBox::Ok);
        m_window->pdfAction->trigger();
        QVERIFY(m_modal.waitAllAnswered());
        QVERIFY(m_modal.lastSeenText().startsWith(QStringLiteral("Export to PDF|")));
        QVERIFY(!QFileInfo::exists(path));
    }

    void printingFollowsThePrintersPage()
    {
        makeWindow(sheetOf(m_table, {"GR_API"}));
        QTemporaryDir dir;
        PrintAnswer::file = dir.filePath(QStringLiteral("printed.pdf"));
        PrintAnswer::accept = true;
        // The print dialog hook is swapped for PrintAnswer and put back straight after the print,
        // before any check, so a failed check cannot leave the hook in place for later tests.
        const auto previous = PlotterWindow::runPrintDialog;
        PlotterWindow::runPrintDialog = PrintAnswer::run;
        const QSize pageBefore = m_window->engine()->pageSize();
        QSignalSpy changed(m_window->engine(), &PlotEngine::changed);
        m_window->printAction->trigger();
        PlotterWindow::runPrintDialog = previous;
        // The printed file uses the Letter page set by the printer, while the plot's own page size
        // stays the same and no change signal is sent.
        QVERIFY(pdfInfo(PrintAnswer::file).value(QStringLiteral("Page size")).contains(QStringLiteral("letter")));
        QCOMPARE(m_window->engine()->pageSize(), pageBefore);
        QCOMPARE(changed.size(), 0);
    }

    void cancelledPrintPrintsNothing()
    {
        makeWindow(sheetOf(m_table, {"GR_API"}));
        QTemporaryDir dir;
        PrintAnswer::file = dir.filePath(QStringLiteral("printed.pdf"));
        PrintAnswer::accept = false;
        const auto previous = PlotterWindow::runPrintDialog;
        PlotterWindow::runPrintDialog = PrintAnswer::run;
        // The dialog returns false, so nothing is printed and no file is created.
        m_window->print();
        PlotterWindow::runPrintDialog = previous;
        QVERIFY(!QFileInfo::exists(PrintAnswer::file));
    }

    void savedEntryAfterRename()
    {
        const QJsonObject plot = sheetOf(m_table, {"GR_API"});
        makeWindow(plot);
        const QJsonValue settings = m_window->engine()->settings();
        m_window->setName(QStringLiteral("Renamed"));
        // The saved entry holds the new name and the plot's settings exactly as they were before
        // the rename.
        QCOMPARE(m_window->toJson(), QJsonValue(QJsonObject{{"name", "Renamed"}, {"plot", settings}}));
    }

private:
    void makeWindow(const QJsonObject& plot)
    {
        // The plot is wrapped in a window entry named "Report". The window is shown but, unlike
        // the view tests, nothing waits for it to be exposed.
        m_window = std::make_unique<PlotterWindow>(nullptr, QJsonObject{{"name", "Report"}, {"plot", plot}});
        m_window->resize(900, 700);
        m_window->show();
    }

    std::unique_ptr<TempProject> m_project;
    MwdTable* m_table = nullptr;
    std::unique_ptr<PlotterWindow> m_window;
    // Answers the dialogs, file choosers and message boxes a test queues, in order, and keeps the
    // last text seen as "title|text".
    ModalAnswerer m_modal;
};

// Registers this class with the shared test main, which runs its private slots as the tests.
VELMORA_TEST_MAIN(PlotterWindowTest)
#include "tst_plotter_window.moc"
