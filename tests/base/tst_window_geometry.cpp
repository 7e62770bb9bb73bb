// A window's stored place and size come back within the screen it opens on:
// one stored on a bigger screen is moved onto this one and shrunk to it, no
// further than its form allows; a maximized one stays maximized. A change of
// language gives a window the size it opens with in the new language.
#include "base/WindowGeometry.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/TestMain.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// The place and size as saveGeometry writes them for a window left there.
QByteArray storedAt(const QRect& place)
{
    QWidget window;
    window.setGeometry(place);
    return window.saveGeometry();
}

// A language whose one text is as long as a Russian label can be.
class LongTexts : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return qstrcmp(context, "Form") == 0 && qstrcmp(sourceText, "Name") == 0
                   ? QStringLiteral("Наименование параметра передачи отклонителя и каротажа")
                   : QString();
    }
    bool isEmpty() const override { return false; }
};

// A form of one label whose text is in the language in use.
class Form : public QWidget {
public:
    Form()
        : label(new QLabel(this))
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
        name();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            name();
        QWidget::changeEvent(event);
    }

private:
    void name() { label->setText(QCoreApplication::translate("Form", "Name")); }

    QLabel* label;
};

// The form's width as it opens with `stored`, and the window itself, shown.
std::unique_ptr<Form> openForm(const QByteArray& stored)
{
    auto form = std::make_unique<Form>();
    restoreOrFitGeometry(form.get(), stored, QSize(200, 100));
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()))
        qFatal("the form did not show");
    return form;
}

// Until the language's change has reached the windows and they fitted.
void deliverLanguageChange()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

} // namespace

class WindowGeometryTest : public QObject {
    Q_OBJECT
public:
    // A rig laptop's 1280×800 screen and, right of it, a 1600×1000 one.
    static void initMain()
    {
        testsupport::useOffscreenScreens(R"([
            {"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
            {"name": "wide", "x": 1280, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}])");
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 2); }

    // Room is left on the laptop's screen for a frame and title bar: the
    // inside of a window lies within 8,40 to 1272,792.
    void storedPlaceComesBackOnScreen_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QSize>("formMinimum");
        QTest::addColumn<QRect>("restored");
        QTest::newRow("within the screen") << QRect(100, 100, 800, 600) << QSize(200, 100) << QRect(100, 100, 800, 600);
        QTest::newRow("main window of a 1600x1000 screen")
            << QRect(100, 60, 1400, 900) << QSize(600, 400) << QRect(8, 40, 1264, 752);
        QTest::newRow("dialog of a 1600x1000 screen, moved only")
            << QRect(405, 102, 998, 716) << QSize(400, 300) << QRect(274, 76, 998, 716);
        QTest::newRow("beyond the bottom right corner")
            << QRect(900, 700, 400, 300) << QSize(200, 100) << QRect(872, 492, 400, 300);
        QTest::newRow("above and left of the screen")
            << QRect(-300, -200, 400, 300) << QSize(200, 100) << QRect(8, 40, 400, 300);
        QTest::newRow("form wider than the screen")
            << QRect(100, 100, 1400, 600) << QSize(1350, 500) << QRect(8, 100, 1350, 600);
        QTest::newRow("smaller than the form")
            << QRect(300, 200, 200, 100) << QSize(500, 400) << QRect(300, 200, 500, 400);
        QTest::newRow("within the second screen") << QRect(1400, 100, 1400, 800) << QSize(600, 400)
                                                  << QRect(1400, 100, 1400, 800);
        QTest::newRow("bigger than the second screen")
            << QRect(1300, 20, 1700, 1100) << QSize(600, 400) << QRect(1288, 40, 1584, 952);
    }

    void storedPlaceComesBackOnScreen()
    {
        QFETCH(QRect, stored);
        QFETCH(QSize, formMinimum);
        QFETCH(QRect, restored);
        QWidget window;
        window.setMinimumSize(formMinimum);
        QVERIFY(restoreOrFitGeometry(&window, storedAt(stored)));
        QCOMPARE(window.geometry(), restored);

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (formMinimum.width() < window.screen()->availableSize().width())
            QCOMPARE(testsupport::beyondScreen(window), QString());
    }

    void maximizedStaysMaximized()
    {
        QWidget left;
        left.setGeometry(100, 60, 1400, 900);
        left.setWindowState(Qt::WindowMaximized);
        QWidget window;
        QVERIFY(restoreOrFitGeometry(&window, left.saveGeometry()));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.isMaximized());
    }

    // A window the operator has not sized takes at each change of language
    // the size it opens with in that language, from its first size or from
    // its stored one; one the operator sized keeps its size.
    void languageChangeTakesTheOpeningSize_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("operatorWidth");
        QTest::newRow("first size") << QByteArray() << 0;
        QTest::newRow("stored size") << storedAt(QRect(100, 100, 300, 160)) << 0;
        QTest::newRow("first size, sized by the operator") << QByteArray() << 900;
        QTest::newRow("stored size, sized by the operator") << storedAt(QRect(100, 100, 300, 160)) << 900;
    }

    void languageChangeTakesTheOpeningSize()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, operatorWidth);
        const std::unique_ptr<Form> english = openForm(stored);
        const QSize englishSize = english->size();
        if (operatorWidth > 0)
            english->resize(operatorWidth, english->height());
        const QSize before = english->size();

        LongTexts longTexts;
        QCoreApplication::installTranslator(&longTexts);
        deliverLanguageChange();
        const QSize switched = english->size();
        const QSize opened = openForm(stored)->size();
        QCoreApplication::removeTranslator(&longTexts);
        deliverLanguageChange();

        QVERIFY2(opened.width() > englishSize.width(), "the long texts make the form wider");
        QCOMPARE(switched, operatorWidth > 0 ? before : opened);
        QCOMPARE(english->size(), before);
    }

    // Without a stored place the window takes the size asked for, as far as the screen has room.
    void firstSizeWithinScreen()
    {
        QWidget window;
        QVERIFY(!restoreOrFitGeometry(&window, {}, QSize(1400, 600)));
        QCOMPARE(window.size(), QSize(1264, 600));
    }
};

VELMORA_TEST_MAIN(WindowGeometryTest)
#include "tst_window_geometry.moc"
