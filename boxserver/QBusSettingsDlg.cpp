/*
 * A dialog that edits the link settings. The JSON it is given is read through fromJson into
 * edited, so absent or odd values show as defaults or clamped times. syncWidgets(true) copies
 * edited into the widgets at the start and on Restore Defaults. syncWidgets(false) copies the
 * widgets back only on OK, so widget changes never reach edited without it. Automatic maps to an
 * empty device and Custom to the picker's port.
 */
#include "boxserver/QBusSettingsDlg.h"

#include "comm/SerialComboBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace boxserver {

QBusSettingsDlg::QBusSettingsDlg(const QJsonObject& settings, QWidget* parent)
    : QDialog(parent)
    , edited(QBusSettings::fromJson(settings))
{
    auto* row = new QHBoxLayout;
    row->addWidget(createParameterGroup());
    row->addWidget(createTimeoutGroup());

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults);
    // One clicked handler serves all three buttons; Restore Defaults closes nothing, so its click
    // is only seen here.
    connect(buttons, &QDialogButtonBox::clicked, this, &QBusSettingsDlg::onButtonClicked);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createPortGroup());
    layout->addLayout(row);
    layout->addLayout(buttonRow);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(tr("QBus settings"));
    // Needs every widget made by the create functions above, which it reads through their
    // pointers.
    syncWidgets(true);
}

QWidget* QBusSettingsDlg::createPortGroup()
{
    auto* group = new QGroupBox(tr("Serial port"), this);
    automatic = new QRadioButton(tr("&Automatic"), group);
    custom = new QRadioButton(tr("&Custom"), group);
    portPicker = new SerialComboBox(group);
    automatic->setObjectName(QStringLiteral("automatic"));
    custom->setObjectName(QStringLiteral("custom"));
    portPicker->setObjectName(QStringLiteral("portPicker"));
    // Keeps Automatic and Custom exclusive although they sit in different layouts.
    auto* choice = new QButtonGroup(group);
    choice->addButton(automatic);
    choice->addButton(custom);
    auto* customRow = new QHBoxLayout;
    customRow->addWidget(custom);
    customRow->addWidget(portPicker, 1);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(automatic);
    layout->addLayout(customRow);
    return group;
}

QWidget* QBusSettingsDlg::createParameterGroup()
{
    auto* group = new QGroupBox(tr("Parameters"), this);
    masterBox = new QCheckBox(group);
    baudRateBox = new QCheckBox(group);
    masterBox->setObjectName(QStringLiteral("master"));
    // Named after the JSON keys they edit.
    baudRateBox->setObjectName(QStringLiteral("br_change"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("Master Mode"), masterBox);
    form->addRow(tr("Baudrate commands"), baudRateBox);
    return group;
}

QWidget* QBusSettingsDlg::createTimeoutGroup()
{
    const std::pair<const char*, int QBusSettings::*> fields[] = {
        {"WAIT_TX_ACK", &QBusSettings::waitTxAck},
        {"WAIT_RX_END", &QBusSettings::waitRxEnd},
        {"WAIT_POLL_ANSWER", &QBusSettings::waitPoll},
        {"ACQUIRE_MASTER", &QBusSettings::acquireMaster},
        {"RX_PACKET", &QBusSettings::waitRxPacket},
    };
    auto* group = new QGroupBox(tr("Timeouts"), this);
    auto* form = new QFormLayout(group);
    for (const auto& [label, field] : fields) {
        auto* spin = new QSpinBox(group);
        // The same bounds fromJson clamps to, so a stored time always fits its box.
        spin->setRange(QBusSettings::minTimeMs, QBusSettings::maxTimeMs);
        spin->setObjectName(QString::fromLatin1(label));
        form->addRow(QString::fromLatin1(label), spin);
        // Kept in table order with the member each box edits, for syncWidgets to walk in both
        // directions.
        timeBoxes.emplace_back(spin, field);
    }
    return group;
}

void QBusSettingsDlg::syncWidgets(bool toWidgets)
{
    if (toWidgets) {
        masterBox->setChecked(edited.master);
        baudRateBox->setChecked(edited.brChange);
        for (const auto& [spin, field] : timeBoxes)
            spin->setValue(edited.*field);
        // A configured port stays the choice even while the system does not list it.
        if (edited.device.isEmpty()) {
            automatic->setChecked(true);
        } else {
            portPicker->keepPort(edited.device);
            custom->setChecked(true);
            portPicker->setCurrentPort(edited.device);
        }
        return;
    }
    edited.master = masterBox->isChecked();
    edited.brChange = baudRateBox->isChecked();
    for (const auto& [spin, field] : timeBoxes)
        edited.*field = spin->value();
    // Automatic stores an empty device, which means searching for the box.
    edited.device = automatic->isChecked() ? QString() : portPicker->currentPort();
}

void QBusSettingsDlg::onButtonClicked(QAbstractButton* button)
{
    switch (buttons->standardButton(button)) {
    case QDialogButtonBox::Ok:
        syncWidgets(false);
        accept();
        break;
    case QDialogButtonBox::Cancel: reject(); break;
    case QDialogButtonBox::RestoreDefaults:
        // fromJson of an empty object gives every default, including an empty device. It replaces
        // edited at once, not only what the widgets show.
        edited = QBusSettings::fromJson({});
        syncWidgets(true);
        break;
    default: break;
    }
}

} // namespace boxserver
