// Settings > Language > Russian reaches every window the main window opens:
// switched while the window is open, and opened after the switch, no text an
// operator reads is left in English but the terms kept as they are; and a
// window switched while it is open reads as one opened in the new language,
// in either direction, whichever order the windows were opened in.
#include "app/WindowBindings.h"
#include "app/vMainWnd.h"
#include "base/WindowOpening.h"
#include "comm/charts/Biu04TestParam.h"
#include "comm/charts/Biu04PulseTestDlg.h"
#include "comm/charts/Biu04TestDlg.h"
#include "decoder/PressureDecoder.h"
#include "decoder/PressureSettings.h"
#include "decoder/gui/DownlinkPlotWidget.h"
#include "downhole/well/ResistivityTestDlgMeta.h"
#include "downhole/well/TensorClbModelDlg.h"
#include "downhole/well/ToolDpTestDlg.h"
#include "geomag/GeomagDlg.h"
#include "logs/plot/PlotterWidget.h"
#include "plot2d/Plot2DWidget.h"
#include "project/MwdBitruns.h"
#include "project/gui/TargetEditDlg.h"
#include "session/PressureView.h"
#include "session/SessionManager.h"
#include "session/WaveformRenderer.h"
#include "session/WaveformView.h"
#include "tests/support/CutTexts.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/PdfReader.h"
#include "tests/support/TerminationWhileWaiting.h"
#include "tests/support/TestMain.h"
#include "tests/support/UntranslatedTexts.h"
#include "wellpath/gui/wpPlot2dView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCryptographicHash>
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
#include <QStandardItemModel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>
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
    std::function<QWidget*(MainWindowFixture&)> open = {}; // a window another one opens
};

// BIU04 > Additional functions > Pulse test.
QWidget* openPulseTest(MainWindowFixture& f)
{
    f.trigger("actionBIU04");
    auto* utility = qobject_cast<Biu04TestDlg*>(findTopLevelWindow("Biu04TestDlg"));
    for (const QToolButton* button : utility->findChildren<QToolButton*>()) {
        if (button->menu())
            button->menu()->actions().value(2)->trigger();
    }
    return utility->findChild<Biu04TestDlg::PulseTestDlg*>();
}

// Diagnostic Tests > the tool's sensor coefficients.
QWidget* openSensorCoefficients(MainWindowFixture& f)
{
    f.trigger("actionDpDiag");
    auto* diagnostics = qobject_cast<ToolDpTestDlg*>(findTopLevelWindow("ToolDpTestDlg"));
    diagnostics->openSensorCoefficients();
    return diagnostics->coefficientsDialog();
}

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

