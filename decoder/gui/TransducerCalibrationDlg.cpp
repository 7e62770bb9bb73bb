/*
 * Keeps a table of calibration measurements, each holding a current, the pressure the working copy
 * of the transducer gives for it, and a reference pressure, and fits a straight line through them.
 * Rows come from a modal measurement dialog that polls the live current, or from
 * appendMeasurement, and editing a current recomputes its calculated pressure. OK and Apply both
 * run the fit, which replaces the copy's coefficients and recomputes every row; OK closes the
 * dialog only when the fit succeeds.
 */
#include "decoder/gui/TransducerCalibrationDlg.h"

#include "base/EditableTableView.h"
#include "base/LinearFit.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "decoder/gui/PressureEditBox.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int refreshMs = 200;

// Leaving ItemIsEditable out of the flags makes the cell read-only; the calculated column relies
// on this.
QStandardItem* numberItem(double value, bool editable)
{
    auto* item = new QStandardItem;
    item->setData(value, Qt::EditRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!editable)
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// A cell that isn't a number reads as 0.
double cellValue(const QStandardItemModel* model, int row, int column)
{
    return model->data(model->index(row, column), Qt::EditRole).toDouble();
}

} // namespace

TransducerCalibrationDlg::TransducerCalibrationDlg(const PressureTransducer& transducer, CurrentSource current,
                                                   QWidget* parent)
    : QDialog(parent)
    , m_transducer(transducer)
    , m_current(std::move(current))
    , m_model(new QStandardItemModel(0, 3, this))
    , m_coefficients(new QLabel(this))
    , m_table(new EditableTableView(this))
    , m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this))
{
    setWindowTitle(tr("Pressure calibration"));
    // The header units come from the transducer's unit at construction.
    const QString unit = PressureValue::unitSymbol(m_transducer.unit());
    m_model->setHorizontalHeaderLabels(
        {tr("Input, mA"), tr("Calculated, %1").arg(unit), tr("Measured, %1").arg(unit)});
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("Add measurements to calculate linear interpolation coefficients"), this);
    intro->setAlignment(Qt::AlignCenter);
    layout->addWidget(intro);
    m_coefficients->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_coefficients);
    layout->addWidget(m_table);
    auto* row = new QHBoxLayout;
    m_table->createButtons(row, this);
    row->addStretch();
    row->addWidget(m_buttons);
    layout->addLayout(row);
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
    showCoefficients();

    connect(m_table->takeInsertAction(), &QAction::triggered, this, &TransducerCalibrationDlg::addMeasurement);
    // Writing a calculated cell also emits itemChanged, but onItemChanged ignores that column, so
    // no loop follows.
    connect(m_model, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem* item) { onItemChanged(item->row(), item->column()); });
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] {
        if (fit())
            accept();
    });
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &TransducerCalibrationDlg::fit);
}

void TransducerCalibrationDlg::addMeasurement()
{
    // The measurement dialog gets a pointer to the working copy, so its live pressure uses the
    // latest fitted coefficients.
    ModalDialog dialog(new AppendDlg(&m_transducer, m_current, this));
    if (dialog.accepted())
        appendMeasurement(dialog->current(), dialog->measured());
}

void TransducerCalibrationDlg::appendMeasurement(double input, double measured)
{
    m_model->appendRow({numberItem(input, true), numberItem(0.0, false), numberItem(measured, true)});
    updateCalculated(m_model->rowCount() - 1);
}

void TransducerCalibrationDlg::onItemChanged(int row, int column)
{
    if (column == InputColumn)
        updateCalculated(row);
    else if (column == MeasuredColumn)
        m_buttons->button(QDialogButtonBox::Apply)->setEnabled(true);
}

void TransducerCalibrationDlg::updateCalculated(int row)
{
    const double pressure = m_transducer.toUnit(cellValue(m_model, row, InputColumn));
    // The result is rounded to three decimals, so 12.34567 becomes 12.346.
    m_model->setData(m_model->index(row, CalculatedColumn), std::round(pressure * 1000.0) / 1000.0, Qt::EditRole);
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(true);
}

// Measured pressures are in the transducer's unit; the line is fitted in kPa.
bool TransducerCalibrationDlg::fit()
{
    const int rows = m_model->rowCount();
    if (rows < 2) {
        showCritical(this, tr("Calibration"), tr("At least two measurements are required for calculation"));
        return false;
    }
    QList<QPointF> points;
    // Each point pairs the current in mA with the measured pressure, converted to kPa by the
    // unit's factor.
    const double kPaPerUnit = PressureValue::kPaPerUnit(m_transducer.unit());
    for (int row = 0; row < rows; ++row)
        points.append({cellValue(m_model, row, InputColumn), cellValue(m_model, row, MeasuredColumn) * kPaPerUnit});
    const std::optional<LinearLaw> law = fitCalibrationLine(points);
    // When the fit gives no law, the error is shown and the coefficients stay as they were.
    if (!law) {
        showCritical(this, tr("Calibration"), tr("Input data is invalid"));
        return false;
    }
    // The slope becomes the first coefficient and the offset the second, matching the formula that
    // showCoefficients displays.
    m_transducer.setMa2Base(law->slope, law->offset);
    showCoefficients();
    for (int row = 0; row < rows; ++row)
        updateCalculated(row);
    // Apply is disabled only after the loop, because each updateCalculated call enables it.
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(false);
    return true;
}

void TransducerCalibrationDlg::showCoefficients()
{
    // Shown in scientific notation with four decimals, so 2500 appears as 2.5000E+03.
    m_coefficients->setText(QString::fromUtf8("kPa = %1 \u00D7 mA + %2")
                                .arg(m_transducer.ma2base0(), 0, 'E', 4)
                                .arg(m_transducer.ma2base1(), 0, 'E', 4));
}

TransducerCalibrationDlg::AppendDlg::AppendDlg(const PressureTransducer* transducer, CurrentSource current,
                                               QWidget* parent)
    : QDialog(parent)
    , m_transducer(transducer)
    , m_current(std::move(current))
    , m_timer(new QTimer(this))
    , m_calculatedLabel(new QLabel(this))
    , m_measured(new PressureEditBox(nullptr, this))
{
    setWindowTitle(tr("Pressure"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("&Calculated"), m_calculatedLabel);
    form->addRow(tr("&Measured"), m_measured);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_timer, &QTimer::timeout, this, &AppendDlg::refresh);
    // refresh runs before the box is set, so the proposal is the pressure for the current read
    // now, in the transducer's format; the timer starts last.
    refresh();
    // The operator corrects the proposal to the reference gauge's reading.
    m_measured->setValue(m_calculated);
    m_timer->start(refreshMs);
}

double TransducerCalibrationDlg::AppendDlg::measured() const
{
    // The value is in the transducer's unit, as the measured column expects.
    return m_measured->value();
}

void TransducerCalibrationDlg::AppendDlg::refresh()
{
    // Without a current source the current reads as 0 mA.
    m_currentValue = m_current ? m_current() : 0.0;
    m_calculated = m_transducer->toUnit(m_currentValue);
    // Each tick reapplies the format but leaves the typed reading alone.
    m_measured->setFormat(*m_transducer);
    m_calculatedLabel->setText(
        QStringLiteral("<b>%1</b> (%2 mA)")
            .arg(m_transducer->toString(m_calculated, PressureValue::WithNumber | PressureValue::WithSymbol))
            .arg(m_currentValue, 0, 'f', 2));
}
