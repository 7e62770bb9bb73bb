#pragma once

#include "logs/MainWindowBase.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QPointer>

class MwdTable;
class MwdTableView;
class PlotterWindow;
class QAction;
class QIODevice;
class QTabWidget;

// The workspace of the open well's logging data: one tab per logging table,
// one dock per log plot (kept per well under "lwdplot2").
class LwdMainWindow : public MainWindowBase {
    Q_OBJECT
public:
    Q_INVOKABLE explicit LwdMainWindow(QWidget* parent = nullptr);
    ~LwdMainWindow() override;

    // Null, and no tab, for a null table.
    MwdTableView* addTableTab(MwdTable* table);
    // One element of "lwdplot2": {"name", "plot"}.
    PlotterWindow* addPlotDock(const QJsonValue& entry);
    QTabWidget* tabWidget() const { return m_tabs; }

    void showWidgetMenu(QWidget* widget, const QPoint& globalPos) override;

    // A memory dump converted by the tool that wrote it and imported as a new table.
    bool importMemoryFile(QIODevice* device, const QString& name);

    // The File -> Import items.
    QAction* importLasAction = nullptr;
    QAction* importMemoryAction = nullptr;

signals:
    void trackDataChanged(int trackId);

public slots:
    void openTable(int trackId);
    void onTableDataChanged();
    void onMainAxisClicked(int id, double value);
    void onNew();
    void onRename();
    void onDelete();
    void onManageColumns();
    void onResetLayout();
    void onImportLas();
    void onImportMemoryFile();
    void onTimeDepthMapping();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void nameTableTabs();
    void nameUnstoredPlot();
    void widenPlotDocks();
    void createMenus();
    void restoreSettings();
    void saveSettings();
    void onTabMenuRequested(const QPoint& pos);
    MwdTableView* findTableView(const MwdTable* table) const;
    MwdTableView* menuTableView() const;
    PlotterWindow* menuPlotWindow() const;
    int plotWindowCount() const;
    QJsonArray plotList() const;
    // Stores a changed list; one the project file refuses stays pending, counted with
    // the well's other refused changes, and is stored with the next change or retry.
    void storePlots();
    void tellPlotsStored(bool stored, const QString& reason);

    QTabWidget* m_tabs;
    QPointer<QWidget> m_menuWidget;
    QJsonArray m_storedPlots;
    bool m_plotsLoaded = false;
    // The cause of the failed stores the session log was told of; null when they go through.
    QString m_plotsRefusedFor;
};
