/*
 * Checks how the plot engine lays out a log plot, and that a plot kept live through
 * invalidateTrack stays equal to one built afresh. init gives every test function and every data
 * row a new temporary project, so tables added by addLoggingTable never carry over, and cleanup
 * drops that project. Expected sizes are recomputed from Arial metrics on the screen and from the
 * 1:200 scale at 96 dpi, not written as pixel counts. The live tests append, edit or remove rows,
 * call invalidateTrack with the table's track id after each change, and then hand the followed
 * engine and a fresh one built on the same sheet to difference.
 */
#include "logs/las/LasExport.h"
#include "logs/plot/PlotEngine.h"
#include "project/MwdTable.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonObject>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace testsupport;

namespace {

// Arial at the given size and weight, measured on the default screen device. The engine's header
// blocks are expected to match these spacings, so expected values follow the installed fonts
// rather than fixed pixel counts.
int lineSpacing(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("Arial"), pointSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return QFontMetrics(font).lineSpacing();
}

// Axis widths below are counted in characters and multiplied by this width.
int averageCharWidth()
{
    return QFontMetrics(QFont(QStringLiteral("Arial"), 10)).averageCharWidth();
}

// Header blocks share their border rows: well information, title, column headers.
int headerHeight(int columnHeaderLines)
{
    // Six 9-point lines, two bold 12-point lines, then the column header lines; each block loses
    // one pixel because it shares its border row with the next. With spacings of 15, 19 and 16 and
    // three header lines this gives 89 + 37 + 47 = 173.
    return 6 * lineSpacing(9) - 1 + 2 * lineSpacing(12, true) - 1 + columnHeaderLines * lineSpacing(10) - 1;
}

QJsonObject curveOf(const MwdParam& column, bool filter = false, int window = 0)
{
    // With the defaults the curve is unsmoothed; tests pass window > 0 as the filter flag, so a
    // window of 0 always means no filter.
    return {{"item", column.toJson()}, {"filter", filter}, {"filterNum", window}};
}

QJsonObject sheetWith(std::initializer_list<QJsonArray> columns, const QJsonObject& settings = {})
{
    // The settings are copied first, so a "columns" key in them is overwritten by the columns
    // built here.
    QJsonObject sheet = settings;
    QJsonArray array;
    for (const QJsonArray& curves : columns)
        array.append(QJsonObject{{"curves", curves}});
    sheet["columns"] = array;
    return sheet;
}

// Batches of rows, each saved at once.
using Saves = QList<QList<QList<double>>>;

// Where a plot that followed a table's changes differs from a fresh read of
// the table: its curves' points and ranges, and the strip; empty when nowhere.
QString difference(const PlotEngine& followed, const PlotEngine& fresh)
{
    // Only the first difference is reported, checked in this order: strip, then each curve's
    // range, point count and points. Comparisons are exact, so the live path must produce the same
    // doubles as a fresh read, and a NaN point never counts as equal.
    if (followed.startValue() != fresh.startValue() || followed.endValue() != fresh.endValue())
        return QStringLiteral("strip %1..%2, fresh %3..%4")
            .arg(followed.startValue())
            .arg(followed.endValue())
            .arg(fresh.startValue())
            .arg(fresh.endValue());
    const auto& columns = followed.sheet().columns;
    // Indexes the fresh engine with the followed one's column and curve indices; both must be
    // built from the same sheet JSON, as they are in every caller.
    for (size_t c = 0; c < columns.size(); ++c) {
        for (size_t i = 0; i < columns[c].curves.size(); ++i) {
            const PlotCurve& live = columns[c].curves[i];
            const PlotCurve& read = fresh.sheet().columns[c].curves[i];
            if (live.xmin != read.xmin || live.xmax != read.xmax)
                return QStringLiteral("curve %1 range %2..%3, fresh %4..%5")
                    .arg(i)
                    .arg(live.xmin)
                    .arg(live.xmax)
                    .arg(read.xmin)
                    .arg(read.xmax);
            if (live.points.size() != read.points.size())
                return QStringLiteral("curve %1 has %2 points, fresh %3")
                    .arg(i)
                    .arg(live.points.size())
                    .arg(read.points.size());
            for (qsizetype p = 0; p < live.points.size(); ++p) {
                const QPointF a = live.points[p];
                const QPointF b = read.points[p];
                if (a.x() != b.x() || a.y() != b.y())
                    return QStringLiteral("curve %1 point %2 (%3, %4), fresh (%5, %6)")
                        .arg(i)
                        .arg(p)
                        .arg(a.x())
                        .arg(a.y())
                        .arg(b.x())
                        .arg(b.y());
            }
        }
    }
    return {};
}

} // namespace

// Registers Saves so it can be a QTest data column.
Q_DECLARE_METATYPE(Saves)

