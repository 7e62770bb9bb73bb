/*
 * Tests the helpers that open a program's applet windows: opening a class's window by its
 * meta-object, opening one built by a factory, marking a widget as an applet, closing all applets
 * and binding actions to window classes. Each opener is expected to keep one instance per class,
 * raising the one that is already open rather than making another. Opened windows carry the
 * "myApplet" property, delete themselves on close and are made under the busy cursor. cleanup()
 * closes every top-level window and flushes deferred deletes, so each test starts with no windows.
 */
#include "tests/support/TestMain.h"

#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPointer>

#include "base/WindowOpening.h"

class PlainApplet : public QWidget {
    Q_OBJECT
public:
    // Invokable so the meta-object can construct it with only a parent.
    Q_INVOKABLE explicit PlainApplet(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

class ToolApplet : public QDialog {
    Q_OBJECT
public:
    // Made as a Qt::Tool dialog, to show that opening by meta-object keeps the tool type.
    Q_INVOKABLE explicit ToolApplet(QWidget* parent = nullptr)
        : QDialog(parent, Qt::Tool)
    {
    }
};

// Built with arguments, as the dialogs that get a decoder or settings.
class ArgumentDialog : public QDialog {
    Q_OBJECT
public:
    ArgumentDialog(int value, QWidget* parent)
        : QDialog(parent)
        , value(value)
    {
    }
    const int value;
};

// No invokable constructor: the meta-object cannot make one.
class NotInvokable : public QWidget {
    Q_OBJECT
public:
    explicit NotInvokable(QWidget* parent = nullptr)
        : QWidget(parent)
    {
    }
};

// Notes the cursor it is made under.
class CursorNotingApplet : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE explicit CursorNotingApplet(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // -1 means no override cursor was set while constructing.
        shapeWhileMade = cursor ? int(cursor->shape()) : -1;
    }
    // Static so the test can read it after the opener made and showed the window; it is not reset
    // between tests.
    static inline int shapeWhileMade = -1;
};

class NotAWidget : public QObject {
    Q_OBJECT
public:
    // Counts live instances so a test can tell whether one made by meta-object was destroyed.
    Q_INVOKABLE NotAWidget() { ++alive; }
    ~NotAWidget() override { --alive; }
    static inline int alive = 0;
};

namespace {

int openWindowsOf(const char* className)
{
    int count = 0;
    for (QWidget* w : QApplication::allWidgets())
        count += w->isWindow() && qstrcmp(w->metaObject()->className(), className) == 0;
    return count;
}

// The title-bar hints every marked applet is expected to carry, whatever flags it had before.
constexpr Qt::WindowFlags appletHints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint
    | Qt::WindowCloseButtonHint;

void closeAll()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    // A window with WA_DeleteOnClose only schedules its deletion on close; flushing DeferredDelete
    // destroys it now, so the next test finds no leftover windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class WindowOpeningTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function, including failed ones.
    void cleanup() { closeAll(); }

    void openingTwiceKeepsOneRaisedInstance()
    {
        QWidget* first = showWindowByMeta(&PlainApplet::staticMetaObject);
        QVERIFY(first);
        QWidget* second = showWindowByMeta(&PlainApplet::staticMetaObject);
        QCOMPARE(second, first);
        QCOMPARE(openWindowsOf("PlainApplet"), 1);
        QVERIFY(first->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(first));
        QCOMPARE(first->property("myApplet"), QVariant(true));
        QVERIFY(first->testAttribute(Qt::WA_DeleteOnClose));
        // A plain QWidget class is expected to become a Qt::Dialog window.
        QCOMPARE(first->windowType(), Qt::Dialog);
        QCOMPARE(first->windowFlags() & appletHints, appletHints);
        QCOMPARE(findTopLevelWindow("PlainApplet"), first);

        // The guard turns null once the widget is destroyed, proving that closing deleted it.
        QPointer<QWidget> guard(first);
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
        QCOMPARE(findTopLevelWindow("PlainApplet"), nullptr);
    }

    void markingKeepsToolWindows_data()
    {
        QTest::addColumn<int>("initialType");
        QTest::addColumn<int>("markedType");
        QTest::newRow("tool stays tool") << int(Qt::Tool) << int(Qt::Tool);
        QTest::newRow("dialog stays dialog") << int(Qt::Dialog) << int(Qt::Dialog);
        // Types other than Tool and Dialog are turned into Dialog.
        QTest::newRow("window becomes dialog") << int(Qt::Window) << int(Qt::Dialog);
        QTest::newRow("child widget becomes dialog") << int(Qt::Widget) << int(Qt::Dialog);
    }
    void markingKeepsToolWindows()
    {
        QFETCH(int, initialType);
        QFETCH(int, markedType);
        QWidget parent;
        // The parent makes the Qt::Widget row start as a child widget; the stays-on-top bit checks
        // that marking keeps unrelated flags.
        auto* w = new QWidget(&parent, Qt::WindowFlags(initialType) | Qt::WindowStaysOnTopHint);
        markAsApplet(w);
        QCOMPARE(int(w->windowType()), markedType);
        QVERIFY(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)); // other bits stay
        QCOMPARE(w->windowFlags() & appletHints, appletHints);
        QVERIFY(w->isWindow());
    }

    void markingGivesApplicationIconOnlyWhenNone()
    {
        // A solid 16x16 fill makes the pixel at (8,8) tell which icon the widget ended up with.
        QPixmap red(16, 16);
        red.fill(Qt::red);
        QApplication::setWindowIcon(QIcon(red));
        QWidget withoutIcon;
        markAsApplet(&withoutIcon);
        QCOMPARE(withoutIcon.windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));

