#pragma once

#include "wellpath/gui/wpPlot2dView.h"
#include "wellpath/gui/wpSurveyTableView.h"

#include <QMainWindow>
#include <QPointer>

class QAction;
class QComboBox;
class QTabWidget;
class QTableView;
class SurveyWitsSink;
class wpInterpolatedDataModel;
class wpSurveyDetailsWidget;

// "Directional": one tab per survey track of the well with its survey table,
// a last tab "Graph" with the plan and section plot of all tracks, a details
// panel for the picked station and a row interpolated at a depth on a chosen
// track. The operator creates, renames and deletes tracks here.
class wpMainWindow : public QMainWindow {
    Q_OBJECT
public:
    Q_INVOKABLE explicit wpMainWindow(QWidget* parent = nullptr);
    // wits, when given, takes the surveys the tables send by WITS; it must outlive the window.
    wpMainWindow(QWidget* parent, SurveyWitsSink* wits);
    ~wpMainWindow() override;

    QTabWidget* tabWidget() const { return m_tabWidget; }
    wpSurveyDetailsWidget* surveyDetails() const { return m_surveyDetails; }
    wpInterpolatedDataModel* interpolatedModel() const { return m_interpModel; }
    QTableView* interpolatedTable() const { return m_tableInterp; }
    QComboBox* interpolationTrackBox() const { return m_cbInterpTo; }
    mwdplot::wpPlot2dView* plotView() const { return m_plotView; }
    QAction* newAction() const { return m_actionNew; }
    QAction* deleteAction() const { return m_actionDelete; }
    QAction* renameAction() const { return m_actionRename; }
    QAction* surveyDetailsAction() const { return m_actionSurveyDetails; }
    QAction* interpolatedAction() const { return m_actionInterpolated; }
    // The survey table of a track; null when it has no tab.
    wpSurveyTableView* tableOf(track_id_t trackId) const;

    void newPath();
    void deletePath();
    void renamePath();
    void showStation(int trackId, int row);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildForm();
    void restoreSettings();
    void saveSettings();
    void reloadPaths();
    void renamePathTabs();
    wpSurveyTableView* addPathTab(const QString& name, track_id_t trackId);
    int graphTabIndex() const;
    // The current page's track when operators may rename or delete it.
    wpSurveyTrack* currentOperatorTrack();
    void onTabChanged(int index);
    void setInterpolationTrack();
    void syncInterpolatedRow();

    SurveyWitsSink* m_wits = nullptr;
    QAction* m_actionNew = nullptr;
    QAction* m_actionDelete = nullptr;
    QAction* m_actionRename = nullptr;
    QAction* m_actionSurveyDetails = nullptr;
    QAction* m_actionInterpolated = nullptr;
    QTabWidget* m_tabWidget = nullptr;
    QTableView* m_tableInterp = nullptr;
    QComboBox* m_cbInterpTo = nullptr;
    wpSurveyDetailsWidget* m_surveyDetails = nullptr;
    QPointer<mwdplot::wpPlot2dView> m_plotView;
    wpInterpolatedDataModel* m_interpModel = nullptr;
};
