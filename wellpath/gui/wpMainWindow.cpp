/*
 * Builds the directional window and keeps its tabs, tool bars and interpolated row in step with
 * the well's survey tracks. reloadPaths rebuilds one table tab and one interpolation choice per
 * track listed by MwdSurveys, each placed in front of the graph tab. onTabChanged swaps in the
 * current page's tool bar and enables delete and rename only for operator tracks. Station picks
 * from a table or the plot land in showStation, which fills the details panel and moves the
 * interpolated row to that depth. syncInterpolatedRow then lines that row up with the current
 * table and marks the station on the plot. Settings are read in the constructor and written on
 * close.
 */
#include "wellpath/gui/wpMainWindow.h"

#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/TextTranslator.h"
#include "base/WindowGeometry.h"
#include "project/MwdSurveys.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "wellpath/gui/TrackChoices.h"
#include "wellpath/gui/wpInterpolatedDataModel.h"
#include "wellpath/gui/wpPlot2dView.h"
#include "wellpath/gui/wpSurveyDetailsWidget.h"
#include "wellpath/wpSurveyTrack.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString SettingsGroup = QStringLiteral("gui/WellPath");
const QString PathIcon = QStringLiteral(":icons/wellpath.png");
// Track numbers below this are the system tracks Plan, Decoded and Report.
constexpr int FirstOperatorNumber = 3;
// Shrinks the interpolated row's height: a default section of 30 pixels becomes 24.
constexpr double RowHeightFactor = 0.8;

QAction* makeAction(QObject* parent, const QString& text, const char* icon)
{
    return new QAction(QIcon(QString::fromLatin1(icon)), text, parent);
}

QAction* makeCheckAction(QObject* parent, const QString& text)
{
    auto* action = new QAction(text, parent);
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

// The answer, or that answer followed by the first number that makes it new.
QString freeName(const QString& answer, const QStringList& taken)
{
    QString name = answer;
    // The suffix always goes on the original answer and never stacks: with "Well" and "Well1"
    // taken, the loop tries "Well1" and then returns "Well2". The comparison is case-sensitive, so
    // "well" is free beside "Well".
    for (int n = 1; taken.contains(name, Qt::CaseSensitive); ++n)
        name = answer + QString::number(n);
    return name;
}

} // namespace

wpMainWindow::wpMainWindow(QWidget* parent)
    : wpMainWindow(parent, nullptr)
{
}

wpMainWindow::wpMainWindow(QWidget* parent, SurveyWitsSink* wits)
    : QMainWindow(parent)
    , m_wits(wits)
{
    buildForm();
    // Created before restoreSettings, which hands it the saved track id.
    m_interpModel = new wpInterpolatedDataModel(this);

    // The graph tab exists before restoreSettings runs reloadPaths, so the track tabs are inserted
    // ahead of it.
    m_plotView = new mwdplot::wpPlot2dView(m_tabWidget);
    m_tabWidget->addTab(m_plotView, QIcon(QStringLiteral(":icons/wellpath-2d-plot.png")), tr("Graph"));
    adjustSize();
    connect(m_plotView, &mwdplot::wpPlot2dView::pointClicked, this, &wpMainWindow::showStation);

    // These are connected before restoreSettings, so a stored unchecked state, which differs from
    // the checked start, emits toggled and hides its widgets.
    connect(m_actionSurveyDetails, &QAction::toggled, m_surveyDetails, &QWidget::setVisible);
    connect(m_actionInterpolated, &QAction::toggled, m_tableInterp, &QWidget::setVisible);
    connect(m_actionInterpolated, &QAction::toggled, m_cbInterpTo, &QWidget::setVisible);
    restoreSettings();

    m_tableInterp->setModel(m_interpModel);
    m_tableInterp->setColumnHidden(0, true);
    QHeaderView* rows = m_tableInterp->verticalHeader();
    rows->setDefaultSectionSize(int(std::lround(rows->defaultSectionSize() * RowHeightFactor)));
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The table is exactly one row high, because the horizontal header is hidden.
    m_tableInterp->setFixedHeight(rows->defaultSectionSize());
    // After the table's own reset, which gives back the default column widths.
    connect(m_interpModel, &QAbstractItemModel::modelReset, this, &wpMainWindow::syncInterpolatedRow);

    // Connected after restoreSettings, so the restored track id is not overwritten by the choices
    // added during that first reload.
    connect(m_cbInterpTo, &QComboBox::currentIndexChanged, this, &wpMainWindow::setInterpolationTrack);
    connect(m_tabWidget, &QTabWidget::currentChanged, this, &wpMainWindow::onTabChanged);
    connect(m_actionDelete, &QAction::triggered, this, &wpMainWindow::deletePath);
    connect(m_actionNew, &QAction::triggered, this, &wpMainWindow::newPath);
    connect(m_actionRename, &QAction::triggered, this, &wpMainWindow::renamePath);
    // The tab restored in restoreSettings changed before this connection existed, so the tool bar
    // and action states are set here by hand.
    onTabChanged(m_tabWidget->currentIndex());
    syncInterpolatedRow();
}

