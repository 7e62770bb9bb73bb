// The plot view on a screen of device pixel ratio 2: its cached pages are
// painted at twice the page size in both directions.
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWidget.h"
#include "tests/logs/PlotViewFixture.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using namespace testsupport;

class PlotterWidgetHiDpiTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private slots:
    void pagesAtTheScreensRatio()
    {
        TempProject project;
        QVERIFY(project.isOpen());
        PlotterWidget view(sheetOf(addCaliperTable(), {"GR_API"}));
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.devicePixelRatio(), 2.0);
        const QImage frame = view.viewport()->grab().toImage();
        QCOMPARE(view.cachedPixmapSize(), view.engine()->pageSize() * 2);
        QCOMPARE(frame.size(), view.viewport()->size() * 2);
    }
};

VELMORA_TEST_MAIN(PlotterWidgetHiDpiTest)

#include "tst_plotter_widget_hidpi.moc"
