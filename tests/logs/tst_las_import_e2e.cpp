// LAS files and memory dumps into the well as an operator brings them in:
// F5, File -> Import, the dialog, the table name; the table read back from
// the project file; its gamma plotted, exported as LAS and imported again.
#include "base/WindowOpening.h"
#include "logs/LwdMainWindow.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "logs/plot/PlotterWindow.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableView.h"
#include "project/MwdTables.h"
#include "tests/logs/PlotViewFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestPaths.h"

#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

LwdMainWindow* lwdWindow()
{
    // Looks the window up among the top-level windows by object name; the cast gives null when no
    // such window is open or it is of another type, which the callers check with QVERIFY.
    return qobject_cast<LwdMainWindow*>(findTopLevelWindow("LwdMainWindow"));
}

// Scans the singleton's headers on each call and returns the table of the first header whose name
// matches, or null when none does, so a table loaded after clear() is still found.
MwdTable* wellTable(const QString& name)
{
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (header.name == name)
            return MwdTables::instance()->table(header.trackId);
    }
    return nullptr;
}

QStringList tabTexts(const LwdMainWindow& window)
{
    QStringList texts;
    for (int i = 0; i < window.tabWidget()->count(); ++i)
        texts << window.tabWidget()->tabText(i);
    return texts;
}

// Queues two answers for the import: an accept for the next dialog, then the table name for the
// input that follows it.
void acceptDialogAndName(ModalAnswerer& modal, const QString& name)
{
    modal.answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
    modal.acceptNextInput(name);
}

// Reads one value per record from a copy of the records; the column must lie within each record's
// values.
QList<double> columnValues(const MwdTable& table, int column)
{
    QList<double> values;
    for (const MwdRecord& record : table.copyOfRecords())
        values << record.values[size_t(column)];
    return values;
}

} // namespace

class LasImportEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    // Resets the home directory once before any test function runs.
    void initTestCase() { MainWindowFixture::resetHome(); }

    void lasFileToTableToPlotAndBack()
    {
        MainWindowFixture f;
        // The LWD window exists only once this action has run, so it is looked up afterwards.
        f.trigger("actionLwdSurveys");
        LwdMainWindow* window = lwdWindow();
        QVERIFY(window);
        QVERIFY(window->importLasAction->isEnabled());

        // The file choice and the answers are queued before the action is triggered, because the
        // import runs its dialogs modally.
        f.modal().chooseNextFile(testDataPath(QStringLiteral("logs/data/epoch_crlf.las")));
        acceptDialogAndName(f.modal(), QStringLiteral("T1"));
        window->importLasAction->trigger();
        QVERIFY(f.modal().waitAllAnswered());
        QVERIFY(tabTexts(*window).contains(QStringLiteral("T1")));

        MwdTables::instance()->clear(); // everything below is read from the project file
        MwdTable* t1 = wellTable(QStringLiteral("T1"));
        QVERIFY(t1);
        const int gr = t1->header().indexOf(QStringLiteral("GR_API"));
        // GR_API sits at column 3; columns 0 and 1 hold the epoch seconds and the depth of each of
        // the two rows, and the second row's gamma is the null value.
        QCOMPARE(gr, 3);
        QCOMPARE(columnValues(*t1, 0), (QList<double>{1700000000, 1700000060}));
        QCOMPARE(columnValues(*t1, 1), (QList<double>{1500, 1500.5}));
        QCOMPARE(columnValues(*t1, gr), (QList<double>{80.5, MwdNullValue}));

        // T1's gamma in the plot, then "Export to LAS..." with the range as offered.
        PlotterWindow* plot = window->findChildren<PlotterWindow*>().value(0);
        QVERIFY(plot);
        QMimeData column;
        // Builds the same MIME payload a drag from a table view carries and drops it on strip 0 of
        // the plot.
        column.setData(QLatin1String(MwdTableView::ColumnMimeType), tableColumnDrag(t1, QStringLiteral("GR_API")));
        QVERIFY(plot->view()->dropAt(&column, stripPoint(*plot->view(), 0), nullptr));
        QVERIFY(plot->lasAction->isEnabled());
        QTemporaryDir dir;
        const QString exported = dir.filePath(QStringLiteral("t1.las"));
        // The export's first dialog is accepted as offered, and the save path is then given to its
        // file chooser.
        f.modal().answerNext([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->accept(); });
        f.modal().chooseNextFile(exported);
        plot->lasAction->trigger();
        QVERIFY(f.modal().waitAllAnswered());

        const QJsonObject las = readLasFile(exported);
        const QJsonArray curves = las.value("curves").toArray();
        QVERIFY2(curves.contains(QStringLiteral("GR")), qPrintable(curves.toVariantList().value(0).toString()));
        // Depth is taken from the first value of each row, and gamma from the column where GR
        // appears in the curve list.
        const qsizetype grColumn = curves.toVariantList().indexOf(QStringLiteral("GR"));
        QList<double> depths;
        QList<double> gamma;
        for (const QJsonValue& row : las.value("rows").toArray()) {
            depths << row.toArray().at(0).toDouble();
            gamma << row.toArray().at(grColumn).toDouble();
        }
        QVERIFY(!depths.isEmpty());
        // The first exported row must match T1's first row: depth 1500 and gamma 80.5.
        QCOMPARE(depths.first(), 1500.0);
        QCOMPARE(gamma.first(), 80.5);

        // The exported file comes back with the same values at the same depths.
        f.modal().chooseNextFile(exported);
        acceptDialogAndName(f.modal(), QStringLiteral("T2"));
        window->importLasAction->trigger();
        QVERIFY(f.modal().waitAllAnswered());
        const MwdTable* t2 = wellTable(QStringLiteral("T2"));
        QVERIFY(t2);
        // Whole lists are compared, so T2 must hold every exported row, at depth column 1, with
        // the same gamma values.
        QCOMPARE(columnValues(*t2, 1), depths);
        QCOMPARE(columnValues(*t2, t2->header().indexOf(QStringLiteral("GR_API"))), gamma);
        window->close();
    }

    void memoryDumpWithoutQuestion()
    {
        MainWindowFixture f;
        f.trigger("actionLwdSurveys");
        LwdMainWindow* window = lwdWindow();
        QVERIFY(window);
        f.modal().chooseNextFile(testDataPath(QStringLiteral("downhole/golden/gamma_dump.txt")));
        acceptDialogAndName(f.modal(), QStringLiteral("Memory"));
        window->importMemoryAction->trigger();
        QVERIFY(f.modal().waitAllAnswered());
        // No prompt shown during the dump import may mention "Manufacturer".
        for (const QString& seen : f.modal().seen())
            QVERIFY2(!seen.contains(QStringLiteral("Manufacturer")), qPrintable(seen));
        QVERIFY(tabTexts(*window).contains(QStringLiteral("Memory")));
        const MwdTable* memory = wellTable(QStringLiteral("Memory"));
        QVERIFY(memory);
        // Column 0 holds one epoch timestamp for each of the three samples in the dump.
        QCOMPARE(columnValues(*memory, 0), (QList<double>{1577923200, 1577923210, 1577923280}));
        window->close();
    }
};

VELMORA_TEST_MAIN(LasImportEndToEndTest)
#include "tst_las_import_e2e.moc"
