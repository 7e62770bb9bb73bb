// Settings > Language > Russian reaches every window the main window opens:
// switched while the window is open, and opened after the switch, no text an
// operator reads is left in English but the terms kept as they are; and a
// window switched while it is open reads as one opened in the new language,
// in either direction, whichever order the windows were opened in.
#include "app/WindowBindings.h"
#include "app/vMainWnd.h"
#include "base/WindowOpening.h"
#include "downhole/well/ResistivityTestDlgMeta.h"
#include "project/MwdBitruns.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TerminationWhileWaiting.h"
#include "tests/support/TestMain.h"
#include "tests/support/UntranslatedTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <utility>

using testsupport::MainWindowFixture;

namespace {

// Words a Russian operator reads as they are: units, mnemonics, names of
// standards, products and interfaces.
const QSet<QString> kKeptWords{
    // units
    "m", "ft", "s", "ms", "Hz", "mA", "V", "mV", "psi", "atm", "bar", "kPa", "MPa", "API", "deg", "nT", "mG",
    "Ohm", "ohmm", "mS", "ppm", "dB", "bps", "cps", "gAPI", "uT", "K", "C", "F", "dBm", "kHz", "MHz",
    // standards, interfaces, file kinds
    "WITS", "LAS", "QBus", "QMix", "TCP", "UDP", "IP", "COM", "RS", "USB", "SQL", "SQLite", "CSV", "PDF",
    "xlsx", "WMM", "WMM2010", "WMM2015", "WMM2020", "WMM2025", "UTC", "UT", "DAO", "HEX", "BIU", "UVR", "DPU",
    // mnemonics of logs and directional quantities
    "MD", "TVD", "TVDSS", "GR", "GRC", "ROP", "RPM", "WOB", "SPP", "INC", "AZM", "AZI", "TF", "GTF", "MTF",
    "DLS", "BHC", "GV", "RSS", "MWD", "LWD", "NS", "EW", "Bx", "By", "Bz", "Gx", "Gy", "Gz", "Gt", "Bt",
    "Dip", "TFO", "VS", "RES", "ROS", "RAD", "RPD", "RPS", "PH", "AT", "BIT", "OK", "Mu", "P", "Be", "Dec",
    // mnemonics of the survey tables
    "Inc", "AZabs", "AZraw", "AZa", "r", "AZwrk", "VSect", "N", "S", "E", "W", "e",
    // names of the project's tables, stored in its file
    "Surface", "Gamma", "Plan", "Decoded", "Report",
    // names of products, companies, devices and tools
    "BIU", "COM",
    "Velmora", "ULVAREK", "Korvet", "VERER", "APS", "WPR", "Centerfire", "Tensor", "MIDA", "DI", "Ex",
    "English", "Russian", "Windows", "Fusion", "Qt",
};

bool isKept(const QString& text)
{
    // Paths of files and devices are names.
    if (text.contains(QLatin1String("/dev/")) || text.startsWith(QLatin1Char('/')))
        return true;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+[0-9]*"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        QString found = it.next().captured();
        // A device or port keeps its number: BIU04, COM1.
        while (!found.isEmpty() && found.back().isDigit())
            found.chop(1);
        if (!kKeptWords.contains(found))
            return false;
    }
    return true;
}

QString plain(const QString& text)
{
    QString shown = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    return shown.remove(QLatin1Char('&')).simplified();
}

// Where a text stands in its window, the same for the same window built twice.
QString placeOf(const QWidget* widget, const QWidget* window)
{
    QStringList steps;
    for (const QObject* o = widget; o && o != window; o = o->parent()) {
        const QObject* parent = o->parent();
        steps.prepend(QStringLiteral("%1#%2").arg(QLatin1String(o->metaObject()->className()),
                                                  QString::number(parent ? parent->children().indexOf(o) : 0)));
    }
    return steps.join(QLatin1Char('/'));
}

using ShownTexts = QMap<QString, QString>; // place -> text

class TextCollector {
public:
    explicit TextCollector(const QWidget* window) : window(window) {}

    ShownTexts collect()
    {
        add(window, QStringLiteral("title"), window->windowTitle());
        visit(window);
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->isVisibleTo(window) || qobject_cast<QMenu*>(w))
                visit(w);
        }
        return texts;
    }

