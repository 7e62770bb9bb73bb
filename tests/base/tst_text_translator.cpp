// The program's translator: it answers from the loaded catalogue, and the
// texts it handed out to a window built in code can be redone in another
// language while the window is open.
#include "base/TextTranslator.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <iterator>
#include <memory>
#include <utility>

namespace {

// Looks up a text under the "Window" context through every translator the application has
// installed, returning the source text when none has it.
QString text(const char* source)
{
    return QCoreApplication::translate("Window", source);
}

// A window as the program builds them: every text set once, in code.
struct Window {
    // Each text is fetched once here and never refreshed by this struct, so only retranslateWindow
    // can change it afterwards.
    Window()
    {
        widget.setWindowTitle(text("Depth Control"));
        auto* layout = new QVBoxLayout(&widget);
        auto* menuBar = new QMenuBar(&widget);
        menu = menuBar->addMenu(text("&Tools"));
        action = menu->addAction(text("Bit Depth"));
        action->setToolTip(text("Bit depth at the slips"));
        label = new QLabel(text("Hole Depth"), &widget);
        // The unit is inserted after lookup, so the label holds a formatted result rather than a
        // text found in the catalogue.
        composed = new QLabel(text("Depth, %1").arg(QStringLiteral("m")), &widget);
        button = new QPushButton(text("&Close"), &widget);
        group = new QGroupBox(text("Options"), &widget);
        combo = new QComboBox(&widget);
        // This item uses the "WellData" context with the disambiguation "azimuth", a different key
        // from the Window texts. COM1 is added as a literal and stays the same in both languages.
        combo->addItem(QCoreApplication::translate("WellData", "True", "azimuth"));
        combo->addItem(QStringLiteral("COM1"));
        tabs = new QTabWidget(&widget);
        tabs->addTab(new QWidget, text("General"));
        model = new QStandardItemModel(0, 2, &widget);
        // Only the first header is looked up; "GR" is a literal that must survive every switch.
        model->setHorizontalHeaderLabels({text("Time"), QStringLiteral("GR")});
        auto* view = new QTableView(&widget);
        view->setModel(model);
        for (QWidget* w : std::initializer_list<QWidget*>{label, composed, button, group, combo, tabs, view})
            layout->addWidget(w);
    }

    // Returns the shown texts in a fixed order that kEnglish and kRussian follow position by
    // position. Position 5 is the composed label.
    QStringList shown() const
    {
        return {widget.windowTitle(), menu->title(), action->text(), action->toolTip(), label->text(),
                composed->text(), button->text(), group->title(), combo->itemText(0), combo->itemText(1),
                tabs->tabText(0), model->horizontalHeaderItem(0)->text(), model->horizontalHeaderItem(1)->text()};
    }

    QWidget widget;
    QMenu* menu = nullptr;
    QAction* action = nullptr;
    QLabel* label = nullptr;
    QLabel* composed = nullptr;
    QPushButton* button = nullptr;
    QGroupBox* group = nullptr;
    QComboBox* combo = nullptr;
    QTabWidget* tabs = nullptr;
    QStandardItemModel* model = nullptr;
};

// Thirteen entries, one for each position in Window::shown().
const QStringList kEnglish{"Depth Control", "&Tools", "Bit Depth", "Bit depth at the slips", "Hole Depth",
                           "Depth, m", "&Close", "Options", "True", "COM1", "General", "Time", "GR"};
// The composed text is the window's own to redo; names and mnemonics stay.
const QStringList kRussian{"Контроль глубины", "&Сервис", "Глубина долота", "Глубина долота на клиньях", "Забой",
                           "Depth, m", "&Закрыть", "Параметры", "Истинный", "COM1", "Общие", "Время", "GR"};

// Texts several sources share: "Current" of a log and of a meter, which
// Russian tells apart, and "Калибровка" for "Calibrate" and "Calibration" of
// one window, which English tells apart. Built in the order given.
struct SharedTexts {
    // With reversed set, the same four labels are built in the opposite order, so a test can show
    // that results don't depend on creation order.
    explicit SharedTexts(bool reversed)
    {
        const std::pair<const char*, const char*> sources[] = {
            {"Window", "Current"}, {"Meter", "Current"}, {"Window", "Calibrate"}, {"Window", "Calibration"}};
        auto* layout = new QVBoxLayout(&widget);
        for (int i = 0; i < int(std::size(sources)); ++i) {
            // With four sources and reversed set, i = 0 picks index 3 and i = 3 picks index 0.
            const auto& [context, source] = sources[reversed ? std::size(sources) - 1 - i : i];
            labels.append(new QLabel(QCoreApplication::translate(context, source), &widget));
            // Context and source, such as "Window/Current", give shown() a key that stays fixed
            // while the label text changes language.
            labels.last()->setObjectName(QLatin1String(context) + u'/' + QLatin1String(source));
            layout->addWidget(labels.last());
        }
    }

