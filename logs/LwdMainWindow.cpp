/*
 * Main logging-while-drilling window, with one tab per table of the well in the centre and one
 * dock per stored plot on the right. Plot docks come from lwdplots::read. Every engine change,
 * rename, delete or new plot goes through storePlots, which writes the list only when it differs
 * from m_storedPlots and logs each refusal reason once. The tab and dock context menu remembers
 * its widget in m_menuWidget. Its actions check that pointer again after each dialog, because the
 * event loop may delete the widget. Table data changes reach the plot engines by track id, and
 * axis clicks on a plot select the nearest row of the current table.
 */
#include "logs/LwdMainWindow.h"

#include "base/FileDialogs.h"
#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/OperatorFile.h"
#include "base/TextTranslator.h"
#include "base/WindowGeometry.h"
#include "decoder/AbstractLogger.h"
#include "logs/LoggingSession.h"
#include "logs/LwdIcons.h"
#include "logs/LwdPlotList.h"
#include "logs/NearestRowSelection.h"
#include "logs/las/LasFileDialog.h"
#include "logs/las/MemoryImport.h"
#include "logs/plot/PlotEngine.h"
#include "logs/lwdTableView.h"
#include "logs/lwdTimeDepthMapDlg.h"
#include "logs/plot/PlotterWidget.h"
#include "logs/plot/PlotterWindow.h"
#include "project/MwdTable.h"
#include "project/gui/MwdTableModel.h"
#include "project/gui/MwdTableSchemaEditDlg.h"
#include "project/gui/MwdTableView.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "project/MwdTables.h"

#include "base/Settings.h"

#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Holds the geometry, dock state, active tab and the one-time reset flag.
const QString SettingsGroup = QStringLiteral("gui/lwd_main");
// Passed to saveState and restoreState; a stored state of another version is not restored.
constexpr int StateVersion = 0;
// The track number given to tables made with New.
constexpr int NewTrackNumber = 100;

// The name of the plot the window makes for a well that stores none.
QString unstoredPlotName()
{
    return LwdMainWindow::tr("Report");
}

// The one place that decides what a table tab shows.
MwdTableView* createTableView(QWidget* parent)
{
    return new lwdTableView(parent);
}

} // namespace

// m_plotsLoaded stays false while the stored docks are added, so their storePlots calls write
// nothing back.
LwdMainWindow::LwdMainWindow(QWidget* parent) : MainWindowBase(parent), m_tabs(new QTabWidget(this))
{
    initLwdIcons();
    setObjectName(QStringLiteral("lwdMainWnd"));
    setWindowTitle(tr("Logging While Drilling"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/lwd_main.png")));

    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    // A tab per table of the well, named as the project file has it.
    keepDataTexts(m_tabs->tabBar());
    setCentralWidget(m_tabs);
    m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_tabs, &QWidget::customContextMenuRequested, this, &LwdMainWindow::onTabMenuRequested);

    // A well that stores no plots gets one, named in the current language.
    const QJsonArray plots = lwdplots::read();
    if (plots.isEmpty())
        addPlotDock(QJsonObject{{QStringLiteral("name"), unstoredPlotName()}});
    for (const QJsonValue& entry : plots)
        addPlotDock(entry);
    // From here on every change of the plots is stored at once: the well
    // report reads the list while this window is open. Plots the file refused
    // before go with the next change.
    if (!lwdplots::pending())
        m_storedPlots = plotList();
    m_plotsLoaded = true;

    if (MwdTables* tables = MwdTables::instance()) {
        for (const MwdTrackHeader& header : tables->headers())
            addTableTab(tables->table(header.trackId));
        // A table inserted later opens through openTable, which reuses a tab that already exists.
        connect(tables, &MwdTables::trackInserted, this, &LwdMainWindow::openTable);
    }
    createMenus();
    // Settings are restored after the docks exist, so the saved state finds them to place.
    restoreSettings();
}

LwdMainWindow::~LwdMainWindow() = default;

void LwdMainWindow::createMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu* file = bar->addMenu(tr("&File"));
    QMenu* import = file->addMenu(QIcon(QStringLiteral(":/icons/action-doc-import.png")), tr("&Import"));
    importLasAction = import->addAction(QIcon(QStringLiteral(":/icons/doc-las.png")), tr("&LAS file..."));
    importMemoryAction = import->addAction(QIcon(QStringLiteral(":/icons/doc-text.png")), tr("&Downhole memory file..."));
    QMenu* tools = bar->addMenu(tr("&Tools"));
    QAction* timeDepth = tools->addAction(tr("Time-Depth mapping..."));
    timeDepth->setObjectName(QStringLiteral("actionTimeDepthMapping"));
    connect(timeDepth, &QAction::triggered, this, &LwdMainWindow::onTimeDepthMapping);
    tools->addSeparator();
    QAction* reset = tools->addAction(tr("Reset window layout"));
    reset->setObjectName(QStringLiteral("actionResetLayout"));
    connect(reset, &QAction::triggered, this, &LwdMainWindow::onResetLayout);
    importLasAction->setObjectName(QStringLiteral("actionImportLas"));
    importMemoryAction->setObjectName(QStringLiteral("actionImportMemory"));
    connect(importLasAction, &QAction::triggered, this, &LwdMainWindow::onImportLas);
    connect(importMemoryAction, &QAction::triggered, this, &LwdMainWindow::onImportMemoryFile);
}

