#pragma once

#include "wellpath/gui/wpPlotSettings.h"

#include <QDialog>

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QJsonValue;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class myPenEditBox;

// Edits each survey track's line pen, station dots, name label and visibility on a
// copy of the plan and section view's settings; the rest passes through unchanged.
// Apply and OK send the whole settings.
class wpPlotSettingsDlg : public QDialog {
    Q_OBJECT
public:
    wpPlotSettingsDlg(QWidget* parent, const QJsonValue& settings);
    ~wpPlotSettingsDlg() override;

signals:
    void settingsChanged(const QJsonValue& settings);

private:
    static constexpr int TrackIdRole = Qt::UserRole + 1;

    wpPlotSettings::Track& currentTrack();
    void onCurrentRowChanged(const QModelIndex& index);
    void onPenChanged();
    void onMarkerChanged(double marker);
    void onNameLabelChanged(bool shown);
    void onItemChanged(QStandardItem* item);
    void refreshItems();
    void markChanged();
    void send();

    wpPlotSettings m_settings;
    QTableView* m_tracksView;
    QStandardItemModel* m_model;
    myPenEditBox* m_penBox;
    QDoubleSpinBox* m_markerBox;
    QCheckBox* m_nameBox;
    QDialogButtonBox* m_buttons;
};
