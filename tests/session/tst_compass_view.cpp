// The tool-face compass: how tool faces are kept on the rings, the cells'
// one-second rule, batches, the layout for a size and the menu's settings.
#include "session/CompassView.h"

#include "base/Settings.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/TestMain.h"

#include <QContextMenuEvent>
#include <QSettings>
#include <QtTest>

using testsupport::ManualSessionClock;
using testsupport::ModalAnswerer;

namespace {

// Ids given to setValue: kInc feeds the inclination row, and the other three are tool face kinds
// whose entries start at 0, 8192 and 16384.
constexpr int kInc = 0;
constexpr int kGhs = 8;
constexpr int kMhs = 9;
constexpr int kRssTf = 263;

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    // Counts the Paint events the filter sees; returning false lets every event through to the
    // widget.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Shown, its first paints over, the count back at 0.
void shownAndPainted(CompassView& view, PaintCounter& counter)
{
    // After exposure and a first paint, a 100 ms wait lets follow-up paints land before the count
    // is zeroed, so tests see only the paints they cause.
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(counter.paints > 0);
    QTest::qWait(100);
    counter.paints = 0;
}

void openMenu(CompassView& view)
{
    // A mouse context-menu event at (20, 20) opens the view's menu as a right click would; the
    // answerer then picks the entry.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), view.mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(&view, &event);
}

} // namespace

class CompassViewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void toolFaceEncoding_data();
    void toolFaceEncoding();
    void historyOrder_data();
    void historyOrder();
    void sameValueWithinASecondKeepsItsTime();
    void sizeGivesRingsCellsAndFonts();
    void firstPaintShowsNothingYet();
    void absentToolFaceEntersAsZero();
    void batchHoldsRepaintsUntilItsEnd();
    void endWithoutBeginRepaints();
    void depthCellColouredBySlips_data();
    void depthCellColouredBySlips();
    void menusWriteTheirSettings_data();
    void menusWriteTheirSettings();
    void targetChangedByItsDialog();
};

void CompassViewTest::init()
{
    // Settings are cleared so every view starts from the defaults.
    QSettings().clear();
}

void CompassViewTest::toolFaceEncoding_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("shown");
    // An entry is the kind's base plus the angle in sixteenths of a degree, rounded: 45.03 × 16 =
    // 720.48 gives 720, and MHS 10° gives 8192 + 160.
    QTest::newRow("GHS 45.03") << kGhs << 45.03 << 720 << kGhs << 45.0;
    QTest::newRow("MHS 10") << kMhs << 10.0 << 8352 << kMhs << 10.0;
    QTest::newRow("rss_TF 10") << kRssTf << 10.0 << 16544 << kRssTf << 10.0;
    // 0.03125 × 16 = 0.5 rounds up to 1, which reads back as 0.0625°.
    QTest::newRow("half a sixteenth rounds up") << kGhs << 0.03125 << 1 << kGhs << 0.0625;
    // Outside [0, 360) an angle would read back as another kind.
    QTest::newRow("negative rss_TF") << kRssTf << -10.0 << 16384 + 5600 << kRssTf << 350.0;
    // Angles are wrapped first: -10° becomes 350° (5600), 512° becomes 152° (2432) and 720°
    // becomes 0.
    QTest::newRow("MHS of 512") << kMhs << 512.0 << 8192 + 2432 << kMhs << 152.0;
    QTest::newRow("GHS of 720") << kGhs << 720.0 << 0 << kGhs << 0.0;
    // The absent value -999.25, NaN and infinity all enter as 0, which reads back as GHS at 0°
    // whatever kind was given.
    QTest::newRow("absent") << kMhs << -999.25 << 0 << kGhs << 0.0;
    QTest::newRow("not a number") << kRssTf << qQNaN() << 0 << kGhs << 0.0;
    QTest::newRow("infinite") << kGhs << qInf() << 0 << kGhs << 0.0;
}

void CompassViewTest::toolFaceEncoding()
{
    QFETCH(int, id);
    QFETCH(double, angle);
    QFETCH(int, entry);
    QFETCH(int, kind);
    QFETCH(double, shown);
    CompassView view;
    view.setValue(id, angle);
    // With the default order the newest entry is the last of the six.
    QCOMPARE(view.history().back(), entry);
    QCOMPARE(CompassView::entryKind(entry), kind);
    QCOMPARE(CompassView::entryAngle(entry), shown);
}

