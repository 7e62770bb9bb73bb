/*
 * Lets the operator edit the bus settings through a mode box, an address field shown only for
 * client mode and a port field shown only for server mode. The widgets are filled from the live
 * network's settings when one exists. Ok and Apply merge the shown settings into that network,
 * Restore Defaults only refills the widgets, and Cancel discards the edits.
 */
#include "comm/QBusNetworkDlg.h"

#include "base/WidgetHelpers.h"
#include "comm/QBusNetwork.h"
#include "comm/QBusSettings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

QBusNetworkDlg::QBusNetworkDlg(QWidget* parent)
    : QDialog(parent)
    , modeBox(new QComboBox(this))
    , addressEdit(new QLineEdit(this))
    , portBox(new QSpinBox(this))
    , buttonBox(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply
                                         | QDialogButtonBox::RestoreDefaults,
                                     Qt::Horizontal, this))
{
    setWindowTitle(tr("QBus Network"));
    // Each item carries its mode number as data, which loadSettings finds with findData and
    // shownSettings reads back.
    modeBox->addItem(tr("None"), qbus::ModeNone);
    modeBox->addItem(tr("TCP server"), qbus::ModeServer);
    modeBox->addItem(tr("TCP client"), qbus::ModeClient);
    // Port 0 would listen on a random port while discovery announces 0.
    portBox->setRange(1, 65535);

    auto* row = new QHBoxLayout;
    row->addWidget(modeBox);
    row->addWidget(addressEdit);
    row->addWidget(portBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch();
    layout->addWidget(buttonBox);

    // This is connected before the settings are loaded, so a mode change made by loadSettings also
    // updates which fields are shown.
    connect(modeBox, &QComboBox::currentIndexChanged, this, &QBusNetworkDlg::updateVisibility);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &QBusNetworkDlg::onButtonClicked);

    // Without a network the widgets keep their initial state: mode None (the first item added), an
    // empty address and port 1.
    if (QBusNetwork* network = QBusNetwork::instance())
        loadSettings(network->settings());
    else
        updateVisibility();
    fitToLanguage(this);
}

void QBusNetworkDlg::loadSettings(const QJsonObject& settings)
{
    addressEdit->setText(qbus::remoteServer(settings));
    portBox->setValue(qbus::listenPort(settings));
    // A mode number with no matching item gives index -1, which means no selection; shownSettings
    // then reports 0, mode none.
    modeBox->setCurrentIndex(modeBox->findData(qbus::mode(settings)));
    // Called directly because setCurrentIndex emits nothing when the index does not change.
    updateVisibility();
}

QJsonObject QBusNetworkDlg::shownSettings() const
{
    // All three keys are always sent, so the values in hidden fields still overwrite the stored
    // address or port.
    return {{"mode", modeBox->currentData().toInt()},
            {"remote_server", addressEdit->text()},
            {"local_server", portBox->value()}};
}

void QBusNetworkDlg::updateVisibility()
{
    const int mode = modeBox->currentData().toInt();
    addressEdit->setVisible(mode == qbus::ModeClient);
    portBox->setVisible(mode == qbus::ModeServer);
}

void QBusNetworkDlg::onButtonClicked(QAbstractButton* button)
{
    switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Cancel:
        reject();
        break;
    case QDialogButtonBox::RestoreDefaults:
        loadSettings(QBusNetwork::defaultSettings());
        break;
    case QDialogButtonBox::Ok:
    case QDialogButtonBox::Apply:
        // Without a network, Ok still closes the dialog but nothing is applied.
        if (QBusNetwork* network = QBusNetwork::instance())
            network->setSettings(shownSettings());
        if (buttonBox->standardButton(button) == QDialogButtonBox::Ok)
            accept();
        break;
    default:
        break;
    }
}
