// Settings > Language > Russian reaches every window the main window opens:
// switched while the window is open, and opened after the switch, no text an
// operator reads is left in English but the terms kept as they are.
#include "app/WindowBindings.h"
#include "app/vMainWnd.h"
#include "base/WindowOpening.h"
#include "downhole/well/ResistivityTestDlgMeta.h"
#include "project/MwdBitruns.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestMain.h"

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
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QtTest>

#include <functional>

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
    QVERIFY2(opened, qPrintable(opening.name));
    inspect(opened);
    opened->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class WindowTranslationTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }
    void everyWindowReadsRussian();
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

VELMORA_TEST_MAIN(WindowTranslationTest)
#include "tst_window_translation.moc"
