// A project file that holds twin columns, written before names were kept
// apart or by another program, opened in the program: the operator is told,
// and each column's own values are what its table, plot, LAS export and WITS
// records show, never those of its twin.
#include "app/vMainWnd.h"
#include "logs/las/LasExport.h"
#include "logs/plot/PlotEngine.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "session/WitsRecords.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/LasFileReader.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// The names the file gives the value columns, and what each is found by once opened.
const QStringList kStored{"GR", "gr", "GR"};
const QStringList kFound{"GR", "gr", "GR_2"};

// Value column k holds k + 1 at MD 100 and k + 11 at MD 101.
double valueOf(qsizetype column, int row)
{
    return double(column + 1 + 10 * row);
}

// The value columns renamed in the file itself, as another program may have written them.
bool renameInFile(int trackId, const QStringList& names)
{
    const QString sql = QStringLiteral("SELECT trackCols FROM track WHERE trackId=%1").arg(trackId);
    QJsonArray columns = QJsonDocument::fromJson(sqlValue(sql).toByteArray()).array();
    for (qsizetype k = 0; k < names.size(); ++k) {
        QJsonObject column = columns.at(3 + k).toObject();
        column[QStringLiteral("name")] = names[k];
        columns[3 + k] = column;
    }
    const QString text = QString::fromUtf8(QJsonDocument(columns).toJson(QJsonDocument::Compact));
    return sqlExec(QStringLiteral("UPDATE track SET trackCols='%1' WHERE trackId=%2").arg(text).arg(trackId));
}

} // namespace

class TwinColumnsFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowFixture::resetHome(); }

    void twinsAreToldAndEachShowsItsOwnValues()
    {
        MainWindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("twins.db"));
        QVERIFY(f.window().openDatabase(path, true));
        const int trackId = TempProject::addLoggingTable(QStringLiteral("Gamma log"), 100, {"AA", "BB", "CC"});
        QVERIFY(trackId != -1);
        appendRows(MwdTables::instance()->table(trackId),
                   {{100, valueOf(0, 0), valueOf(1, 0), valueOf(2, 0)}, {101, valueOf(0, 1), valueOf(1, 1), valueOf(2, 1)}});
        QVERIFY(renameInFile(trackId, kStored));

        QVERIFY(f.window().openDatabase(MainWindowFixture::defaultProjectFile(), false));
        const qsizetype before = f.sessionTexts().size();
        QVERIFY(f.window().openDatabase(path, false));
        f.processEvents();
        QStringList told;
        for (const QString& line : f.sessionTexts().mid(before)) {
            if (line.startsWith(QLatin1String("The table")))
                told << line;
        }
        QCOMPARE(told, (QStringList{
                           "The table Gamma log holds two columns named \"GR\": the second is shown and found as \"GR_2\".",
                           "The table Gamma log holds the columns \"GR\" and \"gr\", whose names differ only in the case "
                           "of A to Z: each is found by its own spelling. Rename one of them in Manage columns."}));

        const MwdTable* table = MwdTables::instance()->table(trackId);
        QVERIFY(table);
        QCOMPARE(table->header().columns.size(), 6);
        QJsonArray curves;
        std::vector<MwdParam> exported;
        for (qsizetype k = 0; k < kFound.size(); ++k) {
            // The table: each name finds its own column.
            QCOMPARE(table->header().indexOf(kFound[k]), int(3 + k));
            QCOMPARE(column(table, kFound[k]), (QList<double>{valueOf(k, 0), valueOf(k, 1)}));
            exported.push_back(tableColumn(table, kFound[k]));
            curves.append(QJsonObject{{"curves", QJsonArray{QJsonObject{{"item", exported.back().toJson()}}}}});
        }

        // The plot: a curve of each draws its own points.
        const PlotEngine plot(QJsonObject{{"columns", curves}});
        for (qsizetype k = 0; k < kFound.size(); ++k) {
            QCOMPARE(plot.sheet().columns.at(k).curves.front().points,
                     (QList<QPointF>{{valueOf(k, 0), 100}, {valueOf(k, 1), 101}}));
        }

        // The LAS export of all of them: a curve each, each with its own values.
        las::LasExport all(exported, {});
        all.wellInfo.step = 1;
        all.setCurves(all.curves(), {});
        const QString file = dir.filePath(QStringLiteral("twins.las"));
        QVERIFY(all.writeFile(file));
        const QJsonObject read = readLasFile(file);
        const QJsonArray rows = read.value(QStringLiteral("rows")).toArray();
        QCOMPARE(read.value(QStringLiteral("curves")).toArray().size(), 3 + kFound.size());
        QCOMPARE(rows.size(), 2);
        for (qsizetype k = 0; k < kFound.size(); ++k) {
            for (int row = 0; row < 2; ++row)
                QCOMPARE(rows.at(row).toArray().at(3 + k).toDouble(), valueOf(k, row));
        }

        // WITS: a route of each name sends its own column's value.
        WitsSettings wits;
        wits.routes = {{"GR", 1109, true}, {"gr", 1110, true}, {"GR_2", 1111, true}};
        const std::map<int, WitsItemMap> records = wits::rowRecords(wits, table->header(), table->record(0), true);
        QVERIFY(records.contains(11));
        for (qsizetype k = 0; k < kFound.size(); ++k)
            QCOMPARE(records.at(11).at(9 + int(k)).toDouble(), valueOf(k, 0));
    }
};

VELMORA_TEST_MAIN(TwinColumnsFileTest)
#include "tst_twin_columns_file.moc"
