// The result table: rows from replies, load and save, configuration changes,
// removal, and the text and averages exports.
#include "base/NullValue.h"
#include "tests/support/TestMain.h"
#include "testutil/ExportTable.h"
#include "testutil/TableExports.h"
#include "testutil/TestScriptFile.h"
#include "testutil/ToolDataModel.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <limits>

#include <sys/stat.h>

using testutil::ToolConfig;
using testutil::ToolDataModel;
using testutil::ToolDataRow;

namespace {

const QDateTime firstTime(QDate(2025, 10, 17), QTime(12, 35, 54, 250));

// Baseline configuration the tests copy and alter: the script sums Av and Bv into Sv, and the
// shown columns are Av and Sv. Live, a reply that lacks a requested name (Av or Bv) makes no row.
ToolConfig sumConfig()
{
    ToolConfig config;
    config.addr = "20";
    config.request = "Av?;Bv?";
    config.expr = "Sv := Av + Bv";
    config.cols = {"Av", "Sv"};
    config.poll_mode = ToolConfig::Period;
    config.poll_ms = 1000;
    return config;
}

// Gives an empty array when the file cannot be opened, so a missing file fails the byte comparison
// rather than failing here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte went out; a short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A test file of these replies, one second apart.
QString testFile(const QTemporaryDir& dir, const ToolConfig& config, const QList<QByteArray>& replies)
{
    QList<ToolDataRow> rows;
    // rows.size() is read before the append, so reply i is stamped firstTime plus i seconds:
    // 12:35:54, 12:35:55, 12:35:56, as the expected export lines read.
    for (const QByteArray& reply : replies)
        rows.append(ToolDataRow(reply, firstTime.addSecs(rows.size())));
    // Every call writes the same name in the shared directory, replacing the previous test file.
    // On a write failure the path is empty, so the caller's load of it fails.
    const QString path = dir.filePath(QStringLiteral("test.qbs"));
    return writeFile(path, testutil::writeTestScript(config, rows)) ? path : QString();
}

// DisplayRole is what the table shows, UserRole the stored value, and DecorationRole on the raw
// column is the mark icon of an invalid row.
QVariant cell(const ToolDataModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role);
}

// A text that ends in a newline splits into a last empty string, which the expected lists include
// as "".
QStringList texts(const QString& lines)
{
    return lines.split(u'\n');
}

// One flag per row, in row order, for comparison with the data tables' expected marks.
QList<bool> marks(const ToolDataModel& model)
{
    QList<bool> marked;
    for (int row = 0; row < model.rowCount(); ++row)
        marked << model.isMarked(row);
    return marked;
}

// Indices 0 to rowCount() - 1, so selectedValues averages over every row and itself leaves out the
// marked ones.
QList<int> allRows(const ToolDataModel& model)
{
    QList<int> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << row;
    return rows;
}

// What the table shows and exports, and what its averages take, row by row.
QList<QList<QVariant>> shownCells(const ToolDataModel& model)
{
    // Column 0 (time) and the last column (raw reply) are skipped. With columns Time, Av, Sv, Raw
    // this takes columns 1 and 2, giving four values per row: Av shown, Av stored, Sv shown, Sv
    // stored.
    QList<QList<QVariant>> cells;
    for (int row = 0; row < model.rowCount(); ++row) {
        QList<QVariant> line;
        for (int column = 1; column + 1 < model.columnCount(); ++column)
            line << cell(model, row, column) << cell(model, row, column, Qt::UserRole);
        cells << line;
    }
    return cells;
}

} // namespace

// Each private slot is one test case run by QtTest. Data slots named with _data feed the slot of
// the same name row by row.
class ToolDataModelTest : public QObject {
    Q_OBJECT
private:
    // One temporary directory serves all slots. File names such as test.qbs are reused, so each
    // test writes its file before reading it.
    QTemporaryDir dir;

private slots:
    // With no configuration the table has only Time and Raw. A reply still becomes a row, marked,
    // and the parser reports an error text that starts with ERR, digits and " - ".
    void aNewDocumentKeepsRepliesWithTheDiagnostic()
    {
        ToolDataModel model;
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Raw"));
        QSignalSpy errors(&model, &ToolDataModel::parserError);
        model.addReply("Av:1");
        QCOMPARE(model.rowCount(), 1);
        // With two columns, column 1 is Raw, where the mark icon sits.
        QVERIFY(cell(model, 0, 1, Qt::DecorationRole).isValid());
        QCOMPARE(errors.size(), 1);
        const QString text = errors.first().first().toString();
        // QVERIFY2 prints the received text when the pattern does not match.
        QVERIFY2(QRegularExpression(QStringLiteral("^ERR\\d+ - ")).match(text).hasMatch(), qPrintable(text));
    }

