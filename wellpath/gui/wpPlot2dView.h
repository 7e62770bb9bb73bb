#pragma once

#include "plot2d/PlotObject.h"
#include "wellpath/gui/wpPlotSettings.h"

#include <QPen>
#include <QPointF>
#include <QWidget>

class QAction;
class QActionGroup;
class QJsonValue;
class QToolBar;
struct SurveyStation;

namespace mwdplot {

class Plot2DWidget;

// The well path drawn side by side in plan (east across, north up) and vertical
// section (section across, depth down) at equal scale: every survey track of the
// current well as a line through its trajectory stations, every target as a circle
// in plan and a bar in section. Pens, dots, name labels, label positions and the
// visible ranges are kept per well in "mwdplot3", read at construction and stored
// whenever the operator changes one of them.
class wpPlot2dView : public QWidget {
    Q_OBJECT
public:
    explicit wpPlot2dView(QWidget* parent = nullptr);
    ~wpPlot2dView() override;

    // Zoom and settings actions for the window's tool bar; made on the first call.
    QToolBar* toolBar();
    // Marks the station on both views (null clears the marks); shown with a selected point.
    void markStation(const SurveyStation* station);
    // The current settings with the visible ranges and label positions on screen.
    QJsonObject settingsJson();

    Plot2DWidget* plan() const { return m_plan; }
    Plot2DWidget* section() const { return m_section; }
    const wpPlotSettings& settings() const { return m_settings; }

signals:
    // A station was picked on a track; row -1 when no station matched.
    void pointClicked(int trackId, int row);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Plot2DWidget* makePlot(const char* objectName, uint32_t yPosition, const RectCorners& view);
    void setAxisTitles();
    void makeActions();
    void onWellChanged();
    void reload();
    void addTrackCurves();
    void addTargets();
    void addTarget(int id, double sectionDirection);
    void onCurveClicked(Plot2DWidget* widget, PlotObject::id_t id, QPointF point);
    void onZoom(QAction* action);
    void copyToClipboard();
    void openSettingsDialog();
    void applySettings(const QJsonValue& json);
    void toggleTrack(int trackId);
    // Stores the settings when they differ from those stored last.
    void storeSettings();

    wpPlotSettings m_settings;
    QByteArray m_storedText; // "mwdplot3" as last read or stored
    QPen m_targetPen;
    Plot2DWidget* m_plan = nullptr;
    Plot2DWidget* m_section = nullptr;
    QToolBar* m_toolBar = nullptr;
    bool m_planHasFocus = true;
    bool m_reloading = false;
    bool m_reloadQueued = false;
    QAction* m_settingsAction = nullptr;
    QAction* m_copyAction = nullptr;
    QActionGroup* m_zoomGroup = nullptr;
};

} // namespace mwdplot
