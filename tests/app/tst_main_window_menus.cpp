// The operator's choices in "&Settings": the language of the texts (kept for
// the next start), the widget style (this run only) and the tool that decodes
// the generic variables; and the DAO calculator of the Help menu.
#include "base/QtTranslation.h"
#include "base/WindowOpening.h"
#include "app/vMainWnd.h"
#include "app/vMainWndClass.h"
#include "session/PressureView.h"
#include "downhole/ToolRegistry.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WidgetLookup.h"

#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

using testsupport::MainWindowFixture;
using testsupport::child;

namespace {

// A stored value far longer than any language code or tool key, used by both data tables to check
// that an oversized setting matches no menu entry.
const QString kLongText(10000, u'x');

// A tool a test adds to the registry as a rotary-steerable one.
class ListedTool : public tool::AbstractTool {
public:
    // The key "rss_listed" is what the tool menu stores in settings and what the cleanup in
    // ListedToolRow matches on; "Listed RSS" is the menu text the tests look up.
    static constexpr tool::ToolDesc Desc{2000, "rss_listed", "Listed RSS", "lstd22"};
    // Returns the static descriptor, so every instance reports the same key as Desc, which lets
    // the destructor of ListedToolRow find cached instances by key.
    const tool::ToolDesc& info() const override { return Desc; }
};

// Registered for the test's lifetime, after the built-in rows.
struct ListedToolRow {
    ListedToolRow()
    {
        // The registry's own mutex is held while its entries change, so the push never runs
        // alongside other code that locks the registry.
        const std::lock_guard lock(tool::toolRegistryInstance().mutex);
        tool::toolRegistryInstance().entries.push_back({ListedTool::Desc, [] { return std::make_unique<ListedTool>(); }});
    }
    ~ListedToolRow()
    {
        // Removes both the entry and any cached object whose info() has the added key; clearing
        // only the entries would leave a ListedTool reachable through the cache in later tests.
        tool::ToolRegistry& registry = tool::toolRegistryInstance();
        const std::lock_guard lock(registry.mutex);
        std::erase_if(registry.entries, [](const tool::ToolEntry& e) { return e.desc.key == ListedTool::Desc.key; });
        std::erase_if(registry.cache, [](const auto& t) { return t->info().key == ListedTool::Desc.key; });
    }
};

// The menu's entries as texts, "---" for a separator.
QStringList entries(const QMenu* menu)
{
    // Order follows menu->actions(), so comparing the result checks both which entries exist and
    // their order.
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return texts;
}

// Keeps only checked actions, in menu order; an empty list means nothing in the menu is checked,
// which several rows expect.
QStringList checkedEntries(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isChecked())
            texts << action->text();
    }
    return texts;
}

// Matches the text exactly, ampersands included. A missing entry ends the whole run through qFatal
// rather than failing only the current test.
QAction* entry(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    qFatal("no entry %s", qPrintable(text));
}

QMenu* languageMenu(const MainWindowFixture& f) { return f.window().form()->menuLanguage; }
QMenu* styleMenu(const MainWindowFixture& f) { return f.window().form()->menuStyles; }
QMenu* toolMenu(const MainWindowFixture& f) { return f.window().form()->menuGVmode; }

// Any text other than the source "&File" in the form's context means a translator for the
// program's own strings is installed.
bool programTextsAreRussian()
{
    return QCoreApplication::translate("vMainWndClass", "&File") != QLatin1String("&File");
}

// The texts the window and its live displays set themselves, outside the form.
struct OwnTexts {
    QString terminalBar;
    QString syncLabel;
    QString gaugeCaption;
};

// Reads the terminal tool bar found by its object name "tbTerm", the status label "syncLabel"
// through the fixture, and the pressure view's caption.
OwnTexts ownTexts(const MainWindowFixture& f)
{
    return {f.window().findChild<QToolBar*>(QStringLiteral("tbTerm"))->windowTitle(),
            f.statusLabel("syncLabel")->text(), f.window().form()->pressureView->caption()};
}

// The terminal bar's title must match exactly. The sync label only has to contain the expected
// text and the gauge caption only begin with it, since both can carry more after the translated
// wording, as "Sync: #2" shows.
void compareOwnTexts(const OwnTexts& shown, const OwnTexts& expected)
{
    QCOMPARE(shown.terminalBar, expected.terminalBar);
    QVERIFY2(shown.syncLabel.contains(expected.syncLabel), qPrintable(shown.syncLabel));
    QVERIFY2(shown.gaugeCaption.startsWith(expected.gaugeCaption), qPrintable(shown.gaugeCaption));
}