void CompassViewTest::historyOrder_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("history");
    // The values 1°, 2° and 3° become 16, 32 and 48 and fill the newest three of six places, at
    // the end or, with order 1, at the front; the rest stay 0.
    QTest::newRow("newest inside") << 0 << QList<int>{0, 0, 0, 16, 32, 48};
    QTest::newRow("newest outside") << 1 << QList<int>{48, 32, 16, 0, 0, 0};
}

void CompassViewTest::historyOrder()
{
    QFETCH(int, order);
    QFETCH(QList<int>, history);
    setSettingValue("gui/compass/tf_order", order);
    CompassView view;
    for (double angle : {1.0, 2.0, 3.0})
        view.setValue(kGhs, angle);
    QCOMPARE(QList<int>(view.history().begin(), view.history().end()), history);
    // The row shows the latest value whatever the order.
    QCOMPARE(view.row(CompassView::ToolFaceRow).value, 3.0);
}

void CompassViewTest::sameValueWithinASecondKeepsItsTime()
{
    auto clock = std::make_shared<ManualSessionClock>();
    CompassView view(nullptr, clock);
    view.setValue(kInc, 45.0);
    const QTime first = view.row(CompassView::IncRow).time;
    QVERIFY(first.isValid());
    // The same value 999 ms later keeps the first time; at the full second the row takes the new
    // time, one second on.
    clock->advance(std::chrono::milliseconds(999));
    view.setValue(kInc, 45.0);
    QCOMPARE(view.row(CompassView::IncRow).time, first);
    clock->advance(std::chrono::milliseconds(1));
    view.setValue(kInc, 45.0);
    QCOMPARE(view.row(CompassView::IncRow).time, first.addSecs(1));
    // Another value is taken at once.
    view.setValue(kInc, 45.5);
    QCOMPARE(view.row(CompassView::IncRow).value, 45.5);
}

void CompassViewTest::sizeGivesRingsCellsAndFonts()
{
    CompassView view;
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const CompassGeometry geometry = view.geometry();
    // For 400 × 300 the shorter side, 300, rules: the radii 135 and 45 leave 90 pixels, six rings
    // of 15, and the size hint is that square.
    QCOMPARE(geometry.ringWidth, 15.0);
    QCOMPARE(geometry.outerRadius, 135);
    QCOMPARE(geometry.innerRadius, 45);
    QCOMPARE(geometry.cellSize, 54);
    QCOMPARE(geometry.captionPixels, 9);
    QCOMPARE(geometry.valuePixels, 13);
    QCOMPARE(view.sizeHint(), QSize(300, 300));
}

void CompassViewTest::firstPaintShowsNothingYet()
{
    CompassView view;
    view.resize(400, 400);
    // grab paints the unshown widget before any value has come in.
    const QImage image = view.grab().toImage();
    QVERIFY(!image.isNull());
    for (int row = 0; row < CompassView::RowCount; ++row)
        QCOMPARE(view.row(row).valueText(), QStringLiteral("---"));
    for (int entry : view.history())
        QCOMPARE(entry, 0);
    // Before any tool face arrives the caption is GHS.
    QCOMPARE(view.row(CompassView::ToolFaceRow).caption, QStringLiteral("GHS"));
}

void CompassViewTest::absentToolFaceEntersAsZero()
{
    CompassView view;
    view.setValue(kRssTf, 120.0);
    view.setValue(kMhs, -999.25);
    // rss_TF 120° is 16384 + 120 × 16 = 16384 + 1920; the absent MHS after it enters as 0 yet
    // still sets the caption to MHS, with no value shown.
    QCOMPARE(view.history()[4], 16384 + 1920);
    QCOMPARE(view.history()[5], 0);
    QCOMPARE(view.row(CompassView::ToolFaceRow).caption, QStringLiteral("MHS"));
    QCOMPARE(view.row(CompassView::ToolFaceRow).valueText(), QStringLiteral("---"));
}

void CompassViewTest::batchHoldsRepaintsUntilItsEnd()
{
    CompassView view;
    PaintCounter counter(&view);
    shownAndPainted(view, counter);
    // Batches nest: after two begins one end still holds the repaint, and only the second end
    // repaints and brings the depth back to 0.
    view.beginUpdate();
    view.beginUpdate();
    view.setValue(kGhs, 10.0);
    view.setValue(kInc, 5.0);
    view.endUpdate();
    QTest::qWait(50);
    QCOMPARE(counter.paints, 0);
    view.endUpdate();
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(view.batchDepth(), 0);
}

