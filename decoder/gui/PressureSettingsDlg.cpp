/*
 * Edits a PressureSettings object in place through a pointer, and reloads its boxes whenever the
 * pumps or pulse range emits changed. Unit choices and the two checkboxes reach the ranges at
 * once, while edits in the three pressure boxes only enable Apply until apply() copies them. The
 * transducer and calibration buttons open child dialogs modally and take their result only when
 * accepted, and each write ends with requestToSave.
 */
#include "decoder/gui/PressureSettingsDlg.h"

#include "base/ModalWaits.h"
#include "decoder/gui/PressureEditBox.h"
#include "decoder/PressureSettings.h"
#include "decoder/gui/TransducerSettingsDlg.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* toolButton(const QString& toolTip, const char* icon, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("..."));
    button->setToolTip(toolTip);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    return button;
}

} // namespace

PressureSettingsDlg::PressureSettingsDlg(PressureSettings* settings, TransducerCalibrationDlg::CurrentSource current,
                                         QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_current(std::move(current))
    , m_pumpsUnits(PressureValue::unitActionGroup(this, settings->pumps()->unit()))
    , m_pulseUnits(PressureValue::unitActionGroup(this, settings->pulse()->unit()))
    , m_transducerName(new QLabel(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply
                                         | QDialogButtonBox::RestoreDefaults,
                                     this))
{
    m_pumpsThreshold = new PressureEditBox(m_pumpsUnits, this);
    m_highPulse = new PressureEditBox(m_pulseUnits, this);
    m_lowPulse = new PressureEditBox(m_pulseUnits, this);
    m_showPumps = new QCheckBox(tr("&Show pumps on waveform"), this);
    m_autoscalePumps = new QCheckBox(tr("&Auto-scale pumps range"), this);
    m_transducerButton = toolButton(tr("Settings"), ":icons/pencil-small.png", this);
    m_calibrationButton = toolButton(tr("Calibration"), ":icons/dashboard--pencil.png", this);

    setWindowTitle(tr("Decoder settings"));
    setWindowIcon(QIcon(":/icons/edit-system.ico"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* transducerRow = new QHBoxLayout;
    transducerRow->addWidget(m_transducerName, 1);
    transducerRow->addWidget(m_transducerButton);
    transducerRow->addWidget(m_calibrationButton);
    form->addRow(tr("Pressure Transducer"), transducerRow);
    form->addRow(tr("&Pumps Up Threshold"), m_pumpsThreshold);
    form->addRow(tr("&High Pulse Limit"), m_highPulse);
    form->addRow(tr("&Low Pulse Limit"), m_lowPulse);
    layout->addLayout(form);
    layout->addStretch();
    auto* switches = new QHBoxLayout;
    switches->addWidget(m_showPumps);
    switches->addWidget(m_autoscalePumps);
    switches->addStretch();
    layout->addLayout(switches);
    layout->addWidget(m_buttons);

    PressureRange* pumps = m_settings->pumps();
    PressureRange* pulse = m_settings->pulse();
    // Any changed signal refills that range's boxes and checks from the range, which discards
    // edits in those boxes that were not applied.
    connect(pumps, &PressureRange::changed, this, &PressureSettingsDlg::loadPumps);
    connect(pulse, &PressureRange::changed, this, &PressureSettingsDlg::loadPulse);
    // The action's data holds the unit as an unsigned number; picking one sets the range's unit
    // right away, without waiting for Apply.
    connect(m_pumpsUnits, &QActionGroup::triggered, this,
            [pumps](QAction* action) { pumps->setUnit(PressureValue::Unit(action->data().toUInt())); });
    connect(m_pulseUnits, &QActionGroup::triggered, this,
            [pulse](QAction* action) { pulse->setUnit(PressureValue::Unit(action->data().toUInt())); });
    connect(m_showPumps, &QCheckBox::clicked, pumps, &PressureRange::setVisible);
    connect(m_autoscalePumps, &QCheckBox::clicked, pumps, &PressureRange::setAutoscale);
    QPushButton* applyButton = m_buttons->button(QDialogButtonBox::Apply);
    // Any edit of the three pressure boxes enables Apply; each load function disables it again
    // after refilling the boxes.
    for (PressureEditBox* box : {m_pumpsThreshold, m_highPulse, m_lowPulse})
        connect(box, &QDoubleSpinBox::valueChanged, applyButton, [applyButton] { applyButton->setEnabled(true); });
    // OK writes the boxes before closing. Cancel writes nothing more, but unit and checkbox
    // changes have already reached the ranges.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(applyButton, &QPushButton::clicked, this, &PressureSettingsDlg::apply);
    // Restore Defaults acts on the settings directly, not on the boxes.
    connect(m_buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, m_settings,
            &PressureSettings::setDefaults);
    connect(m_transducerButton, &QToolButton::clicked, this, &PressureSettingsDlg::editTransducer);
    connect(m_calibrationButton, &QToolButton::clicked, this, &PressureSettingsDlg::calibrate);

    m_transducerName->setText(m_settings->transducer().name());
    loadPumps();
    loadPulse();
    adjustSize();
}

void PressureSettingsDlg::checkUnit(QActionGroup* units, PressureValue::Unit unit)
{
    // Blocking the group keeps its signals, and with them the setUnit connection, quiet while the
    // checks are set from the range.
    QSignalBlocker blocker(units);
    for (QAction* action : units->actions())
        action->setChecked(action->data().toUInt() == unit);
}

void PressureSettingsDlg::loadPumps()
{
    const PressureRange* pumps = m_settings->pumps();
    checkUnit(m_pumpsUnits, pumps->unit());
    m_pumpsThreshold->setValue(PressureValue(pumps->threshold(), pumps->unit()));
    QSignalBlocker showBlocker(m_showPumps);
    QSignalBlocker autoscaleBlocker(m_autoscalePumps);
    m_showPumps->setChecked(pumps->isVisible());
    m_autoscalePumps->setChecked(pumps->autoscale());
    // This must come last: each setValue above emits valueChanged, which enables Apply.
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
}

void PressureSettingsDlg::loadPulse()
{
    const PressureRange* pulse = m_settings->pulse();
    checkUnit(m_pulseUnits, pulse->unit());
    m_highPulse->setValue(PressureValue(pulse->maximum(), pulse->unit()));
    m_lowPulse->setValue(PressureValue(pulse->threshold(), pulse->unit()));
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
}

// The pulse range always starts at 0; its threshold is the low pulse limit.
void PressureSettingsDlg::apply()
{
    // The box was filled with the threshold in the range's own unit, so its plain number goes back
    // unconverted.
    m_settings->pumps()->setThreshold(m_pumpsThreshold->value());
    PressureRange* pulse = m_settings->pulse();
    // Both box values are read as arguments before setAll runs, so a reload caused by the range's
    // change can't replace one of them first. For example, high 30 and low 5 give the range 0 to
    // 30 with threshold 5, in the unit it already has.
    pulse->setAll(0.0, m_highPulse->value(), m_lowPulse->value(), pulse->unit());
    emit m_settings->requestToSave();
}

void PressureSettingsDlg::editTransducer()
{
    // The child dialog gets the transducer as JSON. Only on OK is its JSON read into a fresh
    // transducer, which replaces the stored one as a whole.
    ModalDialog dialog(new TransducerSettingsDlg(m_settings->transducer().toJson(), this));
    if (!dialog.accepted())
        return;
    PressureTransducer transducer;
    transducer.fromJson(dialog->transducerJson());
    m_settings->setTransducer(transducer);
    m_transducerName->setText(transducer.name());
    emit m_settings->requestToSave();
}

void PressureSettingsDlg::calibrate()
{
    // The calibration works on a copy of the transducer and uses the live current source. Only its
    // two fitted coefficients are copied back, so the stored name, range and unit stay as they
    // are.
    ModalDialog dialog(new TransducerCalibrationDlg(m_settings->transducer(), m_current, this));
    if (!dialog.accepted())
        return;
    m_settings->setMa2Base(dialog->transducer().ma2base0(), dialog->transducer().ma2base1());
    emit m_settings->requestToSave();
}