// Puts the file path into the expected title with native separators, so on Windows "a/b.db"
// appears as "a\b.db".
QString titleOf(const QString& file)
{
    return QStringLiteral("Velmora v4.59 -[%1]").arg(QDir::toNativeSeparators(file));
}

// A file in the "translations" folder beside the test program, removed afterwards.
struct FileBesideProgram {
    // Creates the folder first, then writes; a failed open or a short write ends the run, so no
    // test goes on with a partial file.
    explicit FileBesideProgram(const QString& name, const QByteArray& bytes)
        : path(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/") + name)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
    // Removes only the file; the folder made by mkpath remains.
    ~FileBesideProgram() { QFile::remove(path); }
    const QString path;
};

// The program's own translation from the resources is the "valid" file of the lookup test, written
// under a Qt file name, so a load shows in "&File" becoming "&Файл".
QByteArray programTranslationBytes()
{
    QFile file(QStringLiteral(":/i18n/velmora_ru.qm"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the program's translation is not in the resources");
    return file.readAll();
}

} // namespace

// QtTest runs init before each test function and each data row; it calls
// MainWindowFixture::resetHome, and the "first start" row relies on no language being stored at
// that point.
class MainWindowMenusTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }

    void storedLanguageIsAppliedAtStart_data();
    void storedLanguageIsAppliedAtStart();
    void switchingLanguageKeepsTheTitle();
    void russianWithoutQtTextsStillTranslatesTheProgram();
    void missingProgramTranslationUnchecksRussian();
    void everyFormTextHasRussianWording();
    void qtTextsAreLookedUpBesideTheProgramFirst_data();
    void qtTextsAreLookedUpBesideTheProgramFirst();

    void currentStyleIsCheckedAndNoneIsStored();

    void toolsOfferedForGenericVariables();
    void storedToolIsChecked_data();
    void storedToolIsChecked();
    void choosingAToolStoresItsKey();
    void toolNamesFollowTheLanguage();

    void daoCalculatorOpensOnceAndClosesWithTheFile();
};

// Codes are compared case-sensitively: "RU" checks nothing. Unknown, differently cased or
// oversized codes leave no entry checked, and the texts stay English.
void MainWindowMenusTest::storedLanguageIsAppliedAtStart_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QString>("fileMenu");
    QTest::newRow("first start") << QVariant() << QStringList{"English"} << QStringLiteral("&File");
    QTest::newRow("en") << QVariant("en") << QStringList{"English"} << QStringLiteral("&File");
    QTest::newRow("ru") << QVariant("ru") << QStringList{"Russian"} << QStringLiteral("&Файл");
    QTest::newRow("unknown code") << QVariant("de") << QStringList() << QStringLiteral("&File");
    QTest::newRow("code in other case") << QVariant("RU") << QStringList() << QStringLiteral("&File");
    QTest::newRow("10,000 characters") << QVariant(kLongText) << QStringList() << QStringLiteral("&File");
}

void MainWindowMenusTest::storedLanguageIsAppliedAtStart()
{
    QFETCH(QVariant, stored);
    QFETCH(QStringList, checked);
    QFETCH(QString, fileMenu);
    // An invalid QVariant stands for the first start: nothing is written before the window is
    // built, and afterwards "en" is expected in the settings.
    if (stored.isValid())
        QSettings().setValue(QStringLiteral("language"), stored);
    MainWindowFixture f;
    QCOMPARE(entries(languageMenu(f)), (QStringList{"English", "Russian"}));
    QCOMPARE(checkedEntries(languageMenu(f)), checked);
    QCOMPARE(f.window().form()->menuFile->title(), fileMenu);
    // Whether the program's strings are translated must agree with the checked entry in every row.
    QCOMPARE(programTextsAreRussian(), checked == QStringList{"Russian"});
    // Every row expects the title built from the default project file, so the language never
    // alters it.
    QCOMPARE(f.window().windowTitle(), titleOf(MainWindowFixture::defaultProjectFile()));
    // An unknown code stays as it was stored; the default is written when applied.
    QCOMPARE(QSettings().value(QStringLiteral("language")), stored.isValid() ? stored : QVariant("en"));
}

