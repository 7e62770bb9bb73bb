#pragma once

#include "project/gui/MwdTableView.h"

class QContextMenuEvent;
class QMenu;

// A logging table in the LWD window: the table view's row actions plus the
// operations on logging data in its context menu.
class lwdTableView : public MwdTableView {
    Q_OBJECT
public:
    explicit lwdTableView(QWidget* parent = nullptr);

    // The context menu at this moment, built for the current selection; the caller owns it.
    QMenu* createContextMenu();

public slots:
    void newRecord() override;
    void editRecord(const QModelIndex& index) override;
    // The row nearest the value in the system column id (0 time, 1 MD, 2 TVD, 3 TVDSS) becomes current.
    void selectNearestRow(int id, double value);

    void interpolateDepth();
    void calculateTvd();
    void boreholeCorrection();
    void exportExcel();
    void exportText();
    void exportTimeDepth();
    void makeRop();
    void timeSync();
    void remapColumns();
    void sendWits();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
};
