// What the operator reads on a rig laptop's 1280×800 screen, in English and
// in Russian: the windows leave no English the catalogue translates, and cut
// no text short (a cell, a header, a tab, a plot's label), opened on a fresh
// start in either language.
#include "app/vMainWnd.h"
#include "decoder/gui/DownlinkPlotWidget.h"
#include "downhole/well/ToolInfoPage.h"
#include "geomag/GeomagDlg.h"
#include "logs/las/LasFileDialog.h"
#include "logs/lwdTableView.h"
#include "plot2d/Plot2DWidget.h"
#include "project/MwdBitruns.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "session/SessionView.h"
#include "tests/support/CutTexts.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/OffscreenScreens.h"
#include "tests/support/TestMain.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/gui/wpPlot2dView.h"
#include "wellpath/gui/wpSurveyTableView.h"
#include "wellpath/wpSurveyTrack.h"

#include <QAbstractItemView>
#include <QCollator>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

using testsupport::MainWindowFixture;

namespace {

QList<QWidget*> visibleTopLevels()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && !w->inherits("QMenu"))
            shown << w;
    }
    return shown;
}

// The window a main window's action opens, and the step that closes it.
QWidget* openByAction(MainWindowFixture& f, const char* action)
{
    const QList<QWidget*> before = visibleTopLevels();
    f.trigger(action);
    f.processEvents();
    for (QWidget* w : visibleTopLevels()) {
        if (!before.contains(w))
            return w;
    }
    qFatal("%s opened no window", action);
}

void closeOpened(QWidget* window)
{
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What the window shows as text: labels, text views, item views' headers and cells.
QStringList shownTexts(const QWidget* window)
{
    QStringList texts;
    if (auto* page = qobject_cast<const QTextEdit*>(window))
        texts << page->toPlainText();
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (const QTextEdit* edit : window->findChildren<QTextEdit*>())
        texts << edit->toPlainText();
    for (const QTableView* view : window->findChildren<QTableView*>()) {
        const QAbstractItemModel* model = view->model();
        for (int column = 0; model && column < model->columnCount(); ++column) {
            if (view->isColumnHidden(column))
                continue;
            texts << model->headerData(column, Qt::Horizontal).toString();
            for (int row = 0; row < model->rowCount(); ++row)
                texts << model->index(row, column).data().toString();
        }
    }
    return texts;
}

// The patterns of `english` that some text matches.
QStringList matching(const QStringList& texts, const QStringList& english)
{
    QStringList found;
    for (const QString& pattern : english) {
        const QRegularExpression expression(pattern);
        if (!texts.filter(expression).isEmpty())
            found << pattern;
    }
    return found;
}

// A well whose "Report" track and an operator's track hold dated stations.
void fillWell(MainWindowFixture& f, const QString& file)
{
    QVERIFY(f.window().openDatabase(file, true));
    QList<SurveyStation> stations;
    for (int i = 0; i < 4; ++i) {
        SurveyStation station = testsupport::directional(100.0 + 300.0 * i, 10.0 * i, 45.0 + i);
        station.time = QDateTime(QDate(2026, 12, 14), QTime(8, 15, i));
        station.comment = i == 3 ? QStringLiteral("run 2, taken after the reamer was pulled back through the salt section")
                                 : QStringLiteral("run 2");
        stations << station;
    }
    wpSurveyTrack* report = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
    QVERIFY(report && report->appendStations(stations));
    QVERIFY(testsupport::trackOf(stations, QStringLiteral("Gyro")));
}

using Inspect = std::function<QStringList(MainWindowFixture&)>;

// Opens the window of the action, gives back what `read` finds in it and closes it.
Inspect inWindow(const char* action, const std::function<QStringList(QWidget*)>& read)
{
    return [action, read](MainWindowFixture& f) {
        QWidget* window = openByAction(f, action);
        const QStringList found = read(window);
        closeOpened(window);
        return found;
    };
}

Inspect inWitsSettings(const std::function<QStringList(QWidget*)>& read)
{
    return [read](MainWindowFixture& f) {
        QStringList texts;
        f.modal().answerNext([&](QWidget* dialog) {
            texts = read(dialog);
            qobject_cast<QDialog*>(dialog)->reject();
        });
        f.trigger("actionWITS");
        if (!f.modal().waitAllAnswered())
            qFatal("no WITS Settings");
        return texts;
    };
}

Inspect inGeomagCalculator()
{
    return [](MainWindowFixture&) {
        GeomagDlg dialog;
        dialog.setPosition(55.75, 37.62, 150.0, QDate(2026, 12, 14)); // as the well editor opens it
        dialog.show();
        return shownTexts(&dialog);
    };
}

// The About box's text.
Inspect inAboutBox()
{
    return [](MainWindowFixture& f) {
        f.modal().clickNext(QMessageBox::Ok);
        f.trigger("actionAbout");
        if (!f.modal().waitAllAnswered())
            qFatal("no About box");
        return QStringList{f.modal().lastSeenText()};
    };
}

// What the modal dialog `open` shows, read by `read` before it is cancelled.
QStringList inModal(MainWindowFixture& f, const std::function<void()>& open,
                    const std::function<QStringList(QWidget*)>& read)
{
    QStringList texts;
    f.modal().answerNext([&](QWidget* dialog) {
        texts = read(dialog);
        qobject_cast<QDialog*>(dialog)->reject();
    });
    open();
    if (!f.modal().waitAllAnswered())
        qFatal("no dialog");
    return texts;
}

// The LAS import dialog on a file of date, depth and TVD curves without descriptions
// of their own: it shows the catalogue's.
Inspect inLasImportDialog()
{
    return [](MainWindowFixture& f) {
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("run2.las")));
        if (!file.open(QIODevice::WriteOnly)
            || file.write("~Version Information\n VERS. 2.0 :\n WRAP. NO :\n~Well Information\n NULL. -999.25 :\n"
                          "~Curve Information\n DATE.SEC :\n DEPT.M :\n TVD.M :\n~Ascii\n"
                          "1781425800 1000.0 998.5\n1781425860 1001.0 999.5\n")
                   < 0)
            qFatal("no LAS file");
        file.close();
        return inModal(f, [&] { las::LasFileDialog::importLasFile(&f.window(), file.fileName()); }, shownTexts);
    };
}