void LwdMainWindow::onImportLas()
{
    las::LasFileDialog::importLasFile(this);
}

void LwdMainWindow::onImportMemoryFile()
{
    const QString fileName = askOpenFileName(this, tr("Downhole memory file"), exchangeDirFilePath({}),
                                             tr("Text Files (*.txt);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    rememberExchangeDir(fileName);
    QFile file;
    QString error;
    if (!OperatorFile::open(file, fileName, las::MaxMemoryDumpBytes, &error)) {
        showCritical(this, tr("Downhole memory file"),
                     tr("The file %1 cannot be imported: %2").arg(QDir::toNativeSeparators(fileName), error));
        return;
    }
    importMemoryFile(&file, QFileInfo(fileName).completeBaseName());
}

bool LwdMainWindow::importMemoryFile(QIODevice* device, const QString& name)
{
    return device && las::importMemoryDump(this, *device, name);
}

void LwdMainWindow::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    // The flag set by onResetLayout applies to this one opening only: it is removed as soon as it
    // is read.
    const bool reset = settings.value(QStringLiteral("reset")).toBool();
    settings.remove(QStringLiteral("reset"));
    // The plot docks need the height for their header and tool bar.
    const QByteArray geometry = reset ? QByteArray() : settings.value(QStringLiteral("geometry")).toByteArray();
    restoreOrFitGeometry(this, geometry, QSize(1100, 720));
    if (!reset)
        restoreState(settings.value(QStringLiteral("state")).toByteArray(), StateVersion);
    m_tabs->setCurrentIndex(settings.value(QStringLiteral("active_tab"), 0).toInt());
}

void LwdMainWindow::saveSettings()
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("state"), saveState(StateVersion));
    settings.setValue(QStringLiteral("active_tab"), m_tabs->currentIndex());
}

MwdTableView* LwdMainWindow::addTableTab(MwdTable* table)
{
    if (!table)
        return nullptr;
    // UniqueConnection keeps a table from being forwarded twice if it is given a tab again.
    connect(table, &MwdTable::dataChanged, this, &LwdMainWindow::onTableDataChanged, Qt::UniqueConnection);
    MwdTableView* view = createTableView(m_tabs);
    // Owned by the view: a deleted table's tab takes its model with it.
    view->setModel(new MwdTableModel(table, view));
    view->setObjectName(QStringLiteral("mwdTrackView_%1").arg(widgetCount()));
    m_tabs->addTab(view, table->header().name);
    return view;
}

PlotterWindow* LwdMainWindow::addPlotDock(const QJsonValue& entry)
{
    auto* plot = new PlotterWindow(this, entry);
    plot->setObjectName(QStringLiteral("plotterView_%1").arg(widgetCount()));
    // Each engine learns which track changed and invalidates only that track.
    connect(this, &LwdMainWindow::trackDataChanged, plot->engine(), &PlotEngine::invalidateTrack);
    connect(plot, &PlotterWindow::mainAxisClicked, this, &LwdMainWindow::onMainAxisClicked);
    connect(plot->engine(), &PlotEngine::changed, this, &LwdMainWindow::storePlots);
    // Its title is the plot's name, as the well stores it.
    keepDataTexts(addDock(plot->name(), Qt::RightDockWidgetArea, plot));
    // Does nothing during construction; later, a new plot is written at once.
    storePlots();
    return plot;
}

