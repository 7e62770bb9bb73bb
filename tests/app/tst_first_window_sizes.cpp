// The first size of the windows that keep their geometry: without a stored
// one, each shows its content without scrolling on a 1280×800 screen; a
// stored geometry still wins.
#include "comm/QMixTermDlg.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "logs/LwdMainWindow.h"
#include "logs/plot/PlotterWindow.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MemView.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"
#include "wellpath/gui/wpMainWindow.h"

#include <QApplication>
#include <QDockWidget>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryFile>
#include <QtTest>

#include <functional>
#include <memory>

using testsupport::TempProject;

using WindowFactory = std::function<QWidget*()>;
Q_DECLARE_METATYPE(WindowFactory)

namespace {

const QSize ScreenSize(1280, 800);

// Scroll areas that are no item or text views: forms and docks.
QStringList scrollingAreas(const QWidget& window)
{
    QStringList scrolling;
    for (const QScrollArea* area : window.findChildren<QScrollArea*>()) {
        if (area->isVisible() && (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible()))
            scrolling << area->objectName();
    }
    return scrolling;
}

// Docked widgets smaller than their own hint cut off their tool bars.
QStringList squeezedDocks(const QWidget& window)
{
    QStringList squeezed;
    for (const QDockWidget* dock : window.findChildren<QDockWidget*>()) {
        const QWidget* content = dock->widget();
        if (content && content->isVisible() && content->height() < content->minimumSizeHint().height())
            squeezed << dock->objectName();
        if (auto* plot = qobject_cast<const PlotterWindow*>(content); plot && plot->height() < plot->sizeHint().height() / 2)
            squeezed << dock->objectName();
    }
    return squeezed;
}

} // namespace

class FirstWindowSizesTest : public QObject {
    Q_OBJECT
public:
    // The offscreen screen is 800×600 unless told otherwise: a rig laptop's 1280×800 here.
    static void initMain()
    {
        static QTemporaryFile config;
        if (!config.open())
            qFatal("no temporary file for the screen configuration");
        config.write(R"({"screens": [{"name": "rig", "x": 0, "y": 0, "width": 1280, "height": 800,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    }

private slots:
    void init()
    {
        QSettings().clear();
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    void cleanup() { m_project.reset(); }

    void firstSizeShowsTheContent_data()
    {
        QTest::addColumn<WindowFactory>("make");
        QTest::addColumn<QSize>("least");
        QTest::newRow("Directional") << WindowFactory([] { return new wpMainWindow; }) << QSize(800, 560);
        QTest::newRow("Logging While Drilling") << WindowFactory([] { return new LwdMainWindow; }) << QSize(900, 600);
        QTest::newRow("tool terminal") << WindowFactory([] { return new QMixTermDlg; }) << QSize(560, 400);
        QTest::newRow("MWD Configuration") << WindowFactory([] { return new MwdToolConfigDlg; }) << QSize(400, 300);
        QTest::newRow("memory viewer")
            << WindowFactory([] { return new memutil::MemView(std::make_shared<memutil::DownholeMemory>()); })
            << QSize(800, 500);
    }

    void firstSizeShowsTheContent()
    {
        QFETCH(WindowFactory, make);
        QFETCH(QSize, least);
        QCOMPARE(QGuiApplication::primaryScreen()->size(), ScreenSize);
        QPointer<QWidget> window = make();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        const QSize size = window->size();
        QVERIFY2(size.width() >= least.width() && size.height() >= least.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QVERIFY(size.width() <= ScreenSize.width() && size.height() <= ScreenSize.height());
        QCOMPARE(scrollingAreas(*window), QStringList());
        QCOMPARE(squeezedDocks(*window), QStringList());

        // Closed, the window keeps its geometry; changed and stored, it comes back so.
        window->resize(size - QSize(50, 40));
        closeAndDelete(window);
        QPointer<QWidget> again = make();
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again));
        QCOMPARE(again->size(), size - QSize(50, 40));
        closeAndDelete(again);
    }

private:
    // Some of the windows delete themselves when closed.
    static void closeAndDelete(QPointer<QWidget>& window)
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete window.data();
    }

    std::unique_ptr<TempProject> m_project;
};

VELMORA_TEST_MAIN(FirstWindowSizesTest)

#include "tst_first_window_sizes.moc"