// The filter of the file dialog that picks a LAS file to import.
Inspect inLasFileChoice()
{
    return [](MainWindowFixture& f) {
        return inModal(f, [&] { las::LasFileDialog::importLasFile(&f.window()); },
                       [](QWidget* dialog) { return qobject_cast<QFileDialog*>(dialog)->nameFilters(); });
    };
}

// The supported-tools page in the program's own window, as without a browser.
Inspect inSupportedToolsPage()
{
    return [](MainWindowFixture& f) {
        toolInfoPageOpener() = [](const QUrl&) { return false; };
        return inWindow("actionShowSupportedTools", shownTexts)(f);
    };
}

wpSurveyTableView* reportTable(QWidget* window)
{
    for (wpSurveyTableView* view : window->findChildren<wpSurveyTableView*>()) {
        if (view->track() == MwdSurveys::instance()->systemTrack(MwdSurveys::Report)) {
            window->findChild<QTabWidget*>()->setCurrentWidget(view);
            return view;
        }
    }
    qFatal("no table of the Report track");
}

// The date of a new station, as the survey table's "New survey" dialog shows it.
Inspect inNewSurveyDialog()
{
    return [](MainWindowFixture& f) {
        QWidget* window = openByAction(f, "actionMwdSurveys");
        wpSurveyTableView* table = reportTable(window);
        const QStringList date = inModal(f, [table] { table->newSurvey(); }, [](QWidget* dialog) {
            return QStringList{dialog->findChild<QDateTimeEdit*>()->text()};
        });
        closeOpened(window);
        return date;
    };
}

// The comparison of the two tracks, made.
QTableView* comparedTable(QWidget* window)
{
    auto* table = window->findChild<QTableView*>(QStringLiteral("table"));
    const auto choose = [&](const char* box, int trackId) {
        auto* tracks = window->findChild<QComboBox*>(QLatin1String(box));
        tracks->setCurrentIndex(tracks->findData(trackId));
    };
    choose("cbTrack1", MwdSurveys::instance()->systemTrack(MwdSurveys::Report)->trackId());
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list()) {
        if (entry.number == MwdSurveys::OperatorTrackNumber)
            choose("cbTrack2", entry.trackId);
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault())
            button->click();
    }
    if (!table->model() || table->model()->rowCount() == 0)
        qFatal("nothing compared");
    return table;
}

