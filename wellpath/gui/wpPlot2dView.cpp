/*
 * Draws every visible survey track and every target on two plots side by side: a plan of east
 * against north, and a section of vertical section against TVD. reload clears both plots and
 * rebuilds their objects from MwdSurveys, MwdTargets and the per-track settings in m_settings. It
 * runs on show, on a language switch, on a change of well and after each settings change.
 * settingsJson moves label places and visible ranges from the widgets into m_settings, and
 * storeSettings writes the compact JSON to the project setting only when it differs from the last
 * text. A click on a curve picks the nearest station, selects its twin point on the other plot and
 * emits pointClicked.
 */
#include "wellpath/gui/wpPlot2dView.h"

#include "base/ModalWaits.h"
#include "base/Theme.h"
#include "project/MwdDatabase.h"
#include "project/MwdSurveys.h"
#include "project/MwdTargets.h"
#include "project/ProjectSettings.h"
#include "plot2d/Plot2DWidget.h"
#include "wellpath/SurveyStation.h"
#include "wellpath/gui/wpPlotSettingsDlg.h"
#include "wellpath/wpSurveyTrack.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QJsonDocument>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

using namespace SurveyParam;

// The settings icon lives in this library's resources; a static library needs them named
// (outside any namespace, where the resource's functions are).
static void initWellpathGuiResources()
{
    Q_INIT_RESOURCE(wellpath_gui);
}

namespace mwdplot {

namespace {

// Project setting under which the plot's JSON is read here and written by storeSettings.
constexpr QByteArrayView SettingsKey = "mwdplot3";
// The first half of each plot object's id, which tells a track curve from a target when clicks and
// label saving look up their settings.
constexpr int TrackKind = 0;
constexpr int TargetKind = 1;

PlotObject::id_t trackObjectId(int trackId)
{
    return {TrackKind, trackId};
}

// LabelGeometry's four numbers hold the anchor's x and y, the angle and the distance, in that
// order; labelOf reverses the mapping.
void setLabel(PlotObject& object, const LabelGeometry& label)
{
    object.labelAnchor = QPointF(label.x1, label.y1);
    object.labelAngle = label.x2;
    object.labelDistance = label.y2;
}

LabelGeometry labelOf(const PlotObject& object)
{
    return {object.labelAnchor.x(), object.labelAnchor.y(), object.labelAngle, object.labelDistance};
}

QPointF stationPoint(const SurveyStation& station, int xId, int yId)
{
    return {station.value(xId), station.value(yId)};
}

} // namespace

wpPlot2dView::wpPlot2dView(QWidget* parent)
    : QWidget(parent)
{
    initWellpathGuiResources();
    // The text is kept as read so storeSettings can tell whether anything changed.
    m_storedText = projectSettingValue(SettingsKey).toByteArray();
    m_settings = wpPlotSettings::fromStoredText(m_storedText);
    m_targetPen = QPen(QBrush(isDarkTheme().dark ? QColor(0xEF5350) : QColor(0xC62828)), 2.0, Qt::SolidLine);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_plan = makePlot("projHor", Qt::AlignLeft, m_settings.viewH);
    m_section = makePlot("projVer", Qt::AlignRight, m_settings.viewV);
    setAxisTitles();
    m_section->setVerticalInverted(true); // depth grows downwards
    splitter->addWidget(m_plan);
    splitter->addWidget(m_section);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // Remembers which plot had the focus last so the zoom actions act on it; focus that moves to
    // any other widget keeps the last choice.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_plan)
            m_planHasFocus = true;
        else if (now == m_section)
            m_planHasFocus = false;
    });
    makeActions();
    connect(MwdDatabase::instance(), &MwdDatabase::currentWellChanged, this, &wpPlot2dView::onWellChanged);
}

wpPlot2dView::~wpPlot2dView()
{
    // Closing the window while it is destroyed moves the focus: the view must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

Plot2DWidget* wpPlot2dView::makePlot(const char* objectName, uint32_t yPosition, const RectCorners& view)
{
    // Made without a parent; the splitter takes it over when it is added.
    auto* plot = new Plot2DWidget(nullptr, Qt::AlignBottom, yPosition);
    plot->setObjectName(QLatin1String(objectName));
    plot->setFocusPolicy(Qt::ClickFocus);
    // Waits for the first paint; a range without area lets the widget fit its curves.
    plot->setVisibleRect(view.toRect());
    connect(plot, &Plot2DWidget::curveClicked, this,
            [this, plot](PlotObject::id_t id, QPointF point) { onCurveClicked(plot, id, point); });
    // Each pan or zoom in a plot is stored at once through storeSettings.
    connect(plot, &Plot2DWidget::viewChanged, this, &wpPlot2dView::storeSettings);
    return plot;
}

// The plots draw their axis titles and legends themselves: a language switch
// redoes them here, the legend with the system tracks' names in that language.
void wpPlot2dView::setAxisTitles()
{
    m_plan->setAxisTitles(tr("+E/-W [m]"), tr("+N/-S [m]"));
    m_section->setAxisTitles(tr("Vertical Section [m]"), tr("Vertical Depth [m]"));
}

void wpPlot2dView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    setAxisTitles();
    reload();
}

