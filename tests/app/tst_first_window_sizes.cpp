// The first size of the windows that keep their geometry: without a stored
// one, each shows its content without scrolling on a 1280×800 screen; a
// stored geometry still wins, but never below what the form needs in the
// language now in use.
#include "base/TextTranslator.h"
#include "comm/QMixTermDlg.h"
#include "decoder/gui/MwdToolConfigDlg.h"
#include "downhole/well/ToolGenVarsTestDlg.h"
#include "logs/LwdMainWindow.h"
#include "logs/plot/PlotterWidget.h"
#include "logs/plot/PlotterWindow.h"
#include "memutil/DownholeMemory.h"
#include "memutil/MemView.h"
#include "session/DepthController.h"
#include "session/DepthDlg.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/ManualSessionClock.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/RecordingLogger.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/TestMain.h"
#include "wellpath/gui/wpMainWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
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

// Fields too narrow for their text: a line edit then shows the text's end,
// "1787.50" as "7.50".
QStringList cutFields(const QWidget& window)
{
    // QLineEdit keeps this margin inside its contents on either side.
    constexpr int LineEditMargin = 2;
    QStringList cut;
    for (const QLineEdit* field : window.findChildren<QLineEdit*>()) {
        if (!field->isVisible() || field->text().isEmpty())
            continue;
        QStyleOptionFrame option;
        option.initFrom(field);
        option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
        const QMargins margins = field->textMargins();
        const int room = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field).width()
                         - margins.left() - margins.right() - 2 * LineEditMargin;
        if (field->fontMetrics().horizontalAdvance(field->text()) > room)
            cut << QStringLiteral("%1 \"%2\" in %3 px").arg(field->objectName(), field->text()).arg(room);
    }
    return cut;
}

// Shows `widest` in each of the window's value fields (read-only line edits
// outside spin boxes), so that one squeezed below its longest value reads cut
// whatever it happens to show now, an empty or short value included.
void fillValueFields(const QWidget& window, const QString& widest)
{
    for (QLineEdit* field : window.findChildren<QLineEdit*>()) {
        if (field->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(field->parentWidget()))
            field->setText(widest);
    }
}

// The program's Russian texts while it lives, as Settings > Language puts them.
class RussianTexts {
public:
    RussianTexts()
    {
        if (!translator.loadCatalogue(QStringLiteral("velmora_ru"), QStringLiteral(":/i18n")))
            qFatal("no Russian catalogue");
        QCoreApplication::installTranslator(&translator);
    }
    ~RussianTexts() { QCoreApplication::removeTranslator(&translator); }
    RussianTexts(const RussianTexts&) = delete;
    RussianTexts& operator=(const RussianTexts&) = delete;

private:
    TextTranslator translator;
};

} // namespace

class FirstWindowSizesTest : public QObject {
    Q_OBJECT
public:
    // A rig laptop's 1280×800 screen instead of the offscreen 800×600.
    static void initMain() { testsupport::useOffscreenScreens(testsupport::kRigLaptopScreen); }

private slots:
    void init()
    {
        QSettings().clear();
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    void cleanup()
    {
        m_depth.reset();
        m_project.reset();
    }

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

        // Closed, the window keeps its geometry; changed and stored, it comes
        // back so (a form is never restored below its least size, so the
        // change here is one every form takes).
        window->resize(size + QSize(20, 16));
        closeAndDelete(window);
        QPointer<QWidget> again = make();
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again));
        QCOMPARE(again->size(), size + QSize(20, 16));
        closeAndDelete(again);
    }

    // Left on a 1600x1000 screen with its right and bottom edges beyond this
    // one's, the window comes back on this one with its edges on the screen.
    void placeOfABiggerScreenComesBackWithin_data() { firstSizeShowsTheContent_data(); }

    void placeOfABiggerScreenComesBackWithin()
    {
        QFETCH(WindowFactory, make);
        QPointer<QWidget> window = make();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->setGeometry(testsupport::PlaceOnBiggerScreen);
        closeAndDelete(window);

        QPointer<QWidget> again = make();
        again->show();
        QVERIFY(QTest::qWaitForWindowExposed(again));
        QCOMPARE(testsupport::beyondScreen(*again), QString());
        closeAndDelete(again);
    }

    // Grown to the whole screen, the LWD window shows its plot page whole.
    void grownLwdWindowShowsThePlotPage()
    {
        QPointer<QWidget> window = new LwdMainWindow;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* plot = window->findChild<PlotterWindow*>();
        QVERIFY(plot);
        QVERIFY(plot->view()->horizontalScrollBar()->maximum() > 0);
        window->resize(QGuiApplication::primaryScreen()->availableSize());
        QCoreApplication::processEvents();
        QCOMPARE(plot->view()->horizontalScrollBar()->maximum(), 0);
        closeAndDelete(window);
    }

    // Tool Generic Variables opens with every column whole.
    void genericVariablesShowTheirColumns()
    {
        ToolGenVarsTestDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto* view = dialog.findChild<QTableView*>();
        const QAbstractItemView* cells = view; // QTableView hides the hint it overrides
        QVERIFY(view->model()->rowCount() > 0);
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const int needed = std::max(cells->sizeHintForColumn(column), view->horizontalHeader()->sectionSizeHint(column));
            QVERIFY2(view->columnWidth(column) >= needed,
                     qPrintable(QStringLiteral("column %1: %2 of %3 px").arg(column).arg(view->columnWidth(column)).arg(needed)));
        }
    }

    // The operator shrank the window as far as it goes in English; opened
    // again in Russian it shows every label and value whole: its form does
    // not scroll, and each value field holds the longest value it shows. (Qt
    // itself keeps a window no smaller than its layout's least size.)
    void englishSizeFitsRussian_data()
    {
        QTest::addColumn<WindowFactory>("make");
        QTest::addColumn<QString>("widest");
        QTest::newRow("Depth Control") << WindowFactory([this] { return new depth::DepthDlg(depthController()); })
                                       << QStringLiteral("-99999.99");
        QTest::newRow("MWD Configuration") << WindowFactory([] { return new MwdToolConfigDlg; }) << QString();
    }

    void englishSizeFitsRussian()
    {
        QFETCH(WindowFactory, make);
        QFETCH(QString, widest);
        QPointer<QWidget> english = make();
        english->show();
        QVERIFY(QTest::qWaitForWindowExposed(english));
        english->resize(1, 1);
        QCoreApplication::processEvents();
        closeAndDelete(english);

        const RussianTexts russian;
        QPointer<QWidget> window = make();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        QCOMPARE(scrollingAreas(*window), QStringList());
        if (!widest.isEmpty())
            fillValueFields(*window, widest);
        QCOMPARE(cutFields(*window), QStringList());
        closeAndDelete(window);
    }

private:
    // Depths as a well at 1787.5 m shows them.
    depth::DepthController* depthController()
    {
        if (!m_depth) {
            m_depth = std::make_unique<depth::DepthController>(nullptr, std::make_shared<RecordingLogger>(),
                                                               testsupport::manualSessionClock());
            m_depth->setHoleDepth(1790.25);
            m_depth->setBitDepth(1787.5);
        }
        return m_depth.get();
    }

    // Some of the windows delete themselves when closed.
    static void closeAndDelete(QPointer<QWidget>& window)
    {
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete window.data();
    }

    std::unique_ptr<TempProject> m_project;
    std::unique_ptr<depth::DepthController> m_depth;
};

VELMORA_TEST_MAIN(FirstWindowSizesTest)

#include "tst_first_window_sizes.moc"