// Moves the shown range so that ticks lie half a pixel inside both ends of
// the horizontal axis: their labels, centred on them, stick out by half
// (the section's "-300" read "00") unless they are kept inside.
void putTicksAtTheEnds(mwdplot::Plot2DWidget& plot)
{
    const double step = plot.xAxis().tickStep;
    const double halfPixel = 0.5 / plot.xAxis().scale;
    const double left = std::floor(plot.visibleRect().left() / step) * step - halfPixel;
    constexpr int Steps = 8;
    // Flat, so that the horizontal range sets the scale and is shown as asked.
    plot.setVisibleRect(QRectF(QPointF(left, plot.visibleRect().top()), QSizeF(Steps * step + 2 * halfPixel, step)));
    plot.repaint();
}

QStringList graphLabelsOutside(QWidget* window)
{
    auto* graph = window->findChild<mwdplot::wpPlot2dView*>();
    window->findChild<QTabWidget*>()->setCurrentWidget(graph);
    QCoreApplication::processEvents();
    QStringList outside;
    for (mwdplot::Plot2DWidget* plot : {graph->plan(), graph->section()}) {
        outside += testsupport::textsPaintedOutside(*plot);
        putTicksAtTheEnds(*plot);
        outside += testsupport::textsPaintedOutside(*plot);
    }
    return outside;
}

// The first tab of a fresh Logging While Drilling window is shown from its start.
QStringList firstTabOutside(QWidget* window)
{
    const QTabBar* tabs = window->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->tabBar();
    const QRect first = tabs->tabRect(0);
    if (first.left() >= 0 && first.right() < tabs->width())
        return {};
    return {QStringLiteral("\"%1\" at %2 to %3 of %4 px").arg(tabs->tabText(0)).arg(first.left()).arg(first.right()).arg(tabs->width())};
}

// The column titles of every table the window shows.
QStringList cutTableHeaders(QWidget* window)
{
    QStringList cut;
    for (const QTableView* table : window->findChildren<QTableView*>())
        cut += testsupport::cutHeaders(*table->horizontalHeader());
    return cut;
}

// The tools' tabs of "Borehole Correction" side by side, and each tab's column titles.
Inspect inBoreholeCorrection()
{
    return [](MainWindowFixture& f) {
        return inModal(f, [&] { f.trigger("actionLwdBHC"); }, [](QWidget* dialog) {
            auto* tabs = dialog->findChild<QTabWidget*>();
            QStringList cut = testsupport::cutTabs(*tabs->tabBar());
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                testsupport::settleLayouts();
                cut += cutTableHeaders(tabs->currentWidget());
            }
            return cut;
        });
    };
}

MwdTable* gammaTable()
{
    return MwdTables::instance()->table(MwdTables::instance()->headers().at(1).trackId);
}

// "Manage columns" of the Gamma table, as the LWD window opens it.
Inspect inManageColumns()
{
    return [](MainWindowFixture& f) {
        MwdTableSchemaEditDlg dialog(gammaTable()->header().columns, &f.window());
        dialog.show();
        testsupport::settleLayouts();
        return cutTableHeaders(&dialog);
    };
}

// The Decoder Log with a change of the run's DAO in it.
Inspect inDecoderLog()
{
    return [](MainWindowFixture& f) {
        MwdBitruns::instance()->setDao(12.5);
        return inWindow("actionDecoderLog", cutTableHeaders)(f);
    };
}

// The Decoder Log, Compare surveys and Directional windows, open while the
// language changes to `other`: their column titles after the switch.
Inspect acrossLanguageSwitch(const QString& other)
{
    return [other](MainWindowFixture& f) {
        MwdBitruns::instance()->setDao(12.5);
        QWidget* log = openByAction(f, "actionDecoderLog");
        QWidget* compare = openByAction(f, "actionCompareSurveys");
        comparedTable(compare);
        QWidget* directional = openByAction(f, "actionMwdSurveys");
        wpSurveyTableView* surveys = reportTable(directional);
        f.switchLanguage(other);
        const QStringList cut =
            cutTableHeaders(log) + cutTableHeaders(compare) + testsupport::cutHeaders(*surveys->horizontalHeader());
        for (QWidget* window : {directional, compare, log})
            closeOpened(window);
        return cut;
    };
}