void CompassViewTest::endWithoutBeginRepaints()
{
    CompassView view;
    PaintCounter counter(&view);
    shownAndPainted(view, counter);
    // An end with no batch open repaints at once and leaves the depth at 0, not -1, so the next
    // begin makes it 1.
    view.endUpdate();
    QTRY_VERIFY(counter.paints > 0);
    QCOMPARE(view.batchDepth(), 0);
    // A later batch still holds its repaints.
    view.beginUpdate();
    QCOMPARE(view.batchDepth(), 1);
}

void CompassViewTest::depthCellColouredBySlips_data()
{
    QTest::addColumn<bool>("slipsIn");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("slips in") << true << QColor(Qt::red);
    QTest::newRow("slips out") << false << QColor(Qt::green);
}

void CompassViewTest::depthCellColouredBySlips()
{
    QFETCH(bool, slipsIn);
    QFETCH(QColor, colour);
    CompassView view;
    // The depth cell is grey until a depth arrives.
    QCOMPARE(view.row(CompassView::DepthRow).pen.color(), QColor(Qt::gray));
    view.setDepth(1000.0, slipsIn);
    QCOMPARE(view.row(CompassView::DepthRow).valueText(), QStringLiteral("1000.0"));
    QCOMPARE(view.row(CompassView::DepthRow).pen.color(), colour);
    view.resize(400, 400);
    const QImage image = view.grab().toImage();
    // The cell at the top left holds the value's colour.
    const CompassGeometry geometry = view.geometry();
    // The cell lies top left of the 400 × 400 picture, the outer radius plus 10 and 15 pixels from
    // the centre (200, 200); one pixel of the pen colour in it is enough.
    const QRect cell(200 - 10 - geometry.outerRadius, 200 - 15 - geometry.outerRadius, geometry.cellSize, geometry.cellSize);
    bool found = false;
    for (int y = cell.top(); y <= cell.bottom() && !found; ++y)
        for (int x = cell.left(); x <= cell.right() && !found; ++x)
            found = image.pixelColor(x, y) == colour;
    QVERIFY(found);
}

void CompassViewTest::menusWriteTheirSettings_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("order") << QStringList{"Tool Face Update Order", "Outer to Inner (Newest to Oldest)"}
                           << "gui/compass/tf_order" << QVariant(1);
    QTest::newRow("draw type") << QStringList{"Draw type of Tool Face Angle", "Mark"} << "gui/compass/draw_type"
                               << QVariant(1);
    QTest::newRow("target shown") << QStringList{"Toolface target", "Show"} << "gui/compass/tf_target/visible"
                                  << QVariant(true);
}

void CompassViewTest::menusWriteTheirSettings()
{
    QFETCH(QStringList, path);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    {
        CompassView view;
        ModalAnswerer answers;
        // The answerer is armed with the menu path before the menu opens.
        answers.triggerNextMenu(path);
        openMenu(view);
        QVERIFY(answers.waitAllAnswered());
        // Compared as text, since the stored value may come back as a string or a number.
        QCOMPARE(settingValue(key.toLatin1()).toString(), stored.toString());
        // The picture follows at once, in either drawing.
        view.resize(300, 300);
        QVERIFY(!view.grab().isNull());
    }
    // A new view starts with it.
    CompassView again;
    // A fresh view reads the stored settings, so only the one the menu changed differs from the
    // defaults.
    QCOMPARE(again.toolFaceOrder(), key.endsWith("tf_order") ? 1 : 0);
    QCOMPARE(again.drawType(), key.endsWith("draw_type") ? 1 : 0);
    QCOMPARE(again.targetVisible(), key.endsWith("visible"));
}

void CompassViewTest::targetChangedByItsDialog()
{
    CompassView view;
    ModalAnswerer answers;
    // The entry's text shows the current target, 0° after the settings were cleared; the dialog is
    // answered with 123.45.
    answers.triggerNextMenu({"Toolface target", "Change (0°)..."});
    answers.acceptNextInput(QStringLiteral("123.45"));
    openMenu(view);
    QVERIFY(answers.waitAllAnswered());
    QCOMPARE(view.target(), 123.45);
    // The new target is both applied and stored.
    QCOMPARE(settingValue("gui/compass/tf_target/value").toDouble(), 123.45);
}

VELMORA_TEST_MAIN(CompassViewTest)
#include "tst_compass_view.moc"