QJsonArray LwdMainWindow::plotList() const
{
    QJsonArray plots;
    // The list is written in the order of findChildren.
    for (const PlotterWindow* plot : findChildren<PlotterWindow*>())
        plots.append(plot->toJson());
    return plots;
}

// Data changes re-lay the plots out too: only a changed list is written.
void LwdMainWindow::storePlots()
{
    if (!m_plotsLoaded)
        return;
    const QJsonArray plots = plotList();
    if (plots == m_storedPlots)
        return;
    QString reason;
    const bool stored = lwdplots::store(plots, &reason);
    // After a refusal m_storedPlots keeps the old list, so the next call tries to write again.
    if (stored)
        m_storedPlots = plots;
    tellPlotsStored(stored, reason);
}

// Once per cause, as refused rows are: the plots follow every data change.
void LwdMainWindow::tellPlotsStored(bool stored, const QString& reason)
{
    const std::shared_ptr<AbstractLogger> logger = sessionLogger();
    if (stored) {
        // A non-null m_plotsRefusedFor means a refusal is still outstanding, so success is logged
        // only after a failure.
        if (logger && !m_plotsRefusedFor.isNull())
            logger->info(tr("The log plots are saved to the project file again."));
        m_plotsRefusedFor = QString();
        return;
    }
    // The same reason twice is logged once; a different reason is logged again.
    if (logger && reason != m_plotsRefusedFor)
        logger->error(tr("The log plots could not be saved to the project file; the change is kept and saved "
                         "again with the next change:\n%1")
                          .arg(reason));
    m_plotsRefusedFor = reason;
}

MwdTableView* LwdMainWindow::findTableView(const MwdTable* table) const
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto* view = qobject_cast<MwdTableView*>(m_tabs->widget(i));
        // A null table matches no view.
        if (view && table && view->table() == table)
            return view;
    }
    return nullptr;
}

// A table announced twice (inserted here, then signalled) keeps one tab.
void LwdMainWindow::openTable(int trackId)
{
    MwdTables* tables = MwdTables::instance();
    MwdTable* table = tables ? tables->table(trackId) : nullptr;
    MwdTableView* view = findTableView(table);
    activateWidget(view ? view : addTableTab(table));
}

void LwdMainWindow::onTimeDepthMapping()
{
    modalRun(new lwdTimeDepthMapDlg(this));
}

void LwdMainWindow::onTableDataChanged()
{
    // sender() is a table, because this slot is connected only to MwdTable::dataChanged.
    if (auto* table = qobject_cast<MwdTable*>(sender()))
        emit trackDataChanged(table->header().trackId);
}

void LwdMainWindow::onMainAxisClicked(int id, double value)
{
    auto* view = qobject_cast<MwdTableView*>(m_tabs->currentWidget());
    if (!view)
        return;
    view->setFocus(Qt::OtherFocusReason);
    selectNearestRow(view, id, value);
}

void LwdMainWindow::onTabMenuRequested(const QPoint& pos)
{
    // The position is in tab-widget coordinates and is mapped into the tab bar; a click away from
    // any tab gives -1 and no menu.
    const int index = m_tabs->tabBar()->tabAt(m_tabs->tabBar()->mapFrom(m_tabs, pos));
    if (index >= 0)
        showWidgetMenu(m_tabs->widget(index), m_tabs->mapToGlobal(pos));
}

MwdTableView* LwdMainWindow::menuTableView() const
{
    auto* view = qobject_cast<MwdTableView*>(m_menuWidget.data());
    // A view whose table is gone counts as no table view.
    return view && view->table() ? view : nullptr;
}

PlotterWindow* LwdMainWindow::menuPlotWindow() const
{
    return qobject_cast<PlotterWindow*>(m_menuWidget.data());
}

int LwdMainWindow::plotWindowCount() const
{
    return int(findChildren<PlotterWindow*>().size());
}