// Goes ru, en, ru, en and then a new start, checking after each step the form's texts, the
// window's own texts, the title and the stored code.
void MainWindowMenusTest::switchingLanguageKeepsTheTitle()
{
    QSettings().setValue(QStringLiteral("language"), QStringLiteral("ru"));
    MainWindowFixture f;
    vMainWndClass* form = f.window().form();
    const QString title = titleOf(MainWindowFixture::defaultProjectFile());
    QCOMPARE(form->menuSettings->title(), QStringLiteral("&Настройки"));
    QCOMPARE(form->actionCalcDAO->text(), QStringLiteral("&Расчёт DAO"));
    QCOMPARE(f.window().windowTitle(), title);
    compareOwnTexts(ownTexts(f), {"Терминал", "Нет синхронизации", "Давление, "});

    // trigger() runs the action as a click would, so the language changes at once.
    entry(languageMenu(f), QStringLiteral("English"))->trigger();
    QCOMPARE(checkedEntries(languageMenu(f)), QStringList{"English"});
    QVERIFY(!programTextsAreRussian());
    QCOMPARE(form->menuSettings->title(), QStringLiteral("&Settings"));
    QCOMPARE(form->actionCalcDAO->text(), QStringLiteral("&Calculate DAO"));
    QCOMPARE(form->menuGVmode->title(), QStringLiteral("&Generics Variables mode"));
    QCOMPARE(f.window().windowTitle(), title);
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("en"));
    compareOwnTexts(ownTexts(f), {"Terminal", "Not Sync", "Pressure, "});
    // The sync label keeps what the decoder reported, in the new wording.
    f.window().setSyncState("#2", true);
    compareOwnTexts(ownTexts(f), {"Terminal", "Sync: #2", "Pressure, "});

    entry(languageMenu(f), QStringLiteral("Russian"))->trigger();
    QCOMPARE(form->menuHelp->title(), QStringLiteral("&Справка"));
    QCOMPARE(f.window().windowTitle(), title);
    compareOwnTexts(ownTexts(f), {"Терминал", "Синхр.: #2", "Давление, "});
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("ru"));
    // Choosing the language already chosen writes it again and changes nothing.
    QSettings().remove(QStringLiteral("language"));
    entry(languageMenu(f), QStringLiteral("Russian"))->trigger();
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("ru"));
    QCOMPARE(form->menuHelp->title(), QStringLiteral("&Справка"));

    // The next start reads the last choice.
    entry(languageMenu(f), QStringLiteral("English"))->trigger();
    // build() builds the window again, so it reads the settings as a new start would; the last
    // trigger stored "en".
    f.build();
    QCOMPARE(checkedEntries(languageMenu(f)), QStringList{"English"});
    QCOMPARE(f.window().form()->menuFile->title(), QStringLiteral("&File"));
}

// Whether Qt's own Russian texts are installed on the machine or not, the program's are.
void MainWindowMenusTest::russianWithoutQtTextsStillTranslatesTheProgram()
{
    // The window exists before the bad file is written, so the file is met only once Russian is
    // chosen.
    MainWindowFixture f;
    // Refused by Qt's loader; the next place is tried and nothing breaks.
    FileBesideProgram garbage(QStringLiteral("qt_ru.qm"), QByteArray("\x3c\xb8\x64\x18 not a translation").repeated(40));
    entry(languageMenu(f), QStringLiteral("Russian"))->trigger();
    QCOMPARE(checkedEntries(languageMenu(f)), QStringList{"Russian"});
    QVERIFY(programTextsAreRussian());
    QCOMPARE(f.window().form()->menuFile->title(), QStringLiteral("&Файл"));
}

void MainWindowMenusTest::missingProgramTranslationUnchecksRussian()
{
    MainWindowFixture f;
    QTemporaryDir empty;
    // With the program's translation folder set to an empty temporary folder, choosing Russian
    // finds nothing: no entry stays checked and the texts stay English, yet "ru" is still stored.
    f.window().setAppTranslationFolder(empty.path());
    entry(languageMenu(f), QStringLiteral("Russian"))->trigger();
    QCOMPARE(checkedEntries(languageMenu(f)), QStringList());
    QVERIFY(!programTextsAreRussian());
    QCOMPARE(f.window().form()->menuFile->title(), QStringLiteral("&File"));
    QCOMPARE(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("ru"));
}