wpMainWindow::~wpMainWindow() = default;

void wpMainWindow::buildForm()
{
    resize(670, 350);
    setWindowTitle(tr("Directional"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/wellpaths.png")));
    setIconSize(QSize(16, 16));

    m_actionNew = makeAction(this, tr("&New..."), ":/icons/wellpath-add.png");
    m_actionNew->setToolTip(tr("Create new well path"));
    m_actionDelete = makeAction(this, tr("&Delete..."), ":/icons/wellpath-del.png");
    m_actionRename = makeAction(this, tr("&Rename..."), ":/icons/wellpath-edit.png");
    m_actionSurveyDetails = makeCheckAction(this, tr("&Survey details"));
    m_actionInterpolated = makeCheckAction(this, tr("&Interpolated"));
    QMenu* pathMenu = menuBar()->addMenu(tr("&Path"));
    pathMenu->setObjectName(QStringLiteral("menu_Profile"));
    pathMenu->addActions({m_actionNew, m_actionDelete, m_actionRename});
    QMenu* viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->setObjectName(QStringLiteral("menu_View"));
    viewMenu->addActions({m_actionSurveyDetails, m_actionInterpolated});

    QToolBar* viewToolBar = new QToolBar(tr("View"), this);
    viewToolBar->setObjectName(QStringLiteral("viewToolBar"));
    viewToolBar->setAllowedAreas(Qt::TopToolBarArea);
    viewToolBar->setMovable(false);
    viewToolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, viewToolBar);

    auto* central = new QWidget(this);
    m_tabWidget = new QTabWidget(central);
    m_tabWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    m_tableInterp = new QTableView(central);
    m_tableInterp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tableInterp->setMaximumHeight(40);
    m_tableInterp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableInterp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Any key starts an edit, so a depth can be typed straight into the MD cell, the only cell the
    // model lets be edited.
    m_tableInterp->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_tableInterp->setWordWrap(false);
    m_tableInterp->setCornerButtonEnabled(false);
    m_tableInterp->horizontalHeader()->hide();
    // These widths hold only until syncInterpolatedRow copies the current table's widths.
    m_tableInterp->horizontalHeader()->setDefaultSectionSize(70);
    m_tableInterp->horizontalHeader()->setStretchLastSection(true);
    m_cbInterpTo = new QComboBox(central);
    m_cbInterpTo->setMaximumWidth(140);
    // Tabs and choices name the well's tracks, as the project file has them.
    keepDataTexts(m_tabWidget->tabBar());
    keepDataTexts(m_cbInterpTo);
    m_surveyDetails = new wpSurveyDetailsWidget(central);
    m_surveyDetails->setFrameShape(QFrame::StyledPanel);
    m_surveyDetails->setFrameShadow(QFrame::Plain);

    auto* interpLayout = new QHBoxLayout;
    interpLayout->setSpacing(6);
    interpLayout->addWidget(m_tableInterp);
    interpLayout->addWidget(m_cbInterpTo);
    auto* layout = new QVBoxLayout(central);
    layout->setSpacing(4);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_tabWidget);
    layout->addLayout(interpLayout);
    layout->addWidget(m_surveyDetails);
    setCentralWidget(central);
}

void wpMainWindow::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    restoreOrFitGeometry(this, settings.value(QStringLiteral("geometry")).toByteArray(), QSize(1000, 640));
    restoreState(settings.value(QStringLiteral("layout")).toByteArray());
    m_actionSurveyDetails->setChecked(settings.value(QStringLiteral("show_survey_details"), false).toBool());
    m_actionInterpolated->setChecked(settings.value(QStringLiteral("show_interpolated"), false).toBool());
    // The tabs and choices must exist before the track id and tab index below are applied, or the
    // index could not point at a track tab.
    reloadPaths();
    // Kept unsigned, so -1 comes back as 4294967295.
    m_interpModel->setTrackId(int(settings.value(QStringLiteral("interpolate_with"), -1).toLongLong()));
    // The tab is restored by position, so it follows the order of the tracks at close.
    m_tabWidget->setCurrentIndex(settings.value(QStringLiteral("active_tab"), 0).toInt());
    settings.endGroup();
}

