// The plot view over a real well: curves dropped in from the table views and
// dragged between plots, clicks on the main axis and on curve labels, and
// the pages it paints while scrolling.
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotSettingsDlg.h"
#include "logs/plot/PlotterWidget.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableView.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/logs/PlotViewFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingPaintDevice.h"
#include "tests/support/TestMain.h"

#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

constexpr auto None = PlotItemKey::None;

// Wraps the bytes under one MIME format in a fresh QMimeData, so a test can hand any payload, well
// formed or not, to dropAt; the caller owns the result.
std::unique_ptr<QMimeData> payload(const char* format, const QByteArray& bytes)
{
    auto data = std::make_unique<QMimeData>();
    data->setData(QLatin1String(format), bytes);
    return data;
}

// The two drag formats the view accepts: a column dragged out of a table view, and a curve dragged
// out of a plot view.
const char* const TableColumn = MwdTableView::ColumnMimeType;
const char* const Curve = PlotterWidget::CurveMimeType;

} // namespace

class PlotterWidgetTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every row of every test, so each one starts from a new temporary project holding
    // the caliper table; a failed check here stops that test before it builds a view.
    void init()
    {
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
        m_table = addCaliperTable();
        QVERIFY(m_table);
    }

    // The view is destroyed first, while the project whose table it was built from still exists.
    void cleanup()
    {
        m_view.reset();
        m_project.reset();
    }

    // A column dropped on a strip's free area goes to the end of that column's curves; dropped on
    // a curve label, it goes in front of that curve. With GR_API and ROP shown, WOB on ROP's label
    // (index 1) gives GR_API, WOB, ROP.
    void tableColumnDrops_data()
    {
        QTest::addColumn<bool>("onLabel");
        QTest::addColumn<QStringList>("curves");
        QTest::newRow("on the strip: appended") << false << QStringList{"GR_API", "ROP", "WOB"};
        QTest::newRow("on the second label: before it") << true << QStringList{"GR_API", "WOB", "ROP"};
    }

    void tableColumnDrops()
    {
        QFETCH(bool, onLabel);
        QFETCH(QStringList, curves);
        makeView({"GR_API", "ROP"});
        QSignalSpy changed(m_view->engine(), &PlotEngine::changed);
        const auto data = payload(TableColumn, tableColumnDrag(m_table, QStringLiteral("WOB")));
        const QPoint at = onLabel ? labelPoint(*m_view, 0, 1) : stripPoint(*m_view, 0);
        // No source widget is passed, as for a drag that comes from a table view and not from a
        // plot view; dropAt reports whether the drop was taken.
        QVERIFY(m_view->dropAt(data.get(), at, nullptr));
        QCOMPARE(curveNames(*m_view->engine(), 0), curves);
        // One drop gives exactly one change signal, whichever place it lands.
        QCOMPARE(changed.size(), 1);
        // Read at once: the new curve has its table's points.
        const PlotCurve& added = m_view->engine()->sheet().columns[0].curves[size_t(curves.indexOf("WOB"))];
        // The row is found by name because it sits at index 2 for a strip drop and at index 1 for
        // a label drop.
        QCOMPARE(added.points.size(), m_table->rowCount());
    }

    // A curve moved within its own column lands after the label it is dropped on. Dragging GR_API
    // (index 0) onto WOB (index 2) takes it out of GR_API, ROP, WOB and puts it after WOB, giving
    // ROP, WOB, GR_API. Dropping it onto ROP gives ROP, GR_API, WOB. A drop onto its own label is
    // refused and sends no signal.
    void curveDragsWithinOneView_data()
    {
        QTest::addColumn<int>("targetCurve"); // -1: the column's strip
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QStringList>("curves");
        QTest::newRow("onto the third label: after the second") << 2 << true << QStringList{"ROP", "WOB", "GR_API"};
        QTest::newRow("onto the second label: after it") << 1 << true << QStringList{"ROP", "GR_API", "WOB"};
        QTest::newRow("onto itself: nothing") << 0 << false << QStringList{"GR_API", "ROP", "WOB"};
        QTest::newRow("onto its own strip: to the end") << -1 << true << QStringList{"ROP", "WOB", "GR_API"};
    }

    void curveDragsWithinOneView()
    {
        QFETCH(int, targetCurve);
        QFETCH(bool, changes);
        QFETCH(QStringList, curves);
        makeView({"GR_API", "ROP", "WOB"});
        QSignalSpy changed(m_view->engine(), &PlotEngine::changed);
        const QPoint at = targetCurve < 0 ? stripPoint(*m_view, 0) : labelPoint(*m_view, 0, size_t(targetCurve));
        // The key is {column, curve}, here the first curve of the first column; the caller takes
        // ownership of the returned MIME data.
        std::unique_ptr<QMimeData> data(m_view->startCurveDrag({0, 0}));
        // The view itself is passed as the source, which marks the drag as coming from within this
        // view.
        QCOMPARE(m_view->dropAt(data.get(), at, m_view.get()), changes);
        QCOMPARE(curveNames(*m_view->engine(), 0), curves);
        QCOMPARE(changed.size(), changes ? 1 : 0);
    }

    void curveDraggedIntoAnotherViewIsCopied()
    {
        makeView({"GR_API", "ROP"});
        // The second view starts with an empty first column, so the dropped curve is the only one
        // in column 1.
        PlotterWidget other(sheetOf(m_table, {}));
        other.resize(800, 600);
        QSignalSpy sourceChanged(m_view->engine(), &PlotEngine::changed);
        std::unique_ptr<QMimeData> data(m_view->startCurveDrag({0, 1}));
        // With another view as the source, the drop copies: the curve appears in the target and
        // the source view keeps it and sends no change signal.
        QVERIFY(other.dropAt(data.get(), stripPoint(other, 1), m_view.get()));
        QCOMPARE(curveNames(*other.engine(), 1), QStringList{"ROP"});
        QCOMPARE(curveNames(*m_view->engine(), 0), (QStringList{"GR_API", "ROP"}));
        QCOMPARE(sourceChanged.size(), 0);
        // The copy has the same JSON as the curve it came from, so every setting travels with it.
        QCOMPARE(other.engine()->sheet().columns[1].curves[0].toJson(),
                 m_view->engine()->sheet().columns[0].curves[1].toJson());
    }

    void malformedDropsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QByteArray>("bytes");
        // This data function can run while no table is set yet, so it adds a caliper table itself
        // when m_table is empty. The bad payloads are built from a valid WOB column, with either
        // the column name or the table number changed to one that does not exist.
        const MwdParam wob = tableColumn(m_table ? m_table : addCaliperTable(), QStringLiteral("WOB"));
        MwdParam unknownColumn = wob;
        unknownColumn.name = QStringLiteral("NOPE");
        MwdParam unknownTable = wob;
        unknownTable.track = 9999;
        const auto compact = [](const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); };
        // The rows cover JSON that does not parse, JSON of the wrong kind, objects with missing or
        // unknown fields, and a format the view does not take.
        QTest::newRow("column: no JSON") << QByteArray(TableColumn) << QByteArray("{\"name\":\"WOB\"");
        QTest::newRow("column: an array") << QByteArray(TableColumn) << QByteArray("[1,2,3]");
        QTest::newRow("column: empty object") << QByteArray(TableColumn) << QByteArray("{}");
        QTest::newRow("column: not in its table") << QByteArray(TableColumn) << compact(unknownColumn.toJson());
        QTest::newRow("column: no such table") << QByteArray(TableColumn) << compact(unknownTable.toJson());
        QTest::newRow("curve: binary") << QByteArray(Curve) << QByteArray("\x00\xff\xfe", 3);
        QTest::newRow("curve: a number") << QByteArray(Curve) << QByteArray("42");
        QTest::newRow("curve: no item") << QByteArray(Curve) << QByteArray("{\"xauto\":false}");
        QTest::newRow("curve: not in its table")
            << QByteArray(Curve) << compact(QJsonObject{{"item", unknownColumn.toJson()}});
        QTest::newRow("other format") << QByteArray("text/plain") << QByteArray("WOB");
    }

    void malformedDropsChangeNothing()
    {
        QFETCH(QByteArray, format);
        QFETCH(QByteArray, bytes);
        makeView({"GR_API"});
        const QJsonValue before = m_view->engine()->settings();
        QSignalSpy changed(m_view->engine(), &PlotEngine::changed);
        const auto data = payload(format.constData(), bytes);
        // Each payload is tried on a strip, on a label and on a second strip, both with no source
        // view and with this view as the source, and every drop must be refused.
        for (const QPoint& at : {stripPoint(*m_view, 0), labelPoint(*m_view, 0, 0), stripPoint(*m_view, 1)}) {
            QVERIFY(!m_view->dropAt(data.get(), at, nullptr));
            QVERIFY(!m_view->dropAt(data.get(), at, m_view.get()));
        }
        // The whole plot, compared as JSON, is the same as before the attempts.
        QCOMPARE(m_view->engine()->settings(), before);
        QCOMPARE(changed.size(), 0);
    }

    void dropOutsideEveryColumnDoesNothing()
    {
        makeView({"GR_API"});
        const auto data = payload(TableColumn, tableColumnDrag(m_table, QStringLiteral("WOB")));
        // This point is 2 px inside the main axis and 40 px below the header, so it is in no curve
        // column and the drop is refused.
        const QPoint axis(m_view->engine()->mainAxis().x0 + 2, m_view->engine()->headerHeight() + 40);
        QVERIFY(!m_view->dropAt(data.get(), axis, nullptr));
        QCOMPARE(curveNames(*m_view->engine(), 0), QStringList{"GR_API"});
    }

    void clickOnTheStripReportsTheMainAxisValue()
    {
        makeView({"GR_API"});
        const PlotEngine* engine = m_view->engine();
        QCOMPARE(engine->sortColumn(), 1);
        int y = engine->headerHeight();
        // Walks down from the header one content pixel at a time to the first row whose axis value
        // reaches 1500, stopping at the foot of the plot.
        while (engine->valueAt(y) < 1500.0 && y < engine->totalSize().height())
            ++y;
        // Scrolls so that the row sits about 100 px below the top of the view. The scroll bar may
        // clamp the value, so the actual position is read back and used to map the row into
        // viewport coordinates.
        m_view->verticalScrollBar()->setValue(y - 100);
        const int scrolled = m_view->verticalScrollBar()->value();
        // The header must be scrolled out of sight, so the click lands on the data strip and not
        // on a header label.
        QVERIFY(scrolled > engine->headerHeight());
        QSignalSpy clicked(m_view.get(), &PlotterWidget::mainAxisClicked);
        const QPoint at(stripPoint(*m_view, 0).x(), y - scrolled);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(clicked.size(), 1);
        // The signal carries the sort column (1 here) and the axis value. The value may be off by
        // up to one pixel's worth of units: at 4 px per unit, it must fall within 0.25 of 1500.
        QCOMPARE(clicked[0][0].toInt(), 1);
        QVERIFY(std::abs(clicked[0][1].toDouble() - 1500.0) <= 1.0 / engine->pixelsPerUnit() + 1e-9);
    }

    void clickOnALabelOpensItsSettings()
    {
        makeView({"GR_API", "ROP"});
        QSignalSpy clicked(m_view.get(), &PlotterWidget::mainAxisClicked);
        PlotItemKey shown;
        // The settings dialog is modal, so the answer is queued before the click. It records which
        // curve the dialog opened on and then closes the dialog.
        m_modal.answerNext([&shown](QWidget* dialog) {
            auto* settings = qobject_cast<PlotSettingsDlg*>(dialog);
            if (settings)
                shown = settings->currentKey();
            dialog->close();
        });
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, labelPoint(*m_view, 0, 1));
        QVERIFY(m_modal.waitAllAnswered());
        // The label of the second curve in the first column opens the settings at key {0, 1}. That
        // click does not count as a click on the main axis, and once the dialog has closed the
        // view has no current item.
        QCOMPARE(shown, (PlotItemKey{0, 1}));
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(m_view->currentKey(), PlotItemKey{});
    }

    void contextMenu_data()
    {
        QTest::addColumn<bool>("onLabel");
        QTest::addColumn<QStringList>("entries");
        // Expected action texts, with the '&' mnemonic markers already removed.
        QTest::newRow("curve label") << true << QStringList{"Remove", "Settings..."};
        QTest::newRow("data strip") << false << QStringList{"Settings..."};
    }

    void contextMenu()
    {
        QFETCH(bool, onLabel);
        QFETCH(QStringList, entries);
        makeView({"GR_API", "ROP"});
        QStringList shown;
        // The popup is modal, so the answer is queued before the event is sent. It reads the
        // menu's action texts, drops the '&' mnemonic markers, and closes the menu.
        m_modal.answerNext([&shown](QWidget* popup) {
            for (const QAction* action : qobject_cast<QMenu*>(popup)->actions())
                shown << action->text().remove(u'&');
            popup->close();
        });
        const QPoint at = onLabel ? labelPoint(*m_view, 0, 0) : stripPoint(*m_view, 0);
        // The event is sent straight to the viewport, with its position in viewport coordinates
        // and the same point mapped to the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_view->viewport(), &event);
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(shown, entries);
    }

    void removeFromTheContextMenu()
    {
        makeView({"GR_API", "ROP"});
        QSignalSpy changed(m_view->engine(), &PlotEngine::changed);
        // Picks the Remove entry of the next menu that opens, which removes the curve whose label
        // was right-clicked.
        m_modal.triggerNextMenu({"Remove"});
        const QPoint at = labelPoint(*m_view, 0, 0);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, m_view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(m_view->viewport(), &event);
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(curveNames(*m_view->engine(), 0), QStringList{"ROP"});
        QCOMPARE(changed.size(), 1);
    }

    void mouseTrackingOnlyWhileTheHeaderShows()
    {
        makeView({"GR_API"});
        // The view is repainted before each check, so the tracking state read belongs to the
        // scroll position just painted.
        m_view->viewport()->repaint();
        QVERIFY(m_view->hasMouseTracking());
        // Scrolling 5 px past the header's height hides the header, and with it the labels that
        // hover would act on.
        m_view->verticalScrollBar()->setValue(m_view->engine()->headerHeight() + 5);
        m_view->viewport()->repaint();
        QVERIFY(!m_view->hasMouseTracking());
    }

    void scrollingAcrossAPageBorder()
    {
        makeView({"GR_API", "ROP"});
        const PlotEngine* engine = m_view->engine();
        const QSize page = engine->pageSize();
        // At least three pages are needed so that both page borders checked below exist, and a
        // view taller than 200 px can straddle a border by 120 px.
        QVERIFY(engine->pageCount() >= 3);
        const int viewHeight = m_view->viewport()->height();
        QVERIFY(viewHeight > 200);
        // Three pages, each as the engine paints it alone (antialiasing may
        // shade a pixel apart at another origin), one above the other.
        QImage pages(page.width(), 3 * page.height(), QImage::Format_RGB32);
        {
            QPainter stack(&pages);
            for (int p = 0; p < 3; ++p) {
                QImage single(page, QImage::Format_RGB32);
                single.fill(Qt::white);
                QPainter painter(&single);
                engine->paintPage(&painter, p, QPoint());
                painter.end();
                // Each page is painted alone at the origin and stacked at p × page height, giving
                // a reference for the plot as one long strip.
                stack.drawImage(0, p * page.height(), single);
            }
        }
        // Only the width that both the view and a page cover is compared.
        const int width = std::min(page.width(), m_view->viewport()->width());
        // The view tops tested are: 120 px above the first border, so that border is in view;
        // centred on the second border; and exactly on the first border. With a page 1000 px tall
        // and a 600 px view these are 880, 1700 and 1000.
        for (int top : {page.height() - 120, 2 * page.height() - viewHeight / 2, page.height()}) {
            m_view->verticalScrollBar()->setValue(top);
            // The grab is converted to the same format as the reference, so QCOMPARE compares
            // pixels and not formats.
            const QImage shown = m_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.copy(0, 0, width, viewHeight), pages.copy(0, top, width, viewHeight));
        }
    }

    // 1000 m at 1:50 is more paper than the page limit: the top of the view
    // says what is missing, as the printed plot does, where it would have begun.
    void stripCutByThePageLimitSaysSoOnScreen_data()
    {
        QTest::addColumn<double>("deepest");
        QTest::addColumn<bool>("cut");
        QTest::newRow("within the limit") << 1500.0 << false;
        QTest::newRow("beyond the limit") << 4500.0 << true;
    }

    void stripCutByThePageLimitSaysSoOnScreen()
    {
        QFETCH(double, deepest);
        QFETCH(bool, cut);
        // A row is added at the chosen depth, which sets how long the strip is at 1:50 and whether
        // it is cut.
        appendRows(m_table, {{deepest, 70.0, 20.0, 3.0}});
        QJsonObject sheet = sheetOf(m_table, {"GR_API"});
        sheet["scale"] = 50;
        makeView(sheet);
        const PlotEngine* engine = m_view->engine();
        RecordingPaintDevice recorded(engine->pageSize());
        {
            // The recording device keeps every text drawn, with its font, pen and baseline, so the
            // note can be found without reading pixels.
            QPainter painter(&recorded);
            engine->paintPage(&painter, 0, QPoint());
        }
        // The note is the bold red text; it may take more than one line.
        QStringList lines;
        QRect note;
        for (const RecordedText& text : recorded.engine()->texts) {
            if (!text.font.bold() || text.pen.color() != QColor(Qt::red))
                continue;
            lines << text.text;
            const QFontMetrics metrics(text.font);
            // Each line's box runs from its baseline minus the font ascent, as wide as the text's
            // advance, so the union covers the whole note even when it wraps.
            note |= QRect(text.baseline.toPoint() - QPoint(0, metrics.ascent()),
                          QSize(metrics.horizontalAdvance(text.text), metrics.height()));
        }
        // A note is drawn only when the plot is cut, and is absent when it is not.
        QCOMPARE(!lines.isEmpty(), cut);
        if (!cut)
            return;
        // 199 screen pages of A4 (1122 px at 96 dpi) at 1:50 show the last 2954 m of the 3500.
        QCOMPARE(lines.join(u' '), QStringLiteral("Plot cut short: first 547 m not drawn: page limit"));
        // At the top of the strip, whole within the left half of the page, which a
        // view docked beside the tables shows.
        QVERIFY(note.top() >= engine->headerHeight());
        // The note's right edge is printed on failure, to show how far it reaches.
        QVERIFY2(note.right() < engine->pageSize().width() / 2, qPrintable(QString::number(note.right())));

        // The view opens at the top, and shows the note there as the page has it.
        QCOMPARE(m_view->verticalScrollBar()->value(), 0);
        // The same first page is painted alone, as the pixel reference for what the view shows at
        // scroll position 0.
        QImage page(engine->pageSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            engine->paintPage(&painter, 0, QPoint());
        }
        // A 4 px margin on every side checks that the note's edges are also painted as on the
        // page, and the box must lie wholly within the viewport.
        const QRect around = note.adjusted(-4, -4, 4, 4);
        QVERIFY(m_view->viewport()->rect().contains(around));
        const QImage shown = m_view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.copy(around), page.copy(around));
    }

private:
    // Builds a sheet over the caliper table with the given curves in its first column.
    void makeView(const QStringList& firstColumn) { makeView(sheetOf(m_table, firstColumn)); }

    void makeView(const QJsonObject& sheet)
    {
        // The view gets a fixed size and is shown and painted once before returning, so label and
        // strip points are taken from a view that has been laid out and drawn.
        m_view = std::make_unique<PlotterWidget>(sheet);
        m_view->resize(900, 700);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->viewport()->repaint();
    }

    std::unique_ptr<TempProject> m_project;
    MwdTable* m_table = nullptr;
    std::unique_ptr<PlotterWidget> m_view;
    // Answers the dialogs and menus a test queues for it, in order, and reports when all of them
    // have been answered.
    ModalAnswerer m_modal;
};

// Registers this class with the shared test main, which runs its private slots as the tests.
VELMORA_TEST_MAIN(PlotterWidgetTest)
#include "tst_plotter_widget.moc"