// The Russian wording covers the whole form: a text added to the form without
// its translation shows up here.
void MainWindowMenusTest::everyFormTextHasRussianWording()
{
    MainWindowFixture f;
    vMainWndClass* form = f.window().form();
    // Collects, in a fixed order, four texts from each action, every menu's title and the titles
    // of three tool bars, so the English and Russian lists line up index by index.
    const auto textsOf = [&] {
        QStringList texts;
        for (const QAction* action : form->actions())
            texts << action->text() << action->iconText() << action->toolTip() << action->statusTip();
        for (const QMenu* menu : f.window().findChildren<QMenu*>())
            texts << menu->title();
        for (const QToolBar* bar : {form->tbComm, form->tbSettings, form->tbSample})
            texts << bar->windowTitle();
        return texts;
    };
    const QStringList english = textsOf();
    entry(languageMenu(f), QStringLiteral("Russian"))->trigger();
    const QStringList russian = textsOf();
    // Equal sizes keep the index-by-index loop below inside both lists.
    QCOMPARE(russian.size(), english.size());
    // Names of devices and protocols read the same in both.
    const QSet<QString> same{"&BIU04...", "BIU04", "WITS...", "WITS", "QBus...", "QBus", ""};
    // Every other text must differ after the switch; a text left out of the translation fails the
    // test, and the English text becomes the message.
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (!same.contains(english[i]))
            QVERIFY2(russian[i] != english[i], qPrintable(english[i]));
    }
}

// "valid", "garbage" and "empty" name a file's content, and an empty cell means no file. Only a
// valid file beside the program is loaded; a valid file under the working folder's "translations"
// is not used.
void MainWindowMenusTest::qtTextsAreLookedUpBesideTheProgramFirst_data()
{
    QTest::addColumn<QString>("besideProgram");   // what the folder beside the program holds
    QTest::addColumn<QString>("inWorkingFolder"); // what "translations" of the working folder holds
    QTest::addColumn<bool>("loaded");
    QTest::newRow("valid file beside the program") << "valid" << "" << true;
    QTest::newRow("garbage beside the program") << "garbage" << "" << false;
    QTest::newRow("empty file beside the program") << "empty" << "" << false;
    QTest::newRow("only in the working folder") << "" << "valid" << false;
    QTest::newRow("nowhere") << "" << "" << false;
}