// The windows other windows open (the well editor, BIU04, Diagnostic Tests),
// after them.
QList<Opening> innerOpenings()
{
    return {{QStringLiteral("GeomagDlg"), {}, &GeomagDlg::staticMetaObject},
            {QStringLiteral("TargetEditDlg"), {}, &TargetEditDlg::staticMetaObject},
            {QStringLiteral("PulseTestDlg"), {}, nullptr, openPulseTest},
            {QStringLiteral("TensorClbModelDlg"), {}, nullptr, openSensorCoefficients}};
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
    if (opening.open) {
        QWidget* opened = opening.open(f);
        f.processEvents();
        return opened;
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

// How wide a window is, and the texts it cuts short there.
struct Width {
    int width = 0;
    QStringList labels;
    QStringList title;
};
using WindowWidths = QMap<QString, Width>;

// "window (language): switched px, opened px, texts cut" for each window that
// after a switch is narrower than the window opened in that language, or cuts
// a label that one shows whole, and for each window of either narrower than
// its title.
QStringList narrower(const QString& language, const WindowWidths& switched, const WindowWidths& opened)
{
    QStringList narrow;
    for (auto window = switched.cbegin(); window != switched.cend(); ++window) {
        if (!opened.contains(window.key()))
            continue;
        const Width& fresh = opened[window.key()];
        QStringList cut = window->title + fresh.title;
        for (const QString& text : window->labels) {
            if (!fresh.labels.contains(text))
                cut << text;
        }
        if (window->width < fresh.width || !cut.isEmpty())
            narrow << QStringLiteral("%1 (%2): %3 px, opened %4 px %5")
                          .arg(window.key(), language)
                          .arg(window->width)
                          .arg(fresh.width)
                          .arg(cut.join(QStringLiteral(", ")));
    }
    return narrow;
}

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

    // The texts of its widgets and those it draws itself.
    WindowTexts texts() const
    {
        WindowTexts all;
        for (const auto& [name, window] : windows) {
            if (!window)
                continue;
            testsupport::VisibleTexts& texts = all[name] = testsupport::visibleTexts(window);
            texts.insert(testsupport::paintedTexts(window));
        }
        return all;
    }

    WindowWidths widths() const
    {
        WindowWidths all;
        for (const auto& [name, window] : windows) {
            if (window)
                all.insert(name, {window->width(), testsupport::cutLabels(*window), testsupport::cutTitle(*window)});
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

// What a window draws itself, or sets once into a chart or a plot: read from
// the window (the main window for its own displays) after `prepare` made it
// show what the texts are about.
struct DrawnTexts {
    QByteArray action; // the window's action; empty for the main window
    std::function<void(QWidget*)> prepare;
    std::function<QStringList(QWidget*)> read;
};

// The texts with a letter in them among those the widget paints.
QStringList lettered(const QStringList& texts)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return texts.filter(letter);
}

Biu04TestDlg* utilityOf(QWidget* window)
{
    return qobject_cast<Biu04TestDlg*>(window);
}

QStringList chartTexts(QWidget* window)
{
    const QChart* chart = utilityOf(window)->chartView()->chart();
    QStringList texts{chart->title()};
    for (const QAbstractAxis* axis : chart->axes())
        texts << axis->titleText();
    for (const QAbstractSeries* series : chart->series())
        texts << series->name();
    return texts;
}

// A sample on every channel, and the calibration's measurements made, as a
// calibration dialog opened before the switch makes them.
void measureChannels(QWidget* window)
{
    for (uint id = 1; id <= 3; ++id) {
        utilityOf(window)->channel(id)->addSample(20000);
        utilityOf(window)->channel(id)->measurements();
    }
}

QStringList channelTexts(QWidget* window)
{
    QStringList texts;
    for (uint id = 1; id <= 3; ++id) {
        Biu04TestParam* channel = utilityOf(window)->channel(id);
        texts << channel->valueLabel()->text() << channel->formulaText();
        for (int column = 0; column < channel->measurements()->columnCount(); ++column)
            texts << channel->measurements()->headerData(column, Qt::Horizontal).toString();
    }
    return texts;
}

// The title and the words with a letter of the chart's PDF page.
QStringList chartPdfTexts(QWidget* window)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    if (!utilityOf(window)->writePdf(file))
        return {QStringLiteral("no PDF written")};
    const QString title = testsupport::pdfInfo(file).value(QStringLiteral("Title"));
    if (title.isEmpty())
        return {QStringLiteral("no PDF read: pdfinfo (poppler-utils) did not run")};
    return QStringList{title} + lettered(testsupport::pdfWords(file));
}

// The pulse and pumps pressures in kPa, whose symbol the languages write apart.
void pressuresInKilopascal(QWidget*)
{
    PressureSettings* settings = SessionManager::instance()->pressureDecoder()->settings();
    settings->pulse()->setUnit(PressureValue::kPa);
    settings->pumps()->setUnit(PressureValue::kPa);
}

// The titles of the pressure axes as the last frame drew them (each axis
// keeps its picture until it changes).
QStringList waveformAxisTitles(QWidget* main)
{
    auto* view = main->findChild<WaveformView*>();
    QImage frame(view->viewport()->size(), QImage::Format_ARGB32);
    view->viewport()->render(&frame);
    return {view->renderer().pumpsTrace().axis.title(), view->renderer().pulseTrace().axis.title()};
}

QStringList pressureGaugeCaption(QWidget* main)
{
    return {main->findChild<PressureView*>()->caption()};
}

QStringList graphAxisTitles(QWidget* window)
{
    QStringList titles;
    const auto* graph = window->findChild<mwdplot::wpPlot2dView*>();
    for (const mwdplot::Plot2DWidget* plot : {graph->plan(), graph->section()})
        titles << plot->xAxis().title << plot->yAxis().title;
    return titles;
}

QStringList downlinkLabels(QWidget* window)
{
    return testsupport::textsPainted(*window->findChild<DownlinkPlotWidget*>());
}

// A picture as a text that differs when any pixel does.
QString pictureDigest(const QImage& image)
{
    const QImage picture = image.convertToFormat(QImage::Format_ARGB32);
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayView(picture.constBits(), picture.sizeInBytes()), QCryptographicHash::Sha1).toHex());
}