void wpMainWindow::saveSettings()
{
    QSettings settings;
    settings.beginGroup(SettingsGroup);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("layout"), saveState());
    settings.setValue(QStringLiteral("show_survey_details"), m_actionSurveyDetails->isChecked());
    settings.setValue(QStringLiteral("show_interpolated"), m_actionInterpolated->isChecked());
    // The uint cast is what turns the "no track" id -1 into 4294967295 on disk.
    settings.setValue(QStringLiteral("interpolate_with"), uint(m_interpModel->trackId()));
    settings.setValue(QStringLiteral("active_tab"), m_tabWidget->currentIndex());
    settings.endGroup();
}

void wpMainWindow::closeEvent(QCloseEvent* event)
{
    // m_plotView is a QPointer and turns null once deleteLater has run. graphTabIndex, changeEvent
    // and syncInterpolatedRow test it for that case.
    if (m_plotView) {
        m_plotView->close();
        m_plotView->deleteLater();
    }
    saveSettings();
    QMainWindow::closeEvent(event);
}

void wpMainWindow::changeEvent(QEvent* event)
{
    // The base class handles the event first; only a language change goes on to retitle the tabs.
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    if (m_plotView)
        m_tabWidget->setTabText(graphTabIndex(), tr("Graph"));
    renamePathTabs();
}

// The system tracks take the names of the language in use.
void wpMainWindow::renamePathTabs()
{
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list()) {
        if (wpSurveyTableView* view = tableOf(entry.trackId))
            m_tabWidget->setTabText(m_tabWidget->indexOf(view), entry.name);
    }
    renameTrackChoices(m_cbInterpTo);
}

int wpMainWindow::graphTabIndex() const
{
    // Without a plot the count is returned, so addPathTab then appends at the end.
    return m_plotView ? m_tabWidget->indexOf(m_plotView) : m_tabWidget->count();
}

wpSurveyTableView* wpMainWindow::tableOf(track_id_t trackId) const
{
    for (int i = 0; i < m_tabWidget->count(); ++i) {
        auto* view = qobject_cast<wpSurveyTableView*>(m_tabWidget->widget(i));
        if (view && view->trackId() == trackId)
            return view;
    }
    return nullptr;
}

void wpMainWindow::reloadPaths()
{
    // The loop walks backwards, so removing tab i leaves the indexes still to visit unchanged;
    // pages other than track tables are kept.
    for (int i = m_tabWidget->count() - 1; i >= 0; --i) {
        auto* view = qobject_cast<wpSurveyTableView*>(m_tabWidget->widget(i));
        if (!view)
            continue;
        // The window owns a tool bar once it was added, so it goes with its page.
        QToolBar* bar = view->toolBar();
        removeToolBar(bar);
        m_tabWidget->removeTab(i);
        delete bar;
        delete view;
    }
    // Once currentIndexChanged is connected, clearing and refilling the combo emit it, so the
    // interpolated row moves to whichever choice becomes current.
    m_cbInterpTo->clear();
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list())
        addPathTab(entry.name, entry.trackId);
}

wpSurveyTableView* wpMainWindow::addPathTab(const QString& name, track_id_t trackId)
{
    // The track id rides along as item data, which setInterpolationTrack reads back.
    m_cbInterpTo->addItem(QIcon(QStringLiteral(":icons/wellpath-compare.png")), name, trackId);
    auto* view = new wpSurveyTableView(trackId, m_tabWidget, m_wits);
    connect(view, &wpSurveyTableView::rowChanged, this, &wpMainWindow::showStation);
    // Inserted just before the graph tab, so new tracks appear in front of it and the graph stays
    // last.
    m_tabWidget->insertTab(graphTabIndex(), view, QIcon(PathIcon), name);
    return view;
}

void wpMainWindow::newPath()
{
    QStringList taken;
    for (const MwdSurveys::Entry& entry : MwdSurveys::instance()->list())
        taken.append(entry.name);
    bool ok = false;
    const QString answer = askText(this, tr("New"), tr("Name"), QString(), &ok);
    // Cancel or an empty name adds nothing.
    if (!ok || answer.isEmpty())
        return;
    const QString name = freeName(answer, taken);
    // A track refused by the project file gives null, so no tab is added.
    if (wpSurveyTrack* track = MwdSurveys::instance()->create(name))
        m_tabWidget->setCurrentWidget(addPathTab(name, track->trackId()));
    else
        warnRefused(this, tr("New"), tr("The path could not be added to the project file."));
}

wpSurveyTrack* wpMainWindow::currentOperatorTrack()
{
    auto* view = qobject_cast<wpSurveyTableView*>(m_tabWidget->currentWidget());
    wpSurveyTrack* track = view ? view->track() : nullptr;
    // The graph page, a page without a track and the system tracks all give null, which makes
    // delete and rename do nothing there.
    return track && track->number() >= FirstOperatorNumber ? track : nullptr;
}