// A code no Qt installation has, so that only the files of the test count.
void MainWindowMenusTest::qtTextsAreLookedUpBesideTheProgramFirst()
{
    QFETCH(QString, besideProgram);
    QFETCH(QString, inWorkingFolder);
    QFETCH(bool, loaded);
    // "valid" gives the program's translation, "garbage" 4096 equal bytes, and any other value no
    // bytes, so "empty" writes a zero-length file.
    const auto bytesOf = [](const QString& kind) {
        return kind == QLatin1String("valid") ? programTranslationBytes()
             : kind == QLatin1String("garbage") ? QByteArray(4096, '\xa5')
                                                : QByteArray();
    };
    const QString name = QStringLiteral("qt_zz.qm");
    // The optional creates the file beside the program only in rows that ask for it, and removes
    // it when the function returns.
    std::optional<FileBesideProgram> beside;
    if (!besideProgram.isEmpty())
        beside.emplace(name, bytesOf(besideProgram));
    QTemporaryDir work;
    // The working folder becomes a fresh temporary folder. The scope guard restores the old one
    // even when a QVERIFY returns early, so later tests keep their working folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    if (!inWorkingFolder.isEmpty()) {
        QDir(work.path()).mkpath(QStringLiteral("translations"));
        QFile file(work.filePath(QStringLiteral("translations/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytesOf(inWorkingFolder));
    }
    QTranslator translator;
    // The test names its files qt_zz.qm for the code "zz". When a load is expected, the translate
    // check shows that the loaded file is the one given.
    QCOMPARE(loadQtTranslation(translator, QStringLiteral("zz")), loaded);
    if (loaded)
        QCOMPARE(translator.translate("vMainWndClass", "&File"), QStringLiteral("&Файл"));
}

void MainWindowMenusTest::currentStyleIsCheckedAndNoneIsStored()
{
    // The style is set for the whole application, so the guard restores the initial one even when
    // the test skips or fails.
    const QString initial = QApplication::style()->objectName();
    const auto restore = qScopeGuard([&] { QApplication::setStyle(initial); });
    MainWindowFixture f;
    // Entries follow QStyleFactory::keys() in order, with no separators.
    QCOMPARE(entries(styleMenu(f)), QStyleFactory::keys());
    const QStringList checked = checkedEntries(styleMenu(f));
    QCOMPARE(checked.size(), 1);
    // Compared without case, since a style's object name and its factory key can differ in case,
    // as "fusion" and "Fusion" do.
    QCOMPARE(checked.front().toLower(), initial.toLower());

    const QStringList storedBefore = QSettings().allKeys();
    // Takes the first key unless that one is checked, then the second. With keys {"Windows",
    // "Fusion"} and "Windows" checked this gives "Fusion"; with a single key, value() returns an
    // empty string and the test is skipped.
    const QString other = QStyleFactory::keys().value(QStyleFactory::keys().indexOf(checked.front()) == 0 ? 1 : 0);
    if (other.isEmpty())
        QSKIP("Only one widget style on this machine");
    entry(styleMenu(f), other)->trigger();
    QCOMPARE(QApplication::style()->objectName().toLower(), other.toLower());
    QCOMPARE(checkedEntries(styleMenu(f)), QStringList{other});
    // Comparing all keys before and after shows that choosing a style stores nothing.
    QCOMPARE(QSettings().allKeys(), storedBefore);
}

void MainWindowMenusTest::toolsOfferedForGenericVariables()
{
    ListedToolRow listed;
    MainWindowFixture f;
    // Separators split the rows into groups; the added row appears after the built-in RSS tools
    // and before the next separator.
    const QStringList expected{"Not used",
                               "---", "Resistivity Korvet", "Resistivity Centerfire", "Resistivity APS WPR", "Resistivity VERER",
                               "---", "RSS-124TM", "RSS 120 (UVK)", "RSS HX-195 (UVK)", "Listed RSS",
                               "---", "Near-Bit Sub (AMK)"};
    QCOMPARE(entries(toolMenu(f)), expected);
    QCOMPARE(checkedEntries(toolMenu(f)), QStringList{"Not used"});
    // A fresh start checks "Not used" and leaves the tool key empty; every entry that is not a
    // separator must be checkable.
    QVERIFY(f.window().genericVariablesToolKey().empty());
    for (const QAction* action : toolMenu(f)->actions())
        QVERIFY(action->isSeparator() || action->isCheckable());
}

// Keys are matched exactly: another case, a key no row has, a key of a tool of another type and an
// oversized string all leave "Not used" checked.
void MainWindowMenusTest::storedToolIsChecked_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("checked");
    QTest::newRow("RSS") << "rss_uvk195" << "RSS HX-195 (UVK)";
    QTest::newRow("near-bit") << "nearbit_amk_v1" << "Near-Bit Sub (AMK)";
    QTest::newRow("empty") << "" << "Not used";
    QTest::newRow("key of no row") << "rss_gone" << "Not used";
    QTest::newRow("key in other case") << "RSS_UVK195" << "Not used";
    QTest::newRow("tool of another type") << "gama_uvk" << "Not used";
    QTest::newRow("10,000 characters") << kLongText << "Not used";
}

// The stored key is kept as it is, even when no row has it.
void MainWindowMenusTest::storedToolIsChecked()
{
    QFETCH(QString, stored);
    QFETCH(QString, checked);
    // The tool key is written under "decoder/gv_mode_45" before the window is built, because the
    // window reads it at start.
    QSettings().setValue(QStringLiteral("decoder/gv_mode_45"), stored);
    MainWindowFixture f;
    QCOMPARE(checkedEntries(toolMenu(f)), QStringList{checked});
    // The window's key is the stored string unchanged, even in rows where "Not used" is checked.
    QCOMPARE(QString::fromStdString(f.window().genericVariablesToolKey()), stored);
    QCOMPARE(QSettings().value(QStringLiteral("decoder/gv_mode_45")).toString(), stored);
}

void MainWindowMenusTest::choosingAToolStoresItsKey()
{
    ListedToolRow listed;
    MainWindowFixture f;
    entry(toolMenu(f), QStringLiteral("Listed RSS"))->trigger();
    QCOMPARE(checkedEntries(toolMenu(f)), QStringList{"Listed RSS"});
    QCOMPARE(f.window().genericVariablesToolKey(), std::string("rss_listed"));
    QCOMPARE(QSettings().value(QStringLiteral("decoder/gv_mode_45")).toString(), QStringLiteral("rss_listed"));
    // Looking the stored key up in the registry leads back to the added tool, so the menu and the
    // registry agree on the key.
    QCOMPARE(tool::findToolByName(tool::toolRegistryInstance(), f.window().genericVariablesToolKey())->info().display,
             ListedTool::Desc.display);

    // The next start has it checked.
    f.build();
    QCOMPARE(checkedEntries(toolMenu(f)), QStringList{"Listed RSS"});

    // Choosing "Not used" writes an empty string rather than removing the key, which is why the
    // stored value is still valid.
    entry(toolMenu(f), QStringLiteral("Not used"))->trigger();
    QCOMPARE(checkedEntries(toolMenu(f)), QStringList{"Not used"});
    QVERIFY(f.window().genericVariablesToolKey().empty());
    const QVariant stored = QSettings().value(QStringLiteral("decoder/gv_mode_45"));
    QVERIFY(stored.isValid());
    QCOMPARE(stored.toString(), QString());
}

// Names are translated in the tools' context; the choice survives a switch.
void MainWindowMenusTest::toolNamesFollowTheLanguage()
{
    // Both settings are written before the window is built, so the menu is first made in Russian
    // with the tool for "rss_uvk120v1" checked.
    QSettings().setValue(QStringLiteral("language"), QStringLiteral("ru"));
    QSettings().setValue(QStringLiteral("decoder/gv_mode_45"), QStringLiteral("rss_uvk120v1"));
    MainWindowFixture f;
    QCOMPARE(entries(toolMenu(f)).front(), QStringLiteral("Не используется"));
    QCOMPARE(checkedEntries(toolMenu(f)), QStringList{"РУС 120 (UVK)"});
    // Switching rebuilds the tool menu with English names and keeps the same tool checked.
    entry(languageMenu(f), QStringLiteral("English"))->trigger();
    QCOMPARE(entries(toolMenu(f)).front(), QStringLiteral("Not used"));
    QCOMPARE(checkedEntries(toolMenu(f)), QStringList{"RSS 120 (UVK)"});
    // The rebuilt menu still stores a choice.
    entry(toolMenu(f), QStringLiteral("RSS-124TM"))->trigger();
    // "RSS-124TM" is stored under its key "rss_dt", not under its menu text.
    QCOMPARE(QSettings().value(QStringLiteral("decoder/gv_mode_45")).toString(), QStringLiteral("rss_dt"));
}

void MainWindowMenusTest::daoCalculatorOpensOnceAndClosesWithTheFile()
{
    QTemporaryDir dir;
    MainWindowFixture f;
    // Two triggers in a row must still leave exactly one visible CalcDaoDlg top-level window.
    f.trigger("actionCalcDAO");
    f.trigger("actionCalcDAO");
    QList<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && qstrcmp(w->metaObject()->className(), "CalcDaoDlg") == 0)
            open << w;
    }
    QCOMPARE(open.size(), 1);
    QWidget* dialog = open.front();
    QVERIFY(dialog->property("myApplet").toBool());
    // QTRY_COMPARE keeps polling, since activation arrives through the event loop.
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    child<QDoubleSpinBox>(dialog, "distance")->setValue(5.0);
    child<QDoubleSpinBox>(dialog, "circumference")->setValue(20.0);
    // The result field updates from the two spin boxes alone, with no button pressed.
    QCOMPARE(child<QLineEdit>(dialog, "result")->text(), QStringLiteral("90.00"));

    // Opening it again brings back the same one, values kept.
    f.window().activateWindow();
    f.trigger("actionCalcDAO");
    QCOMPARE(findTopLevelWindow("CalcDaoDlg"), dialog);
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QCOMPARE(child<QLineEdit>(dialog, "result")->text(), QStringLiteral("90.00"));

    // Opening another database closes the calculator. processEvents and QTRY_VERIFY let the close
    // go through before the test checks that no CalcDaoDlg window is left.
    QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("other.db")), true));
    f.processEvents();
    QTRY_VERIFY(!findTopLevelWindow("CalcDaoDlg"));
}

// The moc include that follows is needed because a Q_OBJECT class is declared in this .cpp file.
VELMORA_TEST_MAIN(MainWindowMenusTest)
#include "tst_main_window_menus.moc"