// Qt's own file dialog, which the action opens: the titles of its detail
// columns whole, and the columns in sight side by side.
Inspect inFileDialog(const char* action)
{
    return [action](MainWindowFixture& f) {
        return inModal(f, [&] { f.trigger(action); }, [](QWidget* dialog) {
            auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (!details)
                qFatal("no detail view in the file dialog");
            QStringList cut = testsupport::cutHeaders(*details->header());
            if (details->header()->length() > details->viewport()->width())
                cut << QStringLiteral("columns of %1 px in a view of %2 px")
                           .arg(details->header()->length())
                           .arg(details->viewport()->width());
            return cut;
        });
    };
}

// The files a rig's folder holds, one of each kind the suite reads or writes
// and a name without a suffix, of sizes in bytes, kilobytes and megabytes.
const std::pair<const char*, qint64> kFolderFiles[] = {
    {"well8.db", 0},          {"notes.txt", 120},     {"tool.mwd", 300},     {"pressure.vrraw", 1500},
    {"old.uvraw", 10},        {"run.las", 1'600'000}, {"export.csv", 50},    {"chart.pdf", 2000},
    {"report.xlsx", 4000},    {"memory.tamk", 100},   {"script.qbs", 100},   {"probe.cal", 100},
    {"sensor.mdl", 100},      {"image.hex", 100},     {"README", 10},
};

// Qt's file dialog that the action opens, on a folder that holds a folder and
// the files above, showing all files, once it listed them: what `read` finds
// in its detail view.
Inspect inFileDialogList(const char* action, const std::function<QStringList(QTreeView*)>& read)
{
    return [action, read](MainWindowFixture& f) {
        QTemporaryDir dir;
        if (!QDir(dir.path()).mkdir(QStringLiteral("run 2")))
            qFatal("no folder");
        for (const auto& [name, size] : kFolderFiles) {
            QFile file(dir.filePath(QLatin1String(name)));
            if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
                qFatal("no file %s", name);
        }
        const int entries = int(std::size(kFolderFiles)) + 1;
        return inModal(f, [&] { f.trigger(action); }, [&](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            files->selectNameFilter(files->nameFilters().constLast());
            files->setDirectory(dir.path());
            auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
            if (!QTest::qWaitFor([&] { return details->model()->rowCount(details->rootIndex()) == entries; }))
                qFatal("the file dialog did not list the folder");
            testsupport::settleLayouts();
            return read(details);
        });
    };
}

// Each cell of the file dialog's list.
QStringList fileCells(QTreeView* details)
{
    QStringList cells;
    const QAbstractItemModel* model = details->model();
    for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(details->rootIndex()); ++column)
            cells << model->index(row, column, details->rootIndex()).data().toString();
    }
    return cells;
}

constexpr int FileSizeColumn = 1;
constexpr int FileKindColumn = 2;
constexpr int FileDateColumn = 3;

// The sizes, kinds and modification times the list cuts short ("Файл VRR…",
// "plain text doc…", "15 Dec 20…"), and the columns beyond the view.
QStringList cutFileCells(QTreeView* details)
{
    QStringList cut;
    if (details->header()->length() > details->viewport()->width())
        cut << QStringLiteral("columns of %1 px in a view of %2 px")
                   .arg(details->header()->length())
                   .arg(details->viewport()->width());
    const QAbstractItemModel* model = details->model();
    for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
        for (int column : {FileSizeColumn, FileKindColumn, FileDateColumn}) {
            const QModelIndex cell = model->index(row, column, details->rootIndex());
            const int needed = details->sizeHintForIndex(cell).width();
            if (details->header()->sectionSize(column) < needed)
                cut << QStringLiteral("\"%1\" in %2 of %3 px")
                           .arg(cell.data().toString())
                           .arg(details->header()->sectionSize(column))
                           .arg(needed);
        }
    }
    return cut;
}

// The kinds in the order the list shows them.
QStringList shownKinds(const QTreeView* details)
{
    QStringList kinds;
    const QAbstractItemModel* model = details->model();
    for (int row = 0; row < model->rowCount(details->rootIndex()); ++row)
        kinds << model->index(row, FileKindColumn, details->rootIndex()).data().toString();
    return kinds;
}

