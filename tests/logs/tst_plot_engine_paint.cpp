/*
 * Checks what a PlotEngine, built from a JSON sheet over a temporary project with one logging
 * table, draws on its pages and writes to PDF. Each page is painted either into a
 * RecordingPaintDevice, which keeps the texts, lines and polylines for the checks, or into a white
 * QImage so pixels can be tested. Every slot gets a fresh project in init, and cleanup drops it
 * afterwards. describeWell reopens the project, so it must run before any rows are appended, and
 * the table pointer is looked up again. Helpers select recorded items by axis span, pen and row.
 */
#include "logs/plot/PlotEngine.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/PdfReader.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingPaintDevice.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>
#include <memory>

using namespace testsupport;

namespace {

// Starts from a copy of the settings and then sets "columns", so any columns in the settings are
// replaced. The list always holds two entries: the curves column and an empty object.
QJsonObject sheetOf(const QJsonArray& curves, const QJsonObject& settings = {})
{
    QJsonObject sheet = settings;
    sheet["columns"] = QJsonArray{QJsonObject{{"curves", curves}}, QJsonObject()};
    return sheet;
}

// What one page of the engine draws.
struct Page {
    QList<RecordedText> texts;
    QList<RecordedLine> lines;
    QList<RecordedPolyline> polylines;
};

// The first page painted into a white image of its size, as the screen gets it.
QImage paintedPage(const PlotEngine& engine)
{
    // The page is filled white first because a new QImage has undefined pixels. Without the fill,
    // pixel checks could count leftover memory as drawn colour.
    QImage image(engine.pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Only page 0 is painted, at the origin. Tests that need later pages go through paint()
    // instead.
    engine.paintPage(&painter, 0, QPoint());
    // Ending the painter here flushes all drawing into the image before it is returned by value.
    painter.end();
    return image;
}

// Records one page with a device the size of the engine's page. An index past the last page yields
// an empty Page, as onePageHasItsBottomEdge expects.
Page paint(const PlotEngine& engine, int page)
{
    RecordingPaintDevice device(engine.pageSize());
    {
        QPainter painter(&device);
        engine.paintPage(&painter, page, QPoint());
    }
    return {device.engine()->texts, device.engine()->lines, device.engine()->polylines};
}

// Keeps the draw order and any duplicates, because callers count how often a label occurs.
QStringList textsOf(const Page& page)
{
    QStringList texts;
    for (const RecordedText& text : page.texts)
        texts << text.text;
    return texts;
}

// Texts whose start lies inside the span, top to bottom.
QList<RecordedText> textsIn(const Page& page, const PlotEngine::Span& span)
{
    QList<RecordedText> texts;
    for (const RecordedText& text : page.texts) {
        // Only the baseline's x is tested, with both ends inclusive. Header captions above the
        // strip also pass, so callers drop them by y.
        if (text.baseline.x() >= span.x0 && text.baseline.x() <= span.x1)
            texts << text;
    }
    return texts;
}

// Returns the y of each line that has exactly this pen, is exactly horizontal and starts at x, in
// recorded order. Callers pass x 0, so only lines that begin at the page's left edge count.
QList<int> horizontalRows(const Page& page, const QPen& pen, int x)
{
    QList<int> rows;
    for (const RecordedLine& line : page.lines) {
        if (line.pen == pen && line.line.y1() == line.line.y2() && line.line.x1() == x)
            rows << line.line.y1();
    }
    return rows;
}

// True only for a border-pen line at row y that spans the whole page width, from 0 to width − 1.
// Shorter column borders at the same row do not match.
bool hasBorderRow(const Page& page, const PlotEngine& engine, int y)
{
    for (const RecordedLine& line : page.lines) {
        if (line.pen == engine.borderPen() && line.line.y1() == y && line.line.y2() == y
            && line.line.x1() == 0 && line.line.x2() == engine.pageSize().width() - 1)
            return true;
    }
    return false;
}

// Sets TZ and calls tzset so that C library local-time conversions follow the given zone while the
// object lives. The destructor restores the old value and unsets TZ when the old value was empty,
// so empty and unset are treated alike. Copying is deleted so the restore runs only once.
class TimeZone {
public:
    explicit TimeZone(const char* zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~TimeZone()
    {
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    QByteArray m_old;
};

} // namespace

// Painting of log plot pages and their output as PDF, over a real project file.
class PlotEnginePaintTest : public QObject {
    Q_OBJECT
private slots:
    // Every test starts from a new project with the table "Gamma" and its single column GR_API.
    // m_gr describes that column and feeds curve().
    void init()
    {
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
        m_table = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        QVERIFY(m_table);
        m_gr = tableColumn(m_table, QStringLiteral("GR_API"));
    }

    // Resetting here closes the project after each test. m_table dangles until the next init sets
    // it again.
    void cleanup() { m_project.reset(); }

    void reportTitle_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QString>("title");
        // Sort column 1 gives the MD title, 2 the TVD title and 0 the time title. Any other value,
        // such as 7, gets the 'Unsorted' title, and scale 500 shows as 1:500.
        QTest::newRow("MD") << 1 << "Measured Depth Report 1:500";
        QTest::newRow("TVD") << 2 << "Vertical Depth Report 1:500";
        QTest::newRow("time") << 0 << "Time Based Report 1:500";
        QTest::newRow("other") << 7 << "'Unsorted' Based Report 1:500";
    }

    void reportTitle()
    {
        QFETCH(int, sortColumn);
        QFETCH(QString, title);
        // The sheet has no curves and the table has no rows, yet the title is still painted on
        // page 0.
        const PlotEngine engine(sheetOf({}, {{"scale", 500}, {"sort_column", sortColumn}}));
        QCOMPARE(engine.reportTitle(), title);
        QVERIFY(textsOf(paint(engine, 0)).contains(title));
    }

    void onePageHasItsBottomEdge()
    {
        // Two rows only 10 m apart fit on one page at the default scale.
        appendRows(m_table, {{1000.0, 50.0}, {1010.0, 60.0}});
        const PlotEngine engine(sheetOf({curve()}));
        QCOMPARE(engine.pageCount(), 1);
        const Page page = paint(engine, 0);
        // The single page is also the last page, so its bottom row, height − 1, carries the
        // border.
        QVERIFY(hasBorderRow(page, engine, engine.pageSize().height() - 1));
        // The curve label appears exactly once, so a single page gets no repeated header block at
        // its foot.
        QCOMPARE(textsOf(page).count(QStringLiteral("GR.API")), 1);
        QVERIFY(textsOf(paint(engine, 1)).isEmpty()); // past the last page: nothing
    }

    void lastOfSeveralPagesRepeatsTheColumnHeaders()
    {
        // A 60 m span takes two pages at the default scale, as the next check confirms.
        appendRows(m_table, {{1000.0, 50.0}, {1060.0, 60.0}});
        const PlotEngine engine(sheetOf({curve()}));
        QCOMPARE(engine.pageCount(), 2);
        const int height = engine.pageSize().height();
        const int block = engine.textStyle(PlotEngine::ColumnHeaderStyle).blockHeight;
        const Page first = paint(engine, 0);
        // The first of several pages has no border on its bottom row.
        QVERIFY(!hasBorderRow(first, engine, height - 1));
        const Page last = paint(engine, 1);
        // The block stands on the page's bottom row: its top and bottom edges.
        QVERIFY(hasBorderRow(last, engine, height - 1 - block));
        QVERIFY(hasBorderRow(last, engine, height - 2));
        bool footLabel = false;
        for (const RecordedText& text : last.texts)
            footLabel |= text.text == QLatin1String("GR.API") && text.baseline.y() > height - 1 - block;
        QVERIFY(footLabel);
        // The report title is drawn on the first page only.
        QVERIFY(!textsOf(last).contains(engine.reportTitle()));
    }

    void mainAxisSteps_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("major");
        // Each major step is 20 mm of paper times the scale: 20 mm × 200 = 4 m, × 500 = 10 m and ×
        // 1000 = 20 m.
        QTest::newRow("1:200") << 200 << 4.0;
        QTest::newRow("1:500") << 500 << 10.0;
        QTest::newRow("1:1000") << 1000 << 20.0;
    }

    void mainAxisSteps()
    {
        QFETCH(int, scale);
        QFETCH(double, major);
        appendRows(m_table, {{1000.0, 50.0}, {1400.0, 60.0}});
        const PlotEngine engine(sheetOf({curve()}, {{"scale", scale}}));
        // Page 1 is used because 400 m of data at these scales fills more than one page.
        const Page page = paint(engine, 1);
        const double ppu = engine.pixelsPerUnit();
        // At 96 dpi, 20 mm is 20 / 25.4 × 96 ≈ 75.6 px. Both sides are rounded, so a major step
        // must come to 76 px.
        QCOMPARE(std::round(major * ppu), std::round(20 / 25.4 * 96)); // 20 mm of paper

        QList<double> labels;
        for (const RecordedText& text : textsIn(page, engine.mainAxis())) {
            bool number = false;
            // Texts that are not numbers, such as captions, are skipped.
            const double value = text.text.toDouble(&number);
            if (number)
                labels << value;
        }
        QVERIFY(labels.size() >= 3);
        for (qsizetype i = 1; i < labels.size(); ++i)
            QCOMPARE(labels[i] - labels[i - 1], major);

        const QList<int> majors = horizontalRows(page, engine.majorPen(), 0);
        const QList<int> minors = horizontalRows(page, engine.minorPen(), 0);
        QVERIFY(majors.size() >= 3);
        for (qsizetype i = 1; i < majors.size(); ++i)
            QVERIFY(std::abs(majors[i] - majors[i - 1] - major * ppu) <= 1);
        // Three minor lines between two major ones, a quarter step apart.
        const auto between = std::count_if(minors.begin(), minors.end(),
                                           [&](int y) { return y > majors[0] && y < majors[1]; });
        QCOMPARE(between, 3);
        // Page 0's strip covers (page height − header) / ppu units below startValue, so this is
        // the value at the top of page 1.
        const double page1Start = engine.startValue() + (engine.pageSize().height() - engine.headerHeight()) / ppu;
        // This is the smallest multiple of the step at or after the strip's start: with a start of
        // 1037.3 and a step of 10 it gives 1040.
        const double firstLabel = std::ceil(page1Start / major) * major;
        // The first major line on page 1 is expected at y = (firstLabel − page1Start) × ppu,
        // measured from the page's top. This holds only if page 1's strip starts at y 0, with no
        // header.
        QVERIFY(std::abs(majors.front() - (firstLabel - page1Start) * ppu) <= 1);
    }

    // TVDSS = altitude − TVD: at TVD 1000 and altitude 101.5 the round value −896 stands 2.5 m above.
    void tvdssLabelOnATvdPlot()
    {
        describeWell(QStringLiteral("F"), 101.5);
        // Whole rows hold time, MD, TVD and the gamma value. appendRows elsewhere supplies only a
        // depth and a value.
        appendWholeRows(m_table, {{1.7e9, 1010.0, 990.0, 50.0}, {1.7e9 + 60, 1030.0, 1010.0, 60.0}});
        const PlotEngine engine(sheetOf({curve()}, {{"sort_column", 2}}));
        // With sort column 2 the plot starts at the first row's TVD, 990, not at its MD.
        QCOMPARE(engine.startValue(), 990.0);
        const Page page = paint(engine, 0);
        QVERIFY(textsOf(page).contains(QStringLiteral("TVDSS")));
        const QList<RecordedText> tvd = textsIn(page, engine.mainAxis());
        const QList<RecordedText> tvdss = textsIn(page, engine.tvdssAxis());
        const auto at = [](const QList<RecordedText>& texts, const QString& text) {
            for (const RecordedText& t : texts) {
                if (t.text == text)
                    return t.baseline.y();
            }
            return -1.0;
        };
        QVERIFY(at(tvd, "1000") > 0);
        QVERIFY(at(tvdss, QStringLiteral("-896")) > 0);
        // TVDSS −896 lies at TVD 101.5 + 896 = 997.5, which is 2.5 m above TVD 1000. Hence the
        // offset is −2.5 m in pixels, truncated toward zero by the int cast.
        QCOMPARE(at(tvdss, QStringLiteral("-896")) - at(tvd, "1000"), double(int(-2.5 * engine.pixelsPerUnit())));
    }

    // The Report track ends at 1500 m: deeper MD labels get no TVDSS.
    void tvdssLabelsOfAnMdPlotEndWithTheTrack()
    {
        describeWell(QStringLiteral("F"), 100);
        // Both stations have 0 as their second value, so here TVD equals MD down to the track's
        // end at 1500.
        QVERIFY(setReportStations({{0.0, 0.0}, {1500.0, 0.0}}));
        // At 1:200 the major step is 4 m, so MD labels run 1480, 1484 and on to 1524.
        appendRows(m_table, {{1480.0, 50.0}, {1520.0, 60.0}});
        const PlotEngine engine(sheetOf({curve()}, {{"scale", 200}}));
        QVERIFY(engine.tvdssAxisShown());
        const Page page = paint(engine, 0);
        QStringList tvdss;
        for (const RecordedText& text : textsIn(page, engine.tvdssAxis())) {
            // Texts at or above the header height are the header's captions and are left out.
            if (text.baseline.y() > engine.headerHeight())
                tvdss << text.text;
        }
        QStringList mds;
        for (const RecordedText& text : textsIn(page, engine.mainAxis())) {
            if (text.text.toDouble() >= 1480)
                mds << text.text;
        }
        QVERIFY(mds.contains(QStringLiteral("1524")));
        // TVDSS = 100 − MD here: MD 1480 gives −1380 and MD 1500 gives −1400. The MD labels 1504
        // to 1524 lie past the track's end and get no TVDSS.
        QCOMPARE(tvdss.front(), QStringLiteral("-1380"));
        QCOMPARE(tvdss.back(), QStringLiteral("-1400"));
    }

    // TVDSS of an MD plot comes from the well path: its labels are rounded to
    // the axis' decimals (no -860.999 or 72.0001).
    void tvdssLabelsOfAnMdPlotAreRounded_data()
    {
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("pattern");
        // At 1:200 the step is 4 m, so labels are whole numbers. At 1:5 it is 20 mm × 5 = 0.1 m,
        // so labels have one decimal.
        QTest::newRow("1:200, 4 m steps") << 200 << "^-?\\d+$";
        QTest::newRow("1:5, 0.1 m steps") << 5 << "^-?\\d+\\.\\d$";
    }

    void tvdssLabelsOfAnMdPlotAreRounded()
    {
        QFETCH(int, scale);
        QFETCH(QString, pattern);
        describeWell(QStringLiteral("F"), 72);
        // The stations' non-zero second values make TVD differ from MD, so the TVDSS values
        // between stations are not round numbers.
        QVERIFY(setReportStations({{0.0, 0.0}, {1100.0, 5.0}, {1300.0, 10.0}}));
        appendRows(m_table, {{1101.0, 50.0}, {1240.0, 60.0}});
        const PlotEngine engine(sheetOf({curve()}, {{"scale", scale}}));
        QVERIFY(engine.tvdssAxisShown());
        QStringList tvdss;
        for (const RecordedText& text : textsIn(paint(engine, 0), engine.tvdssAxis())) {
            if (text.baseline.y() > engine.headerHeight())
                tvdss << text.text;
        }
        QVERIFY(tvdss.size() >= 3);
        const QRegularExpression rounded(pattern);
        for (const QString& text : tvdss)
            QVERIFY2(rounded.match(text).hasMatch(), qPrintable(tvdss.join(u'|')));
    }

    // The first line of the strip is a labelled one (the data start on a step):
    // its label is drawn inside the strip, not half under the header, on any kind of axis.
    void axisLabelsStayInsideTheStrip_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QString>("firstLabel");
        QTest::newRow("MD") << 1 << "1200";
        QTest::newRow("TVD") << 2 << "1200";
        // The time row names no expected first label. It checks only that the labels stay inside
        // the strip.
        QTest::newRow("time") << 0 << QString();
    }