    // By the source each label was made from, whatever the order.
    QStringList shown() const
    {
        QMap<QString, QString> byName;
        for (const QLabel* label : labels)
            byName.insert(label->objectName(), label->text());
        // QMap sorts its keys, so values come out as Meter/Current, Window/Calibrate,
        // Window/Calibration, Window/Current. This is the order of the english and russian lists
        // checked at the end of the test.
        return byName.values();
    }

    QWidget widget;
    QList<QLabel*> labels;
};

// Installs its TextTranslator for the object's lifetime. The destructor body runs before the
// member is destroyed, so the translator is removed while it still exists, and one test's
// catalogue does not carry into the next.
class InstalledTranslator {
public:
    InstalledTranslator() { QCoreApplication::installTranslator(&translator); }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator); }
    TextTranslator translator;
};

} // namespace

class TextTranslatorTest : public QObject {
    Q_OBJECT
private slots:
    void catalogueTextsAndSourceTexts();
    void openWindowFollowsEachSwitch();
    void missingCatalogueLeavesTheSourceTexts();
    void shownChoiceMakesRoomForItsNewTexts();
    void textsSourcesShareAreRedoneFromTheirOwnSource_data();
    void textsSourcesShareAreRedoneFromTheirOwnSource();
};

// Texts show as source texts before loading. Once the Russian catalogue is loaded from resources,
// entries it holds are translated and others fall back to their source. Unloading restores the
// source texts.
void TextTranslatorTest::catalogueTextsAndSourceTexts()
{
    InstalledTranslator installed;
    QCOMPARE(text("Bit Depth"), QStringLiteral("Bit Depth"));
    QVERIFY(installed.translator.loadCatalogue(QStringLiteral("text_translator_ru"), QStringLiteral(":/i18n/")));
    QCOMPARE(text("Bit Depth"), QStringLiteral("Глубина долота"));
    // The catalogue entry is found by context, source and disambiguation together.
    QCOMPARE(QCoreApplication::translate("WellData", "True", "azimuth"), QStringLiteral("Истинный"));
    QCOMPARE(text("Not in the catalogue"), QStringLiteral("Not in the catalogue"));
    installed.translator.unloadCatalogue();
    QCOMPARE(text("Bit Depth"), QStringLiteral("Bit Depth"));
}

void TextTranslatorTest::openWindowFollowsEachSwitch()
{
    InstalledTranslator installed;
    TextTranslator& translator = installed.translator;
    Window window;
    // Built with no catalogue loaded, so every text starts in English.
    QCOMPARE(window.shown(), kEnglish);

    QVERIFY(translator.loadCatalogue(QStringLiteral("text_translator_ru"), QStringLiteral(":/i18n/")));
    retranslateWindow(&window.widget, translator);
    QCOMPARE(window.shown(), kRussian);

    translator.unloadCatalogue();
    retranslateWindow(&window.widget, translator);
    QCOMPARE(window.shown(), kEnglish);

    // A window built in Russian goes back to English as well.
    QVERIFY(translator.loadCatalogue(QStringLiteral("text_translator_ru"), QStringLiteral(":/i18n/")));
    // Built while Russian is loaded, so the composed label starts as the Russian pattern filled
    // in: "Глубина, m".
    Window russian;
    translator.unloadCatalogue();
    retranslateWindow(&russian.widget, translator);
    QStringList expected = kEnglish;
    // Retranslation leaves the composed label as it was built, so only position 5 differs from
    // kEnglish.
    expected[5] = QStringLiteral("Глубина, m");
    QCOMPARE(russian.shown(), expected);
}