// Sorted by the kind column, "kinds in the list's order" unless the list
// stands in the order of the kinds it shows, in the dialog's language.
QStringList kindsOutOfOrder(QTreeView* details)
{
    details->sortByColumn(FileKindColumn, Qt::AscendingOrder);
    QCollator collator(details->locale());
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QCoreApplication::processEvents();
    const QStringList shown = shownKinds(details);
    QStringList sorted = shown;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    if (shown == sorted)
        return {};
    return {QStringLiteral("kinds in the list's order: ") + shown.join(QStringLiteral(", "))};
}

// The editor of a row of the Gamma table, opened from its LWD tab.
Inspect inLwdRowEditor()
{
    return [](MainWindowFixture& f) {
        MwdRecord row;
        row.values[0] = double(QDateTime(QDate(2026, 12, 14), QTime(8, 15)).toSecsSinceEpoch());
        row.values[1] = 1000.0;
        if (!gammaTable()->appendRecords({row}))
            qFatal("no row in the Gamma table");
        QWidget* window = openByAction(f, "actionLwdSurveys");
        lwdTableView* view = nullptr;
        for (lwdTableView* shown : window->findChildren<lwdTableView*>()) {
            if (shown->table() == gammaTable())
                view = shown;
        }
        if (!view)
            qFatal("no LWD tab of the Gamma table");
        const QStringList cut = inModal(f, [view] { view->editRecord(view->model()->index(0, 1)); },
                                        [](QWidget* dialog) { return testsupport::cutTitle(*dialog); });
        closeOpened(window);
        return cut;
    };
}

// A line of the session log longer than the log is wide.
QStringList cutSessionLine(MainWindowFixture& f)
{
    SessionView* log = f.sessionView();
    const QString line = QStringLiteral("Cannot open the serial port /dev/ttyUSB0 of the receiver box: ")
                         + QStringLiteral("the device is in use by another program, ").repeated(4) + QStringLiteral("end.");
    log->addError(line);
    f.processEvents();
    return testsupport::cutCells(*log);
}


// The window of the action opened in `from`, made ready by `prepare` and
// switched to `to` while open, and the same window opened in `to`: what
// `read` finds in each, "switched" and "opened" lines that differ.
using Read = std::function<QStringList(QWidget*)>;

Inspect switchedAgainstOpened(const char* action, const Read& prepare, const Read& read, const QString& to)
{
    return [=](MainWindowFixture& f) {
        QWidget* window = openByAction(f, action);
        prepare(window);
        f.switchLanguage(to);
        const QStringList switched = read(window);
        closeOpened(window);
        window = openByAction(f, action);
        prepare(window);
        const QStringList opened = read(window);
        closeOpened(window);
        if (switched == opened)
            return QStringList();
        return QStringList{QStringLiteral("switched: ") + switched.join(u'|'), QStringLiteral("opened: ") + opened.join(u'|')};
    };
}

QStringList downlinkChartLabels(QWidget* window)
{
    return testsupport::textsPainted(*window->findChild<DownlinkPlotWidget*>());
}

QStringList compareStatusLine(QWidget* window)
{
    return {window->findChild<QLabel*>(QStringLiteral("lStat"))->text()};
}

// Compare surveys with the two tracks compared, its status line on the first
// parameter, and then on a column the operator chose.
QStringList compareFirstParameter(QWidget* window)
{
    comparedTable(window);
    return {};
}

QStringList compareChosenColumn(QWidget* window)
{
    QTableView* table = comparedTable(window);
    table->setCurrentIndex(table->model()->index(1, 2));
    return {};
}

QStringList nothingToPrepare(QWidget*)
{
    return {};
}

// The Downlink window's labels after a switch to `other` while it is open.
Inspect downlinkLabelsAcrossSwitch(const QString& other)
{
    return [other](MainWindowFixture& f) {
        QWidget* window = openByAction(f, "actionDownlink");
        f.switchLanguage(other);
        const QStringList cut = testsupport::cutLabels(*window);
        closeOpened(window);
        return cut;
    };
}
} // namespace

Q_DECLARE_METATYPE(Inspect)

class ShownTextsTest : public QObject {
    Q_OBJECT
public:
    // A rig laptop's 1280×800 screen instead of the offscreen 800×600, and
    // settings of the test's own: Qt's file dialog keeps the widths of its
    // columns among the user's.
    static void initMain()
    {
        testsupport::useOffscreenScreens(testsupport::kRigLaptopScreen);
        static QTemporaryDir settings;
        qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    }

private slots:
    void init() { MainWindowFixture::resetHome(); }

