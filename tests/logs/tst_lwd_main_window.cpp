// The LWD window over a real project file: its tabs and docks, the plot list
// it keeps per well, its layout in the user settings and its context menu.
#include "logs/LwdMainWindow.h"
#include "logs/LwdPlotList.h"
#include "logs/plot/PlotEngine.h"
#include "logs/plot/PlotterWindow.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableModel.h"
#include "project/gui/MwdTableView.h"
#include "project/MwdTables.h"
#include "project/MwdWellConfig.h"
#include "tests/logs/LogWellFixture.h"
#include "tests/support/ModalAnswerer.h"
#include "tests/support/ProjectFixture.h"
#include "tests/support/TestMain.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace testsupport;

namespace {

// Picks out only the plot docks by their object name prefix, leaving the table views out; the
// tests compare the result in order, as Report then P2 then P3, so the order is the order the
// plots were added.
QList<QDockWidget*> plotDocks(const LwdMainWindow& window)
{
    return window.findDocks(QRegularExpression(QStringLiteral("^dock_plotterView_")));
}

// A plot dock's title is the plot's name, so this list is the plot list as the operator sees it,
// in dock order.
QStringList dockTitles(const LwdMainWindow& window)
{
    QStringList titles;
    for (const QDockWidget* dock : plotDocks(window))
        titles << dock->windowTitle();
    return titles;
}

// Tests take at(1) as the second plot added, relying on the children coming back in creation
// order.
QList<PlotterWindow*> plotWindows(const LwdMainWindow& window)
{
    return window.findChildren<PlotterWindow*>();
}

QStringList tabTexts(const QTabWidget* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// The well's logging tables, the system ones of every new well among them.
QStringList wellTableNames()
{
    QStringList names;
    for (const MwdTrackHeader& header : MwdTables::instance()->headers()) {
        if (header.kind == MwdTrackHeader::Logging)
            names << header.name;
    }
    return names;
}

// Returns the first tab with that text, or null when no tab has it or its widget is not a table
// view.
MwdTableView* tableView(const QTabWidget* tabs, const QString& name)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == name)
            return qobject_cast<MwdTableView*>(tabs->widget(i));
    }
    return nullptr;
}

// The raw bytes of the well's plot list under the key "lwdplot2", read straight from the project,
// not through the window.
QByteArray storedPlotBytes()
{
    return MwdWellConfig::instance()->value("lwdplot2").toByteArray();
}

// The texts of the context menu's enabled entries, the menu then closed.
QStringList enabledMenuEntries(ModalAnswerer& modal, LwdMainWindow& window, QWidget* widget)
{
    QStringList enabled;
    // The answer must be queued before showWidgetMenu, because the menu runs modally; it removes
    // ampersands so mnemonics do not change the texts, and closes the popup so nothing is
    // triggered and showWidgetMenu returns.
    modal.answerNext([&enabled](QWidget* popup) {
        for (const QAction* action : qobject_cast<QMenu*>(popup)->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text().remove(u'&');
        }
        popup->close();
    });
    window.showWidgetMenu(widget, window.geometry().center());
    return enabled;
}

// The window keeps its layout under "gui/lwd_main/": the tests use the keys geometry, state,
// active_tab and reset.
void settingsValue(const QString& key, const QVariant& value)
{
    QSettings().setValue(QStringLiteral("gui/lwd_main/") + key, value);
}

QVariant settingsValue(const QString& key)
{
    return QSettings().value(QStringLiteral("gui/lwd_main/") + key);
}

} // namespace

class LwdMainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Settings are cleared so a layout saved by an earlier test does not reach this one, and each
    // test gets its own project, so the stored plot list starts empty.
    void init()
    {
        QSettings().clear();
        m_project = std::make_unique<TempProject>();
        QVERIFY(m_project->isOpen());
    }

    // The window is closed and its deletion flushed first, while the project it reads and writes
    // is still open.
    void cleanup()
    {
        closeWindow();
        m_project.reset();
    }

    void wellWithoutPlotsShowsOneReport()
    {
        openWindow();
        QCOMPARE(dockTitles(*m_window), QStringList{"Report"});
        const QList<PlotterWindow*> plots = plotWindows(*m_window);
        QCOMPARE(plots.size(), 1);
        QCOMPARE(plots.front()->objectName(), QStringLiteral("plotterView_0"));
        // The single plot of a well without a stored list has the sheet that an empty JSON value
        // yields.
        QCOMPARE(plots.front()->engine()->settings(), QJsonValue(PlotSheet::fromJson(QJsonValue()).toJson()));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Logging While Drilling"));
        QCOMPARE(m_window->objectName(), QStringLiteral("lwdMainWnd"));
    }

    void plotsAreKeptPerWellAsCbor()
    {
        openWindow();
        const QJsonObject big{{"scale", 500}, {"comment", "second plot"}};
        m_window->addPlotDock(QJsonObject{{"name", "P2"}, {"plot", big}});
        m_window->addPlotDock(QJsonObject{{"name", "P3"}});
        closeWindow();

        // Three entries: the default Report, then P2 and P3 in the order they were added.
        const QByteArray bytes = storedPlotBytes();
        QJsonParseError error;
        QJsonDocument::fromJson(bytes, &error);
        // JSON parsing must fail: the list is stored as CBOR, not as JSON text.
        QVERIFY(error.error != QJsonParseError::NoError);
        // The CBOR form is an array of maps, one per plot, each with its name under "name".
        const QCborArray stored = QCborValue::fromCbor(bytes).toArray();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.at(1).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("P2"));

        openWindow();
        QCOMPARE(dockTitles(*m_window), (QStringList{"Report", "P2", "P3"}));
        PlotterWindow* second = plotWindows(*m_window).at(1);
        QCOMPARE(second->engine()->scale(), 500);
        QCOMPARE(second->engine()->sheet().comment, QStringLiteral("second plot"));

        // Both answers are queued before the menu opens: the menu entry, then Yes on the
        // confirmation.
        m_modal.triggerNextMenu({"Delete..."});
        m_modal.clickNext(QMessageBox::Yes);
        m_window->showWidgetMenu(second, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        // The seen text is the message box's title and text joined by a bar.
        QCOMPARE(m_modal.seen().last(), QStringLiteral("Delete|Are you sure to delete <b>\"P2\"</b>?"));
        // Closed before the deferred delete ran: the plot must be gone all the same.
        closeWindow();
        openWindow();
        QCOMPARE(dockTitles(*m_window), (QStringList{"Report", "P3"}));
    }

    // The well report reads the stored list while the window is open: every
    // change is stored at once, not only when the window closes.
    void plotChangesAreStoredAtOnce()
    {
        MwdTable* gamma = addLoggingTable(QStringLiteral("Gamma"), {QStringLiteral("GR_API")});
        openWindow();
        PlotterWindow* report = plotWindows(*m_window).front();
        // Reads the list from the project on each call, so each check sees what is stored at that
        // moment, not a copy.
        const auto stored = [] { return lwdplots::read(); };

        report->engine()->setScale(500);
        // After one scale change the stored list is exactly this plot's JSON, with nothing else in
        // it.
        QCOMPARE(stored(), QJsonArray{report->toJson()});
        QCOMPARE(stored().at(0)["plot"]["scale"].toInt(), 500);

        const QJsonObject curve{{"item", tableColumn(gamma, QStringLiteral("GR_API")).toJson()}};
        QJsonObject sheet = report->engine()->settings().toObject();
        // Replaces all columns with one column holding one GR_API curve; setSettings must store
        // this too.
        sheet["columns"] = QJsonArray{QJsonObject{{"curves", QJsonArray{curve}}}};
        report->engine()->setSettings(sheet);
        QCOMPARE(stored().at(0)["plot"]["columns"][0]["curves"].toArray().size(), 1);

        m_modal.triggerNextMenu({"New..."});
        m_modal.acceptNextInput(QStringLiteral("Detail"));
        m_window->showWidgetMenu(report, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        m_modal.triggerNextMenu({"Rename..."});
        m_modal.acceptNextInput(QStringLiteral("Overview"));
        m_window->showWidgetMenu(report, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        QStringList names;
        for (const QJsonValue& plot : stored())
            names << plot["name"].toString();
        // Renaming keeps each plot's place: the new plot stays second, after the renamed first.
        QCOMPARE(names, (QStringList{"Overview", "Detail"}));

        m_modal.triggerNextMenu({"Delete..."});
        m_modal.clickNext(QMessageBox::Yes);
        m_window->showWidgetMenu(plotWindows(*m_window).at(1), m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        // Deleting the second plot leaves only the first in the project.
        QCOMPARE(stored().size(), 1);
        QCOMPARE(stored().at(0)["name"].toString(), QStringLiteral("Overview"));
    }

    void unreadablePlotListGivesReport_data()
    {
        // Four unreadable forms: JSON text, a CBOR map instead of an array, a CBOR array cut short
        // by three bytes, and random bytes.
        QTest::addColumn<QByteArray>("bytes");
        const QJsonArray plots{QJsonObject{{"name", "A"}}, QJsonObject{{"name", "B"}}};
        const QByteArray cbor = lwdplots::toCbor(plots);
        QTest::newRow("json text") << QJsonDocument(plots).toJson(QJsonDocument::Compact);
        QTest::newRow("cbor map") << QCborValue(QCborMap{{QStringLiteral("name"), QStringLiteral("A")}}).toCbor();
        QTest::newRow("truncated cbor") << cbor.left(cbor.size() - 3);
        QByteArray noise(10 * 1024 * 1024, Qt::Uninitialized);
        // A fixed seed makes the noise the same on each run; 10 MiB divides by four, so size/4
        // words fill every byte.
        QRandomGenerator generator(45);
        generator.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        QTest::newRow("10 MB of noise") << noise;
    }

    void unreadablePlotListGivesReport()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(MwdWellConfig::instance()->setValue("lwdplot2", bytes));
        openWindow();
        // Each unreadable list falls back to the single default Report plot instead of failing to
        // open.
        QCOMPARE(dockTitles(*m_window), QStringList{"Report"});
    }

    void contextMenuEntries()
    {
        MwdTable* caliper = addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        QVERIFY(caliper);
        openWindow();
        PlotterWindow* report = plotWindows(*m_window).front();
        // On the only plot, Delete is not enabled; the next line shows it is enabled once a second
        // plot exists.
        QCOMPARE(enabledMenuEntries(m_modal, *m_window, report), (QStringList{"New...", "Rename..."}));
        m_window->addPlotDock(QJsonObject{{"name", "P2"}});
        QCOMPARE(enabledMenuEntries(m_modal, *m_window, report), (QStringList{"New...", "Rename...", "Delete..."}));
        QWidget* tab = tableView(m_window->tabWidget(), QStringLiteral("Caliper"));
        // A table tab also offers Manage columns; the bare tab widget offers only New.
        QCOMPARE(enabledMenuEntries(m_modal, *m_window, tab),
                 (QStringList{"New...", "Rename...", "Delete...", "Manage columns..."}));
        QCOMPARE(enabledMenuEntries(m_modal, *m_window, m_window->tabWidget()), QStringList{"New..."});
    }

    // The pictures are resources of the window's static library, which the linker drops unless they are named.
    void actionsShowTheirPictures()
    {
        openWindow();
        auto* importLas = m_window->findChild<QAction*>(QStringLiteral("actionImportLas"));
        QVERIFY(importLas);
        // The picture must load at 16 pixels, both on the window's own action and on a plot's
        // action.
        QVERIFY(!importLas->icon().pixmap(16).isNull());
        QVERIFY(!plotWindows(*m_window).front()->lasAction->icon().pixmap(16).isNull());
    }

    void layoutResetAndRestore()
    {
        addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        addLoggingTable(QStringLiteral("Wireline"), {QStringLiteral("WOB")});
        openWindow();
        // Moves the plot dock to the left and picks the second tab, then closes so the layout is
        // saved.
        QDockWidget* dock = plotDocks(*m_window).front();
        m_window->addDockWidget(Qt::LeftDockWidgetArea, dock);
        m_window->tabWidget()->setCurrentIndex(1);
        closeWindow();

        openWindow();
        QCOMPARE(m_window->dockWidgetArea(plotDocks(*m_window).front()), Qt::LeftDockWidgetArea);
        QCOMPARE(m_window->tabWidget()->currentIndex(), 1);
        QPointer<LwdMainWindow> resetting = m_window;
        // A reset deletes the window, which the QPointer shows after the flush, and leaves a
        // "reset" mark in the settings for the next opening.
        m_window->onResetLayout();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!resetting);
        QCOMPARE(settingsValue("reset").toBool(), true);

        openWindow();
        // The opening after a reset puts the dock back on the right but keeps the chosen tab, and
        // removes the mark, so the next layout is saved and restored again as usual.
        QCOMPARE(m_window->dockWidgetArea(plotDocks(*m_window).front()), Qt::RightDockWidgetArea);
        QCOMPARE(m_window->tabWidget()->currentIndex(), 1);
        QVERIFY(!QSettings().contains(QStringLiteral("gui/lwd_main/reset")));
        m_window->addDockWidget(Qt::LeftDockWidgetArea, plotDocks(*m_window).front());
        closeWindow();

        openWindow();
        QCOMPARE(m_window->dockWidgetArea(plotDocks(*m_window).front()), Qt::LeftDockWidgetArea);
    }

    void garbageLayoutIsIgnored()
    {
        addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        // Geometry of 0x7f bytes, a state that is not a saved dock state, and a tab index the
        // window does not have.
        settingsValue(QStringLiteral("geometry"), QByteArray(300, '\x7f'));
        settingsValue(QStringLiteral("state"), QByteArray("\x00\x00\x00\xff garbage", 12));
        settingsValue(QStringLiteral("active_tab"), 12);
        openWindow();
        // None of the garbage is applied: one Report dock on the right, and tabs only for the
        // well's logging tables.
        QCOMPARE(dockTitles(*m_window), QStringList{"Report"});
        QCOMPARE(m_window->dockWidgetArea(plotDocks(*m_window).front()), Qt::RightDockWidgetArea);
        QCOMPARE(tabTexts(m_window->tabWidget()), wellTableNames());
    }

    void tableTabsFollowTheWell()
    {
        MwdTable* caliper = addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        addLoggingTable(QStringLiteral("Wireline"), {QStringLiteral("WOB")});
        openWindow();
        QTabWidget* tabs = m_window->tabWidget();
        QVERIFY(wellTableNames().contains(QStringLiteral("Wireline")));
        QCOMPARE(tabTexts(tabs), wellTableNames());
        // Named by the count of docks at that time.
        for (int i = 0; i < tabs->count(); ++i)
            QCOMPARE(tabs->widget(i)->objectName(), QStringLiteral("mwdTrackView_1"));

        MwdTableView* view = tableView(tabs, QStringLiteral("Caliper"));
        // The tab's view works on the same table object the test added, not on a copy.
        QCOMPARE(view->table(), caliper);
        QPointer<QAbstractItemModel> model = view->model();
        const int trackId = caliper->header().trackId;
        m_modal.triggerNextMenu({"Delete..."});
        m_modal.clickNext(QMessageBox::Yes);
        m_window->showWidgetMenu(view, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        // Deletion is deferred, so the flush must run before the header and the tab can be checked
        // as gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!MwdTables::instance()->header(trackId));
        QCOMPARE(tabTexts(tabs), wellTableNames());
        QVERIFY(!tabTexts(tabs).contains(QStringLiteral("Caliper")));
        // The model went with its view, not with the window.
        QVERIFY(!model);

        m_modal.triggerNextMenu({"New..."});
        m_modal.acceptNextInput(QStringLiteral("Resistivity"));
        m_window->showWidgetMenu(tabs->widget(0), m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(tabTexts(tabs), wellTableNames());
        QCOMPARE(tabTexts(tabs).last(), QStringLiteral("Resistivity"));
        QCOMPARE(tabs->currentIndex(), tabs->count() - 1);
        auto* created = qobject_cast<MwdTableView*>(tabs->currentWidget());
        // A table made from the menu has three columns, the same three leading columns the other
        // tests fill as date, MD and TVD before GR_API.
        QCOMPARE(created->table()->header().columns.size(), 3);
        // Announced again by the well: still one tab.
        const int count = tabs->count();
        // The window has already added a tab for this table; the well announcing it again must not
        // add a second one.
        emit MwdTables::instance()->trackInserted(created->table()->header().trackId);
        QCOMPARE(tabs->count(), count);
    }

    // The column dialog's result names the columns it was opened on by their places: when
    // the table's columns changed meanwhile it is not applied over them, and the operator is told.
    void columnsChangedWhileTheDialogWasOpenStay()
    {
        MwdTable* caliper = addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        QVERIFY(caliper);
        openWindow();
        m_modal.triggerNextMenu({"Manage columns..."});
        // While the dialog is open, the table changes under it: XB is inserted at place 3, and the
        // map {0, 1, 2, -1, 3} gives each new place its old column, with -1 for the new one, so
        // GR_API moves from place 3 to place 4.
        m_modal.answerNext([caliper](QWidget* dialog) {
            QList<MwdParam> columns = caliper->header().columns;
            columns.insert(3, MwdParam(QStringLiteral("XB")));
            QVERIFY(caliper->setColumns(columns, {0, 1, 2, -1, 3}));
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        // The message box telling the operator that the result was not applied is answered with
        // Ok.
        m_modal.clickNext(QMessageBox::Ok);
        m_window->showWidgetMenu(tableView(m_window->tabWidget(), QStringLiteral("Caliper")),
                                 m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        QVERIFY2(m_modal.lastSeenText().startsWith(QLatin1String("Manage columns|The table or its columns changed")),
                 qPrintable(m_modal.lastSeenText()));
        QCOMPARE(caliper->header().columnName(3), QStringLiteral("XB"));
        // The table keeps the change made while the dialog was open: four columns before, five
        // now, with XB at place 3.
        QCOMPARE(caliper->header().columns.size(), 5);
    }

    void renameAndNewPlot()
    {
        addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        openWindow();
        PlotterWindow* report = plotWindows(*m_window).front();
        m_modal.triggerNextMenu({"Rename..."});
        m_modal.acceptNextInput(QStringLiteral("Overview"));
        m_window->showWidgetMenu(report, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(dockTitles(*m_window), QStringList{"Overview"});
        QCOMPARE(report->toJson()[QLatin1String("name")].toString(), QStringLiteral("Overview"));

        m_modal.triggerNextMenu({"New..."});
        m_modal.acceptNextInput(QStringLiteral("Detail"));
        m_window->showWidgetMenu(report, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        QCOMPARE(dockTitles(*m_window), (QStringList{"Overview", "Detail"}));
        // The new plot's object name is plotterView_1, the next number after the first plot's
        // plotterView_0.
        QCOMPARE(plotWindows(*m_window).at(1)->objectName(), QStringLiteral("plotterView_1"));

        MwdTableView* caliper = tableView(m_window->tabWidget(), QStringLiteral("Caliper"));
        m_modal.triggerNextMenu({"Rename..."});
        m_modal.rejectNext();
        m_window->showWidgetMenu(caliper, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        // A cancelled rename leaves the title as it was.
        QCOMPARE(m_window->widgetTitle(caliper), QStringLiteral("Caliper"));
        m_modal.triggerNextMenu({"Rename..."});
        m_modal.acceptNextInput(QStringLiteral("Caliper run 2"));
        m_window->showWidgetMenu(caliper, m_window->geometry().center());
        QVERIFY(m_modal.waitAllAnswered());
        // Renaming a tab renames the table itself, and the tab list still matches the well's
        // tables.
        QCOMPARE(m_window->widgetTitle(caliper), QStringLiteral("Caliper run 2"));
        QCOMPARE(caliper->table()->header().name, QStringLiteral("Caliper run 2"));
        QCOMPARE(tabTexts(m_window->tabWidget()), wellTableNames());
    }

    void mainAxisClickSelectsNearestRow_data()
    {
        QTest::addColumn<int>("axis");
        QTest::addColumn<double>("value");
        // Rows run from i=0 to 10 with MD 1000+100i, so 1502 is nearest row 5 at 1500.
        QTest::newRow("MD") << 1 << 1502.0;
        // TVD is 0.9 times MD: row 5 is at 1350 and row 6 at 1440, so 1353 picks row 5.
        QTest::newRow("TVD") << 2 << 1353.0;
        // Dates step 60 s: the value is 310 s in, row 5 is at 300 s and row 6 at 360 s, so row 5
        // is picked; the axis numbers 0, 1 and 2 are the value places of date, MD and TVD.
        QTest::newRow("Date") << 0 << double(1700000000 + 5 * 60 + 10);
    }

    void mainAxisClickSelectsNearestRow()
    {
        QFETCH(int, axis);
        QFETCH(double, value);
        MwdTable* caliper = addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        QList<MwdRecord> records;
        for (int i = 0; i <= 10; ++i) {
            MwdRecord record;
            record.values[0] = 1700000000 + i * 60;
            record.values[1] = 1000 + i * 100;
            record.values[2] = (1000 + i * 100) * 0.9;
            record.values[3] = 50 + i;
            records.append(record);
        }
        caliper->appendRecords(records);
        openWindow();
        MwdTableView* view = tableView(m_window->tabWidget(), QStringLiteral("Caliper"));
        m_window->tabWidget()->setCurrentWidget(view);
        view->setCurrentIndex(view->model()->index(0, 3));
        // The signal is emitted directly, so the test checks only the window's row lookup and not
        // the plot's mapping from pixels to depth.
        emit plotWindows(*m_window).front()->mainAxisClicked(axis, value);
        QCOMPARE(view->currentIndex().row(), 5);
        // Only the row changes: the selected column stays the same.
        QCOMPARE(view->currentIndex().column(), 3);
    }

    void tableChangeReachesThePlot()
    {
        MwdTable* caliper = addLoggingTable(QStringLiteral("Caliper"), {QStringLiteral("GR_API")});
        appendRows(caliper, {{1000, 10}, {1100, 20}, {1200, 30}});
        const QJsonObject curve{{"item", tableColumn(caliper, QStringLiteral("GR_API")).toJson()}};
        const QJsonObject plot{{"columns", QJsonArray{QJsonObject{{"curves", QJsonArray{curve}}}}}};
        // The plot list is stored before the window opens, so the window loads a plot that already
        // draws the Caliper column.
        QVERIFY(lwdplots::store({QJsonObject{{"name", "Report"}, {"plot", plot}}}));
        openWindow();
        PlotEngine* engine = plotWindows(*m_window).front()->engine();
        QCOMPARE(engine->sheet().columns[0].curves[0].points.size(), 3);
        QSignalSpy changed(engine, &PlotEngine::changed);
        MwdRecord record = caliper->record(1);
        record.values[3] = 99;
        record.flags |= MwdRecord::Modified;
        caliper->setRecord(1, record);
        caliper->save();
        // One save makes exactly one change signal, and the plot is rebuilt from the saved table.
        QCOMPARE(changed.size(), 1);
        // A point holds the curve value as x and the depth as y: row 1's new 99 at its MD of 1100.
        QCOMPARE(engine->sheet().columns[0].curves[0].points.at(1), QPointF(99, 1100));
    }

private:
    void openWindow()
    {
        // The window has no parent; the QPointer clears itself once the window is deleted.
        m_window = new LwdMainWindow;
        m_window->resize(900, 700);
        m_window->show();
    }

    void closeWindow()
    {
        if (m_window)
            m_window->close();
        // Flushing deferred deletes makes sure the window deleted after its close is gone before
        // the next opening or the project's reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fresh project for each test, reset in cleanup only after the window is gone.
    std::unique_ptr<TempProject> m_project;
    // Null once the window is deleted, so closeWindow does nothing when it runs a second time from
    // cleanup.
    QPointer<LwdMainWindow> m_window;
    // Holds the queued answers for the menus and dialogs the window opens modally; waitAllAnswered
    // checks that each one was used.
    ModalAnswerer m_modal;
};

VELMORA_TEST_MAIN(LwdMainWindowTest)
#include "tst_lwd_main_window.moc"