void wpPlot2dView::makeActions()
{
    m_settingsAction = new QAction(QIcon(QStringLiteral(":icons/chart_line_edit.png")), tr("&Settings"), this);
    connect(m_settingsAction, &QAction::triggered, this, &wpPlot2dView::openSettingsDialog);

    m_copyAction = new QAction(QIcon::fromTheme(QStringLiteral("edit-copy")), tr("&Copy"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, this, &wpPlot2dView::copyToClipboard);

    m_zoomGroup = new QActionGroup(this);
    // The group only gathers the three actions into one triggered signal; none of them is
    // exclusive or stays checked.
    m_zoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    const auto addZoom = [this](const char* icon, const QString& text, double factor, QKeySequence::StandardKey key) {
        QAction* action = m_zoomGroup->addAction(QIcon::fromTheme(QLatin1String(icon)), text);
        // The factor travels in the action's data: 0 means fit, and 1.2 and 0.8 scale.
        action->setData(factor);
        if (key != QKeySequence::UnknownKey)
            action->setShortcut(key);
    };
    addZoom("zoom-fit-best", tr("&Fit Best"), 0.0, QKeySequence::UnknownKey);
    addZoom("zoom-in", tr("Zoom &In"), 1.2, QKeySequence::ZoomIn);
    addZoom("zoom-out", tr("Zoom &Out"), 0.8, QKeySequence::ZoomOut);
    connect(m_zoomGroup, &QActionGroup::triggered, this, &wpPlot2dView::onZoom);

    // Shortcuts act while the view has the focus, not across a window that may copy other things.
    QList<QAction*> actions = m_zoomGroup->actions();
    actions << m_copyAction << m_settingsAction;
    for (QAction* action : actions)
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addActions(actions);
}

QToolBar* wpPlot2dView::toolBar()
{
    // Made on the first call and kept with the view as its parent. The main window adds and
    // removes it as the tabs change.
    if (!m_toolBar) {
        m_toolBar = new QToolBar(tr("Edit"), this);
        m_toolBar->setObjectName(QStringLiteral("wpPlot2dViewToolbar"));
        m_toolBar->addActions(m_zoomGroup->actions());
        m_toolBar->addSeparator();
        m_toolBar->addAction(m_settingsAction);
    }
    return m_toolBar;
}

void wpPlot2dView::markStation(const SurveyStation* station)
{
    m_plan->setMarker(station ? stationPoint(*station, East, North) : QPointF());
    m_section->setMarker(station ? stationPoint(*station, VSect, TVD) : QPointF());
}

// --- reload ---

void wpPlot2dView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    reload();
}

void wpPlot2dView::onWellChanged()
{
    // Making the default target changes the well while a reload is building:
    // the nested reload waits until this one is done, so each target is drawn once.
    if (!m_reloading) {
        reload();
        return;
    }
    if (m_reloadQueued)
        return;
    // The flag folds several well changes during one reload into a single queued reload.
    m_reloadQueued = true;
    // A queued call runs only after control returns to the event loop, so after the current reload
    // has finished.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_reloadQueued = false;
            reload();
        },
        Qt::QueuedConnection);
}

void wpPlot2dView::reload()
{
    // While this flag is set, onWellChanged defers instead of nesting a reload.
    m_reloading = true;
    m_plan->clearObjects();
    m_section->clearObjects();
    addTrackCurves();
    addTargets();
    m_plan->update();
    m_section->update();
    m_reloading = false;
}