// Loading a catalogue that isn't there fails. Afterwards the Russian catalogue loaded before it no
// longer answers either.
void TextTranslatorTest::missingCatalogueLeavesTheSourceTexts()
{
    InstalledTranslator installed;
    QVERIFY(installed.translator.loadCatalogue(QStringLiteral("text_translator_ru"), QStringLiteral(":/i18n/")));
    QVERIFY(!installed.translator.loadCatalogue(QStringLiteral("text_translator_de"), QStringLiteral(":/i18n/")));
    QCOMPARE(text("Bit Depth"), QStringLiteral("Bit Depth"));
}

// A combo box measures its items when first shown: switched to longer texts,
// it asks for the room a combo box made with them asks for.
void TextTranslatorTest::shownChoiceMakesRoomForItsNewTexts()
{
    InstalledTranslator installed;
    Window window;
    // The window is shown and exposed first, so the combo box measures its English items before
    // the switch.
    window.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
    QVERIFY(installed.translator.loadCatalogue(QStringLiteral("text_translator_ru"), QStringLiteral(":/i18n/")));
    retranslateWindow(&window.widget, installed.translator);
    QComboBox made;
    made.addItems({QStringLiteral("Истинный"), QStringLiteral("COM1")});
    // A fresh combo box built with the Russian items sets the expected size, so the switched one
    // must have measured its items again.
    QCOMPARE(window.combo->sizeHint(), made.sizeHint());
    QCOMPARE(window.combo->minimumSizeHint(), made.minimumSizeHint());
}

void TextTranslatorTest::textsSourcesShareAreRedoneFromTheirOwnSource_data()
{
    // Four rows: each starting language with each build order.
    QTest::addColumn<bool>("builtInRussian");
    QTest::addColumn<bool>("reversed");
    for (const bool russian : {false, true}) {
        for (const bool reversed : {false, true})
            QTest::addRow("built in %s, %s", russian ? "Russian" : "English", reversed ? "reversed" : "in order")
                << russian << reversed;
    }
}

// Each label switched reads as one built in the new language, and as it was
// once switched back.
void TextTranslatorTest::textsSourcesShareAreRedoneFromTheirOwnSource()
{
    QFETCH(bool, builtInRussian);
    QFETCH(bool, reversed);
    InstalledTranslator installed;
    TextTranslator& translator = installed.translator;
    const auto useRussian = [&](bool russian) {
        if (russian)
            QVERIFY(translator.loadCatalogue(QStringLiteral("text_translator_ru"), QStringLiteral(":/i18n/")));
        else
            translator.unloadCatalogue();
    };
    // The catalogue loaded at construction decides the language the labels start in.
    useRussian(builtInRussian);
    SharedTexts switched(reversed);
    const QStringList before = switched.shown();
    useRussian(!builtInRussian);
    retranslateWindow(&switched.widget, translator);
    const QStringList afterSwitch = switched.shown();
    // Built in the opposite order in the new language. Matching it shows that neither order nor
    // shared source texts affect the retranslation.
    const SharedTexts built(!reversed);
    QCOMPARE(afterSwitch, built.shown());
    useRussian(builtInRussian);
    retranslateWindow(&switched.widget, translator);
    // Switching back must give exactly the texts the labels had before the first switch.
    QCOMPARE(switched.shown(), before);

    const QStringList english{"Current", "Calibrate", "Calibration", "Current"};
    const QStringList russian{"Ток", "Калибровка", "Калибровка", "Текущее"};
    // Russian splits "Current" by context into two words, and English splits the one Russian
    // "Калибровка" back into Calibrate and Calibration. Both work only if each label keeps its own
    // context and source.
    QCOMPARE(afterSwitch, builtInRussian ? english : russian);
}

VELMORA_TEST_MAIN(TextTranslatorTest)
#include "tst_text_translator.moc"