    void axisLabelsStayInsideTheStrip()
    {
        QFETCH(int, sortColumn);
        QFETCH(QString, firstLabel);
        describeWell(QStringLiteral("F"), 100);
        QVERIFY(setReportStations({{0.0, 0.0}, {1500.0, 0.0}}));
        // 1200 m and a round time: both are on a major line at 1:200.
        appendWholeRows(m_table, {{1.7e9, 1200.0, 1200.0, 50.0}, {1.7e9 + 2000, 1300.0, 1300.0, 60.0}});
        const PlotEngine engine(sheetOf({curve()}, {{"scale", 200}, {"sort_column", sortColumn}}));
        const Page page = paint(engine, 0);
        QStringList labels;
        // Both the main axis and the TVDSS axis are checked.
        for (const PlotEngine::Span& span : {engine.mainAxis(), engine.tvdssAxis()}) {
            for (const RecordedText& text : textsIn(page, span)) {
                if (text.baseline.y() <= engine.headerHeight())
                    continue; // the captions of the column header block
                labels << text.text;
                // A label's top is its baseline minus its font's ascent. It may rise at most one
                // pixel above the header's bottom.
                const double top = text.baseline.y() - QFontMetricsF(text.font).ascent();
                QVERIFY2(top >= engine.headerHeight() - 1, qPrintable(text.text));
            }
        }
        QVERIFY(labels.size() >= 3);
        if (!firstLabel.isEmpty())
            QVERIFY2(labels.contains(firstLabel), qPrintable(labels.join(u'|')));
    }

