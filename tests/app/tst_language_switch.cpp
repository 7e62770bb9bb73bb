// A language switched while a window is open leaves the window as one opened
// in that language: the names the operator gave tracks and tables stay as
// stored, the well's system tracks take the language's names as opening the
// file does, and the pages and reasons the program writes are in the language
// in use.
#include "app/vMainWnd.h"
#include "downhole/well/ToolInfoPage.h"
#include "logs/LwdPlotList.h"
#include "logs/plot/PlotterWidget.h"
#include "plot2d/Plot2DWidget.h"
#include "project/MwdSurveys.h"
#include "session/WitsSettingsDlg.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SmallFilesystem.h"
#include "tests/support/TestMain.h"
#include "tests/support/UntranslatedTexts.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/gui/wpPlot2dView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

using testsupport::MainWindowFixture;

namespace {

QList<QWidget*> shownTopLevels()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && !w->inherits("QMenu"))
            shown << w;
    }
    return shown;
}

// Opens the main window's action's window and returns it.
QWidget* openWindow(MainWindowFixture& f, const QByteArray& action)
{
    const QList<QWidget*> before = shownTopLevels();
    f.trigger(action.constData());
    for (QWidget* w : shownTopLevels()) {
        if (!before.contains(w))
            return w;
    }
    qFatal("%s opened no window", action.constData());
}