private:
    void add(const QWidget* w, const QString& what, const QString& text)
    {
        const QString shown = plain(text);
        if (!shown.isEmpty())
            texts.insert(placeOf(w, window) + QLatin1Char(':') + what, shown);
    }

    void visit(const QWidget* w)
    {
        add(w, QStringLiteral("tip"), w->toolTip());
        if (qobject_cast<const QDockWidget*>(w) || qobject_cast<const QToolBar*>(w))
            add(w, QStringLiteral("title"), w->windowTitle());
        if (auto* label = qobject_cast<const QLabel*>(w))
            add(w, QStringLiteral("label"), label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(w))
            add(w, QStringLiteral("button"), button->text());
        if (auto* group = qobject_cast<const QGroupBox*>(w))
            add(w, QStringLiteral("group"), group->title());
        if (auto* edit = qobject_cast<const QLineEdit*>(w))
            add(w, QStringLiteral("placeholder"), edit->placeholderText());
        if (auto* menu = qobject_cast<const QMenu*>(w))
            add(w, QStringLiteral("menu"), menu->title());
        if (auto* tabs = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(w, QStringLiteral("tab%1").arg(i), tabs->tabText(i));
        }
        if (auto* combo = qobject_cast<const QComboBox*>(w); combo && !combo->isEditable()) {
            for (int i = 0; i < combo->count(); ++i)
                add(w, QStringLiteral("item%1").arg(i), combo->itemText(i));
        }
        // The columns of the project's tables are named in its file.
        const bool projectTable = w->inherits("lwdTableView") || w->inherits("wpSurveyTableView");
        if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model() && !projectTable)
            addHeaders(view);
        const QList<QAction*> actions = w->actions();
        for (int i = 0; i < actions.size(); ++i) {
            const QAction* action = actions[i];
            if (action->isSeparator() || !action->isVisible())
                continue;
            add(w, QStringLiteral("action%1").arg(i), action->text());
            add(w, QStringLiteral("action%1tip").arg(i), action->toolTip());
        }
    }

    void addHeaders(const QAbstractItemView* view)
    {
        const QAbstractItemModel* model = view->model();
        const auto* table = qobject_cast<const QTableView*>(view);
        const QHeaderView* header = table ? table->horizontalHeader() : nullptr;
        if (auto* tree = qobject_cast<const QTreeView*>(view))
            header = tree->header();
        if (!header || header->isHidden())
            return;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!header->isSectionHidden(c))
                add(view, QStringLiteral("header%1").arg(c), model->headerData(c, Qt::Horizontal).toString());
        }
    }

    const QWidget* window;
    ShownTexts texts;
};

// The texts of the Russian window that read as the English one at the same place.
QStringList leftInEnglish(const QString& name, const ShownTexts& english, const ShownTexts& russian)
{
    QStringList left;
    for (auto it = russian.cbegin(); it != russian.cend(); ++it) {
        if (english.value(it.key()) == it.value() && !isKept(it.value()))
            left << QStringLiteral("%1 %2: \"%3\"").arg(name, it.key(), it.value());
    }
    return left;
}

// The windows opened by exec(): inspected while they run, through the answerer.
const QSet<QByteArray> kModalActions{"actionDepthControl", "actionWITS", "actionLwdBHC"};

// One window the test opens: what it is called in the list and how it opens.
struct Opening {
    QString name;
    QByteArray action;              // the action of the main window, or empty
    const QMetaObject* meta = nullptr; // opened directly when there is no action
};

QList<Opening> openings()
{
    QList<Opening> list;
    for (const WindowBinding& binding : windowBindings()) {
        // A page for the browser; the resistivity windows are opened one by one below.
        if (qstrcmp(binding.action, "actionShowSupportedTools") == 0 || qstrcmp(binding.action, "actionResToolTest") == 0)
            continue;
        list.append({QString::fromLatin1(binding.action), binding.action});
    }
    for (int kind : {2, 3, 4, 5}) {
        const QMetaObject* meta = tool::resistivityTestDlgMeta(kind);
        list.append({QString::fromLatin1(meta->className()), {}, meta});
    }
    return list;
}

