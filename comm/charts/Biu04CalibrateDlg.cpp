/*
 * A dialog for calibrating one channel. Its table edits the channel's own measurement model, so
 * rows added or removed here are still there the next time the dialog opens. Add pairs a typed
 * measured value with the channel's current mean code. Calculate fits slope and offset from all
 * rows through the channel. The channel's coeffChanged signal triggers refresh, which recomputes
 * the calculated column and the formula, whichever path changed the coefficients. Read and Write
 * are only created here; the opener connects them.
 */
#include "comm/charts/Biu04CalibrateDlg.h"

#include "base/AsciiText.h"
#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "comm/charts/Biu04TestParam.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace {

// The order must match the three items addMeasurement appends to a row: code, calculated,
// measured.
enum Column { CodeColumn, CalculatedColumn, MeasuredColumn };

// A missing item yields nullopt. Otherwise the cell's trimmed text goes to doubleText. calculate
// treats nullopt as invalid input, and refresh treats it as code 0.
std::optional<double> cellNumber(const QStandardItemModel* model, int row, int column)
{
    const QStandardItem* item = model->item(row, column);
    return item ? doubleText(item->text().trimmed().toStdString()) : std::nullopt;
}

// Fixed-point text with the given decimals; the model owns the item once the row is appended.
QStandardItem* numberItem(double value, int decimals, Qt::Alignment alignment, bool editable)
{
    auto* item = new QStandardItem(QString::number(value, 'f', decimals));
    item->setTextAlignment(alignment);
    item->setEditable(editable);
    return item;
}

} // namespace

Biu04TestDlg::CalibrateDlg::CalibrateDlg(Biu04TestParam* channel, QWidget* parent)
    : QDialog(parent)
    , m_channel(channel)
{
    setWindowTitle(Biu04TestDlg::tr("%1 calibration").arg(channel->name()));
    auto* layout = new QVBoxLayout(this);
    auto* hint = new QLabel(Biu04TestDlg::tr("Add measurements to calculate linear interpolation coefficients"), this);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    m_formula = new QLabel(channel->formulaText(), this);
    m_formula->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_formula);

    m_table = new QTableView(this);
    // The view shows the channel's model directly, so edits and removals change the channel's
    // stored measurements.
    m_table->setModel(channel->measurements());
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Right-clicking the table shows its own actions, which is only Remove row.
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* removeRow = new QAction(Biu04TestDlg::tr("Remove row"), m_table);
    removeRow->setEnabled(false);
    m_table->addAction(removeRow);
    // Remove row is enabled only while the table has a current cell.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, removeRow,
            [removeRow](const QModelIndex& current) { removeRow->setEnabled(current.isValid()); });
    connect(removeRow, &QAction::triggered, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        // The row is removed from the channel's model itself, not just from the view.
        if (current.isValid())
            m_table->model()->removeRow(current.row());
    });
    layout->addWidget(m_table, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto* addButton = buttons->addButton(Biu04TestDlg::tr("&Add..."), QDialogButtonBox::ActionRole);
    auto* calculateButton = buttons->addButton(Biu04TestDlg::tr("Ca&lculate"), QDialogButtonBox::ActionRole);
    // Left unconnected here; the opener wires Read and Write to its own requests.
    readButton = buttons->addButton(Biu04TestDlg::tr("&Read"), QDialogButtonBox::ActionRole);
    writeButton = buttons->addButton(Biu04TestDlg::tr("&Write"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);

    // Every setCoefficients emits coeffChanged, including one from a reply read from the block, so
    // the table and formula follow any change.
    connect(channel, &Biu04TestParam::coeffChanged, this, &CalibrateDlg::refresh);
    // Close has the reject role, so it ends the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(addButton, &QPushButton::clicked, this, &CalibrateDlg::addMeasurement);
    connect(calculateButton, &QPushButton::clicked, this, &CalibrateDlg::calculate);
    adjustSize();
}

// The dialog suggests the channel's current value, allows ±1,000,000 and takes 3 decimals.
// Cancelling adds nothing.
void Biu04TestDlg::CalibrateDlg::addMeasurement()
{
    bool ok = false;
    const double measured = askDouble(this, Biu04TestDlg::tr("Calibration"),
                                      Biu04TestDlg::tr("Measured value, %1").arg(m_channel->unit()),
                                      m_channel->value(), -1'000'000, 1'000'000, 3, &ok);
    if (!ok)
        return;
    // This is the mean of the last meanLength codes, not the last sample. With code 1000.0, slope
    // 0.001032 and offset -0.0413, the calculated cell shows 0.99.
    const double code = m_channel->meanCode();
    const Qt::Alignment number = Qt::AlignRight | Qt::AlignVCenter;
    auto* calculated = numberItem(code * m_channel->slope() + m_channel->offset(), 2, number, false);
    // Code and measured value stay editable; the calculated cell is read-only because refresh
    // overwrites it.
    m_channel->measurements()->appendRow({numberItem(code, 1, Qt::AlignCenter, true), calculated,
                                          numberItem(measured, 2, number, true)});
}

// Each row gives a point (code, measured). The first unreadable row aborts with its 1-based
// number. A line the channel rejects as unusable changes nothing and shows no message.
void Biu04TestDlg::CalibrateDlg::calculate()
{
    const QStandardItemModel* model = m_channel->measurements();
    QList<QPointF> points;
    for (int row = 0; row < model->rowCount(); ++row) {
        const std::optional<double> measured = cellNumber(model, row, MeasuredColumn);
        const std::optional<double> code = cellNumber(model, row, CodeColumn);
        if (!measured || !code) {
            showCritical(this, Biu04TestDlg::tr("Calculate"),
                         Biu04TestDlg::tr("Invalid input in row %1").arg(row + 1));
            return;
        }
        points.append(QPointF(*code, *measured));
    }
    // A line needs at least two points; one row alone cannot give both a slope and an offset.
    if (points.size() < 2) {
        showCritical(this, Biu04TestDlg::tr("Calculate"),
                     Biu04TestDlg::tr("At least two measurements are required for calculation"));
        return;
    }
    m_channel->fitCoefficients(points);
}

// An unreadable code counts as 0, so that row shows just the offset. With offset -0.0413 it shows
// -0.04.
void Biu04TestDlg::CalibrateDlg::refresh()
{
    QStandardItemModel* model = m_channel->measurements();
    for (int row = 0; row < model->rowCount(); ++row) {
        const double code = cellNumber(model, row, CodeColumn).value_or(0.0);
        model->item(row, CalculatedColumn)
            ->setText(QString::number(code * m_channel->slope() + m_channel->offset(), 'f', 2));
    }
    m_formula->setText(m_channel->formulaText());
}