void wpPlot2dView::addTrackCurves()
{
    MwdSurveys* surveys = MwdSurveys::instance();
    const QList<MwdSurveys::Entry> list = surveys->list();
    QList<int> ids;
    for (const MwdSurveys::Entry& entry : list)
        ids.append(entry.trackId);
    m_settings.keepTracks(ids);

    for (const MwdSurveys::Entry& entry : list) {
        wpPlotSettings::Track& settings = m_settings.track(entry.trackId);
        // The name is refreshed on each reload, which is how the Show menu also follows a language
        // switch.
        settings.name = entry.name;
        // A hidden track is not even fetched, and a track with no stations draws nothing.
        wpSurveyTrack* track = settings.visible ? surveys->track(entry.trackId) : nullptr;
        if (!track || track->count() == 0)
            continue;
        PlotObject curve;
        curve.kind = PlotObject::Polyline;
        curve.id = trackObjectId(entry.trackId);
        curve.pen = QPen(QBrush(settings.pen.color), settings.pen.width, settings.pen.penStyle(), Qt::SquareCap,
                         Qt::MiterJoin);
        curve.pointPen = QPen(QBrush(settings.pen.color), settings.marker, Qt::SolidLine);
        curve.name = settings.name;
        curve.showName = settings.labels;

        // The section copy shares the id, pens and name, so a click on either plot maps to the
        // same track.
        PlotObject section = curve;
        for (const wpSurveyTrack::StationPlace& place : track->trajectoryPlaces()) {
            // A place with no point on these axes is left out of this plot's curve only.
            if (const std::optional<QPointF> point = wpSurveyTrack::placePoint(place, wpSurveyTrack::PlaceAxes::Plan))
                curve.points.append(*point);
            if (const std::optional<QPointF> point = wpSurveyTrack::placePoint(place, wpSurveyTrack::PlaceAxes::Section))
                section.points.append(*point);
        }
        // Only the plan points are tested, so a track with section points but no plan point is
        // drawn on neither plot.
        if (curve.points.isEmpty())
            continue;
        setLabel(curve, settings.labelH);
        setLabel(section, settings.labelV);
        m_plan->addObject(curve);
        m_section->addObject(section);
    }
}

void wpPlot2dView::addTargets()
{
    MwdTargets* targets = MwdTargets::instance();
    const double sectionDirection = targets->current()->directionRad();
    for (const int id : targets->ids())
        addTarget(id, sectionDirection);
}

void wpPlot2dView::addTarget(int id, double sectionDirection)
{
    const MwdTargets::Item* item = MwdTargets::instance()->item(id);
    if (!item)
        return;
    const wpPlotSettings::Target& settings = m_settings.target(id);
    const double direction = item->directionRad();
    // Direction 0 puts the target due north and π/2 due east: vs 100 at π/2 gives east 100 and
    // north about 0.
    const double east = std::sin(direction) * item->vs;
    const double north = std::cos(direction) * item->vs;
    const double radius = item->radius;

    PlotObject circle;
    circle.id = {TargetKind, id};
    circle.pen = circle.pointPen = m_targetPen;
    circle.name = item->name;
    circle.showName = true;
    PlotObject bar = circle;

    circle.kind = PlotObject::Point;
    circle.points = {QPointF(east, north), QPointF(radius, radius)};
    setLabel(circle, settings.labelH);
    m_plan->addObject(circle);

    // The target's place along the current target's direction.
    const double vs = std::cos(std::abs(sectionDirection - direction)) * std::hypot(east, north);
    bar.kind = PlotObject::Line;
    // A horizontal bar at the target's TVD, one radius to either side of its section place.
    bar.points = {QPointF(vs - radius, item->tvd), QPointF(vs + radius, item->tvd)};
    setLabel(bar, settings.labelV);
    m_section->addObject(bar);
}

// --- picking and zoom ---

// The station nearest to the click, where the plots draw it: a tie-in typed without a
// position has none stored, yet is drawn where the path places it.
void wpPlot2dView::onCurveClicked(Plot2DWidget* widget, PlotObject::id_t id, QPointF point)
{
    // Clicks on targets are ignored; only track curves pick a station.
    if (id.first != TrackKind)
        return;
    wpSurveyTrack* track = MwdSurveys::instance()->track(id.second);
    if (!track)
        return;
    const bool inPlan = widget == m_plan;
    using Axes = wpSurveyTrack::PlaceAxes;
    const QList<wpSurveyTrack::StationPlace> places = track->trajectoryPlaces();
    // The nearest place is searched in the clicked plot's own axes and can be null.
    const wpSurveyTrack::StationPlace* nearest =
        wpSurveyTrack::nearestPlace(places, inPlan ? Axes::Plan : Axes::Section, point);
    if (nearest) {
        if (const std::optional<QPointF> other = wpSurveyTrack::placePoint(*nearest, inPlan ? Axes::Section : Axes::Plan))
            (inPlan ? m_section : m_plan)->selectPoint(*other);
    }
    // With no nearest place, -1 is sent, which the window answers by only clearing its details.
    emit pointClicked(id.second, nearest ? nearest->row : -1);
}

