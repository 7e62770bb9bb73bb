/*
 * Edits filter settings decoded from JSON, using three checkable groups, a check box and spin
 * boxes. Each widget is bound through a pointer to member to one field of the dialog's
 * DecoderFilterSettings copy. loadFields() copies that copy into the widgets and storeFields()
 * copies the widgets back. OK and Apply store the widgets and emit the whole record as JSON.
 * Restore Defaults stores, recomputes the fields that follow the pulse width, and reloads. Cancel
 * emits nothing, though an earlier Apply has already been sent.
 */
#include "decoder/gui/DecoderFilterDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Upper bound of every spin box: a setting above it shows as 1000 and is written back as 1000 on
// the next Apply.
constexpr double fieldMaximum = 1000.0;
// A matched filter of width 0 has no design: the chain would keep the old one
// while the dialog showed the new value.
constexpr double smallestMu = 0.01;

// A checkable QGroupBox enables its child widgets only while checked, so a filter's fields can be
// edited only while that filter is on.
QGroupBox* switchGroup(const QString& title, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    group->setCheckable(true);
    return group;
}

} // namespace

DecoderFilterDlg::DecoderFilterDlg(const QJsonObject& json, QWidget* parent)
    : QDialog(parent)
    , m_settings(DecoderFilterSettings::fromJson(json))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply
                                         | QDialogButtonBox::RestoreDefaults,
                                     this))
{
    setWindowTitle(tr("Filter Settings"));
    QGroupBox* dc = switchGroup(tr("DC Remove"), this);
    QGroupBox* lowPass = switchGroup(tr("Low Pass"), this);
    QGroupBox* matched = switchGroup(tr("Matched"), this);
    auto* experimental = new QCheckBox(tr("Experimental implementation"), this);
    // QGroupBox and QCheckBox both have a "checked" property, so one list serves loadFields() and
    // storeFields() for either kind.
    m_switches = {{dc, &DecoderFilterSettings::dcEnable},
                  {lowPass, &DecoderFilterSettings::lpEnable},
                  {matched, &DecoderFilterSettings::matchEnable},
                  {experimental, &DecoderFilterSettings::experimental}};

    auto* dcForm = new QFormLayout(dc);
    dcForm->addRow(tr("&Gain"), valueBox(&DecoderFilterSettings::dcFeedback, 0.0));
    auto* lowPassForm = new QFormLayout(lowPass);
    lowPassForm->addRow(tr("&Cutoff"), valueBox(&DecoderFilterSettings::lpCutoff, 0.0));
    auto* matchedForm = new QFormLayout(matched);
    // With the floor at smallestMu, a stored 0 shows as 0.01 and is saved as 0.01 on the next
    // Apply.
    matchedForm->addRow(QStringLiteral("&Mu"), valueBox(&DecoderFilterSettings::matchMu, smallestMu));
    matchedForm->addRow(tr("&Width"), valueBox(&DecoderFilterSettings::matchWidth, 0.0));

    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;
    groups->addWidget(dc);
    groups->addWidget(lowPass);
    groups->addWidget(matched);
    layout->addLayout(groups);
    layout->addWidget(experimental);
    layout->addStretch();
    layout->addWidget(m_buttons);

    // OK stores and emits the settings exactly as Apply does, and only then closes the dialog.
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &DecoderFilterDlg::apply);
    connect(m_buttons->button(QDialogButtonBox::RestoreDefaults), &QPushButton::clicked, this,
            &DecoderFilterDlg::restoreDefaults);
    // This must run last: only now has every spin box been registered in m_values.
    loadFields();
}

QDoubleSpinBox* DecoderFilterDlg::valueBox(double DecoderFilterSettings::*field, double minimum)
{
    auto* box = new QDoubleSpinBox(this);
    // QDoubleSpinBox rounds to its decimals, so a value with more than two decimals comes back
    // rounded on Apply.
    box->setDecimals(2);
    box->setRange(minimum, fieldMaximum);
    m_values.emplace_back(box, field);
    return box;
}

void DecoderFilterDlg::loadFields()
{
    for (const auto& [box, field] : m_values)
        box->setValue(m_settings.*field);
    for (const auto& [widget, field] : m_switches)
        widget->setProperty("checked", m_settings.*field);
}

void DecoderFilterDlg::storeFields()
{
    for (const auto& [box, field] : m_values)
        m_settings.*field = box->value();
    for (const auto& [widget, field] : m_switches)
        m_settings.*field = widget->property("checked").toBool();
}

void DecoderFilterDlg::apply()
{
    storeFields();
    emit settingsChanged(m_settings.toJson());
}

// The low pass and the matched width follow the pulse width again; what the
// operator typed in the other fields stays.
void DecoderFilterDlg::restoreDefaults()
{
    // Stored first because loadFields() rewrites every widget from m_settings; without this,
    // values typed in other fields would be lost. Nothing is emitted until Apply or OK.
    storeFields();
    m_settings.setPulseWidth(m_settings.pw);
    loadFields();
}