QStringList daoPicture(QWidget* window)
{
    QStringList pictures;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull())
            pictures << pictureDigest(label->pixmap().toImage());
    }
    return pictures;
}

// The top left of the plot page with its header; the window's width may
// differ by the language it was opened in.
QStringList plotPageHeader(QWidget* window)
{
    return {pictureDigest(window->findChild<PlotterWidget*>()->viewport()->grab(QRect(0, 0, 360, 240)).toImage())};
}

void leaveAsOpened(QWidget*) {}

} // namespace

class WindowTranslationTest : public QObject {
    Q_OBJECT
public:
    // A rig laptop's 1280×800 screen instead of the offscreen 800×600.
    static void initMain() { testsupport::useOffscreenScreens(testsupport::kRigLaptopScreen); }

private slots:
    void init() { MainWindowFixture::resetHome(); }
    void everyWindowReadsRussian();
    void everySwitchedWindowReadsAsOpened_data();
    void everySwitchedWindowReadsAsOpened();
    void switchedDrawnTextsReadAsOpened_data();
    void switchedDrawnTextsReadAsOpened();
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
    // A change of the run's DAO in the Decoder Log, which the windows opened
    // later show as the first do: its dates take their room in both.
    MwdBitruns::instance()->setDao(12.5);
    f.modal().rejectUnexpected();
    QList<Opening> modeless;
    QList<Opening> modal;
    for (const Opening& opening : openings())
        (kModalActions.contains(opening.action) ? modal : modeless).append(opening);
    if (reversed)
        std::reverse(modeless.begin(), modeless.end());
    modeless += innerOpenings();

    QStringList differ;
    QStringList narrow;
    WindowTexts english;
    WindowTexts switched;
    WindowWidths englishWidths;
    WindowWidths switchedWidths;
    {
        const OpenWindows open(f, modeless);
        QCOMPARE(open.missing, QStringList());
        english = open.texts();
        englishWidths = open.widths();
        f.switchLanguage(QStringLiteral("Russian"));
        switched = open.texts();
        switchedWidths = open.widths();
    }
    // As the program started in Russian opens the file, with no window's
    // place and size stored yet.
    QSettings().remove(QStringLiteral("gui"));
    QVERIFY2(f.window().openDatabase(well, false), qPrintable((f.modal().seen() + f.sessionTexts()).join(u'\n')));
    {
        const OpenWindows open(f, modeless);
        QCOMPARE(open.missing, QStringList());
        differ += differences(QStringLiteral("Russian"), switched, open.texts());
        narrow += narrower(QStringLiteral("Russian"), switchedWidths, open.widths());
        f.switchLanguage(QStringLiteral("English"));
        differ += differences(QStringLiteral("English"), open.texts(), english);
        narrow += narrower(QStringLiteral("English"), open.widths(), englishWidths);
    }
    QVERIFY(f.window().openDatabase(well, false));
    for (const Opening& opening : std::as_const(modal)) {
        const auto [englishOpened, toRussian] = modalTexts(f, opening, QStringLiteral("Russian"));
        const auto [russianOpened, toEnglish] = modalTexts(f, opening, QStringLiteral("English"));
        differ += differences(QStringLiteral("Russian"), {{opening.name, toRussian}}, {{opening.name, russianOpened}});
        differ += differences(QStringLiteral("English"), {{opening.name, toEnglish}}, {{opening.name, englishOpened}});
    }
    for (const QString& text : std::as_const(differ) + narrow)
        qInfo("%s", qPrintable(text));
    QVERIFY(english.size() >= 25);
    QCOMPARE(testsupport::unexpectedWindows(f.modal()), QStringList());
    QCOMPARE(differ.join(u'\n'), QString());
    QCOMPARE(narrow.join(u'\n'), QString());
}