    // Each pattern matches a text of the English window and none of the Russian one.
    void russianWindowLeavesNoEnglish_data()
    {
        QTest::addColumn<Inspect>("texts");
        QTest::addColumn<QStringList>("english");
        QTest::newRow("WITS Settings routes") << inWitsSettings(shownTexts) << QStringList{"Standpipe Pressure", "track:"};
        QTest::newRow("Tool Generic Variables")
            << inWindow("actionToolGenericVarsTest", shownTexts) << QStringList{"Magnetic:"};
        QTest::newRow("geomagnetic result") << inGeomagCalculator() << QStringList{"\\bGauss\\b", "° N\\b", "° E\\b"};
        QTest::newRow("survey table")
            << inWindow("actionMwdSurveys", [](QWidget* w) { return shownTexts(reportTable(w)->parentWidget()); })
            << QStringList{"^Date$", "^Comment$", "^\\d+\\.\\d\\dm$"};
        QTest::newRow("supported tools")
            << inSupportedToolsPage() << QStringList{"Measured Depth", "Standpipe Pressure", "Resistivity reading"};
        QTest::newRow("LAS import") << inLasImportDialog() << QStringList{"^Date \\(Unix Timestamp\\)$", "^Vertical Depth$"};
        QTest::newRow("LAS file choice") << inLasFileChoice() << QStringList{"^LAS-files \\(\\*\\.las\\)$"};
        // Sizes, kinds and dates in the dialog's language: "120 bytes", "1.46 kB",
        // "DB File", "12/15/26 2:03 PM" read "120 Б", "1,46 кБ", "Файл DB",
        // "15.12.2026 14:03".
        QTest::newRow("file dialog list")
            << inFileDialogList("actionFileOpen", fileCells)
            << QStringList{"^Folder$", "^DB File$", "^\\d{1,2}/\\d{1,2}/\\d{2} \\d{1,2}:\\d{2}.?[AP]M$", "^\\d+ bytes$",
                           "^\\d+\\.\\d\\d kB$", "^\\d+\\.\\d\\d MB$"};
        // Dates with their month's name in English: "Built on Dec 14 2026", "14 Dec 2026 08:15:00".
        const QString month = QStringLiteral("\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b");
        QTest::newRow("About box build date") << inAboutBox() << QStringList{month};
        QTest::newRow("New survey date") << inNewSurveyDialog() << QStringList{month};
    }

    void russianWindowLeavesNoEnglish()
    {
        QFETCH(Inspect, texts);
        QFETCH(QStringList, english);
        QTemporaryDir dir;
        MainWindowFixture f;
        fillWell(f, dir.filePath(QStringLiteral("well7.db")));
        QCOMPARE(matching(texts(f), english), english);
        // As the program started in Russian opens it.
        f.switchLanguage(QStringLiteral("Russian"));
        QVERIFY(f.window().openDatabase(dir.filePath(QStringLiteral("well7.db")), false));
        const QStringList russian = texts(f);
        f.switchLanguage(QStringLiteral("English"));
        QCOMPARE(matching(russian, english), QStringList());
    }

