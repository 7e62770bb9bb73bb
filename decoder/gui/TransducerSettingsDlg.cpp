/*
 * Edits a transducer held by value and built from the given JSON. The fields are filled from it, a
 * unit change converts the range in place, and OK copies the fields back before accepting, so
 * transducerJson returns the edited transducer. Only the copy changes, so Cancel leaves the
 * caller's JSON untouched.
 */
#include "decoder/gui/TransducerSettingsDlg.h"

#include "decoder/gui/PressureEditBox.h"
#include "decoder/PressureSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

// Without a known unit the JSON leaves the defaults (40 MPa, 2500 and -10000).
PressureTransducer transducerFromJson(const QJsonObject& json)
{
    PressureTransducer transducer;
    transducer.fromJson(json);
    return transducer;
}

} // namespace

TransducerSettingsDlg::TransducerSettingsDlg(const QJsonObject& transducer, QWidget* parent)
    : QDialog(parent)
    , m_transducer(transducerFromJson(transducer))
    , m_name(new QLineEdit(this))
    , m_units(PressureValue::unitActionGroup(this, m_transducer.unit()))
    , m_range(new PressureEditBox(m_units, this))
    , m_scale(new QDoubleSpinBox(this))
    , m_bias(new QDoubleSpinBox(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults, this))
{
    constexpr double largest = std::numeric_limits<double>::max();
    // The scale can't go below 1, while the bias is bounded only by the largest double.
    m_scale->setRange(1.0, largest);
    m_scale->setDecimals(2);
    m_bias->setRange(-largest, largest);
    m_bias->setDecimals(2);

    setWindowTitle(tr("Pressure Transducer"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Name"), m_name);
    form->addRow(tr("&Measurement range"), m_range);
    form->addRow(tr("&Scale factor"), m_scale);
    form->addRow(tr("&Bias offset"), m_bias);
    form->addRow(m_buttons);

    connect(m_units, &QActionGroup::triggered, this,
            [this](QAction* action) { changeUnit(PressureValue::Unit(action->data().toUInt())); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &TransducerSettingsDlg::acceptFields);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &TransducerSettingsDlg::restoreDefaults);
    loadFields();
}

void TransducerSettingsDlg::loadFields()
{
    m_name->setText(m_transducer.name());
    // The actions are checked directly with no blocker, since setChecked emits toggled, not
    // triggered.
    for (QAction* action : m_units->actions())
        action->setChecked(action->data().toUInt() == m_transducer.unit());
    m_range->setValue(m_transducer);
    m_scale->setValue(m_transducer.ma2base0());
    m_bias->setValue(m_transducer.ma2base1());
}

// The range as typed is what gets converted.
void TransducerSettingsDlg::changeUnit(PressureValue::Unit unit)
{
    // Without this line, a range typed but not yet accepted would be lost on a unit switch.
    m_transducer.setRange(m_range->value());
    m_transducer.setUnit(unit);
    m_range->setValue(m_transducer);
}

void TransducerSettingsDlg::restoreDefaults()
{
    // The defaults replace every field, including unsaved edits, and the name becomes the
    // settings' default name.
    m_transducer.setDefault(PressureSettings::defaultTransducerName());
    loadFields();
}

void TransducerSettingsDlg::acceptFields()
{
    m_transducer.setName(m_name->text());
    m_transducer.setRange(m_range->value());
    // The scale becomes the first coefficient and the bias the second; the unit is already in the
    // copy from changeUnit.
    m_transducer.setMa2Base(m_scale->value(), m_bias->value());
    accept();
}