        QPixmap blue(16, 16);
        blue.fill(Qt::blue);
        QWidget withIcon;
        withIcon.setWindowIcon(QIcon(blue));
        markAsApplet(&withIcon);
        QCOMPARE(withIcon.windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
        // Resets the application icon so later tests do not inherit the red one.
        QApplication::setWindowIcon(QIcon());
    }

    void toolDialogFromMetaObject()
    {
        QWidget* w = showWindowByMeta(&ToolApplet::staticMetaObject);
        QVERIFY(w);
        QCOMPARE(w->windowType(), Qt::Tool);
        // Opening by meta-object is expected to give the window no parent.
        QVERIFY(!w->parentWidget());
    }

    void classesThatCannotBeMadeOpenNothing()
    {
        // Counted first so the last check proves nothing was left behind by the failed openings.
        const int before = QApplication::allWidgets().size();
        QCOMPARE(showWindowByMeta(&NotInvokable::staticMetaObject), nullptr);
        QCOMPARE(showWindowByMeta(nullptr), nullptr);
        // A class that is not a widget is made and must not be leaked.
        QCOMPARE(showWindowByMeta(&NotAWidget::staticMetaObject), nullptr);
        // Back to 0 only if the object made from NotAWidget was destroyed after being refused as a
        // widget.
        QCOMPARE(NotAWidget::alive, 0);
        QCOMPARE(QApplication::allWidgets().size(), before);
    }

    void windowWithArgumentsIsMadeOnce()
    {
        QWidget mainWindow;
        // Counts factory calls: the second showSingleWindow must find the open ArgumentDialog and
        // not call make, so made stays 1 and value is 1.
        int made = 0;
        auto make = [&] {
            ++made;
            return new ArgumentDialog(made, &mainWindow);
        };
        ArgumentDialog* first = showSingleWindow<ArgumentDialog>(make);
        ArgumentDialog* second = showSingleWindow<ArgumentDialog>(make);
        QCOMPARE(second, first);
        QCOMPARE(made, 1);
        QCOMPARE(first->value, 1);
        QCOMPARE(first->parentWidget(), &mainWindow);
        QVERIFY(first->isVisible());
        QCOMPARE(first->property("myApplet"), QVariant(true));
    }

    // A window made may read a big well for seconds: the busy cursor shows
    // while it is made, whichever way it is opened, and is gone once it shows.
    void windowIsMadeUnderTheBusyCursor()
    {
        QWidget* byMeta = showWindowByMeta(&CursorNotingApplet::staticMetaObject);
        QVERIFY(byMeta && byMeta->isVisible());
        QCOMPARE(CursorNotingApplet::shapeWhileMade, int(Qt::WaitCursor));
        // The override cursor must be removed again once the window shows.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        int shapeWhileMade = -1;
        ArgumentDialog* withArguments = showSingleWindow<ArgumentDialog>([&] {
            // Read inside the factory, so it records the cursor while the dialog is being built.
            shapeWhileMade = QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1;
            return new ArgumentDialog(0, nullptr);
        });
        QVERIFY(withArguments && withArguments->isVisible());
        QCOMPARE(shapeWhileMade, int(Qt::WaitCursor));
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    }

    void closingAppletsLeavesOtherWindows()
    {
        QWidget mainWindow;
        mainWindow.show();
        QPointer<QWidget> plain = showWindowByMeta(&PlainApplet::staticMetaObject);
        // Never marked as an applet, so closeAllApplets must leave it open.
        QPointer<QWidget> modalLike = new QDialog(&mainWindow); // never marked
        QPointer<QWidget> withArguments = showSingleWindow<ArgumentDialog>([&] { return new ArgumentDialog(0, &mainWindow); });
        closeAllApplets();
        // Flushes the deletions closing scheduled, so the guards of the closed applets turn null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(plain.isNull());
        QVERIFY(withArguments.isNull());
        QVERIFY(!modalLike.isNull());
        QVERIFY(mainWindow.isVisible());
    }

    void boundActionOpensOneWindow()
    {
        QAction action;
        bindActionToWindow(&action, &PlainApplet::staticMetaObject);
        // The action stores the meta-object's address as an unsigned 64-bit integer.
        QCOMPARE(action.data().toULongLong(), quint64(reinterpret_cast<quintptr>(&PlainApplet::staticMetaObject)));
        action.trigger();
        // The second trigger must raise the window the first opened, not make another.
        action.trigger();
        QCOMPARE(openWindowsOf("PlainApplet"), 1);
        QVERIFY(findTopLevelWindow("PlainApplet")->isVisible());
        QCOMPARE(showWindowFromAction(&action), findTopLevelWindow("PlainApplet"));
    }

    void actionWithoutWindowClassOpensNothing_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::newRow("no data") << QVariant();
        // Text data is not read as a window class, even when it is all digits.
        QTest::newRow("number as text") << QVariant(QStringLiteral("140737488355328"));
        // A zero address names no class.
        QTest::newRow("null address") << QVariant::fromValue(quint64(0));
    }
    void actionWithoutWindowClassOpensNothing()
    {
        QFETCH(QVariant, data);
        QAction action;
        action.setData(data);
        QCOMPARE(showWindowFromAction(&action), nullptr);
        // A null action also opens nothing.
        QCOMPARE(showWindowFromAction(nullptr), nullptr);
    }
};

VELMORA_TEST_MAIN(WindowOpeningTest)
#include "tst_window_opening.moc"
