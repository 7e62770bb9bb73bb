/*
 * Builds the ROP settings dialog: a spin box for the distance and a check box for saving, both
 * filled from the constructor's arguments. The distance is limited to DepthSettings' bounds, with
 * steps of 0.01 m and two decimals. OK and Cancel only close the dialog; the caller reads
 * distance() and save() afterwards.
 */
#include "session/RopSettingsDlg.h"

#include "base/WidgetHelpers.h"
#include "session/DepthSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace depth {

RopSettingsDlg::RopSettingsDlg(double distance, bool save, QWidget* parent)
    : QDialog(parent)
    , distanceBox(new QDoubleSpinBox(this))
    , saveBox(new QCheckBox(tr("&Write ROP to database"), this))
{
    distanceBox->setRange(DepthSettings::minRopDistance, DepthSettings::maxRopDistance);
    distanceBox->setSingleStep(0.01);
    distanceBox->setDecimals(2);
    distanceBox->setSuffix(tr(" m"));
    // Set after setRange, so an out-of-range distance is clamped to the real bounds rather than to
    // the spin box's default range.
    distanceBox->setValue(distance);
    saveBox->setChecked(save);
    nameWidgets({{distanceBox, "distanceBox"}, {saveBox, "saveBox"}});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("&Distance for update"), distanceBox);
    layout->addRow(saveBox);
    layout->addRow(buttons);
    setWindowTitle(tr("ROP Settings"));
}

double RopSettingsDlg::distance() const
{
    return distanceBox->value();
}

bool RopSettingsDlg::save() const
{
    return saveBox->isChecked();
}

} // namespace depth