void wpMainWindow::deletePath()
{
    wpSurveyTrack* track = currentOperatorTrack();
    if (!track)
        return;
    const int trackId = track->trackId();
    // No is the default button, so Enter keeps the track.
    if (askQuestion(this, tr("Delete"), tr("Are you sure to delete \"%1\"?").arg(track->name()),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    MwdSurveys* surveys = MwdSurveys::instance();
    // A successful removal reloads the tabs. A failed one shows the error and still reloads unless
    // the box closed without a button.
    if (!surveys->remove(trackId)
        && showCritical(this, tr("Database error"), tr("An error occurred while delete path\n") + surveys->lastError())
               == QMessageBox::NoButton)
        return;
    reloadPaths();
}

void wpMainWindow::renamePath()
{
    wpSurveyTrack* track = currentOperatorTrack();
    if (!track)
        return;
    bool ok = false;
    const QString name =
        askText(this, tr("Rename"), tr("Name"), track->name(), &ok);
    // An empty name or the unchanged name writes nothing.
    if (!ok || name.isEmpty() || name == track->name())
        return;
    if (track->rename(name))
        m_tabWidget->setTabText(m_tabWidget->currentIndex(), name);
    else
        warnRefused(this, tr("Rename"), tr("The path could not be renamed in the project file."));
}

void wpMainWindow::showStation(int trackId, int row)
{
    m_surveyDetails->clear();
    wpSurveyTrack* track = MwdSurveys::instance()->track(trackId);
    // A -1 row, such as a plot click that found no station, only clears the panel.
    if (!track || row < 0 || row >= track->count())
        return;
    const SurveyStation& station = track->stations().at(row);
    m_surveyDetails->setStation(station);
    // Turn is the azimuth rate and build the inclination rate, both over the interval from the
    // previous row to this one; for row 0 the index -1 goes to valueRate as it is.
    m_surveyDetails->setTurn(track->valueRate(row - 1, row, SurveyParam::AZwrk));
    m_surveyDetails->setBuild(track->valueRate(row - 1, row, SurveyParam::Inc));
    // Moves the interpolated row to the picked depth on its own chosen track, which need not be
    // the picked one.
    m_interpModel->setMd(station.value(SurveyParam::MD));
}

void wpMainWindow::onTabChanged(int index)
{
    // Every page is visited so that each tool bar except the current page's is removed and hidden;
    // pages without a bar are skipped.
    QToolBar* shown = nullptr;
    bool editable = false;
    for (int i = 0; i < m_tabWidget->count(); ++i) {
        QWidget* page = m_tabWidget->widget(i);
        QToolBar* bar = nullptr;
        if (auto* view = qobject_cast<wpSurveyTableView*>(page)) {
            bar = view->toolBar();
            if (i == index) {
                wpSurveyTrack* track = view->track();
                // A table whose track is gone still enables the actions, but deletePath and
                // renamePath then find no track and do nothing.
                editable = !track || track->number() >= FirstOperatorNumber;
            }
        } else if (page == m_plotView) {
            bar = m_plotView->toolBar();
        }
        if (!bar)
            continue;
        if (i == index) {
            shown = bar;
        } else {
            removeToolBar(bar);
            bar->hide();
        }
    }
    if (shown) {
        addToolBar(Qt::TopToolBarArea, shown);
        shown->setVisible(true);
    }
    // The graph page leaves editable false, so both actions are disabled there.
    m_actionDelete->setEnabled(editable);
    m_actionRename->setEnabled(editable);
    syncInterpolatedRow();
}

void wpMainWindow::setInterpolationTrack()
{
    // Pairs with the track id stored as item data in addPathTab; an empty combo's invalid data
    // reads as 0.
    m_interpModel->setTrackId(int(m_cbInterpTo->currentData().toUInt()));
}

void wpMainWindow::syncInterpolatedRow()
{
    if (auto* view = qobject_cast<wpSurveyTableView*>(m_tabWidget->currentWidget())) {
        m_interpModel->setShowAzimuthDetails(view->surveyModel()->showAzimuthDetails());
        // The scroll position is copied too, so the row's columns sit under the table's columns
        // even when the table is scrolled sideways.
        m_tableInterp->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
        const int columns = view->horizontalHeader()->count();
        for (int column = 0; column < columns; ++column)
            m_tableInterp->setColumnWidth(column, view->columnWidth(column));
        m_tableInterp->setColumnHidden(0, true);
        // Matching the vertical header's width makes the first visible column start at the same x
        // as in the table.
        m_tableInterp->verticalHeader()->setFixedWidth(view->verticalHeader()->width());
    }
    if (m_plotView) {
        // The plot marker shows only with a valid interpolation and the Interpolated view switched
        // on; otherwise null clears it.
        const bool marked = m_interpModel->isValid() && m_actionInterpolated->isChecked();
        m_plotView->markStation(marked ? &m_interpModel->station() : nullptr);
    }
}