void closeWindow(QWidget* window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of the page's own captions: title, headings and table heads.
QStringList pageCaptions(const QString& html)
{
    static const QRegularExpression caption(QStringLiteral("<(title|h1|p|th)>([^<]*)</\\1>"));
    QStringList captions;
    for (auto it = caption.globalMatch(html); it.hasNext();)
        captions << it.next().captured(2);
    captions.removeDuplicates();
    return captions;
}

// What the Directional window's graph paints as text, shown: each view's axis
// titles, then the names its legend lists.
QStringList graphTexts(const QWidget* window)
{
    auto* view = window->findChild<mwdplot::wpPlot2dView*>();
    window->findChild<QTabWidget*>()->setCurrentWidget(view);
    QStringList texts;
    for (const mwdplot::Plot2DWidget* plot : {view->plan(), view->section()}) {
        texts << plot->xAxis().title << plot->yAxis().title;
        for (const PlotObject& object : plot->objects()) {
            if (object.kind == PlotObject::Polyline)
                texts << object.name;
        }
    }
    return texts;
}

// The top left of the plot page of the Logging While Drilling window as the
// operator sees it, the page header with it; the window's width may differ by
// the language it was opened in.
QImage shownPlotPage(const QWidget* window)
{
    const auto* plotter = window->findChild<PlotterWidget*>();
    return plotter ? plotter->viewport()->grab(QRect(0, 0, 360, 240)).toImage() : QImage();
}

// The current texts of the shown choices that do not fit their box: a combo
// box measures its items when first shown, and one that kept the width of
// another language's texts shows "MD - глубина по ство".
QStringList cutChoices(const QWidget* window)
{
    // QComboBox draws its text a pixel in from either side of its field.
    constexpr int TextMargin = 1;
    QStringList cut;
    for (const QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!combo->isVisible() || combo->isEditable() || combo->currentText().isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.frame = combo->hasFrame();
        option.currentText = combo->currentText();
        int room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width()
                   - 2 * TextMargin;
        if (!combo->itemIcon(combo->currentIndex()).isNull())
            room -= combo->iconSize().width() + 4;
        if (combo->fontMetrics().horizontalAdvance(option.currentText) > room)
            cut << option.currentText;
    }
    return cut;
}

// The descriptions of WITS Settings' routes, each naming the table its value comes from.
QStringList witsRouteDescriptions(MainWindowFixture& f)
{
    QStringList descriptions;
    f.modal().answerNext([&](QWidget* dialog) {
        const QAbstractItemModel* routes = dialog->findChild<QTableView*>()->model();
        for (int row = 0; row < routes->rowCount(); ++row)
            descriptions << routes->index(row, WitsSettingsDlg::DescriptionColumn).data().toString();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    f.trigger("actionWITS");
    if (!f.modal().waitAllAnswered())
        qFatal("no WITS Settings");
    return descriptions;
}

enum class BackupFault { FolderIsFile, DiskFull };

} // namespace

Q_DECLARE_METATYPE(BackupFault)

class LanguageSwitchTest : public QObject {
    Q_OBJECT
private slots:
    void init() { MainWindowFixture::resetHome(); }

    // The texts of a window switched to a language are those of the window
    // opened in it, and its choices show them whole: names of the well's
    // tracks and plots are names, in both (an operator's track and the well's
    // one plot were named "Report" in English).
    void switchedWindowReadsAsOpened_data()
    {
        QTest::addColumn<QByteArray>("action");
        QTest::newRow("Directional") << QByteArray("actionMwdSurveys");
        QTest::newRow("Logging While Drilling") << QByteArray("actionLwdSurveys");
        QTest::newRow("Well Report") << QByteArray("actionWellReport");
        QTest::newRow("Compare surveys") << QByteArray("actionCompareSurveys");
    }

    void switchedWindowReadsAsOpened()
    {
        QFETCH(QByteArray, action);
        QTemporaryDir dir;
        MainWindowFixture f;
        QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well7.db")), true));
        QVERIFY(MwdSurveys::instance()->create(QStringLiteral("Report")));
        QVERIFY(lwdplots::store(QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Report")}}}));
        QWidget* window = openWindow(f, action);
        const testsupport::VisibleTexts english = testsupport::visibleTexts(window);
        const QStringList englishCut = cutChoices(window);
        f.switchLanguage(QStringLiteral("Russian"));
        const testsupport::VisibleTexts switched = testsupport::visibleTexts(window);
        const QStringList switchedCut = cutChoices(window);
        closeWindow(window);
        window = openWindow(f, action);
        const testsupport::VisibleTexts russian = testsupport::visibleTexts(window);
        const QStringList russianCut = cutChoices(window);
        f.switchLanguage(QStringLiteral("English"));
        const testsupport::VisibleTexts back = testsupport::visibleTexts(window);
        const QStringList backCut = cutChoices(window);
        closeWindow(window);
        QCOMPARE(switchedCut.join(u'|'), russianCut.join(u'|'));
        QCOMPARE(backCut.join(u'|'), englishCut.join(u'|'));

        QStringList differ;
        const auto compare = [&](const char* what, const testsupport::VisibleTexts& live,
                                 const testsupport::VisibleTexts& opened) {
            for (auto it = live.cbegin(); it != live.cend(); ++it) {
                if (opened.contains(it.key()) && opened.value(it.key()) != it.value())
                    differ << QStringLiteral("%1 %2: \"%3\", opened \"%4\"")
                                  .arg(QLatin1String(what), it.key(), it.value(), opened.value(it.key()));
            }
        };
        compare("Russian", switched, russian);
        compare("English", back, english);
        QCOMPARE(differ.join(u'\n'), QString());
    }

    // The graph paints its axis titles and legend itself: after a switch they
    // read as in the program started in that language, the system tracks'
    // names included, and as before once switched back.
    void switchedGraphReadsAsOpened_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("English to Russian") << QStringLiteral("English") << QStringLiteral("Russian");
        QTest::newRow("Russian to English") << QStringLiteral("Russian") << QStringLiteral("English");
    }

    void switchedGraphReadsAsOpened()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir dir;
        const QString well = dir.filePath(QStringLiteral("well7.db"));
        MainWindowFixture f;
        f.switchLanguage(from);
        QVERIFY(f.window().openDatabase(well, true));
        wpSurveyTrack* plan = MwdSurveys::instance()->systemTrack(MwdSurveys::Plan);
        QVERIFY(plan && plan->appendStations({testsupport::directional(0, 0, 0), testsupport::directional(500, 30, 90)}));
        QWidget* window = openWindow(f, "actionMwdSurveys");
        const QStringList before = graphTexts(window);
        f.switchLanguage(to);
        const QStringList switched = graphTexts(window);
        closeWindow(window);
        QVERIFY(f.window().openDatabase(well, false)); // as the program started in that language does
        window = openWindow(f, "actionMwdSurveys");
        const QStringList opened = graphTexts(window);
        f.switchLanguage(from);
        const QStringList back = graphTexts(window);
        closeWindow(window);

        QCOMPARE(switched, opened);
        QCOMPARE(back, before);
        QVERIFY2(opened.size() == 6 && opened[2] != before[2], qPrintable(opened.join(u'|')));
    }

    // After a switch the well's system tables have the language's names, as
    // when the file is opened in it: WITS Settings names the table of each
    // route by them.
    void switchedSystemTablesReadAsOpened()
    {
        QTemporaryDir dir;
        const QString well = dir.filePath(QStringLiteral("well7.db"));
        MainWindowFixture f;
        QVERIFY(f.window().openDatabase(well, true));
        const QStringList english = witsRouteDescriptions(f);
        f.switchLanguage(QStringLiteral("Russian"));
        const QStringList switched = witsRouteDescriptions(f);
        QVERIFY(f.window().openDatabase(well, false)); // as the program started in Russian does
        const QStringList opened = witsRouteDescriptions(f);
        f.switchLanguage(QStringLiteral("English"));

        QVERIFY(english.filter(QStringLiteral("\"Surface\"")).size() > 0);
        QCOMPARE(switched, opened);
        QVERIFY(opened.filter(QStringLiteral("\"Surface\"")).isEmpty());
    }

    // The plot page draws its header ("Customer:", "Pad:"...) itself and
    // keeps the pages it drew: after a switch it shows them as the window
    // opened in that language does.
    void switchedPlotPageReadsAsOpened_data() { switchedGraphReadsAsOpened_data(); }

    void switchedPlotPageReadsAsOpened()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QTemporaryDir dir;
        MainWindowFixture f;
        f.switchLanguage(from);
        QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well7.db")), true));
        QWidget* window = openWindow(f, "actionLwdSurveys");
        const QImage before = shownPlotPage(window);
        f.switchLanguage(to);
        const QImage switched = shownPlotPage(window);
        closeWindow(window);
        window = openWindow(f, "actionLwdSurveys");
        const QImage opened = shownPlotPage(window);
        closeWindow(window);
        f.switchLanguage(from);

        QVERIFY(!before.isNull());
        QVERIFY(before != opened); // the page tells the languages apart
        QVERIFY(switched == opened);
    }

    // A backup that fails under Russian says in Russian what went wrong, then
    // the system's detail, in Russian too: Qt and the C library name such
    // causes in English.
    void failedBackupSaysWhyInRussian_data()
    {
        QTest::addColumn<BackupFault>("fault");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("detail");
        QTest::newRow("a file where the folder should be")
            << BackupFault::FolderIsFile << QStringLiteral("не удаётся создать файл: ")
            << QStringLiteral("Это не папка");
        QTest::newRow("the disk fills up") << BackupFault::DiskFull << QStringLiteral("сбой записи архива: ")
                                           << QStringLiteral("Нет свободного места на устройстве");
    }

    void failedBackupSaysWhyInRussian()
    {
        QFETCH(BackupFault, fault);
        QFETCH(QString, says);
        QFETCH(QString, detail);
        QVERIFY(!detail.isEmpty());
        QTemporaryDir dir;
        MainWindowFixture f;
        QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well7.db")), true));
        QString archive;
        std::unique_ptr<testsupport::SmallFilesystem> disk;
        if (fault == BackupFault::FolderIsFile) {
            QFile blocker(dir.filePath(QStringLiteral("blocker")));
            QVERIFY(blocker.open(QIODevice::WriteOnly) && blocker.write("not a folder") > 0);
            archive = dir.filePath(QStringLiteral("blocker/copy.zip"));
        } else {
            disk = std::make_unique<testsupport::SmallFilesystem>(dir.filePath(QStringLiteral("small")), 64 * 1024);
            if (!disk->mounted())
                QSKIP(qPrintable(disk->error()));
            disk->fill();
            archive = disk->filePath(QStringLiteral("copy.zip"));
        }
        f.switchLanguage(QStringLiteral("Russian"));
        f.modal().chooseNextFile(archive);
        f.modal().clickNext(QMessageBox::Ok);
        f.trigger("actionMakeBackup");
        QVERIFY(f.modal().waitAllAnswered());
        f.switchLanguage(QStringLiteral("English"));

        const QString shown = f.modal().lastSeenText();
        const QString archiveNamed = QStringLiteral("\u00bb: ");
        QVERIFY2(shown.contains(archiveNamed), qPrintable(shown));
        QCOMPARE(shown.mid(shown.indexOf(archiveNamed) + archiveNamed.size()), says + detail);
    }

    // A window the operator did not size has the width it opens with in a
    // language however often the language switched while it was open: QBus
    // Network opens narrower in Russian than in English.
    void switchesLeaveTheWidthAsOpened()
    {
        MainWindowFixture f;
        QWidget* window = openWindow(f, "actionQBus");
        const int english = window->width();
        QList<int> widths;
        for (int i = 0; i < 10; ++i) {
            f.switchLanguage(QStringLiteral("Russian"));
            widths << window->width();
            f.switchLanguage(QStringLiteral("English"));
            widths << window->width();
        }
        // One the operator made wider stays as wide.
        window->resize(english + 100, window->height());
        f.switchLanguage(QStringLiteral("Russian"));
        const int sized = window->width();
        f.switchLanguage(QStringLiteral("English"));
        closeWindow(window);
        f.switchLanguage(QStringLiteral("Russian"));
        window = openWindow(f, "actionQBus");
        const int russian = window->width();
        closeWindow(window);
        f.switchLanguage(QStringLiteral("English"));
        QList<int> expected;
        for (int i = 0; i < 10; ++i)
            expected << russian << english;
        QCOMPARE(widths, expected);
        QVERIFY(russian != english);
        QCOMPARE(sized, english + 100);
    }

    // The supported-tools page is written in the language in use.
    void supportedToolsPageReadsRussian()
    {
        MainWindowFixture f;
        const QStringList english = pageCaptions(toolInfoPageHtml());
        f.switchLanguage(QStringLiteral("Russian"));
        const QString page = toolInfoPageHtml();
        f.switchLanguage(QStringLiteral("English"));
        QVERIFY(page.contains(QStringLiteral("<html lang=\"ru\">")));
        QStringList left;
        for (const QString& caption : pageCaptions(page)) {
            if (english.contains(caption) && caption != QLatin1String("LAS"))
                left << caption;
        }
        QCOMPARE(left, QStringList());
    }
};

VELMORA_TEST_MAIN(LanguageSwitchTest)
#include "tst_language_switch.moc"