Q_DECLARE_METATYPE(DrawnTexts)

// Every text set once into a chart, an axis, a series, a painted label or a
// plot, and what is made of them (the chart's PDF, a channel's value and
// columns), in a window open while the language changes to the other: each
// reads as in the window opened in that language, and otherwise than before.
void WindowTranslationTest::switchedDrawnTextsReadAsOpened_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<DrawnTexts>("drawn");
    const QList<std::pair<const char*, DrawnTexts>> rows{
        {"BIU04 chart title, axis titles and series", {"actionBIU04", leaveAsOpened, chartTexts}},
        {"BIU04 channel values, formulas and measurement columns", {"actionBIU04", measureChannels, channelTexts}},
        {"BIU04 chart PDF", {"actionBIU04", leaveAsOpened, chartPdfTexts}},
        {"waveform axis titles", {{}, pressuresInKilopascal, waveformAxisTitles}},
        {"pressure gauge caption", {{}, pressuresInKilopascal, pressureGaugeCaption}},
        {"well path graph axis titles", {"actionMwdSurveys", leaveAsOpened, graphAxisTitles}},
        {"Downlink timeline labels", {"actionDownlink", leaveAsOpened, downlinkLabels}},
        {"DAO calculator picture", {"actionCalcDAO", leaveAsOpened, daoPicture}},
        {"LWD plot page header", {"actionLwdSurveys", leaveAsOpened, plotPageHeader}},
    };
    for (const auto& [from, to] : {std::pair{QStringLiteral("English"), QStringLiteral("Russian")},
                                   std::pair{QStringLiteral("Russian"), QStringLiteral("English")}}) {
        for (const auto& [name, drawn] : rows)
            QTest::addRow("%s, to %s", name, qPrintable(to)) << from << to << drawn;
    }
}

void WindowTranslationTest::switchedDrawnTextsReadAsOpened()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(DrawnTexts, drawn);
    QTemporaryDir dir;
    MainWindowFixture f;
    f.switchLanguage(from);
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well7.db")), true));
    const Opening opening{QString::fromLatin1(drawn.action), drawn.action};
    // The window, open and made ready; the main window is built anew as at a start.
    const auto open = [&]() -> QWidget* {
        QWidget* window = drawn.action.isEmpty() ? &f.window() : openWindow(f, opening);
        if (window) {
            drawn.prepare(window);
            window->repaint();
        }
        return window;
    };
    const auto close = [&](QWidget* window) {
        if (!drawn.action.isEmpty()) {
            window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        f.destroy();
        f.build();
    };
    QWidget* window = open();
    QVERIFY(window);
    const QStringList before = drawn.read(window);
    f.switchLanguage(to);
    window->repaint();
    const QStringList switched = drawn.read(window);
    close(window);
    window = open();
    QVERIFY(window);
    const QStringList opened = drawn.read(window);
    if (!drawn.action.isEmpty())
        close(window);
    f.switchLanguage(QStringLiteral("English"));

    QCOMPARE(switched.join(u'|'), opened.join(u'|'));
    QVERIFY2(before != opened, qPrintable(opened.join(u'|'))); // the texts tell the languages apart
}

VELMORA_TEST_MAIN(WindowTranslationTest)
#include "tst_window_translation.moc"