void wpPlot2dView::onZoom(QAction* action)
{
    const double factor = action->data().toDouble();
    Plot2DWidget* widget = m_planHasFocus ? m_plan : m_section;
    // The tolerance treats a factor at or near 0 as the Fit Best action.
    if (std::abs(factor) <= 1e-12)
        widget->zoomToFit();
    else
        widget->setScale(factor * widget->scale());
    storeSettings();
}

// --- settings ---

QJsonObject wpPlot2dView::settingsJson()
{
    // The widgets' current ranges and dragged label places are pulled into m_settings before
    // serializing, so the JSON matches what is on screen.
    m_settings.viewH = RectCorners::fromRect(m_plan->visibleRect());
    m_settings.viewV = RectCorners::fromRect(m_section->visibleRect());
    for (Plot2DWidget* widget : {m_plan, m_section}) {
        const bool plan = widget == m_plan;
        for (const PlotObject& object : widget->objects()) {
            LabelGeometry* label = nullptr;
            if (object.id.first == TrackKind) {
                wpPlotSettings::Track& track = m_settings.track(object.id.second);
                label = plan ? &track.labelH : &track.labelV;
            } else if (object.id.first == TargetKind) {
                wpPlotSettings::Target& target = m_settings.target(object.id.second);
                label = plan ? &target.labelH : &target.labelV;
            }
            if (label)
                *label = labelOf(object);
        }
    }
    return m_settings.toJson();
}

// Stored as they change, never at the close, which comes after the question that
// counts what the project file refused. A refused text stays pending (read back,
// counted, and stored with a later save), so it is not written again here.
void wpPlot2dView::storeSettings()
{
    const QByteArray text = QJsonDocument(settingsJson()).toJson(QJsonDocument::Compact);
    // Only a changed text is written, so repeated view signals with no real change cost nothing.
    if (text == m_storedText)
        return;
    setProjectSettingValue(SettingsKey, QString::fromUtf8(text));
    m_storedText = text;
}

void wpPlot2dView::openSettingsDialog()
{
    // The dialog gets a snapshot of the current settings and reports edits through
    // settingsChanged.
    auto* dialog = new wpPlotSettingsDlg(this, settingsJson());
    connect(dialog, &wpPlotSettingsDlg::settingsChanged, this, &wpPlot2dView::applySettings);
    modalRun(dialog);
}

void wpPlot2dView::applySettings(const QJsonValue& json)
{
    // An unchanged JSON neither redraws nor stores.
    if (json == QJsonValue(m_settings.toJson()))
        return;
    // The widgets keep the ranges they show; the stored ones are replaced with the rest.
    m_settings = wpPlotSettings::fromJson(json);
    reload();
    storeSettings();
}

void wpPlot2dView::toggleTrack(int trackId)
{
    // Called from the Show menu with the track id kept in the action's data.
    m_settings.toggleVisible(trackId);
    reload();
    storeSettings();
}

// --- copy and menu ---

void wpPlot2dView::copyToClipboard()
{
    // Copies only the plot under the mouse pointer, so the shortcut copies nothing while the
    // pointer is over neither plot.
    const QPoint cursor = QCursor::pos();
    for (Plot2DWidget* widget : {m_plan, m_section}) {
        if (!widget->isVisible() || !widget->rect().contains(widget->mapFromGlobal(cursor)))
            continue;
        QPixmap pixmap(widget->size());
        // The pixmap is filled first so pixels the plot leaves undrawn take the theme's base
        // colour.
        pixmap.fill(isDarkTheme().base);
        widget->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
        QApplication::clipboard()->setPixmap(pixmap);
        return;
    }
}

void wpPlot2dView::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    QMenu* show = menu->addMenu(tr("&Show"));
    // The Show entries come from m_settings, which carry the names refreshed by the last reload.
    for (const wpPlotSettings::Track& track : m_settings.tracks) {
        QAction* action = show->addAction(track.name);
        action->setCheckable(true);
        action->setChecked(track.visible);
        action->setData(track.id);
    }
    connect(show, &QMenu::triggered, this, [this](QAction* action) { toggleTrack(action->data().toInt()); });
    menu->addMenu(tr("&Scale"))->addActions(m_zoomGroup->actions());
    menu->addMenu(tr("&Export"))->addAction(m_copyAction);
    menu->addSeparator();
    menu->addAction(m_settingsAction);
    execMenu(menu, event->globalPos());
}

} // namespace mwdplot
