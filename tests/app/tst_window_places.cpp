// The windows the main window opens come back where the operator left them,
// however often they are closed and opened again, on a rig laptop's screen.
#include "tests/support/MainWindowFixture.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QtTest>

#include <algorithm>

using testsupport::MainWindowFixture;

namespace {

// Where the operator put each window the first time: within the screen's free
// area for the tallest of them, so that nothing but the window itself moves it.
const QPoint LeftAt(40, 48);

// The window the action opened, shown and not there before.
QWidget* openedBy(MainWindowFixture& f, const char* action)
{
    const QWidgetList before = QApplication::topLevelWidgets();
    f.trigger(action);
    const QWidgetList after = QApplication::topLevelWidgets();
    const auto opened = std::find_if(after.begin(), after.end(),
                                     [&](const QWidget* w) { return w->isVisible() && !before.contains(w); });
    return opened == after.end() ? nullptr : *opened;
}

} // namespace

class WindowPlacesTest : public QObject {
    Q_OBJECT
public:
    static void initMain() { testsupport::useOffscreenScreens(testsupport::kRigLaptopScreen); }

private slots:
    void init() { MainWindowFixture::resetHome(); }

    void windowReopensWhereItWasClosed_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::addColumn<bool>("modal");
        QTest::newRow("Directional") << QByteArray("actionMwdSurveys") << false;
        QTest::newRow("Logging While Drilling") << QByteArray("actionLwdSurveys") << false;
        QTest::newRow("MWD Configuration") << QByteArray("actionEditMode") << false;
        QTest::newRow("tool terminal") << QByteArray("actionQBusTerminal") << false;
        QTest::newRow("Depth Control") << QByteArray("actionDepthControl") << true;
        QTest::newRow("WITS Settings") << QByteArray("actionWITS") << true;
    }

    // Opened and closed four times, the window stays where it was left: the
    // place it was stored with must not be taken for its frame's when the
    // window is made one of the program's applets, or it creeps down and
    // right by its frame at each opening.
    void windowReopensWhereItWasClosed()
    {
        QFETCH(QByteArray, action);
        QFETCH(bool, modal);
        MainWindowFixture f;
        QList<QRect> places;
        const auto leave = [&](QWidget* window) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            if (places.isEmpty())
                window->move(LeftAt);
            places << window->frameGeometry();
            window->close();
        };
        for (int opening = 0; opening < 4; ++opening) {
            if (modal) {
                f.modal().answerNext(leave);
                f.trigger(action.constData());
                QVERIFY(f.modal().waitAllAnswered());
            } else {
                QWidget* window = openedBy(f, action.constData());
                QVERIFY(window);
                leave(window);
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(places.constFirst().topLeft(), LeftAt);
        QCOMPARE(places, QList<QRect>(4, places.constFirst()));
    }
};

VELMORA_TEST_MAIN(WindowPlacesTest)
#include "tst_window_places.moc"
