#pragma once

#include "session/WitsSettings.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class EditableTableView;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class SerialComboBox;
class WitsConnection;

// "WITS Settings": the WITS output of the open well, its transport, record
// identification, survey layout and routes, handed to the WitsConnection on
// OK or Apply; "&Log..." shows the transport's log.
class WitsSettingsDlg : public QDialog {
    Q_OBJECT
public:
    enum RouteColumn { NameColumn = 0, CodeColumn = 1, DescriptionColumn = 2 };

    WitsSettingsDlg(WitsConnection* connection, QWidget* parent = nullptr);
    ~WitsSettingsDlg() override;

    // What the form holds now, over the connection's current settings.
    WitsSettings formSettings() const;
    QStandardItemModel* routeModel() const { return routes; }
    // The log window, once "&Log..." has opened it.
    QDialog* logWindow() const { return logDialog; }

    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildTransportGroup();
    QWidget* buildCommonGroup();
    QWidget* buildSurveyGroup();
    QWidget* buildRoutesGroup();
    void fillForm(const WitsSettings& settings);
    QList<QStandardItem*> routeRow(const WitsRoute& route) const;
    void describeRow(int row);
    void onRouteChanged(QStandardItem* item);
    void showTransportWidgets();
    void showActivityNames();
    std::optional<WitsRoute> rowRoute(int row) const;
    bool refuseRouteTwins();
    void onButton(QAbstractButton* button);
    void restoreDefaults();
    void apply();
    void showLog();

    QPointer<WitsConnection> connection;
    QComboBox* transportCombo;
    QLineEdit* tcpField;
    QLineEdit* udpField;
    QSpinBox* portSpin;
    QLabel* addressLabel;
    SerialComboBox* serialPicker;
    QLineEdit* wellIdField;
    QLineEdit* stkNumField;
    QComboBox* activityCombo;
    QRadioButton* dirOnlyButton;
    QRadioButton* allButton;
    QStandardItemModel* routes;
    EditableTableView* routeView;
    QCheckBox* appendEolBox;
    QDialogButtonBox* buttons;
    QDialog* logDialog = nullptr;
    bool describing = false;
};
