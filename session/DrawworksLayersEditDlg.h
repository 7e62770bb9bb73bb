#pragma once

#include "session/DrawworksLayers.h"

#include <QDialog>
#include <QJsonValue>

#include <optional>

class EditableTableView;
class QLineEdit;
class QStandardItem;
class QStandardItemModel;

namespace depth::drawworks {

// "Calibrate Drawworks": the operator edits the counter-to-height table,
// loads and saves it as a text file and resets the unit's counter. Only a
// table whose counters and heights both rise from row to row is applied.
class LayersEditDlg : public QDialog {
    Q_OBJECT
public:
    LayersEditDlg(QWidget* parent, const QJsonValue& settings);

    // The table as last applied (or as received).
    const DrawworksLayers& layers() const { return m_layers; }

public slots:
    // The live counter: shown, and the counter of the next new row.
    void setCounter(uint counter);
    // OK and Apply; false when the table was refused.
    bool apply();
    void loadFromFile();
    void saveToFile();

signals:
    void resetCounter();
    void settingsChanged(const QJsonValue& settings);

private:
    void showLayers(const QList<DrawworksLayer>& layers);
    // The rows as typed; none when a row does not rise above the one before
    // (its cells are then marked).
    std::optional<QList<DrawworksLayer>> checkedRows();

    DrawworksLayers m_layers;
    QLineEdit* counterField;
    EditableTableView* view;
    QStandardItemModel* model;
    QStandardItem* templateCounter; // the counter of the row new rows copy
};

} // namespace depth::drawworks