    // Data that start below zero start the strip on the round value before
    // them: the first value is drawn on the strip, not over the header, and
    // the axis is lined from the strip's top, on screen and on paper.
    void negativeDataStartOnTheStrip_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        QTest::addColumn<int>("scale");
        QTest::addColumn<QString>("firstLabel"); // the first major line's label on the strip
        // The strip starts on the round value at or before the data. At 1:200 (4 m steps), −12 is
        // itself a multiple of 4, while −7.5 starts at −8. At 1:5 (0.1 m steps), −999.05 starts at
        // −999.1.
        QTest::newRow("-12 to 100") << -12.0 << 100.0 << 200 << "-12";
        QTest::newRow("-7.5 to -1") << -7.5 << -1.0 << 200 << "-8";
        QTest::newRow("-999.05 to -998.55 at 1:5") << -999.05 << -998.55 << 5 << "-999.1";
    }

    void negativeDataStartOnTheStrip()
    {
        QFETCH(double, first);
        QFETCH(double, last);
        QFETCH(int, scale);
        QFETCH(QString, firstLabel);
        // Rows closer than the gap, so that the curve is one line.
        QList<QList<double>> rows;
        // This gives 41 evenly spaced rows, with values cycling through 50 to 56.
        for (int i = 0; i <= 40; ++i)
            rows << QList<double>{first + (last - first) * i / 40, 50.0 + i % 7};
        appendRows(m_table, rows);
        PlotEngine engine(sheetOf({curve()}, {{"scale", scale}, {"tvdss_on_md", false}}));
        QVERIFY(engine.pageCount() >= 1);
        const Page page = paint(engine, 0);
        const QPen& pen = engine.sheet().columns[0].curves[0].mainPen;
        // Starts at the largest int so that the first matching polyline sets the minimum.
        int top = std::numeric_limits<int>::max();
        for (const RecordedPolyline& run : page.polylines) {
            if (run.pen == pen)
                top = std::min(top, run.points.boundingRect().top());
        }
        // The curve's topmost point must lie on the strip and within 5 units of depth below the
        // header.
        QVERIFY2(top >= engine.headerHeight() && top < engine.headerHeight() + 5 * engine.pixelsPerUnit(),
                 qPrintable(QString::number(top)));
        // The minor lines go on above the first major one, up to the strip's top:
        // major lines stand 20 mm of paper apart, with four minor steps between.
        const double minorPixels = 20 / 25.4 * engine.dpi() / 4;
        QList<int> ticks = horizontalRows(page, engine.minorPen(), 0) + horizontalRows(page, engine.majorPen(), 0);
        QVERIFY(!ticks.isEmpty());
        // The highest tick must lie within one minor step, plus a pixel, below the header. This
        // shows the lining starts at the strip's top and not at the first major line.
        QVERIFY2(*std::min_element(ticks.begin(), ticks.end()) <= engine.headerHeight() + minorPixels + 1,
                 qPrintable(QString::number(*std::min_element(ticks.begin(), ticks.end()) - engine.headerHeight())));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("plot.pdf"));
        QVERIFY(engine.exportPdf(file));
        // The PDF's text is read back so that the label is checked on paper as well as on screen.
        const QStringList words = pdfWords(file);
        QVERIFY2(words.contains(firstLabel), qPrintable(words.join(u' ')));
    }

    void wellInformation_data()
    {
        QTest::addColumn<double>("altitude");
        QTest::addColumn<QString>("text");
        // The altitude gets two decimals, right-aligned in six characters. So 1.5 gains a leading
        // space, while 123.40 and −12.00 fill the field.
        QTest::newRow("1.5") << 1.5 << " 1.50m";
        QTest::newRow("123.4") << 123.4 << "123.40m";
        QTest::newRow("below the sea") << -12.0 << "-12.00m";
    }

    void wellInformation()
    {
        QFETCH(double, altitude);
        QFETCH(QString, text);
        // The field name contains a literal %1, and the check below expects it drawn unchanged.
        describeWell(QStringLiteral("North %1"), altitude);
        const PlotEngine engine(sheetOf({curve()}));
        const QStringList texts = textsOf(paint(engine, 0));
        // The customer name, the pad and the well name come from describeWell and its fixture.
        // Each label is checked as a separate text.
        for (const char* label : {"Customer:", "Field:", "Pad:", "Well:", "Altitude:", "Acme", "North %1", "Pad2", "15/9"})
            QVERIFY2(texts.contains(QLatin1String(label)), label);
        QVERIFY2(texts.contains(text), qPrintable(texts.join(u'|')));
    }

    void curveLabels_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("label");
        QTest::newRow("unit") << "API" << "GR.API";
        QTest::newRow("no unit") << "" << "GR.";
    }

    void curveLabels()
    {
        QFETCH(QString, unit);
        QFETCH(QString, label);
        QJsonObject item = m_gr.toJson();
        // The unit is set on a copy of the column's JSON. The label becomes name, dot, unit, so an
        // empty unit leaves "GR.".
        item["las_unit"] = unit;
        QJsonObject withUnit = curve();
        withUnit["item"] = item;
        // xauto is off, so the fixed scale 0.5 to 150 is what the header shows.
        withUnit["xauto"] = false;
        withUnit["xmin"] = 0.5;
        withUnit["xmax"] = 150.0;
        withUnit["pen"] = QJsonObject{{"color", "#204060"}};
        const PlotEngine engine(sheetOf({withUnit}));
        const Page page = paint(engine, 0);
        QStringList labels;
        for (const RecordedText& text : page.texts) {
            // Only texts drawn in the curve's colour are kept, which are the scale ends and the
            // curve label, in drawing order.
            if (text.pen.color() == QColor(0x20, 0x40, 0x60))
                labels << text.text;
        }
        QCOMPARE(labels, (QStringList{"150", "0.5", label}));
    }

    void timeLabelsAreLocal_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("clock");
        // 2024-03-05 14:20:00 UTC; 2024-07-05 14:20:00 UTC
        QTest::newRow("UTC") << QByteArray("UTC") << qint64(1709648400) << "05 Mar" << "14:20:00";
        // Berlin is an hour ahead of UTC in winter and two hours ahead in summer, so 14:20 UTC
        // reads 15:20 and 16:20.
        QTest::newRow("winter in Berlin") << QByteArray("Europe/Berlin") << qint64(1709648400) << "05 Mar" << "15:20:00";
        QTest::newRow("summer in Berlin") << QByteArray("Europe/Berlin") << qint64(1720189200) << "05 Jul" << "16:20:00";
    }

    void timeLabelsAreLocal()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, time);
        QFETCH(QString, day);
        QFETCH(QString, clock);
        // The zone stays set for the whole test, including painting, and is restored when the test
        // returns.
        const TimeZone local(zone.constData());
        appendWholeRows(m_table, {{double(time), 1000.0, 1000.0, 50.0}, {double(time) + 600, 1001.0, 1001.0, 60.0}});
        // 1:100: one second takes 1/100 m of paper, a major line every 2 s.
        const PlotEngine engine(sheetOf({curve()}, {{"sort_column", 0}, {"scale", 100}}));
        QVERIFY(!engine.tvdssAxisShown());
        const Page page = paint(engine, 0);
        QStringList labels;
        for (const RecordedText& text : textsIn(page, engine.mainAxis()))
            labels << text.text;
        const qsizetype at = labels.indexOf(clock);
        // The index must be above 0, because the label before the clock time has to be the day.
        QVERIFY2(at > 0, qPrintable(labels.join(u'|')));
        QCOMPARE(labels[at - 1], day);
        QVERIFY(!textsOf(page).contains(QStringLiteral("TVDSS")));
    }

    void renderLeavesTheScreenLayout()
    {
        appendRows(m_table, {{1000.0, 50.0}, {1150.0, 60.0}});
        PlotEngine engine(sheetOf({curve()}));
        const QSize pageSize = engine.pageSize();
        const int pages = engine.pageCount();
        const int header = engine.headerHeight();
        const double ppu = engine.pixelsPerUnit();
        // The spy shows whether rendering to the printer device emitted changed.
        QSignalSpy changed(&engine, &PlotEngine::changed);
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("plot.pdf")));
        // At 300 dpi the printer differs from the screen's 96. After render, every screen layout
        // value must be as it was before.
        pdf.setResolution(300);
        QVERIFY(engine.render(&pdf));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(engine.pageSize(), pageSize);
        QCOMPARE(engine.pageCount(), pages);
        QCOMPARE(engine.headerHeight(), header);
        QCOMPARE(engine.pixelsPerUnit(), ppu);
        QCOMPARE(engine.dpi(), 96);
    }

    void exportPdfReportsTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        QTest::newRow("written") << "plot.pdf" << true;
        // A parent folder that does not exist makes export fail.
        QTest::newRow("folder missing") << "missing/plot.pdf" << false;
        // An existing folder at the file's path also makes export fail.
        QTest::newRow("a folder in the way") << "folder" << false;
    }

    void exportPdfReportsTheFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        appendRows(m_table, {{1000.0, 50.0}, {1010.0, 60.0}});
        PlotEngine engine(sheetOf({curve()}));
        QTemporaryDir dir;
        // This folder exists in every row, but only the last row names it as the file.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        const QString file = dir.filePath(name);
        QCOMPARE(engine.exportPdf(file), written);
        if (written) {
            QFile pdf(file);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            // A written file must start with the PDF header bytes.
            QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        }
        // Export leaves the engine at screen resolution.
        QCOMPARE(engine.dpi(), 96);
    }

    // PDF and print are vector output and get no shortcut of the screen's:
    // a curve of many points a pixel row reaches the device whole, in order.
    void vectorPageHoldsEveryPoint()
    {
        constexpr int Count = 2000;
        QList<QList<double>> rows;
        // These are 2000 rows 0.01 m apart, alternating between 10 and 90, so many points fall on
        // each pixel row.
        for (int i = 0; i < Count; ++i)
            rows << QList<double>{1000.0 + i * 0.01, i % 2 ? 90.0 : 10.0};
        appendRows(m_table, rows);
        const PlotEngine engine(sheetOf({curve()}));
        QCOMPARE(engine.pageCount(), 1);
        const QPen& pen = engine.sheet().columns[0].curves[0].mainPen;
        QPolygon joined;
        for (const RecordedPolyline& run : paint(engine, 0).polylines) {
            if (run.pen != pen)
                continue;
            // Each run goes on from the last one's end.
            if (!joined.isEmpty()) {
                QCOMPARE(run.points.front(), joined.back());
                // Each run begins at the previous run's end point, so that shared point is dropped
                // once to count every point only once.
                joined.removeLast();
            }
            joined += run.points;
        }
        // The count must equal the row count, so no point was merged or dropped.
        QCOMPARE(joined.size(), Count);
        for (int i = 1; i < Count; ++i)
            QVERIFY(joined[i].x() != joined[i - 1].x() && joined[i].y() >= joined[i - 1].y());
    }

    // The same page painted into a real image at screen resolution: lines and the curve show.
    void paintsAPageIntoAnImage()
    {
        appendRows(m_table, {{1000.0, 50.0}, {1005.0, 60.0}, {1010.0, 55.0}});
        QJsonObject red = curve();
        red["pen"] = QJsonObject{{"color", "#ff0000"}, {"width", 2.0}};
        const PlotEngine engine(sheetOf({red}));
        const QImage image = paintedPage(engine);
        const PlotColumn& column = engine.sheet().columns[0];
        // Scans across the curve's column, on the row 5 units of depth below the strip's top, for
        // strongly red pixels.
        const int y = engine.headerHeight() + int(5 * engine.pixelsPerUnit());
        int red_pixels = 0;
        for (int x = column.left; x <= column.right; ++x)
            red_pixels += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 80;
        QVERIFY(red_pixels > 0);
    }

    // A stored dotted pen of next to no width or of no finite width, where the
    // curve wraps past its scale, draws the curve a pixel wide: its pattern,
    // scaled by the width, left the curve unseen or hung the window.
    void patternedPenOfNoWidthPaints_data()
    {
        QTest::addColumn<double>("width");
        QTest::newRow("1e-300") << 1e-300;
        QTest::newRow("a billionth") << 1e-9;
        QTest::newRow("below zero") << -4.0;
        QTest::newRow("infinite") << qInf();
    }

    void patternedPenOfNoWidthPaints()
    {
        QFETCH(double, width);
        // Values of 480 and 530 lie far outside the fixed 0 to 100 scale, so the curve wraps past
        // it.
        appendRows(m_table, {{1000.0, 50.0}, {1005.0, 480.0}, {1010.0, 55.0}, {1015.0, 530.0}});
        QJsonObject thin = curve();
        thin["pen"] = QJsonObject{{"color", "#ff0000"}, {"width", width}, {"style", int(Qt::DotLine)}};
        thin["xauto"] = false;
        thin["xmin"] = 0.0;
        thin["xmax"] = 100.0;
        const PlotEngine engine(sheetOf({thin}));
        const QImage image = paintedPage(engine);
        const PlotColumn& column = engine.sheet().columns[0];
        int reddish = 0;
        for (int y = engine.headerHeight(); y < image.height(); ++y) {
            for (int x = column.left; x <= column.right; ++x)
                reddish += image.pixelColor(x, y).red() > 200 && image.pixelColor(x, y).green() < 150;
        }
        QVERIFY(reddish > 0);
    }

private:
    // Reopens the project: the table is looked up again.
    void describeWell(const QString& field, double altitude)
    {
        // The project is reopened, so the old m_table must not be used. It is fetched again
        // through the column's track.
        QVERIFY(describeLogWell(field, QStringLiteral("Pad2"), QStringLiteral("15/9"), altitude));
        m_table = MwdTables::instance()->table(m_gr.track);
        QVERIFY(m_table);
    }

    // Only the item is given, so every other curve setting takes the engine's default.
    QJsonObject curve() const { return {{"item", m_gr.toJson()}}; }

    std::unique_ptr<TempProject> m_project;
    // Set in init and in describeWell. It becomes invalid when the project is reset or reopened.
    MwdTable* m_table = nullptr;
    MwdParam m_gr;
};

VELMORA_TEST_MAIN(PlotEnginePaintTest)
#include "tst_plot_engine_paint.moc"
