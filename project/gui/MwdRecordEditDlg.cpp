/*
 * Shows a copied record as a time editor above a one-column table with one row per header column,
 * and remembers the text each control first showed. OK writes back only what differs from those
 * texts, marking the copy Modified, and then accepts. Cancel leaves the copy untouched.
 * heldChanges compares against the same snapshots, counting text still open in a cell editor, to
 * report an edit not yet confirmed.
 */
#include "project/gui/MwdRecordEditDlg.h"

#include "base/ValueText.h"
#include "project/MwdTrackHeader.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kTimeFormat = QStringLiteral("dd.MM.yy hh:mm:ss");

// NaN counts as different from everything, itself included.
bool sameValue(double a, double b)
{
    return a == b && !std::isnan(a);
}

} // namespace

MwdRecordEditDlg::MwdRecordEditDlg(const MwdTrackHeader* header, const MwdRecord* record, int focusColumn,
                                   QWidget* parent)
    : QDialog(parent)
    , record(*record)
    , dateTimeEdit(new QDateTimeEdit(this))
    , valueTable(new QTableWidget(this))
    , header(header)
    , focusColumn(focusColumn)
{
    auto* layout = new QVBoxLayout(this);

    dateTimeEdit->setDisplayFormat(kTimeFormat);
    dateTimeEdit->setDateTime(this->record.dateTime());
    // The snapshot is read back from the editor rather than the record, so later comparisons are
    // against the editor's own value.
    shownTime = dateTimeEdit->dateTime();
    layout->addWidget(dateTimeEdit);

    const int columns = int(header->columns.size());
    valueTable->setRowCount(columns);
    valueTable->setColumnCount(1);
    valueTable->setHorizontalHeaderLabels({tr("Value")});
    valueTable->horizontalHeader()->setStretchLastSection(true);
    QStringList names;
    for (int i = 0; i < columns; ++i) {
        names.append(header->columnName(i));
        const QString text = header->formatValue(i, this->record.values[size_t(i)]);
        shownTexts.append(text);
        valueTable->setItem(i, 0, new QTableWidgetItem(text));
    }
    valueTable->setVerticalHeaderLabels(names);
    // Row 0 stays hidden and is never read back; every loop over values starts at 1.
    if (columns > 0)
        valueTable->setRowHidden(0, true);
    valueTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(valueTable, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    // applyEdits runs before accept, so record is final by the time exec returns Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        applyEdits();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    adjustSize();
}

MwdRecordEditDlg::~MwdRecordEditDlg() = default;

void MwdRecordEditDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A focusColumn of 0 (the hidden row) or one past the last row puts focus on the time instead.
    if (focusColumn >= 1 && focusColumn < valueTable->rowCount()) {
        valueTable->setCurrentCell(focusColumn, 0);
        valueTable->editItem(valueTable->item(focusColumn, 0));
    } else {
        dateTimeEdit->setFocus();
    }
}

QString MwdRecordEditDlg::shownText(int row) const
{
    // Typed into the editor of the cell being edited (the current one), not yet in the cell.
    if (row == valueTable->currentRow()) {
        // The visible line editor in the viewport is the open editor of the current cell.
        for (const QLineEdit* editor : valueTable->viewport()->findChildren<QLineEdit*>())
            if (editor->isVisible())
                return editor->text();
    }
    return valueTable->item(row, 0)->text();
}

int MwdRecordEditDlg::heldChanges() const
{
    // Stops at the first difference, so the result is 0 or 1, not a count.
    if (dateTimeEdit->dateTime() != shownTime)
        return 1;
    for (int i = 1; i < valueTable->rowCount(); ++i)
        if (shownText(i) != shownTexts.at(i))
            return 1;
    return 0;
}

void MwdRecordEditDlg::applyEdits()
{
    if (dateTimeEdit->dateTime() != shownTime) {
        record.setDateTime(dateTimeEdit->dateTime());
        record.flags |= MwdRecord::Modified;
    }
    // Rows beyond MaxValues have no slot in the record and are not written.
    const int columns = std::min<int>(valueTable->rowCount(), MwdRecord::MaxValues);
    for (int i = 1; i < columns; ++i) {
        const QString text = valueTable->item(i, 0)->text();
        // Untouched text skips parsing, so a value of 1.23456 shown as "1.23" keeps its full
        // precision.
        if (text == shownTexts.at(i))
            continue;
        const double value = typedValue(text);
        if (!sameValue(value, record.values[size_t(i)])) {
            record.values[size_t(i)] = value;
            record.flags |= MwdRecord::Modified;
        }
    }
}