QList<QWidget*> visibleWindows()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !qobject_cast<QMenu*>(w))
            shown << w;
    }
    return shown;
}

// Opens the window and gives it back, open; null when it did not open.
QWidget* openWindow(MainWindowFixture& f, const Opening& opening)
{
    const QList<QWidget*> before = visibleWindows();
    if (opening.meta)
        showWindowByMeta(opening.meta);
    else
        f.action(opening.action.constData())->trigger();
    f.processEvents();
    QWidget* opened = nullptr;
    for (QWidget* w : visibleWindows()) {
        if (!before.contains(w))
            opened = w;
    }
    return opened;
}

// Opens the window, hands it to inspect while it is open, then closes it.
void withWindow(MainWindowFixture& f, const Opening& opening, const std::function<void(QWidget*)>& inspect)
{
    if (kModalActions.contains(opening.action)) {
        f.modal().answerNext([&](QWidget* dialog) {
            inspect(dialog);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        f.trigger(opening.action.constData());
        QVERIFY2(f.modal().waitAllAnswered(), qPrintable(opening.name));
        return;
    }
    QWidget* opened = openWindow(f, opening);
    QVERIFY2(opened, qPrintable(opening.name));
    inspect(opened);
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

using WindowTexts = QMap<QString, testsupport::VisibleTexts>; // window -> its texts

// "window where: switched, opened" for each text that reads otherwise than in
// the window opened in that language.
QStringList differences(const QString& language, const WindowTexts& switched, const WindowTexts& opened)
{
    QStringList differ;
    for (auto window = switched.cbegin(); window != switched.cend(); ++window) {
        const testsupport::VisibleTexts fresh = opened.value(window.key());
        for (auto text = window->cbegin(); text != window->cend(); ++text) {
            if (fresh.contains(text.key()) && fresh.value(text.key()) != text.value())
                differ << QStringLiteral("%1 (%2) %3: \"%4\", opened \"%5\"")
                              .arg(window.key(), language, text.key(), text.value(), fresh.value(text.key()));
        }
    }
    return differ;
}

// The windows that stay open side by side, in the order given.
class OpenWindows {
public:
    OpenWindows(MainWindowFixture& f, const QList<Opening>& openings)
    {
        for (const Opening& opening : openings) {
            if (QWidget* window = openWindow(f, opening))
                windows.append({opening.name, window});
            else
                missing << opening.name;
        }
        testsupport::settleLayouts();
    }

    ~OpenWindows()
    {
        for (const auto& [name, window] : std::as_const(windows)) {
            if (window)
                window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    WindowTexts texts() const
    {
        WindowTexts all;
        for (const auto& [name, window] : windows) {
            if (window)
                all.insert(name, testsupport::visibleTexts(window));
        }
        return all;
    }

    QStringList missing;

private:
    QList<std::pair<QString, QPointer<QWidget>>> windows;
};

// What a modal window shows as it opens, and after a switch to `to` while it runs.
std::pair<testsupport::VisibleTexts, testsupport::VisibleTexts> modalTexts(MainWindowFixture& f,
                                                                          const Opening& opening, const QString& to)
{
    std::pair<testsupport::VisibleTexts, testsupport::VisibleTexts> texts;
    withWindow(f, opening, [&](QWidget* dialog) {
        texts.first = testsupport::visibleTexts(dialog);
        f.switchLanguage(to);
        texts.second = testsupport::visibleTexts(dialog);
    });
    return texts;
}

} // namespace

class WindowTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }
    void everyWindowReadsRussian();
    void everySwitchedWindowReadsAsOpened_data();
    void everySwitchedWindowReadsAsOpened();
};

// With admin rights, so that every action of the menus is there.
void WindowTranslationTest::everyWindowReadsRussian()
{
    QSettings().setValue(QStringLiteral("admin"), 1);
    MainWindowFixture f;
    MwdBitruns::instance()->current()->rpModel = 0;
    QStringList left;
    // The main window's title names the program and the open file.
    const QString title = QStringLiteral(":title");
    ShownTexts mainEnglish = TextCollector(&f.window()).collect();
    mainEnglish.remove(title);
    f.switchLanguage(QStringLiteral("Russian"));
    left += leftInEnglish(QStringLiteral("vMainWnd"), mainEnglish, TextCollector(&f.window()).collect());
    f.switchLanguage(QStringLiteral("English"));

    int windows = 0;
    for (const Opening& opening : openings()) {
        ShownTexts english;
        // Switched while open.
        withWindow(f, opening, [&](QWidget* window) {
            english = TextCollector(window).collect();
            f.switchLanguage(QStringLiteral("Russian"));
            left += leftInEnglish(opening.name + QStringLiteral(" (switched)"), english,
                                  TextCollector(window).collect());
            f.switchLanguage(QStringLiteral("English"));
        });
        // Opened after the switch.
        f.switchLanguage(QStringLiteral("Russian"));
        withWindow(f, opening, [&](QWidget* window) {
            left += leftInEnglish(opening.name + QStringLiteral(" (opened)"), english, TextCollector(window).collect());
        });
        f.switchLanguage(QStringLiteral("English"));
        ++windows;
    }
    for (const QString& text : std::as_const(left))
        qInfo("%s", qPrintable(text));
    qInfo("%d windows, %lld texts left in English", windows, qsizetype(left.size()));
    QVERIFY(left.isEmpty());
}

void WindowTranslationTest::everySwitchedWindowReadsAsOpened_data()
{
    QTest::addColumn<bool>("reversed");
    QTest::newRow("opened in the menus' order") << false;
    QTest::newRow("opened in the reverse order") << true;
}

// Every window open at once, switched to Russian and back: each reads as the
// window opened in the program started in that language. Texts that sources
// share ("Current" of the Decoder Log and of the BIU test, "Serial" and
// "Serial Number", "Run" and "Execute") are each redone from their own.
void WindowTranslationTest::everySwitchedWindowReadsAsOpened()
{
    QFETCH(bool, reversed);
    QSettings().setValue(QStringLiteral("admin"), 1);
    QTemporaryDir dir;
    const QString well = dir.filePath(QStringLiteral("well7.db"));
    MainWindowFixture f;
    QVERIFY(f.window().openDatabase(well, true));
    f.modal().rejectUnexpected();
    QList<Opening> modeless;
    QList<Opening> modal;
    for (const Opening& opening : openings())
        (kModalActions.contains(opening.action) ? modal : modeless).append(opening);
    if (reversed)
        std::reverse(modeless.begin(), modeless.end());

    QStringList differ;
    WindowTexts english;
    WindowTexts switched;
    {
        const OpenWindows open(f, modeless);
        QCOMPARE(open.missing, QStringList());
        english = open.texts();
        f.switchLanguage(QStringLiteral("Russian"));
        switched = open.texts();
    }
    // As the program started in Russian opens the file.
    QVERIFY2(f.window().openDatabase(well, false), qPrintable((f.modal().seen() + f.sessionTexts()).join(u'\n')));
    {
        const OpenWindows open(f, modeless);
        QCOMPARE(open.missing, QStringList());
        differ += differences(QStringLiteral("Russian"), switched, open.texts());
        f.switchLanguage(QStringLiteral("English"));
        differ += differences(QStringLiteral("English"), open.texts(), english);
    }
    QVERIFY(f.window().openDatabase(well, false));
    for (const Opening& opening : std::as_const(modal)) {
        const auto [englishOpened, toRussian] = modalTexts(f, opening, QStringLiteral("Russian"));
        const auto [russianOpened, toEnglish] = modalTexts(f, opening, QStringLiteral("English"));
        differ += differences(QStringLiteral("Russian"), {{opening.name, toRussian}}, {{opening.name, russianOpened}});
        differ += differences(QStringLiteral("English"), {{opening.name, toEnglish}}, {{opening.name, englishOpened}});
    }
    for (const QString& text : std::as_const(differ))
        qInfo("%s", qPrintable(text));
    QVERIFY(english.size() >= 25);
    QCOMPARE(testsupport::unexpectedWindows(f.modal()), QStringList());
    QCOMPARE(differ.join(u'\n'), QString());
}

VELMORA_TEST_MAIN(WindowTranslationTest)
#include "tst_window_translation.moc"