void LwdMainWindow::showWidgetMenu(QWidget* widget, const QPoint& globalPos)
{
    const bool known = qobject_cast<MwdTableView*>(widget) || qobject_cast<PlotterWindow*>(widget);
    // For any other widget m_menuWidget is cleared; New stays enabled, but onNew then does
    // nothing.
    m_menuWidget = known ? widget : nullptr;
    const bool table = menuTableView() != nullptr;
    const bool plot = menuPlotWindow() != nullptr;

    auto* menu = new QMenu(this);
    menu->addAction(QIcon(QStringLiteral(":/icons/plus-small.png")), tr("&New..."), this, &LwdMainWindow::onNew);
    QAction* rename = menu->addAction(QIcon(QStringLiteral(":/icons/ui-text-field-small-select.png")), tr("&Rename..."),
                                      this, &LwdMainWindow::onRename);
    rename->setEnabled(table || plot);
    QAction* remove =
        menu->addAction(QIcon(QStringLiteral(":/icons/cross-small.png")), tr("&Delete..."), this, &LwdMainWindow::onDelete);
    // The last plot cannot be deleted.
    remove->setEnabled(table || (plot && plotWindowCount() > 1));
    if (table) {
        menu->addSeparator();
        menu->addAction(tr("&Manage columns..."), this, &LwdMainWindow::onManageColumns);
    }
    execMenu(menu, globalPos);
}

void LwdMainWindow::onNew()
{
    // A plain cast, so a view whose table is gone still allows adding a table.
    auto* view = qobject_cast<MwdTableView*>(m_menuWidget.data());
    PlotterWindow* plot = menuPlotWindow();
    if (!view && !plot)
        return;
    bool ok = false;
    const QString name = askText(this, tr("New"), tr("Name"), QString(), &ok);
    if (!ok || name.isEmpty())
        return;
    if (plot) {
        activateWidget(addPlotDock(QJsonObject{{QStringLiteral("name"), name}}));
        return;
    }
    MwdTables* tables = MwdTables::instance();
    if (!tables)
        return;
    MwdTrackHeader header;
    header.name = name;
    header.kind = MwdTrackHeader::Logging;
    header.number = NewTrackNumber;
    // The inserted table's header supplies the id that is opened.
    header.trackId = -1;
    header.sortColumn = -1;
    header.setColumnsFromJson(QJsonArray());
    if (MwdTable* table = tables->insert(header))
        openTable(table->header().trackId);
    else
        warnRefused(this, tr("New"), tr("The table could not be added to the project file."));
}

void LwdMainWindow::onRename()
{
    MwdTableView* view = menuTableView();
    PlotterWindow* plot = menuPlotWindow();
    if (!view && !plot)
        return;
    // Kept so the title can be set after the dialog.
    QWidget* widget = m_menuWidget;
    bool ok = false;
    const QString name =
        askText(this, tr("Rename"), tr("Name"), widgetTitle(widget), &ok);
    // The dialog ran the event loop: the widget may be gone.
    if (!ok || name.isEmpty() || !m_menuWidget)
        return;
    // The table may have gone while the dialog ran.
    if (view && !view->table())
        return;
    // The project file is renamed first; the tab title changes only if that succeeds.
    if (view && !view->table()->rename(name)) {
        warnRefused(this, tr("Rename"), tr("The table could not be renamed in the project file."));
        return;
    }
    if (plot)
        plot->setName(name);
    setWidgetTitle(widget, name);
    // Writes a renamed plot; a table rename leaves the plot list unchanged, so nothing is written.
    storePlots();
}