    // The picture of the DAO calculator names the motor and the circumference in the language.
    void daoPictureReadsTheLanguage()
    {
        MainWindowFixture f;
        const auto picture = [&] {
            QWidget* window = openByAction(f, "actionCalcDAO");
            QImage image;
            for (const QLabel* label : window->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull())
                    image = label->pixmap().toImage();
            }
            closeOpened(window);
            return image;
        };
        const QImage english = picture();
        f.switchLanguage(QStringLiteral("Russian"));
        const QImage russian = picture();
        f.switchLanguage(QStringLiteral("English"));
        QVERIFY(!english.isNull());
        QCOMPARE(russian.size(), english.size());
        QVERIFY(russian != english);
        QCOMPARE(picture(), english);
    }

    // A window open while the language changes reads as one opened in the
    // new language: the texts it draws and composes itself included.
    void switchedWindowReadsAsOpened_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<Inspect>("differences");
        for (const auto& [from, to] : {std::pair{QStringLiteral("English"), QStringLiteral("Russian")},
                                       std::pair{QStringLiteral("Russian"), QStringLiteral("English")}}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, to %s", name, qPrintable(to)) << from;
            };
            row("Downlink chart labels") << switchedAgainstOpened("actionDownlink", nothingToPrepare,
                                                                  downlinkChartLabels, to);
            row("Downlink texts") << switchedAgainstOpened("actionDownlink", nothingToPrepare, shownTexts, to);
            row("Compare surveys status line") << switchedAgainstOpened("actionCompareSurveys", compareFirstParameter,
                                                                        compareStatusLine, to);
            row("Compare surveys status line of a chosen column")
                << switchedAgainstOpened("actionCompareSurveys", compareChosenColumn, compareStatusLine, to);
        }
    }

    void switchedWindowReadsAsOpened()
    {
        QFETCH(QString, from);
        QFETCH(Inspect, differences);
        QTemporaryDir dir;
        MainWindowFixture f;
        fillWell(f, dir.filePath(QStringLiteral("well7.db")));
        f.switchLanguage(from);
        const QStringList found = differences(f);
        f.switchLanguage(QStringLiteral("English"));
        QCOMPARE(found.join(u'\n'), QString());
    }

    // Nothing the operator must read is cut short or drawn out of sight.
    void textsAreShownWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<Inspect>("cut");
        for (const QString& language : {QStringLiteral("English"), QStringLiteral("Russian")}) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", name, qPrintable(language)) << language;
            };
            row("survey table cells") << inWindow("actionMwdSurveys", [](QWidget* w) {
                return testsupport::cutCells(*reportTable(w));
            });
            row("serial port settings title") << Inspect([](MainWindowFixture& f) {
                return inModal(f, [&] { f.trigger("actionSerialConfig"); },
                               [](QWidget* dialog) { return testsupport::cutTitle(*dialog); });
            });
            row("Compare surveys headers") << inWindow("actionCompareSurveys", [](QWidget* w) {
                return testsupport::cutHeaders(*comparedTable(w)->horizontalHeader());
            });
            row("well path graph labels") << inWindow("actionMwdSurveys", graphLabelsOutside);
            row("WITS Settings route descriptions") << inWitsSettings([](QWidget* dialog) {
                return testsupport::cutCells(*dialog->findChild<QTableView*>());
            });
            row("first LWD tab") << inWindow("actionLwdSurveys", firstTabOutside);
            row("session log line") << Inspect(cutSessionLine);
            row("Borehole Correction tabs and headers") << inBoreholeCorrection();
            row("Manage columns headers") << inManageColumns();
            row("Decoder Log headers") << inDecoderLog();
            row("LWD row editor title") << inLwdRowEditor();
            row("survey table headers") << inWindow("actionMwdSurveys", [](QWidget* w) {
                wpSurveyTableView* table = reportTable(w);
                testsupport::settleLayouts();
                return testsupport::cutHeaders(*table->horizontalHeader());
            });
            const QString other =
                language == QLatin1String("English") ? QStringLiteral("Russian") : QStringLiteral("English");
            row("headers after a switch to the other language") << acrossLanguageSwitch(other);
            row("Downlink labels after a switch to the other language") << downlinkLabelsAcrossSwitch(other);
            row("Open project dialog headers") << inFileDialog("actionFileOpen");
            row("New project dialog headers") << inFileDialog("actionFileNew");
            row("Backup copy dialog headers") << inFileDialog("actionMakeBackup");
            row("Open project dialog sizes, kinds and dates") << inFileDialogList("actionFileOpen", cutFileCells);
            row("Open project dialog sorted by kind") << inFileDialogList("actionFileOpen", kindsOutOfOrder);
        }
    }

    void textsAreShownWhole()
    {
        QFETCH(QString, language);
        QFETCH(Inspect, cut);
        QTemporaryDir dir;
        // A fresh start in the language: the window of the program started in it.
        {
            MainWindowFixture first;
            first.switchLanguage(language);
        }
        MainWindowFixture f;
        fillWell(f, dir.filePath(QStringLiteral("well7.db")));
        f.window().resize(1280, 800);
        QCOMPARE(cut(f).join(u'\n'), QString());
        f.switchLanguage(QStringLiteral("English"));
    }
};

VELMORA_TEST_MAIN(ShownTextsTest)
#include "tst_shown_texts.moc"