// Layout of a log plot: pages, header blocks, axis and column spans, the
// strip's value range and the update protocol, over real logging tables.
class PlotEngineTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before each data row too, so each row starts from an empty project.
    void init()
    {
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    void cleanup() { m_project.reset(); }

    void screenPage_data()
    {
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<QSize>("size");
        // A4 at 96 dpi: 210 mm / 25.4 × 96 = 793.7 and 297 mm gives 1122.5, both truncated.
        QTest::newRow("A4") << "A4" << QSize(793, 1122);
        QTest::newRow("A3") << "A3" << QSize(1122, 1587);
        QTest::newRow("A2") << "A2" << QSize(1587, 2245);
        QTest::newRow("A1") << "A1" << QSize(2245, 3178);
    }

    void screenPage()
    {
        QFETCH(QString, pageSize);
        QFETCH(QSize, size);
        const PlotEngine engine(QJsonObject{{"page_size", pageSize}});
        QCOMPARE(engine.dpi(), 96);
        QCOMPARE(engine.pageSize(), size);
        // Pages are stacked vertically: full page width, page height times the page count.
        QCOMPARE(engine.totalSize(), QSize(size.width(), size.height() * engine.pageCount()));
    }

    // The note of a plot cut at its page limit: a cut at 1.7e308 m once printed 309 digits.
    void cutNoteIsShort_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<double>("cut");
        QTest::addColumn<QString>("note");
        QTest::newRow("547 m") << 1 << 546.2 << "first 547 m not drawn: page limit";
        // A huge cut is printed in exponent form, not as hundreds of digits.
        QTest::newRow("1.7e308 m") << 1 << 1.7e308 << "first 1.7e+308 m not drawn: page limit";
        QTest::newRow("2.5 h") << 0 << 9000.0 << "first 2.5 h not drawn: page limit";
        // Axis 0 is time in seconds shown in hours: 9000 s / 3600 = 2.5 h, and 1.7e308 / 3600 =
        // 4.722…e304.
        QTest::newRow("1.7e308 s") << 0 << 1.7e308 << "first 4.722222222222222e+304 h not drawn: page limit";
        // A cut of zero gives no note at all.
        QTest::newRow("nothing cut") << 1 << 0.0 << "";
    }
    void cutNoteIsShort()
    {
        QFETCH(int, axis);
        QFETCH(double, cut);
        QFETCH(QString, note);
        const PlotEngine engine(QJsonObject{{"sort_column", axis}});
        QCOMPARE(engine.cutNote(cut), note);
    }

    void emptyPlotHeaderAndScale()
    {
        // A null sheet takes the defaults: three column-header lines, 1:200, so 96 / (200 ×
        // 0.0254) = 18.8976 px per metre, and a strip of 0 to 1000.
        const PlotEngine engine(QJsonValue{});
        QCOMPARE(engine.headerHeight(), headerHeight(3));
        QVERIFY(qAbs(engine.pixelsPerUnit() - 18.8976) < 1e-4);
        QCOMPARE(engine.startValue(), 0.0);
        QCOMPARE(engine.endValue(), 1000.0);
        // The data block is the strip length in pixels, truncated: 1000 × 18.8976 gives 18897.
        const int data = int(1000 * engine.pixelsPerUnit());
        QCOMPARE(engine.textStyle(PlotEngine::AxisStyle).blockHeight, data);
        const int total = data + engine.headerHeight();
        // Ceiling division of the header, the data and one repeated column-header block by the A4
        // page height; adding 1121 rounds up.
        QCOMPARE(engine.pageCount(), (total + engine.textStyle(PlotEngine::ColumnHeaderStyle).blockHeight + 1121) / 1122);
        QCOMPARE(engine.valueAt(engine.headerHeight()), 0.0);
        QCOMPARE(engine.sortColumnName(), QStringLiteral("MD"));
    }

    void commentGrowsTheHeader()
    {
        const PlotEngine plain(QJsonObject{});
        const PlotEngine commented(QJsonObject{{"comment", "First line\nSecond line"}});
        const int spacing = lineSpacing(9);
        QFont font(QStringLiteral("Arial"), 9);
        // The comment wraps within the page width less one 9-point line spacing on each side.
        const QRect area = QRect(0, 0, 793, 1122).adjusted(spacing, 0, -spacing, 0);
        const int text = QFontMetrics(font)
                             .boundingRect(area, int(Qt::TextWordWrap) | int(Qt::TextShowMnemonic) | int(Qt::AlignVCenter | Qt::AlignLeft),
                                           QStringLiteral("First line\nSecond line"))
                             .height();
        QCOMPARE(commented.textStyle(PlotEngine::CommentStyle).blockHeight, text + 2 * spacing);
        // The comment block is the text height plus one spacing above and one below, less the one
        // border row it shares.
        QCOMPARE(commented.headerHeight(), plain.headerHeight() + text + 2 * spacing - 1);
    }

    void stripFollowsTheData_data()
    {
        QTest::addColumn<QList<double>>("depths");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        // The start falls back to a multiple of five (1233.7 to 1230); the end is the last depth
        // as it is, with no rounding.
        QTest::newRow("1233.7 to 1300") << QList<double>{1300.0, 1233.7, 1250.0} << 1230.0 << 1300.0;
        // The strip starts on the multiple of five at or before the first data, below zero too.
        QTest::newRow("from -3") << QList<double>{-3.0, 40.0} << -5.0 << 40.0;
        // -12 falls back to -15, not forward to -10.
        QTest::newRow("-12 to 100") << QList<double>{-12.0, 100.0} << -15.0 << 100.0;
        QTest::newRow("-7.5 to -1") << QList<double>{-1.0, -7.5} << -10.0 << -1.0;
        // -999.05 falls back to -1000; the end -998.55 is kept unrounded.
        QTest::newRow("-999.05 to -998.55") << QList<double>{-999.05, -998.55} << -1000.0 << -998.55;
        QTest::newRow("from -5") << QList<double>{-5.0, 3.0} << -5.0 << 3.0;
        // Rows at one depth: the strip stands around it, a major line (4 m at 1:200) above and below.
        QTest::newRow("one depth") << QList<double>{1500.0} << 1495.0 << 1504.0;
        QTest::newRow("all at one depth") << QList<double>{700.0, 700.0} << 695.0 << 704.0;
        // 1502.3 less 4 is 1498.3, which falls back to 1495; the end is 1502.3 plus 4, so it is
        // 1506.3.
        QTest::newRow("one depth between major lines") << QList<double>{1502.3} << 1495.0 << 1506.3;
        // With no rows the strip takes the default 0 to 1000.
        QTest::newRow("no rows") << QList<double>{} << 0.0 << 1000.0;
        // Damaged rows: a depth no number has no place on the strip.
        const double inf = std::numeric_limits<double>::infinity();
        // Infinities are left out, so the strip spans only 1000 to 1100.
        QTest::newRow("infinite depths") << QList<double>{inf, 1000.0, -inf, 1100.0} << 1000.0 << 1100.0;
        QTest::newRow("only infinite depths") << QList<double>{inf, -inf} << 0.0 << 1000.0;
    }

    void stripFollowsTheData()
    {
        QFETCH(QList<double>, depths);
        QFETCH(double, start);
        QFETCH(double, end);
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QList<QList<double>> rows;
        for (double depth : depths)
            rows.append({depth, 50.0});
        appendRows(table, rows);
        const PlotEngine engine(sheetWith({{curveOf(tableColumn(table, "GR_API"))}}));
        QCOMPARE(engine.startValue(), start);
        QCOMPARE(engine.endValue(), end);
        // The axis block is as tall as the strip in pixels, so the two must follow each other.
        QCOMPARE(engine.textStyle(PlotEngine::AxisStyle).blockHeight, int((end - start) * engine.pixelsPerUnit()));
        QVERIFY(engine.pageCount() >= 1);
    }

    // A curve read whole lies in axis order, the rows of one axis value in row
    // order, however the rows lie in the table: taken as they are where they
    // are in axis order, else sorted from the first one out of order on.
    void curveReadWholeIsInAxisOrder_data()
    {
        QTest::addColumn<QList<QPointF>>("rows");     // (MD, GR_API) in row order
        QTest::addColumn<QList<QPointF>>("expected"); // the curve: (GR_API, MD)
        QTest::newRow("in axis order") << QList<QPointF>{{100, 1}, {101, 2}, {101, 3}, {102, 4}}
                                       << QList<QPointF>{{1, 100}, {2, 101}, {3, 101}, {4, 102}};
        // The first row out of order is 101 after 102; from there on the rows are sorted, so 102
        // moves behind 101 and 101.5, and the two rows at 101 keep their row order (2 before 4).
        QTest::newRow("relogged") << QList<QPointF>{{100, 1}, {101, 2}, {102, 3}, {101, 4}, {101.5, 5}, {103, 6}}
                                  << QList<QPointF>{{1, 100}, {2, 101}, {4, 101}, {5, 101.5}, {3, 102}, {6, 103}};
        QTest::newRow("first row out of order") << QList<QPointF>{{105, 1}, {100, 2}, {101, 3}, {100, 4}}
                                                << QList<QPointF>{{2, 100}, {4, 100}, {3, 101}, {1, 105}};
        // A row far above all others, 90, moves to the top of the curve.
        QTest::newRow("pulled up to the top") << QList<QPointF>{{100, 1}, {101, 2}, {102, 3}, {90, 4}, {101, 5}}
                                              << QList<QPointF>{{4, 90}, {1, 100}, {2, 101}, {5, 101}, {3, 102}};
        // Rows entirely in reverse are fully sorted, while the two rows at 102 stay in row order,
        // 2 then 3.
        QTest::newRow("backwards") << QList<QPointF>{{103, 1}, {102, 2}, {102, 3}, {101, 4}}
                                   << QList<QPointF>{{4, 101}, {2, 102}, {3, 102}, {1, 103}};
    }

    void curveReadWholeIsInAxisOrder()
    {
        QFETCH(QList<QPointF>, rows);
        QFETCH(QList<QPointF>, expected);
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QList<QList<double>> values;
        for (const QPointF& row : rows)
            values.append({row.x(), row.y()});
        appendRows(table, values);
        const PlotEngine engine(sheetWith({{curveOf(tableColumn(table, "GR_API"))}}));
        const PlotCurve& curve = engine.sheet().columns.front().curves.front();
        // Points are (value, axis), so x is GR_API and y is MD.
        QCOMPARE(QList<QPointF>(curve.points.begin(), curve.points.end()), expected);
    }

    void axesAndColumns_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<bool>("tvdssOnMd");
        QTest::addColumn<int>("mainChars");
        QTest::addColumn<int>("tvdssChars");
        QTest::newRow("one column, MD") << 1 << 1 << true << 9 << 10;
        QTest::newRow("two columns, MD") << 2 << 1 << true << 9 << 10;
        // A time axis is 13 characters wide and never shows TVDSS, even with tvdss_on_md set.
        QTest::newRow("three columns, time") << 3 << 0 << true << 13 << 0;
        QTest::newRow("MD without TVDSS") << 2 << 1 << false << 9 << 0;
        // On a TVD axis the TVDSS axis shows even though tvdss_on_md is false.
        QTest::newRow("TVD") << 2 << 2 << false << 9 << 10;
    }

    void axesAndColumns()
    {
        QFETCH(int, columns);
        QFETCH(int, sortColumn);
        QFETCH(bool, tvdssOnMd);
        QFETCH(int, mainChars);
        QFETCH(int, tvdssChars);
        QJsonArray array;
        for (int i = 0; i < columns; ++i)
            array.append(QJsonObject());
        const PlotEngine engine(QJsonObject{{"columns", array}, {"sort_column", sortColumn}, {"tvdss_on_md", tvdssOnMd}});
        const int avg = averageCharWidth();
        QCOMPARE(engine.averageCharWidth(), avg);
        const int mainWidth = mainChars * avg;
        const int tvdssWidth = tvdssChars * avg;
        // What the axes leave is split evenly among the columns with integer division; the last
        // column takes up the remainder.
        const int columnWidth = (793 - mainWidth - tvdssWidth) / columns;
        // With one column the axes sit at the left edge. Otherwise column 0 lies left of them, and
        // they start on its last pixel, since borders are shared.
        const int axesLeft = columns < 2 ? 0 : columnWidth - 1;
        QCOMPARE(engine.mainAxis().x0, axesLeft);
        QCOMPARE(engine.mainAxis().x1, axesLeft + mainWidth - 1);
        QCOMPARE(engine.tvdssAxisShown(), tvdssChars > 0);
        const int axesRight = tvdssChars > 0 ? engine.mainAxis().x1 + tvdssWidth - 1 : engine.mainAxis().x1;
        // The TVDSS axis begins on the main axis's last pixel. When it is hidden it has no width
        // and ends where it begins.
        QCOMPARE(engine.tvdssAxis().x0, engine.mainAxis().x1);
        QCOMPARE(engine.tvdssAxis().x1, axesRight);
        const std::vector<PlotColumn>& placed = engine.sheet().columns;
        QCOMPARE(placed.front().left, columns < 2 ? axesRight : 0);
        if (columns > 1)
            QCOMPARE(placed[1].left, axesRight);
        for (size_t i = 0; i + 1 < placed.size(); ++i)
            QCOMPARE(placed[i].right - placed[i].left, columnWidth - 1);
        // The last column always ends on pixel 792, the last of the 793-pixel A4 width.
        QCOMPARE(placed.back().right, 792);
    }

    // Header plus data exactly one page high is one page; one pixel more adds the repeated column headers.
    void pageCountAtOnePage()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        // Pixels per metre at 1:200 and 96 dpi.
        const double ppu = 96 / (200 * 0.0254);
        const int header = headerHeight(3);
        const int block3 = 3 * lineSpacing(10);
        for (int extra : {0, 1}) {
            // The end is chosen so that the truncated data height is 1122 − header + extra; the
            // 0.5 keeps truncation from landing one pixel short. With a 173-pixel header and extra
            // 0 this is 949.5 / 18.8976 ≈ 50.24 m.
            const double end = (1122 - header + extra + 0.5) / ppu;
            appendRows(table, {{0.0, 1.0}, {end, 2.0}});
            const PlotEngine engine(sheetWith({{curveOf(tableColumn(table, "GR_API"))}}));
            QCOMPARE(engine.textStyle(PlotEngine::AxisStyle).blockHeight + engine.headerHeight(), 1122 + extra);
            // One pixel over the page needs a second page, which repeats the three-line column
            // headers, so those are counted in.
            QCOMPARE(engine.pageCount(), extra == 0 ? 1 : (1122 + extra + block3 + 1121) / 1122);
            // The table is reused for the next pass, so it is emptied here.
            QVERIFY(table->removeRecords(0, table->rowCount()));
        }
    }

    // Rows arriving one at a time give each curve, its range and the strip
    // what a fresh read of the whole table gives.
    void curveFollowsRowsArrivingOneByOne_data()
    {
        QTest::addColumn<QList<QPointF>>("rows"); // (MD, GR_API) in arrival order
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("editBetween");
        const QList<QPointF> deeper{{100, 50}, {101, 62}, {102, 48}, {103, 70}, {104, 55},
                                    {105, 41}, {106, 66}, {107, 52}, {108, 59}, {109, 47}};
        QTest::newRow("deeper and deeper") << deeper << 0 << false;
        QTest::newRow("smoothed") << deeper << 5 << false;
        QTest::newRow("smoothed, even window") << deeper << 4 << false;
        // A window of 7 over only 3 rows.
        QTest::newRow("window wider than the rows") << deeper.mid(0, 3) << 7 << false;
        const QList<QPointF> spikes{{100, 50}, {101, 50}, {102, 50}, {103, 50}, {104, 90}, {105, 10}, {106, 50}, {107, 50}};
        // With a window of 3 the 90 and 10 pull their neighbours, and later rows change averages
        // already drawn.
        QTest::newRow("extremes smoothed away by later rows") << spikes << 3 << false;
        QTest::newRow("extremes kept") << spikes << 0 << false;
        const QList<QPointF> pulledBack{{100, 50}, {101, 62}, {102, 48}, {101.5, 70}, {103, 55}, {102.5, 41}, {104, 66}};
        // 101.5 and 102.5 arrive after deeper rows, so the live curve must insert them rather than
        // append.
        QTest::newRow("a row above the last one on the axis") << pulledBack << 0 << false;
        QTest::newRow("smoothed, a row above the last") << pulledBack << 3 << false;
        QTest::newRow("an earlier row edited between") << deeper << 3 << true;
        // Pulled up and logged again: rows at depths already logged go after those.
        QList<QPointF> relogged;
        // 20 rows at 100 to 119 m, then 12 rows at 110 to 115.5 m in half steps, all at depths
        // logged before.
        for (int i = 0; i < 20; ++i)
            relogged << QPointF(100 + i, 40 + (i * 7) % 13);
        for (int i = 0; i < 12; ++i)
            relogged << QPointF(110 + i * 0.5, 60 + (i * 5) % 11);
        QTest::newRow("relogged") << relogged << 0 << false;
        QTest::newRow("relogged, smoothed") << relogged << 5 << false;
    }
    void curveFollowsRowsArrivingOneByOne()
    {
        QFETCH(QList<QPointF>, rows);
        QFETCH(int, window);
        QFETCH(bool, editBetween);
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        // The id the engine matches in invalidateTrack; other ids leave it untouched, as
        // settersThatChangeNothingAreSilent shows.
        const int track = table->header().trackId;
        const QJsonObject sheet = sheetWith({{curveOf(tableColumn(table, "GR_API"), window > 0, window)}});
        PlotEngine following(sheet);
        for (int i = 0; i < rows.size(); ++i) {
            // Whole rows are time, MD, MD again in the third column, and the value; the time rises
            // by one second per row.
            appendWholeRows(table, {{1.7e9 + i, rows[i].x(), rows[i].x(), rows[i].y()}});
            following.invalidateTrack(track);
            if (editBetween && i == rows.size() / 2) {
                // Row 1 is the second row. Its value is changed, marked Modified and saved, then
                // the plot is invalidated once more.
                MwdRecord row = table->record(1);
                row.values[3] = 200;
                row.flags |= MwdRecord::Modified;
                table->setRecord(1, row);
                table->save();
                following.invalidateTrack(track);
            }
        }
        const PlotEngine fresh(sheet);
        // One point per row: no row may be lost or doubled while following.
        QCOMPARE(following.sheet().columns.front().curves.front().points.size(), rows.size());
        QCOMPARE(difference(following, fresh), QString());
    }

    // Rows saved one batch at a time, each batch followed by the plot as the
    // window follows it: the curve, its range and the strip end as a fresh
    // read of the table draws them. A value that is no number is no point, as
    // an absent one is; points of one axis value stand in table order.
    void liveCurveIsWhatAFreshReadDraws_data()
    {
        QTest::addColumn<int>("tableOrder"); // the table's sort column: 0 time, 1 MD
        QTest::addColumn<int>("window");
        QTest::addColumn<Saves>("saves");    // rows (time, MD, GR_API), each batch saved at once
        QTest::addColumn<QList<double>>("values"); // the curve's values a fresh read draws, top down
        const double nan = std::numeric_limits<double>::quiet_NaN();
        Saves noNumber;
        const QList<double> rising{0, nan, 20, 30, 40, 50, 60, 70};
        for (int i = 0; i < rising.size(); ++i)
            noNumber << QList<QList<double>>{{1.0 + i, 100.0 + i, rising[i]}};
        // The NaN row gives no point, so seven values remain.
        QTest::newRow("a value no number") << 0 << 0 << noNumber << QList<double>{0, 20, 30, 40, 50, 60, 70};
        // The ends repeat their own value to fill the window: the first is (0 + 0 + 20) / 3 and
        // the last (60 + 70 + 70) / 3, with the NaN row skipped before averaging.
        QTest::newRow("a value no number, smoothed")
            << 0 << 3 << noNumber << QList<double>{20. / 3, 50. / 3, 30, 40, 50, 60, 200. / 3};
        // A NaN between 7 and 3 must not enter the range that difference compares.
        QTest::newRow("a value no number, the range")
            << 0 << 0 << Saves{{{1, 100, 5}}, {{2, 101, 7}}, {{3, 102, nan}}, {{4, 103, 3}}} << QList<double>{5, 7, 3};
        // The table is kept by time. The row with no depth is dropped, the two rows at 9 come
        // first in table order (4 then 5), then 10 and 11.
        QTest::newRow("a depth no number")
            << 0 << 0 << Saves{{{1, 11, 1}}, {{2, 10, 2}}, {{3, nan, 3}}, {{4, 9, 4}}, {{5, 9, 5}}}
            << QList<double>{4, 5, 2, 1};
        const Saves relogAmongEquals{{{10, 5, 1}}, {{20, 5, 2}}, {{15, 5, 3}}};
        // All three rows lie at 5 m. The table, kept by time, holds them as times 10, 15, 20,
        // giving 1, 3, 2.
        QTest::newRow("relogged among equal depths") << 0 << 0 << relogAmongEquals << QList<double>{1, 3, 2};
        // (1 + 1 + 3) / 3, (1 + 3 + 2) / 3 and (3 + 2 + 2) / 3, with the ends padded.
        QTest::newRow("relogged among equal depths, smoothed")
            << 0 << 3 << relogAmongEquals << QList<double>{5. / 3, 2, 7. / 3};
        Saves twoRelogs{{}};
        for (int i = 0; i < 8; ++i)
            twoRelogs.front() << QList<double>{1.0 + i, 10.0 * (i + 1), double(i)};
        // Kept by MD, the second save places 15 m after 10 and 65 m after 60 in one go.
        twoRelogs << QList<QList<double>>{{9, 65, 20}, {10, 15, 30}};
        QTest::newRow("two relogs saved at once, the later ahead")
            << 1 << 0 << twoRelogs << QList<double>{0, 30, 1, 2, 3, 4, 5, 20, 6, 7};
        // With no expected values only the comparison with a fresh read is made.
        QTest::newRow("two relogs saved at once, smoothed") << 1 << 3 << twoRelogs << QList<double>{};
        // One value of 1e20 among small ones: each later average is its window's plain average,
        // smoothed again from a window back as rows arrive just as over the whole curve.
        Saves huge;
        const QList<double> hugeFirst{1e20, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        for (int i = 0; i < hugeFirst.size(); ++i)
            huge << QList<QList<double>>{{1.0 + i, 100.0 + i, hugeFirst[i]}};
        // A window of 2 averages each point with the one before it: (1e20 + 1) / 2 is 5e19 in
        // doubles, and 1.5 comes only from the window's own sum, since a total carried past 1e20
        // would have lost the 1 and the 2.
        QTest::newRow("1e20 among small values, smoothed")
            << 0 << 2 << huge << QList<double>{1e20, 5e19, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5};
    }
    void liveCurveIsWhatAFreshReadDraws()
    {
        QFETCH(int, tableOrder);
        QFETCH(int, window);
        QFETCH(Saves, saves);
        QFETCH(QList<double>, values);
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(table->setSortColumn(tableOrder));
        const QJsonObject sheet = sheetWith({{curveOf(tableColumn(table, "GR_API"), window > 0, window)}});
        PlotEngine following(sheet);
        for (const QList<QList<double>>& rows : saves) {
            QList<QList<double>> whole;
            for (const QList<double>& row : rows)
                whole << QList<double>{row[0], row[1], row[1], row[2]};
            appendWholeRows(table, whole);
            following.invalidateTrack(table->header().trackId);
        }
        const PlotEngine fresh(sheet);
        QCOMPARE(difference(following, fresh), QString());
        // An empty expected list skips the check of drawn values.
        if (values.isEmpty())
            return;
        QList<double> drawn;
        for (const QPointF& point : fresh.sheet().columns.front().curves.front().points)
            drawn << point.x();
        QVERIFY2(sameValues(drawn, values), qPrintable(QString::number(drawn.size()) + QStringLiteral(" values")));
    }

    // Random runs of what a logging table goes through while a plot shows it:
    // rows appended one or a few at a save, relogs (rows behind the last in
    // the table's order), equal depths and times, values and depths that are
    // no number or absent, invalid rows, rows shown before they are saved,
    // edits and removals. After every step the plot that followed is what a
    // fresh one reads. Values are multiples of a half, whose sums are exact:
    // a moving average from a window back is then the one over the whole curve.
    void liveCurveFollowsRandomChanges_data()
    {
        QTest::addColumn<int>("tableOrder"); // the table's sort column: 0 time, 1 MD
        QTest::addColumn<int>("axis");       // the plot's: 0 time, 1 MD
        QTest::addColumn<int>("window");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("kept by time, on MD") << 0 << 1 << 0 << 11u;
        QTest::newRow("kept by time, on MD, smoothed") << 0 << 1 << 3 << 12u;
        QTest::newRow("kept by time, on MD, even window") << 0 << 1 << 4 << 13u;
        QTest::newRow("kept by time, on time, smoothed") << 0 << 0 << 5 << 14u;
        QTest::newRow("kept by MD, on MD") << 1 << 1 << 0 << 15u;
        QTest::newRow("kept by MD, on MD, smoothed") << 1 << 1 << 5 << 16u;
        QTest::newRow("kept by MD, on time, smoothed") << 1 << 0 << 3 << 17u;
    }
    void liveCurveFollowsRandomChanges()
    {
        QFETCH(int, tableOrder);
        QFETCH(int, axis);
        QFETCH(int, window);
        QFETCH(quint32, seed);
        // 300 steps per seed; the fixed seeds make each run repeat exactly, and steps records the
        // history for the failure message.
        constexpr int Steps = 300;
        QRandomGenerator random(seed);
        // True with the given chance in percent.
        const auto chance = [&](int percent) { return int(random.bounded(100)) < percent; };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(table->setSortColumn(tableOrder));
        const int track = table->header().trackId;
        const QJsonObject sheet = sheetWith({{curveOf(tableColumn(table, "GR_API"), window > 0, window)}},
                                            {{"sort_column", axis}});
        PlotEngine following(sheet);
        double time = 1000;
        double depth = 100;
        // Mostly the next time and depth, a half metre on or the same; now and then
        // one further back, no number or absent.
        const auto special = [&](double value) {
            // 3% NaN, then 3% of the rest absent, so about 2.9% of values are absent.
            return chance(3) ? nan : chance(3) ? MwdNullValue : value;
        };
        const auto nextRow = [&] {
            time += chance(10) ? 0 : 1;
            // Depth moves on by 0 or 0.5 m; 10% of rows keep the previous time.
            depth += 0.5 * random.bounded(2);
            MwdRecord record;
            // 15% of rows get a time 1 to 19 s back, and depths likewise go 0.5 to 9.5 m back;
            // each call also moves time and depth on.
            record.values[0] = special(chance(15) ? time - random.bounded(1, 20) : time);
            record.values[1] = special(chance(15) ? depth - 0.5 * random.bounded(1, 20) : depth);
            record.values[2] = record.values[1];
            // Multiples of 0.5 from 0 to 19.5, whose sums stay exact.
            record.values[3] = special(0.5 * random.bounded(40));
            record.flags = chance(5) ? MwdRecord::Invalid : 0;
            return record;
        };
        QString steps;
        for (int step = 0; step < Steps; ++step) {
            const int kind = int(random.bounded(100));
            // 65% appends, and appends are forced below three rows, so bounded(rowCount) below
            // never gets zero.
            if (kind < 65 || table->rowCount() < 3) {
                QList<MwdRecord> rows;
                for (int n = int(random.bounded(1, 4)); n > 0; --n)
                    rows << nextRow();
                QVERIFY(table->appendRecords(rows));
                steps += QStringLiteral(" +%1").arg(rows.size());
            } else if (kind < 75) {
                // 10%: the row is appended unsaved and dataChanged is emitted, so the plot reads
                // it before save; the save is then followed too.
                table->appendRecord(nextRow()); // shown before it is saved
                emit table->dataChanged();
                following.invalidateTrack(track);
                QVERIFY(table->save());
                steps += QStringLiteral(" +shown");
            } else if (kind < 90) {
                const int row = int(random.bounded(table->rowCount()));
                // Its time, depth or value (a column index), or its flag.
                constexpr size_t Edited[] = {0, 1, 3};
                MwdRecord record = table->record(row);
                // Values 0 to 2 replace the time, depth or value with a fresh one; 3 toggles
                // Invalid. An edited depth leaves the third column as it was.
                const size_t field = random.bounded(4);
                if (field < std::size(Edited))
                    record.values[Edited[field]] = nextRow().values[Edited[field]];
                else
                    record.flags ^= MwdRecord::Invalid;
                record.flags |= MwdRecord::Modified;
                table->setRecord(row, record);
                QVERIFY(table->save());
                steps += QStringLiteral(" edit%1").arg(row);
            } else {
                // 10%: one random row is removed and dataChanged is emitted.
                const int row = int(random.bounded(table->rowCount()));
                QVERIFY(table->removeRecords(row, 1));
                emit table->dataChanged();
                steps += QStringLiteral(" remove%1").arg(row);
            }
            // Compared after every step, so the first step that breaks the match is the one named.
            following.invalidateTrack(track);
            const PlotEngine fresh(sheet);
            const QString differs = difference(following, fresh);
            QVERIFY2(differs.isEmpty(), qPrintable(QStringLiteral("after%1: %2").arg(steps, differs)));
        }
    }

    // A relogged row, which the table (kept in depth order) sorts in among the
    // rows before it, joins the curve at its place on the axis: the points
    // before it stay where they are (a fresh read would make them all anew),
    // and the curve is what a fresh read gives.
    void relogRowJoinsTheCurveAtItsPlace_data()
    {
        QTest::addColumn<int>("axis"); // the plot's main axis: 0 time, 1 MD
        QTest::addColumn<int>("window");
        QTest::newRow("on MD") << 1 << 0;
        QTest::newRow("on MD, smoothed") << 1 << 5;
        QTest::newRow("on time") << 0 << 0;
    }
    void relogRowJoinsTheCurveAtItsPlace()
    {
        QFETCH(int, axis);
        QFETCH(int, window);
        // A full first block of points, which no later point moves.
        constexpr int Loaded = int(PlotPoints::BlockPoints) + 100;
        constexpr int RowsBack = 50;
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(table->setSortColumn(1));
        // 0.1 m per row, so a half index gives a depth halfway between two rows.
        const auto depth = [](double row) { return 100 + row * 0.1; };
        QList<QList<double>> rows;
        for (int i = 0; i < Loaded; ++i)
            rows << QList<double>{1.7e9 + i, depth(i), depth(i), 40.0 + i % 13};
        appendWholeRows(table, rows);
        const QJsonObject sheet =
            sheetWith({{curveOf(tableColumn(table, "GR_API"), window > 0, window)}}, {{"sort_column", axis}});
        PlotEngine following(sheet);
        const PlotCurve& followed = following.sheet().columns.front().curves.front();
        const QPointF* first = &followed.points[0];
        for (int i = 0; i < 10; ++i) {
            const double md = depth(Loaded - RowsBack + i + 0.5);
            appendWholeRows(table, {{1.7e9 + Loaded + i, md, md, 70.0 + i}});
            // Each earlier insert shifts the rows after it by one, so the i-th new row lands at
            // Loaded − 50 + 2i + 1; for i = 1, row Loaded − 49 has moved to Loaded − 48 and the
            // new row follows it.
            QCOMPARE(table->value(Loaded - RowsBack + 2 * i + 1, 1), md);
            following.invalidateTrack(table->header().trackId);
        }
        const PlotEngine fresh(sheet);
        QCOMPARE(followed.points.size(), Loaded + 10);
        QCOMPARE(difference(following, fresh), QString());
        // The first point's address must not change: inserting the relogged rows may not move the
        // first block.
        QCOMPARE(&followed.points[0], first);
    }

    // A row appended to a long curve costs the row: the points before it stay
    // where they are (a full array would be copied whole, holding the row up).
    // The rows pass 131,072 points, where an array doubled from 16 grows.
    void appendedPointsLeaveTheOthersInPlace_data()
    {
        QTest::addColumn<int>("window");
        QTest::newRow("as read") << 0;
        QTest::newRow("smoothed") << 5;
    }

    void appendedPointsLeaveTheOthersInPlace()
    {
        QFETCH(int, window);
        // 100000 loaded plus 40000 appended one at a time gives 140000 points.
        constexpr int Loaded = 100000;
        constexpr int Appended = 40000;
        QList<QPointF> loaded;
        for (int i = 0; i < Loaded; ++i)
            loaded << QPointF(i % 97, i);
        PlotCurve curve;
        curve.setRawData(loaded, window);
        // The first, middle and last loaded points, whose addresses must not change.
        const QList<qsizetype> watched{0, Loaded / 2, Loaded - 1};
        QList<const QPointF*> places;
        for (qsizetype i : watched)
            places << &curve.points[i];
        for (int i = 0; i < Appended; ++i)
            curve.appendRawData({QPointF(i % 89, Loaded + i)}, window);
        QCOMPARE(curve.points.size(), Loaded + Appended);
        for (int k = 0; k < watched.size(); ++k)
            QVERIFY2(&curve.points[watched[k]] == places[k], qPrintable(QStringLiteral("point %1 moved").arg(watched[k])));
    }

    // A pen of no finite width marks no row where a change begins, not even for a row
    // that adds no point (its value absent): the whole document is painted again.
    void penOfNoFiniteWidthRepaintsEverything()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        const int track = table->header().trackId;
        QJsonObject curve = curveOf(tableColumn(table, "GR_API"));
        // An infinite pen width; the curve item otherwise as curveOf makes it.
        curve["pen"] = QJsonObject{{"width", std::numeric_limits<double>::infinity()}};
        PlotEngine following(sheetWith({{curve}}));
        appendWholeRows(table, {{1.7e9, 100, 100, 50}, {1.7e9 + 1, 101, 101, 60}});
        following.invalidateTrack(track);
        // This row adds no point, yet changedFrom must still be 0.
        appendWholeRows(table, {{1.7e9 + 2, 102, 102, MwdNullValue}});
        following.invalidateTrack(track);
        QCOMPARE(following.changedFrom(), 0);
    }

    void longStripKeepsItsLastPages()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        // 0 to 50000 m at 1:200 would be about 945000 pixels of data.
        appendRows(table, {{0.0, 1.0}, {50000.0, 2.0}});
        PlotEngine engine(sheetWith({{curveOf(tableColumn(table, "GR_API"))}}));
        const double ppu = engine.pixelsPerUnit();
        QCOMPARE(engine.endValue(), 50000.0);
        // The data is capped at 199 pages: 1122 × 199 = 223278 px, about 11815 m, so the start
        // moves to about 38185 m and the end stays 50000.
        QVERIFY(qAbs(engine.startValue() - (50000.0 - 1122.0 * 199 / ppu)) < 1e-6);
        QCOMPARE(engine.textStyle(PlotEngine::AxisStyle).blockHeight, 1122 * 199);
        // Header and repeated column headers add at most two pages to the 199.
        QVERIFY(engine.pageCount() <= 201);
        engine.beginUpdate(); // the first update after construction lays everything out again
        engine.endUpdate(0);
        const double cappedStart = engine.startValue();
        QCOMPARE(cappedStart, 50000.0 - 1122.0 * 199 / ppu);
        engine.setScale(1000); // a smaller scale keeps the moved start
        QCOMPARE(engine.startValue(), cappedStart);
        engine.invalidateTrack(table->header().trackId); // new data derives it again
        // After invalidateTrack the test expects the start of the data itself, 0, again.
        QCOMPARE(engine.startValue(), 0.0);
    }

    void updatesLayOutOnceAtTheOutermostEnd()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        appendRows(table, {{100.0, 1.0}, {300.0, 2.0}});
        PlotEngine engine(QJsonObject{});
        QSignalSpy changed(&engine, &PlotEngine::changed);
        // The updates are nested; only the outermost endUpdate may lay out and signal.
        engine.beginUpdate();
        engine.beginUpdate();
        engine.sheet().insert({0, PlotItemKey::None}, curveOf(tableColumn(table, "GR_API")));
        engine.endUpdate(PlotEngine::CurveData);
        // A scale change inside the update is also held back until the end.
        engine.setScale(500);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(engine.endValue(), 1000.0); // not laid out yet
        engine.endUpdate(0);
        QCOMPARE(changed.count(), 1);
        // The strip now follows the data, 100 to 300 m; 100 is already a multiple of five.
        QCOMPARE(engine.endValue(), 300.0);
        QCOMPARE(engine.startValue(), 100.0);
        // Pixels per metre at the new 1:500 scale.
        QVERIFY(qAbs(engine.pixelsPerUnit() - 96 / (500 * 0.0254)) < 1e-9);
    }

    void settersThatChangeNothingAreSilent()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        PlotEngine engine(sheetWith({{curveOf(tableColumn(table, "GR_API"))}}));
        QSignalSpy changed(&engine, &PlotEngine::changed);
        // 200 and axis 1 are already in effect, so neither setter signals.
        engine.setScale(200);
        engine.setSortColumn(1);
        engine.invalidateTrack(table->header().trackId + 1);
        QCOMPARE(changed.count(), 0);
        engine.invalidateTrack(table->header().trackId);
        QCOMPARE(changed.count(), 1);
        // A TVD axis shows the TVDSS axis, and the change signals once.
        engine.setSortColumn(2);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(engine.sortColumnName(), QStringLiteral("TVD"));
        QVERIFY(engine.tvdssAxisShown());
        // setSettings replaces the settings; a time axis hides TVDSS again.
        engine.setSettings(QJsonObject{{"sort_column", 0}});
        QCOMPARE(changed.count(), 3);
        QVERIFY(!engine.tvdssAxisShown());
        QCOMPARE(engine.settings().toObject().value("sort_column").toInt(), 0);
    }

    void hitTestAndItemRects()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API"), QStringLiteral("ROP")});
        const MwdParam gr = tableColumn(table, "GR_API");
        const MwdParam rop = tableColumn(table, "ROP");
        const PlotEngine engine(sheetWith({{curveOf(gr), curveOf(rop)}, {}}));
        const int h = lineSpacing(10);
        // Two curve items of two lines each plus half a line of margin above and below make five
        // lines.
        QCOMPARE(engine.textStyle(PlotEngine::ColumnHeaderStyle).blockHeight, 5 * h);
        // The column-header block ends where the header ends.
        const int blockTop = engine.headerHeight() - 5 * h;
        const PlotColumn& first = engine.sheet().columns[0];
        const int x = (first.left + first.right) / 2;
        using Key = PlotItemKey;
        // The block's top border row hits nothing.
        QCOMPARE(engine.hitTest({x, blockTop}), Key());
        // Curve 0 starts half a line below the top, curve 1 two lines further down; with h = 16,
        // curve 1 starts at blockTop + 40.
        QCOMPARE(engine.hitTest({x, blockTop + h / 2 + 1}), (Key{0, 0}));
        QCOMPARE(engine.hitTest({x, blockTop + h / 2 + 2 * h + 1}), (Key{0, 1}));
        // Below the last curve, and in the data area, a point hits the column with no item.
        QCOMPARE(engine.hitTest({x, blockTop + h / 2 + 4 * h + 1}), (Key{0, Key::None}));
        QCOMPARE(engine.hitTest({x, engine.headerHeight() + 500}), (Key{0, Key::None}));
        // Column border pixels and the axes hit nothing.
        QCOMPARE(engine.hitTest({first.left, blockTop + h}), Key());
        QCOMPARE(engine.hitTest({first.right, blockTop + h}), Key());
        QCOMPARE(engine.hitTest({engine.mainAxis().x0 + 2, blockTop + h}), Key());
        QCOMPARE(engine.itemRect({0, 1}), QRect(QPoint(first.left, blockTop + h / 2 + 2 * h), QSize(first.right - first.left + 1, 2 * h)));
        // A column's rect runs from the block's top to the header's bottom and, for the last
        // column, out to pixel 792.
        QCOMPARE(engine.itemRect({1, Key::None}),
                 QRect(QPoint(engine.sheet().columns[1].left, blockTop), QPoint(792, engine.headerHeight())));
        // A key past the last column gives an empty rect.
        QCOMPARE(engine.itemRect({2, 0}), QRect());
    }

    void filteredCurveIsSmoothedAndExported()
    {
        MwdTable* table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API"), QStringLiteral("ROP")});
        // Rows are MD, GR_API and ROP; GR_API smoothed over 3 gives (0 + 30 + 0) / 3 = 10 for the
        // middle row.
        appendRows(table, {{1000.0, 0.0, 1.0}, {1000.1, 30.0, 2.0}, {1000.2, 0.0, 3.0}});
        const MwdParam gr = tableColumn(table, "GR_API");
        const MwdParam rop = tableColumn(table, "ROP");
        const PlotEngine engine(sheetWith({{curveOf(gr, true, 3), curveOf(rop, true, 1)}, {curveOf(gr)}}));
        const PlotCurve& smoothed = engine.sheet().columns[0].curves[0];
        QCOMPARE(smoothed.points.size(), 3);
        QCOMPARE(smoothed.points[1].x(), 10.0);
        const std::unique_ptr<las::LasExport> exporter = engine.createLasExport();
        QStringList names;
        for (const MwdParam& p : exporter->curves())
            names << p.name;
        // MD, TVD and TVDSS lead the list, then each curve's column once, in sheet order; GR_API
        // is plotted twice but listed once.
        QCOMPARE(names, (QStringList{"MD", "TVD", "TVDSS", "GR_API", "ROP"}));
    }

    void pagedDeviceGivesItsResolution()
    {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("plot.pdf")));
        pdf.setResolution(300);
        pdf.setPageSize(QPageSize(QPageSize::A3));
        const QJsonObject stored{{"item", QJsonObject{{"name", "GR_API"}}}, {"dataPointSize", 3.0},
                                 {"pen", QJsonObject{{"color", "#102030"}}}};
        PlotEngine engine(sheetWith({{stored}}));
        // Returns true when the device changes and false when the same device is set again.
        QVERIFY(engine.setDevice(&pdf, true));
        const int dpi = pdf.physicalDpiY();
        QCOMPARE(engine.dpi(), dpi);
        // The page is the printable area of the device's A3 layout at its own resolution.
        QCOMPARE(engine.pageSize(), pdf.pageLayout().paintRectPixels(dpi).size());
        QVERIFY(engine.pageSize().width() > 793 * dpi / 96); // A3, not the sheet's A4
        QVERIFY(!engine.setDevice(&pdf, true));
        engine.layout(PlotEngine::Everything);
        // With 300 dpi, f is 3.125.
        const double f = dpi / 96.0; // pen widths are in 1/96 inch
        QCOMPARE(engine.borderPen().widthF(), 2.0 * f);
        QCOMPARE(engine.majorPen().widthF(), 1.0 * f);
        QCOMPARE(engine.minorPen().widthF(), 0.4 * f);
        QCOMPARE(engine.minorPen().style(), Qt::DotLine);
        const PlotCurve& curve = engine.sheet().columns[0].curves[0];
        QCOMPARE(curve.mainPen.widthF(), 1.5 * f);
        QCOMPARE(curve.wrapPen.widthF(), 0.75 * f);
        QCOMPARE(curve.wrapPen.style(), Qt::DotLine);
        // The point pen takes the sheet's dataPointSize of 3.
        QCOMPARE(curve.pointPen.widthF(), 3.0 * f);
        QCOMPARE(curve.mainPen.color(), QColor(0x10, 0x20, 0x30));
        QVERIFY(engine.textStyle(PlotEngine::AxisStyle).lineSpacing > lineSpacing(10)); // measured on the device
        // Back on the screen the page is the sheet's A4 at 96 dpi again.
        QVERIFY(engine.setDevice(nullptr, false));
        QCOMPARE(engine.pageSize(), QSize(793, 1122));
    }

private:
    std::unique_ptr<TempProject> m_project;
};

VELMORA_TEST_MAIN(PlotEngineTest)
#include "tst_plot_engine.moc"