    // Replies that came while the script did not compile are computed once it does.
    void repliesUnderAFailingScriptAreComputedOnceItIsMended()
    {
        // The script ends after "+", so it does not compile.
        ToolConfig broken = sumConfig();
        broken.expr = "Sv := Av + ";
        ToolDataModel model;
        model.setConfig(broken.toCbor());
        QSignalSpy errors(&model, &ToolDataModel::parserError);
        model.addReply("Av:1;Bv:2");
        model.addReply("Av:5");     // lacks Bv: no row
        model.addReply("Av:3;Bv:4");
        // Only the two replies that give both requested names make rows.
        QCOMPARE(model.rowCount(), 2);
        // Live, each kept reply under the failing script reports once, two here. A load reports
        // once in all; see aFailingScriptIsReportedOnce.
        QCOMPARE(errors.size(), 2);
        // Column 3 is Raw; its icon marks the row, and Sv shows 0 while nothing computed it.
        QVERIFY(cell(model, 1, 3, Qt::DecorationRole).isValid());
        QCOMPARE(cell(model, 1, 2).toDouble(), 0.0);
        QVERIFY(model.isModified());

        // Setting a compiling script recomputes the stored replies: 1 + 2 = 3 and 3 + 4 = 7. The
        // mark on row 1 goes.
        model.setConfig(sumConfig().toCbor());
        QCOMPARE(cell(model, 0, 2).toDouble(), 3.0);
        QCOMPARE(cell(model, 1, 2).toDouble(), 7.0);
        QVERIFY(!cell(model, 1, 3, Qt::DecorationRole).isValid());
    }

    void repliesBecomeRows()
    {
        ToolDataModel model;
        // The spy is made before setConfig. Across that call and three replies, changed is seen
        // once, carrying true.
        QSignalSpy changed(&model, &ToolDataModel::changed);
        model.setConfig(sumConfig().toCbor());
        // rowsInserted counts only kept replies: 2 of the 3.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.addReply("Av:1;Bv:2");
        model.addReply("Av:5");     // lacks Bv: dropped silently
        // The unrequested Cv and the order of the names do not matter: Av = 4 and Sv = 4 + 1 = 5.
        model.addReply("Bv:1;Av:4;Cv:9");
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toBool(), true);
        QVERIFY(model.isModified());

