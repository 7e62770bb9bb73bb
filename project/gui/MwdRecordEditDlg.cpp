#include "project/gui/MwdRecordEditDlg.h"

#include "base/ValueText.h"
#include "project/MwdTrackHeader.h"

#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kTimeFormat = QStringLiteral("dd.MM.yy hh:mm:ss");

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
    if (columns > 0)
        valueTable->setRowHidden(0, true);
    valueTable->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(valueTable, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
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
    if (focusColumn >= 1 && focusColumn < valueTable->rowCount()) {
        valueTable->setCurrentCell(focusColumn, 0);
        valueTable->editItem(valueTable->item(focusColumn, 0));
    } else {
        dateTimeEdit->setFocus();
    }
}

void MwdRecordEditDlg::applyEdits()
{
    if (dateTimeEdit->dateTime() != shownTime) {
        record.setDateTime(dateTimeEdit->dateTime());
        record.flags |= MwdRecord::Modified;
    }
    const int columns = std::min<int>(valueTable->rowCount(), MwdRecord::MaxValues);
    for (int i = 1; i < columns; ++i) {
        const QString text = valueTable->item(i, 0)->text();
        if (text == shownTexts.at(i))
            continue;
        const double value = typedValue(text);
        if (!sameValue(value, record.values[size_t(i)])) {
            record.values[size_t(i)] = value;
            record.flags |= MwdRecord::Modified;
        }
    }
}