void LwdMainWindow::onDelete()
{
    MwdTableView* view = menuTableView();
    PlotterWindow* plot = menuPlotWindow();
    // The same rule that enabled the menu entry, checked again.
    if (!view && !(plot && plotWindowCount() > 1))
        return;
    QWidget* widget = m_menuWidget;
    const auto answer =
        askQuestion(this, tr("Delete"), tr("Are you sure to delete <b>\"%1\"</b>?").arg(widgetTitle(widget)),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // m_menuWidget becomes null if the widget was deleted during the question.
    if (answer != QMessageBox::Yes || !m_menuWidget)
        return;
    if (plot) {
        removeWidget(plot);
        storePlots();
        return;
    }
    MwdTables* tables = MwdTables::instance();
    MwdTable* table = view->table();
    if (!tables || !table)
        return;
    // Hidden while the table is removed, and shown again if the project file refuses.
    view->hide();
    if (!tables->remove(table->header().trackId)) {
        view->show();
        warnRefused(this, tr("Delete"), tr("The table could not be deleted from the project file."));
        return;
    }
    removeWidget(view);
}

void LwdMainWindow::onManageColumns()
{
    MwdTableView* view = menuTableView();
    if (!view || !view->table())
        return;
    // A QPointer, so a table deleted during the dialog reads as null.
    const QPointer<MwdTable> table = view->table();
    // A copy, compared after the dialog to see whether the columns changed meanwhile.
    const QList<MwdParam> opened = table->header().columns;
    ModalDialog dialog(new MwdTableSchemaEditDlg(opened, this));
    if (!dialog.accepted())
        return;
    // The dialog's mapping names the columns it opened with by their places: it fits
    // those only. Opening another well during exec takes the table.
    if (!table || table->header().columns != opened) {
        showWarning(this, tr("Manage columns"),
                    tr("The table or its columns changed while the dialog was open: "
                       "the columns were not changed."));
        return;
    }
    if (!table->setColumns(dialog->columns(), dialog->columnMapping()))
        warnRefused(this, tr("Manage columns"),
                    tr("The columns could not be changed in the project file; the table keeps its columns."));
}

void LwdMainWindow::onResetLayout()
{
    QSettings settings;
    // Read and removed by restoreSettings at the next opening. The geometry that closeEvent saves
    // is then ignored once.
    settings.setValue(SettingsGroup + QLatin1String("/reset"), true);
    close();
}

// The plots are stored as they change, not here: a close comes after the question
// that counts what the project file refused.
void LwdMainWindow::closeEvent(QCloseEvent* event)
{
    // Written before the base class handles the close.
    saveSettings();
    MainWindowBase::closeEvent(event);
}

// A language switch renames the well's system tables: their tabs follow.
void LwdMainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        nameTableTabs();
        nameUnstoredPlot();
    }
    MainWindowBase::changeEvent(event);
}

// The plot made for a well that stores none is the program's until a change
// stores it: it is named in the language in use, as a fresh opening names it.
void LwdMainWindow::nameUnstoredPlot()
{
    const QList<PlotterWindow*> plots = findChildren<PlotterWindow*>();
    // Only a lone plot, in a well that stores none, and unchanged since the last store, is
    // renamed.
    if (plots.size() != 1 || !lwdplots::read().isEmpty() || plotList() != m_storedPlots)
        return;
    plots.first()->setName(unstoredPlotName());
    setWidgetTitle(plots.first(), unstoredPlotName());
    // The renamed list counts as stored, so the new name alone is never written.
    m_storedPlots = plotList();
}

void LwdMainWindow::nameTableTabs()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        const auto* view = qobject_cast<MwdTableView*>(m_tabs->widget(i));
        if (view && view->table())
            m_tabs->setTabText(i, view->table()->header().name);
    }
}

// A window that grows (maximised, say) gives its plots the room their pages
// need before the tables get any: the docks keep their width otherwise, and
// the page stays cut until the splitter is dragged.
void LwdMainWindow::resizeEvent(QResizeEvent* event)
{
    MainWindowBase::resizeEvent(event);
    // Only growth in width widens the docks.
    if (event->size().width() > event->oldSize().width())
        widenPlotDocks();
}

void LwdMainWindow::widenPlotDocks()
{
    QList<QDockWidget*> docks;
    QList<int> widths;
    for (PlotterWindow* plot : findChildren<PlotterWindow*>()) {
        QDockWidget* dock = dockOwner(plot);
        // The horizontal scroll range is how many pixels of the page are cut off; e.g. a dock 300
        // wide with a maximum of 120 is asked to become 420.
        const int cut = plot->view()->horizontalScrollBar()->maximum();
        // Floating docks, hidden plots and pages that fit are left as they are.
        if (dock && !dock->isFloating() && plot->isVisible() && cut > 0) {
            docks << dock;
            widths << dock->width() + cut;
        }
    }
    // The main window keeps its central area's least width.
    if (!docks.isEmpty())
        resizeDocks(docks, widths, Qt::Horizontal);
}