        // Columns are Time, Av, Sv, Raw: the config's cols between the time and the raw reply.
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Sv"));
        QCOMPARE(cell(model, 1, 1).toDouble(), 4.0);
        QCOMPARE(cell(model, 1, 2).toDouble(), 5.0);
        QCOMPARE(cell(model, 1, 3).toByteArray(), QByteArray("Bv:1;Av:4;Cv:9"));
        // The time column stores a QDateTime under UserRole and shows it as day/month/year with
        // seconds.
        QVERIFY(cell(model, 0, 0, Qt::UserRole).toDateTime().isValid());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(cell(model, 0, 0).toString()).hasMatch());
        QVERIFY(!cell(model, 0, 3, Qt::DecorationRole).isValid());
        // Each vector holds the cols' values in the order the rows are given: row 1 gives {4, 5},
        // then row 0 gives {1, 3}.
        QCOMPARE(model.selectedValues({1, 0}), (QList<std::vector<double>>{{4, 5}, {1, 3}}));
    }

    // A later reply that gives a value the row shows otherwise than the first
    // reply did is kept, marked and told; it has no values to average.
    void aReplyThatLeavesAValueAsItWasIsMarked()
    {
        // The second reply gives Av as a list where the first gave a number, so its row is kept
        // but marked with one error. The third reply, written AV and bv, is not marked and
        // averages as Av = 4, Sv = 4 + 5 = 9.
        ToolDataModel model;
        model.setConfig(sumConfig().toCbor());
        QSignalSpy errors(&model, &ToolDataModel::parserError);
        model.addReply("Av:1;Bv:2");
        model.addReply("Av:|5 6|;Bv:3"); // a list where the first reply had a number
        model.addReply("AV:4;bv:5");
        QCOMPARE(model.rowCount(), 3);
        QVERIFY(cell(model, 1, 3, Qt::DecorationRole).isValid());
        QVERIFY(!cell(model, 2, 3, Qt::DecorationRole).isValid());
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().first().toString(),
                 QStringLiteral("A reply did not give 'Av' (a number, or a list as long as the first reply's); "
                                "its row is marked"));
        // Marked row 1 is left out, so rows 0 and 2 give {1, 3} and {4, 9}.
        QCOMPARE(model.selectedValues({0, 1, 2}), (QList<std::vector<double>>{{1, 3}, {4, 9}}));
    }

    // A row is valid only when every value it shows is its reply's or the
    // script's for that reply; the file, saved and opened again, shows the
    // same marks and averages the same rows.
    void marksAreTheSameLiveAndReopened_data()
    {
        // Each row gives the shown columns, the script and the replies. It also gives the expected
        // mark per row, selectedValues over all rows, and the first parserError text, or an empty
        // string when none is expected.
        QTest::addColumn<QStringList>("cols");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QList<bool>>("marked");
        QTest::addColumn<QList<std::vector<double>>>("averaged");
        QTest::addColumn<QString>("told");
        // Only the second reply gives Zv, so rows 0 and 2 are marked. The valid row averages Xv =
        // 2, Yv = 2 + 10 = 12, Zv = 10.
        QTest::newRow("a name no reply has given yet")
            << QStringList{"Xv", "Yv", "Zv"} << QByteArray("Yv := Xv + Zv") << QList<QByteArray>{"Xv:1", "Xv:2;Zv:10", "Xv:3"}
            << QList<bool>{true, false, true} << QList<std::vector<double>>{{2, 12, 10}}
            << "A reply did not give 'Zv' (a number, or a list as long as the first reply's); its row is marked";
        // %1 is filled with the name of the column the script left uncomputed.
        const QString notComputed = "The script did not compute '%1' from its reply's own values; its row is marked";
        // For Xv = -1 the assignment is passed by, so Yv does not come from that reply: marked.
        // The third reply gives Yv = 100 itself, so it is valid: {-1, 100}.
        QTest::newRow("a conditional assignment passed by")
            << QStringList{"Xv", "Yv"} << QByteArray("if (Xv > 0) Yv := 1 / Xv;")
            << QList<QByteArray>{"Xv:4", "Xv:-1", "Xv:-1;Yv:100"} << QList<bool>{false, true, false}
            << QList<std::vector<double>>{{4, 0.25}, {-1, 100}} << notComputed.arg("Yv");
        // Temp is assigned only above 100; otherwise the reply's own value stands. Every row is
        // valid with no error, and 150 shows as 100.
        QTest::newRow("a clamp") << QStringList{"Temp"} << QByteArray("if (Temp > 100) Temp := 100;")
                                 << QList<QByteArray>{"Temp:50", "Temp:150", "Temp:70", "Temp:80", "Temp:90", "Temp:60"}
                                 << QList<bool>{false, false, false, false, false, false}
                                 << QList<std::vector<double>>{{50}, {100}, {70}, {80}, {90}, {60}} << QString();
        // For Xv = -1 the ternary yields Yv, which the reply did not give: the second row is
        // marked.
        QTest::newRow("a ternary") << QStringList{"Xv", "Yv"} << QByteArray("Yv := Xv > 0 ? Xv : Yv")
                                   << QList<QByteArray>{"Xv:4", "Xv:-1"} << QList<bool>{false, true}
                                   << QList<std::vector<double>>{{4, 4}} << notComputed.arg("Yv");
        // No reply gives Yv, and the swap moves it into Zv, so both rows are marked and nothing is
        // averaged.
        QTest::newRow("a swap") << QStringList{"Yv", "Zv"} << QByteArray("Yv <=> Zv") << QList<QByteArray>{"Zv:3", "Zv:5"}
                                << QList<bool>{true, true} << QList<std::vector<double>>{} << notComputed.arg("Zv");
        // The first reply lacks Yv, so Yv := Yv has nothing of its own: marked. The second gives
        // 7.
        QTest::newRow("a self-assignment") << QStringList{"Yv"} << QByteArray("Yv := Yv") << QList<QByteArray>{"Xv:1", "Yv:7"}
                                           << QList<bool>{true, false} << QList<std::vector<double>>{{7}} << notComputed.arg("Yv");
        // Xv = 0 reaches the default, Yv := Yv, with no Yv in the reply: marked. Xv = -2 gives Yv
        // = 2.
        QTest::newRow("a switch") << QStringList{"Xv", "Yv"}
                                  << QByteArray("switch { case Xv > 0 : Yv := Xv; case Xv < 0 : Yv := -Xv; default : Yv := Yv; }")
                                  << QList<QByteArray>{"Xv:3", "Xv:0", "Xv:-2"} << QList<bool>{false, true, false}
                                  << QList<std::vector<double>>{{3, 3}, {-2, 2}} << notComputed.arg("Yv");
        // The library crashed running it, live and when a file holding it opened.
        QTest::newRow("a switch without a default")
            << QStringList{"Xv", "Yv"} << QByteArray("switch { case Xv > 0 : Yv := 1; case Xv < 0 : Yv := 2; }")
            << QList<QByteArray>{"Xv:1", "Xv:-1"} << QList<bool>{true, true} << QList<std::vector<double>>{}
            << "A 'switch' needs a 'default' case: the expression library cannot run one without";
        // max and avg hold no value even though the first reply gives them, so every row is marked
        // with one error naming max.
        QTest::newRow("columns named like functions")
            << QStringList{"max", "avg", "Xv"} << QByteArray("var k := Xv") << QList<QByteArray>{"max:7;avg:2;Xv:1", "Xv:2"}
            << QList<bool>{true, true} << QList<std::vector<double>>{}
            << "The column 'max' is named like a word of the script language, or is no name: it holds no value, and its "
               "rows are marked";
        // Xv = 0 makes 1 / 0, which is no number, so the second row is marked.
        QTest::newRow("a quotient that is no number")
            << QStringList{"Xv", "Yv"} << QByteArray("Yv := 1 / Xv") << QList<QByteArray>{"Xv:2", "Xv:0"}
            << QList<bool>{false, true} << QList<std::vector<double>>{{2, 0.5}}
            << "The script computed no number for 'Yv'; its row is marked";
        // Folded by the expression library to a constant, which is followed.
        QTest::newRow("a condition folded true")
            << QStringList{"Yv", "Zv"} << QByteArray("if ((Yv == 1) | 1) Zv := 2;") << QList<QByteArray>{"Yv:0", "Yv:1"}
            << QList<bool>{false, false} << QList<std::vector<double>>{{0, 2}, {1, 2}} << QString();
        // The condition folds false, so Zv is never computed. Row 0 keeps its reply's 5; row 1 has
        // no Zv and is marked.
        QTest::newRow("a condition folded false")
            << QStringList{"Yv", "Zv"} << QByteArray("if ((Yv == 1) & 0) Zv := 2;")
            << QList<QByteArray>{"Yv:1;Zv:5", "Yv:1"} << QList<bool>{false, true} << QList<std::vector<double>>{{1, 5}}
            << notComputed.arg("Zv");
        // 0 <= 1 folds the condition true, so Zv := Yv is computed on every row and none is
        // marked.
        QTest::newRow("a condition folded true by a comparison of numbers")
            << QStringList{"Yv", "Zv"} << QByteArray("if ((Yv == 1) | (0 <= 1)) Zv := Yv;")
            << QList<QByteArray>{"Yv:3", "Yv:0"} << QList<bool>{false, false} << QList<std::vector<double>>{{3, 3}, {0, 0}}
            << QString();
        // The library never runs what it compares with null.
        QTest::newRow("an assignment compared with null")
            << QStringList{"Yv", "Zv"} << QByteArray("Zv := ((Zv := Yv) == null) + Zv;")
            << QList<QByteArray>{"Yv:2;Zv:5", "Yv:3"} << QList<bool>{false, true} << QList<std::vector<double>>{{2, 6}}
            << notComputed.arg("Zv");
        // Which list "w[]" names quobrin's reading cannot tell, so neither
        // whether the library folded the condition: every row is marked.
        QTest::newRow("a script quobrin cannot follow")
            << QStringList{"Yv", "Zv"} << QByteArray("~{var w[2]; Zv := w[]}; ~{var w[3]; if ((Yv == 1) & (w[] < 3)) Zv := 2;}")
            << QList<QByteArray>{"Yv:1", "Yv:0"} << QList<bool>{true, true} << QList<std::vector<double>>{}
            << "quobrin cannot follow where this script's values come from, so it cannot tell valid rows: write it more simply";
        // The first reply gives Lv as a number, so Lv takes no index. The list in the third reply
        // does not change that: every row is marked.
        QTest::newRow("a subscript on a number")
            << QStringList{"Xv", "Wv"} << QByteArray("Wv := Lv[0] + Lv[1]")
            << QList<QByteArray>{"Xv:1;Lv:5", "Xv:2;Lv:7", "Xv:3;Lv:|1 2|"} << QList<bool>{true, true, true}
            << QList<std::vector<double>>{} << "'Lv' is not a list: it takes no index";
    }

    // Replies are first run live, then saved and loaded. The reopened model must agree on marks,
    // averages and every shown cell, and report the expected error exactly once.
    void marksAreTheSameLiveAndReopened()
    {
        QFETCH(QStringList, cols);
        QFETCH(QByteArray, script);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QList<bool>, marked);
        QFETCH(QList<std::vector<double>>, averaged);
        QFETCH(QString, told);
        ToolConfig config = sumConfig();
        // With no request, no reply is dropped for a missing name, so each reply makes a row and
        // the marks list has one entry per reply.
        config.request.clear();
        config.cols = cols;
        config.expr = script;
        ToolDataModel live;
        live.setConfig(config.toCbor());
        QSignalSpy errors(&live, &ToolDataModel::parserError);
        for (const QByteArray& reply : replies)
            live.addReply(reply);
        QCOMPARE(marks(live), marked);
        QCOMPARE(live.selectedValues(allRows(live)), averaged);
        // An error is expected exactly when told is non-empty. Only the first is compared, so live
        // further errors are not checked.
        QCOMPARE(errors.isEmpty(), told.isEmpty());
        if (!told.isEmpty())
            QCOMPARE(errors.first().first().toString(), told);
        const QString path = dir.filePath(QStringLiteral("marks.qbs"));
        QVERIFY(live.save(path));

        ToolDataModel reopened;
        QSignalSpy reopenedErrors(&reopened, &ToolDataModel::parserError);
        QVERIFY(reopened.load(path));
        QCOMPARE(marks(reopened), marked);
        QCOMPARE(reopened.selectedValues(allRows(reopened)), averaged);
        QCOMPARE(shownCells(reopened), shownCells(live));
        // Reopened, exactly one error when one is expected, however many rows carry it.
        QCOMPARE(reopenedErrors.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QCOMPARE(reopenedErrors.first().first().toString(), told);
    }

    // The rows left after a removal read as the file of them reads when it
    // is opened again: the first of them binds the names, and nothing a
    // removed row gave is carried on.
    void rowsLeftAfterARemovalReadAsReopened_data()
    {
        // removed lists the row indices handed to removeRowsAt, not necessarily in order.
        QTest::addColumn<QStringList>("cols");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QList<QByteArray>>("replies");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QList<bool>>("marked");
        // The rows left never gave Zv, so both stay marked, as a file of just those two would show
        // them.
        QTest::newRow("the rows that gave a value removed")
            << QStringList{"Xv", "Yv", "Zv"} << QByteArray("Yv := Xv + Zv")
            << QList<QByteArray>{"Xv:1;Zv:10", "Xv:2;Zv:20", "Xv:3", "Xv:4"} << QList<int>{0, 1} << QList<bool>{true, true};
        // No reply gives n, so the rows left stay marked. The indices 2 and 0 come in descending
        // order.
        QTest::newRow("a sum over the rows")
            << QStringList{"Xv", "n"} << QByteArray("n := n + Xv")
            << QList<QByteArray>{"Xv:1", "Xv:2", "Xv:3", "Xv:4"} << QList<int>{2, 0} << QList<bool>{true, true};
        // Before removal the first reply's list of two binds, so the three-element lists do not
        // match it. With row 0 gone, a three-element list binds and Vc[2] is valid in both rows
        // left.
        QTest::newRow("the first row with a list removed")
            << QStringList{"Av"} << QByteArray("Av := Vc[2]")
            << QList<QByteArray>{"Vc:|1 2|", "Vc:|1 2 3|", "Vc:|4 5 6|"} << QList<int>{0} << QList<bool>{false, false};
    }

    // The marks after removeRowsAt must equal those after a save and load of the rows left, and
    // their shown cells must match.
    void rowsLeftAfterARemovalReadAsReopened()
    {
        QFETCH(QStringList, cols);
        QFETCH(QByteArray, script);
        QFETCH(QList<QByteArray>, replies);
        QFETCH(QList<int>, removed);
        QFETCH(QList<bool>, marked);
        ToolConfig config = sumConfig();
        config.request.clear();
        config.cols = cols;
        config.expr = script;
        ToolDataModel live;
        live.setConfig(config.toCbor());
        for (const QByteArray& reply : replies)
            live.addReply(reply);
        live.removeRowsAt(removed);
        QCOMPARE(marks(live), marked);
        const QString path = dir.filePath(QStringLiteral("removed.qbs"));
        QVERIFY(live.save(path));
        ToolDataModel reopened;
        QVERIFY(reopened.load(path));
        QCOMPARE(marks(reopened), marked);
        QCOMPARE(shownCells(live), shownCells(reopened));
    }

    // On load every stored reply is a row, even Av:7, which lacks Bv and would be dropped live.
    // changed is told once with false, and no error is raised.
    void loadEvaluatesEveryStoredReply()
    {
        const QString path = testFile(dir, sumConfig(), {"Av:1;Bv:2", "Av:7", "Av:2;Bv:2"});
        ToolDataModel model;
        QSignalSpy changed(&model, &ToolDataModel::changed);
        QSignalSpy errors(&model, &ToolDataModel::parserError);
        QVERIFY(model.load(path));
        QCOMPARE(model.fileName(), path);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toBool(), false);
        QCOMPARE(errors.size(), 0);
        QCOMPARE(model.rowCount(), 3);
        // The first stored time, shown without its milliseconds.
        QCOMPARE(cell(model, 0, 0).toString(), QStringLiteral("17/10/2025 12:35:54"));
        // Row 2: Sv = 2 + 2 = 4.
        QCOMPARE(cell(model, 2, 2).toDouble(), 4.0);
        // The row that lacks a requested name stays, without values, marked.
        QCOMPARE(cell(model, 1, 1).toDouble(), 0.0);
        // The mark is a QIcon on the raw column.
        QCOMPARE(cell(model, 1, 3, Qt::DecorationRole).typeId(), QMetaType::QIcon);
        QVERIFY(!cell(model, 2, 3, Qt::DecorationRole).isValid());
    }

    // Loaded under a script that does not compile, the three rows raise one error, not one per
    // row, and the last row is still marked.
    void aFailingScriptIsReportedOnce()
    {
        ToolConfig config = sumConfig();
        config.expr = "Sv := Av + ";
        const QString path = testFile(dir, config, {"Av:1;Bv:2", "Av:2;Bv:2", "Av:3;Bv:2"});
        ToolDataModel model;
        QSignalSpy errors(&model, &ToolDataModel::parserError);
        QVERIFY(model.load(path));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors.first().first().toString().startsWith(QStringLiteral("ERR")));
        QVERIFY(cell(model, 2, 3, Qt::DecorationRole).isValid());
    }

    // Each row is file content that load must refuse. An empty array means no file is written at
    // all.
    void loadThatFailsLeavesTheDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("missing file") << QByteArray();
        QTest::newRow("no CBOR") << QByteArray("not a test\n");
        QTest::newRow("a CBOR item that is no test script") << QCborValue(5).toCbor();
        // A valid empty test script with its last three bytes cut off.
        QTest::newRow("truncated") << testutil::writeTestScript(sumConfig(), {}).chopped(3);
    }

    // A refused load keeps the loaded document: no model reset, the same file name and row, and a
    // non-empty error text.
    void loadThatFailsLeavesTheDocument()
    {
        QFETCH(QByteArray, bytes);
        const QString good = testFile(dir, sumConfig(), {"Av:1;Bv:2"});
        ToolDataModel model;
        QVERIFY(model.load(good));
        const QString bad = dir.filePath(QStringLiteral("bad.qbs"));
        // Removes what an earlier data row wrote, so the "missing file" case really has no file.
        QFile::remove(bad);
        if (!bytes.isEmpty())
            QVERIFY(writeFile(bad, bytes));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QString error;
        QVERIFY(!model.load(bad, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model.fileName(), good);
        QCOMPARE(model.rowCount(), 1);
    }

    void aFileThatIsNoTestScriptIsRefused()
    {
        const QString path = dir.filePath(QStringLiteral("hello.txt"));
        QVERIFY(writeFile(path, "hello world"));
        ToolDataModel model;
        QString error;
        QVERIFY(!model.load(path, &error));
        // The exact text the user sees for content that is not a test script.
        QCOMPARE(error, QStringLiteral("The file is not a quobrin test script."));
        QVERIFY(model.fileName().isEmpty());
    }

    // A device fed the reader without end, and a pipe blocked it in open.
    void onlyRegularFilesAreOpened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a device") << "/dev/zero" << "It is a device, not a regular file.";
        QTest::newRow("a pipe") << "fifo" << "It is a named pipe, not a regular file.";
    }

    void onlyRegularFilesAreOpened()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        // "fifo" is a marker replaced by a named pipe made in the temporary directory; the device
        // path is used as it stands.
        if (path == QLatin1String("fifo")) {
            path = dir.filePath(path);
            // An earlier pipe of that name would make mkfifo fail.
            QFile::remove(path);
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        ToolDataModel model;
        QString error;
        // The load must refuse by the kind of file, give the expected reason, and leave no file
        // name.
        QVERIFY(!model.load(path, &error));
        QCOMPARE(error, reason);
        QVERIFY(model.fileName().isEmpty());
    }

    void saveAndLoadKeepTheReplies()
    {
        ToolDataModel model;
        model.setConfig(sumConfig().toCbor());
        model.addReply("Av:1;Bv:2");
        // The length 17 is given so exactly these bytes, non-ASCII ones included, form the reply:
        // 14 ASCII characters, two raw bytes and the closing quote. Tx is not a column, so only
        // the raw column carries it through the save.
        model.addReply(QByteArray("Av:3;Bv:4;Tx:\"\xd0\x96\"", 17));
        const QString path = dir.filePath(QStringLiteral("saved.qbs"));
        // The spy starts after the replies, so the single false comes from save alone.
        QSignalSpy changed(&model, &ToolDataModel::changed);
        QVERIFY(model.save(path));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toBool(), false);
        QCOMPARE(model.fileName(), path);

        ToolDataModel reopened;
        QVERIFY(reopened.load(path));
        // Reloading must give the same configuration and every stored value, compared under
        // UserRole column by column.
        QCOMPARE(reopened.config(), model.config());
        QCOMPARE(reopened.rowCount(), 2);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                QCOMPARE(cell(reopened, row, column, Qt::UserRole), cell(model, row, column, Qt::UserRole));
    }

    void aFailedSaveSaysWhyAndKeepsTheOldFile()
    {
        ToolDataModel model;
        model.setConfig(sumConfig().toCbor());
        model.addReply("Av:1;Bv:2");
        QString error;
        // The folder does not exist, so the save fails with a reason. The model keeps no file name
        // and stays modified.
        QVERIFY(!model.save(dir.filePath(QStringLiteral("no/such/folder/x.qbs")), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(model.fileName(), QString());
        QVERIFY(model.isModified());
    }

    void setConfigEvaluatesOnlyOnAChange()
    {
        const QString path = testFile(dir, sumConfig(), {"Av:1;Bv:2", "Av:2;Bv:2"});
        ToolDataModel model;
        QVERIFY(model.load(path));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The same configuration again causes no reset and leaves the document unmodified.
        model.setConfig(sumConfig().toCbor());
        QCOMPARE(reset.size(), 0);
        QVERIFY(!model.isModified());

        ToolConfig slower = sumConfig();
        slower.poll_ms = 5000;
        // A change in poll_ms alone counts as a change: the model resets and recomputes, and Sv is
        // still 2 + 2 = 4.
        model.setConfig(slower.toCbor());
        QCOMPARE(reset.size(), 1);
        QCOMPARE(model.toolConfig().poll_ms, 5000);
        QCOMPARE(cell(model, 1, 2).toDouble(), 4.0);

        ToolConfig doubled = slower;
        doubled.expr = "Sv := 2 * (Av + Bv)";
        doubled.cols = {"Sv"};
        // New cols {Sv} give three columns (Time, Sv, Raw), and Sv = 2 * (2 + 2) = 8. The file
        // name stays, and the document is modified.
        model.setConfig(doubled.toCbor());
        QCOMPARE(reset.size(), 2);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(cell(model, 1, 1).toDouble(), 8.0);
        QCOMPARE(model.fileName(), path);
        QVERIFY(model.isModified());
    }

    void removeRows_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("left");
        // Rows 2 to 4 would pass the four rows there are, so nothing is removed.
        QTest::newRow("past the end") << 2 << 3 << false << 4;
        QTest::newRow("negative first") << -1 << 2 << false << 4;
        QTest::newRow("the last two") << 2 << 2 << true << 2;
        QTest::newRow("all") << 0 << 4 << true << 0;
    }

    void removeRows()
    {
        QFETCH(int, first);
        QFETCH(int, count);
        QFETCH(bool, removed);
        ToolDataModel model;
        QVERIFY(model.load(testFile(dir, sumConfig(), {"Av:1;Bv:0", "Av:2;Bv:0", "Av:3;Bv:0", "Av:4;Bv:0"})));
        // removeRows returns whether it removed, and the document is modified only when it did.
        QCOMPARE(model.removeRows(first, count), removed);
        QTEST(model.rowCount(), "left");
        QCOMPARE(model.isModified(), removed);
    }

    void clearGivesANewDocument()
    {
        ToolDataModel model;
        QVERIFY(model.load(testFile(dir, sumConfig(), {"Av:1;Bv:2"})));
        QSignalSpy changed(&model, &ToolDataModel::changed);
        // clear gives a new document: no rows, only Time and Raw, no file name and a default
        // configuration, with one changed signal.
        model.clear();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.fileName(), QString());
        QCOMPARE(model.toolConfig(), ToolConfig());
        QCOMPARE(changed.size(), 1);
    }

    // Means are taken place by place across the rows. Values that are no number do not count, and
    // with five numbers the least and greatest are dropped.
    void trimmedMeans_data()
    {
        QTest::addColumn<QList<std::vector<double>>>("lists");
        QTest::addColumn<std::vector<double>>("means");
        QTest::newRow("none") << QList<std::vector<double>>{} << std::vector<double>{};
        // One row is its own mean, place by place.
        QTest::newRow("one row is its own") << QList<std::vector<double>>{{7, -1}} << std::vector<double>{7, -1};
        // Place 0 holds 1, 100, 3, 2, 4; dropping 1 and 100 leaves (3 + 2 + 4) / 3 = 3. Place 1
        // holds 0, 0, 0, 0, 10; dropping a 0 and 10 leaves 0.
        QTest::newRow("five lose least and greatest")
            << QList<std::vector<double>>{{1, 0}, {100, 0}, {3, 0}, {2, 0}, {4, 10}} << std::vector<double>{3, 0};
        // Four rows drop nothing: (1 + 2 + 3 + 100) / 4 = 26.5.
        QTest::newRow("four keep all")
            << QList<std::vector<double>>{{1}, {2}, {3}, {100}} << std::vector<double>{26.5};
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Six rows, one of them no number: the five numbers lose 1 and 100.
        QTest::newRow("no number first")
            << QList<std::vector<double>>{{nan}, {1}, {2}, {3}, {4}, {100}} << std::vector<double>{3};
        QTest::newRow("no number last")
            << QList<std::vector<double>>{{1}, {2}, {3}, {4}, {100}, {nan}} << std::vector<double>{3};
        // Only 1 and 2 count, giving 1.5.
        QTest::newRow("infinities are no numbers")
            << QList<std::vector<double>>{{1}, {inf}, {2}, {-inf}} << std::vector<double>{1.5};
        // A place with no number at all gives MwdNullValue; the other place still gives 1.
        QTest::newRow("a column without a number is absent")
            << QList<std::vector<double>>{{nan, 1}} << std::vector<double>{MwdNullValue, 1};
        // Summed in one order whatever the rows' order: 1 + 1e16 loses the 1.
        QTest::newRow("sums that depend on order")
            << QList<std::vector<double>>{{1e16}, {1}, {-1e16}, {1}} << std::vector<double>{0};
    }

    // The means of the rows in either order, values that are no number at any place.
    void trimmedMeans()
    {
        // Each case runs forward and then with its rows reversed, and both must give the same
        // means.
        QFETCH(QList<std::vector<double>>, lists);
        QTEST(testutil::trimmedMeans(lists), "means");
        std::reverse(lists.begin(), lists.end());
        QTEST(testutil::trimmedMeans(lists), "means");
    }

    void textExportReplacesTheFile()
    {
        ToolConfig config = sumConfig();
        // The script names Av but not the second column, so that column holds no value in any row.
        config.cols = {"Av", "Температура"};
        config.expr = "var k := Av";
        config.request.clear();
        ToolDataModel model;
        QVERIFY(model.load(testFile(dir, config, {"Av:0.1", "Av:-2.5e-7"})));
        const QString path = dir.filePath(QStringLiteral("table.txt"));
        // The old file is longer than the export, so any leftover bytes would show in the text
        // read back.
        QVERIFY(writeFile(path, QByteArray(4096, 'x')));
        QVERIFY(testutil::writeTableText(path, testutil::ExportTable(model)));
        const QString text = QString::fromUtf8(readAll(path));
        // A column the script cannot name holds no value: its rows are marked.
        QCOMPARE(texts(text), (QStringList{"Time\tAv\tТемпература\tRaw\tMarked", "17/10/2025 12:35:54\t0.1\t-999.25\tAv:0.1\t1",
                                           "17/10/2025 12:35:55\t-2.5e-07\t-999.25\tAv:-2.5e-7\t1", ""}));

        QString error;
        // A missing folder makes the export fail with a reason.
        QVERIFY(!testutil::writeTableText(dir.filePath(QStringLiteral("none/table.txt")), model, &error));
        QVERIFY(!error.isEmpty());
    }

    void textExportOfMarkedRows_data()
    {
        // Each row gives a script and the three data lines expected for the replies Xv:1,
        // Xv:2;Zv:10 and Xv:5, under Time, Xv, Yv, Zv, Raw, Marked.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QStringList>("lines");
        // Only the second reply gives Zv.
        QTest::newRow("replies that leave out a value")
            << QByteArray("Yv := Xv + Zv")
            << QStringList{"17/10/2025 12:35:54\t1\t-999.25\t-999.25\tXv:1\t1", "17/10/2025 12:35:55\t2\t12\t10\tXv:2;Zv:10\t0",
                           "17/10/2025 12:35:56\t5\t-999.25\t-999.25\tXv:5\t1"};
        // Rows 0 and 2 lack Zv, and row 1 divides by Xv - 2 = 0. All are marked, but row 1 still
        // exports its reply's Zv of 10.
        QTest::newRow("a quotient that is no number")
            << QByteArray("Yv := Zv / (Xv - 2)")
            << QStringList{"17/10/2025 12:35:54\t1\t-999.25\t-999.25\tXv:1\t1",
                           "17/10/2025 12:35:55\t2\t-999.25\t10\tXv:2;Zv:10\t1",
                           "17/10/2025 12:35:56\t5\t-999.25\t-999.25\tXv:5\t1"};
        // Zv := 0 replaces the reply's 10 in row 1. Xv = 5 skips Yv, so row 2 is marked and
        // exports null for both computed columns.
        QTest::newRow("a conditional assignment")
            << QByteArray("Zv := 0; if (Xv < 5) Yv := 2 * Xv")
            << QStringList{"17/10/2025 12:35:54\t1\t2\t0\tXv:1\t0", "17/10/2025 12:35:55\t2\t4\t0\tXv:2;Zv:10\t0",
                           "17/10/2025 12:35:56\t5\t-999.25\t-999.25\tXv:5\t1"};
        // Nothing is computed, so every row is marked and only reply values are written.
        QTest::newRow("a script that does not compile")
            << QByteArray("Yv := (")
            << QStringList{"17/10/2025 12:35:54\t1\t-999.25\t-999.25\tXv:1\t1",
                           "17/10/2025 12:35:55\t2\t-999.25\t10\tXv:2;Zv:10\t1",
                           "17/10/2025 12:35:56\t5\t-999.25\t-999.25\tXv:5\t1"};
    }

    // A row marked in error shows zeros, but the file gets what its reply
    // gave, the null value for what it did not or the script computes, and
    // the mark.
    void textExportOfMarkedRows()
    {
        QFETCH(QByteArray, script);
        QFETCH(QStringList, lines);
        ToolConfig config = sumConfig();
        config.request = "Xv?";
        config.cols = {"Xv", "Yv", "Zv"};
        config.expr = script;
        ToolDataModel model;
        QVERIFY(model.load(testFile(dir, config, {"Xv:1", "Xv:2;Zv:10", "Xv:5"})));
        // In every case the Xv:5 row is marked: it shows 0 for Xv, stores 5, and stores the null
        // value for Zv.
        QVERIFY(cell(model, 2, 4, Qt::DecorationRole).isValid());
        QCOMPARE(cell(model, 2, 1).toDouble(), 0.0);
        QCOMPARE(cell(model, 2, 1, Qt::UserRole).toDouble(), 5.0);
        QCOMPARE(cell(model, 2, 3, Qt::UserRole).toDouble(), MwdNullValue);
        const QString path = dir.filePath(QStringLiteral("marked.txt"));
        QVERIFY(testutil::writeTableText(path, testutil::ExportTable(model)));
        // The header line, the expected data lines, then the empty string after the final newline.
        QCOMPARE(texts(QString::fromUtf8(readAll(path))), QStringList{"Time\tXv\tYv\tZv\tRaw\tMarked"} + lines + QStringList{""});
    }

    // A file read by other programs does not change with the window's language.
    void textExportTitlesStayEnglish()
    {
        ToolConfig config = sumConfig();
        config.cols = {"Av"};
        config.expr = "Av := Av";
        config.request.clear();
        ToolDataModel model;
        QVERIFY(model.load(testFile(dir, config, {"Av:0.1"})));
        QTranslator russian;
        QVERIFY(russian.load(QStringLiteral(":/i18n/Quobrin_ru_RU")));
        // The translator is removed before any check, so a failing check cannot return with it
        // still installed for later tests.
        QCoreApplication::installTranslator(&russian);
        const QString path = dir.filePath(QStringLiteral("russian.txt"));
        const testutil::ExportTable exported(model);
        const bool written = testutil::writeTableText(path, exported);
        // Both titles are read while the translation is active: the model's and the export table's
        // own mark title.
        const QString shown = model.headerData(0, Qt::Horizontal).toString();
        const QString markShown = exported.headerData(exported.columnCount() - 1, Qt::Horizontal).toString();
        QCoreApplication::removeTranslator(&russian);
        QVERIFY(written);
        // On screen the time title is translated, and the export table's mark title is too, yet
        // the file's first line stays English.
        QCOMPARE(shown, QStringLiteral("Время"));
        QVERIFY(markShown != QStringLiteral("Marked"));
        QCOMPARE(texts(QString::fromUtf8(readAll(path))).first(), QStringLiteral("Time\tAv\tRaw\tMarked"));
    }

    void averagesAppendOneLineEach()
    {
        const QString path = dir.filePath(QStringLiteral("averages.txt"));
        // One line per call, the values tab-separated with a tab after the last. Six significant
        // digits give 0.333333 and 1.23457e+06.
        QVERIFY(testutil::appendAverages(path, {1.0 / 3, 1234567, 0}));
        QVERIFY(testutil::appendAverages(path, {2}));
        // The second call appends its line after the first rather than replacing the file.
        QCOMPARE(readAll(path), QByteArray("0.333333\t1.23457e+06\t0\t\n2\t\n"));
        QString error;
        // A missing folder makes the append fail with a reason.
        QVERIFY(!testutil::appendAverages(dir.filePath(QStringLiteral("none/a.txt")), {1}, &error));
        QVERIFY(!error.isEmpty());
    }
};

VELMORA_TEST_MAIN(ToolDataModelTest)
#include "tst_tool_data_model.moc"
