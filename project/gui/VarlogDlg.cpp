/*
 * Shows the decoder change log (table varlog) in a read-only view and rebuilds its SQL query
 * whenever the kind or time-span filter changes. refresh builds a WHERE clause from the item data
 * of the two combo boxes. The show box holds a ready SQL condition. The interval box holds either
 * a SQLite DATETIME modifier or the custom marker, which binds from and to. chooseDateRange edits
 * that custom span in a small modal dialog and switches the interval to it. Copy puts the shown
 * texts of the selected rows on the clipboard, while Save writes every row of the query with its
 * stored values.
 */
#include "project/gui/VarlogDlg.h"

#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/WholeFileWrite.h"
#include "base/WidgetHelpers.h"
#include "project/gui/VarlLogModel.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data of the "Custom..." entry; refresh matches on it to bind from and to instead of a
// relative modifier.
const QString kCustomSpan = QStringLiteral("CUSTOM");
// How SQLite's DATETIME writes a time, so that bounds compare with the stored dt as text.
const QString kStoredTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The four columns refresh selects: dt, name, newValue, oldValue.
constexpr int kColumns = 4;

// An invalid time binds as NULL, and a BETWEEN with a NULL bound matches no row.
QVariant storedTime(const QDateTime& time)
{
    return time.isValid() ? QVariant(time.toString(kStoredTimeFormat)) : QVariant();
}

// The latest dt in the log, or an invalid time when the query fails or the stored text does not
// match kStoredTimeFormat.
QDateTime latestLoggedTime()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT MAX(\"dt\") FROM \"varlog\"")) || !query.next())
        return {};
    return QDateTime::fromString(query.value(0).toString(), kStoredTimeFormat);
}

// Every row of the query, not only those read so far, with the stored values:
// an absent value is written as -999.25. Tab-separated, one line per row.
QByteArray storedRowsText(VarlLogModel& model)
{
    // QSqlQueryModel reads rows in batches; without this loop only the rows fetched so far would
    // be written.
    while (model.canFetchMore())
        model.fetchMore();
    QByteArray text;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (column > 0)
                text += '\t';
            // storedValue goes past data(), so an absent value is written as its stored number
            // rather than nullText.
            text += model.storedValue(row, column).toString().toLocal8Bit();
        }
        text += '\n';
    }
    return text;
}

QDateTimeEdit* makeTimeEdit(const QDateTime& time, QWidget* parent)
{
    auto* edit = new QDateTimeEdit(time, parent);
    edit->setDisplayFormat(kStoredTimeFormat);
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

VarlogDlg::VarlogDlg(QWidget* parent)
    : QDialog(parent)
    , view(new QTableView(this))
    , intervalBox(new QComboBox(this))
    , showBox(new QComboBox(this))
    , model(new VarlLogModel(this))
    , copyAction(new QAction(QIcon::fromTheme(QStringLiteral("edit-copy")), tr("&Copy"), this))
{
    // The custom span starts one day either side of the latest logged row, so choosing Custom
    // shows rows at once; with an empty log both bounds stay invalid.
    const QDateTime latest = latestLoggedTime();
    if (latest.isValid()) {
        from = latest.addDays(-1);
        to = latest.addDays(1);
    }

    copyAction->setShortcuts(QKeySequence::Copy);
    connect(copyAction, &QAction::triggered, this, &VarlogDlg::copySelection);

    // The item data is a SQLite DATETIME modifier that refresh binds into DATETIME('NOW',
    // 'localtime', ?); "-24 hours" keeps the rows from the last day of local time.
    intervalBox->addItem(tr("Last 24 hours"), QStringLiteral("-24 hours"));
    intervalBox->addItem(tr("Last week"), QStringLiteral("-7 days"));
    intervalBox->addItem(tr("Custom..."), kCustomSpan);
    // The separator lands before "All", whose item data is empty, so refresh adds no time
    // condition for it.
    intervalBox->insertSeparator(3);
    intervalBox->addItem(tr("All"));
    // The item data is pasted into the WHERE clause as it is; the second entry keeps the three
    // names this one excludes.
    showBox->addItem(tr("Only variables"), QStringLiteral("\"name\" NOT IN ('GHS', 'MHS', 'TFA')"));
    showBox->addItem(tr("Only toolfaces"), QStringLiteral("\"name\" IN ('GHS', 'MHS', 'TFA')"));
    showBox->insertSeparator(2);
    showBox->addItem(tr("All"));
    // Set before the connections below exist, so no refresh fires here; refresh runs once further
    // down.
    intervalBox->setCurrentIndex(0);
    showBox->setCurrentIndex(0);
    connect(intervalBox, &QComboBox::currentIndexChanged, this, &VarlogDlg::refresh);
    connect(showBox, &QComboBox::currentIndexChanged, this, &VarlogDlg::refresh);

    auto* rangeButton = new QToolButton(this);
    rangeButton->setText(QStringLiteral("..."));
    connect(rangeButton, &QToolButton::clicked, this, &VarlogDlg::chooseDateRange);
    auto* intervalRow = new QHBoxLayout;
    intervalRow->addWidget(intervalBox, 1);
    intervalRow->addWidget(rangeButton);

    auto* filter = new QGroupBox(tr("Filter"), this);
    auto* form = new QFormLayout(filter);
    form->addRow(tr("&Show:"), showBox);
    form->addRow(tr("Interval:"), intervalRow);

    // Runs before the view has the model, which is why refresh checks view->model() before
    // reserving the header width.
    refresh();

    view->setModel(model);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The time in full; the other columns share what is left.
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows as low as the header allows, so more of the log fits in the view.
    view->verticalHeader()->setDefaultSectionSize(view->verticalHeader()->minimumSectionSize());
    view->addAction(copyAction);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    reserveHeaderWidth(view);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* save = buttons->addButton(tr("&Save..."), QDialogButtonBox::ActionRole);
    connect(save, &QPushButton::clicked, this, &VarlogDlg::saveToFile);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter);
    layout->addWidget(view);
    layout->addWidget(buttons);
    setWindowTitle(tr("Decoder Log"));
    // At least 400 pixels wide, or wider when the layout's minimum needs it, with the height the
    // layout asks for.
    const auto openingSize = [this] { return QSize(std::max(400, minimumSizeHint().width()), sizeHint().height()); };
    resize(openingSize());
    fitToLanguage(this, openingSize);
}

VarlogDlg::~VarlogDlg() = default;

void VarlogDlg::refresh()
{
    QString sql = QStringLiteral("SELECT \"dt\", \"name\", \"newValue\", \"oldValue\" FROM \"varlog\"");
    // An SQL condition, or empty for "All".
    QString condition = showBox->currentData().toString();
    const QString span = intervalBox->currentData().toString();
    QVariantList values;
    // An empty span ("All") adds no time condition.
    if (!span.isEmpty()) {
        if (!condition.isEmpty())
            condition += QLatin1String(" AND ");
        if (span == kCustomSpan) {
            // The bounds are bound as text in kStoredTimeFormat, so BETWEEN compares strings the
            // way dt is stored, both ends included.
            condition += QLatin1String("\"dt\" BETWEEN ? AND ?");
            values << storedTime(from) << storedTime(to);
        } else {
            // The modifier is bound rather than pasted; DATETIME returns text in the stored
            // format, so >= compares like with like.
            condition += QLatin1String("\"dt\" >= DATETIME('NOW', 'localtime', ?)");
            values << span;
        }
    }
    if (!condition.isEmpty())
        sql += QLatin1String(" WHERE ") + condition;
    // Tool faces decoded in one second keep the order they were logged in.
    sql += QLatin1String(" ORDER BY \"dt\", \"id\"");

    // A statement that fails leaves the model empty; the log is only looked at.
    QSqlQuery query;
    if (query.prepare(sql)) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        query.exec();
    }
    model->setQuery(std::move(query));
    const QString headers[kColumns] = {tr("Date"), tr("Name"), tr("Current"), tr("Previous")};
    for (int column = 0; column < kColumns; ++column)
        model->setHeaderData(column, Qt::Horizontal, headers[column]);
    // Rows shown now may widen the time column, which the others share the rest with.
    if (view->model())
        reserveHeaderWidth(view);
}

// Found by item data, so the position of the separators does not matter.
int VarlogDlg::customIntervalIndex() const
{
    return intervalBox->findData(kCustomSpan);
}

void VarlogDlg::chooseDateRange()
{
    // Unset bounds default to today, from midnight to 23:59:59.
    const QDate today = QDate::currentDate();
    auto* dialog = new QDialog(this);
    dialog->setWindowTitle(tr("Date Range"));
    QDateTimeEdit* fromEdit = makeTimeEdit(from.isValid() ? from : QDateTime(today, QTime(0, 0)), dialog);
    QDateTimeEdit* toEdit = makeTimeEdit(to.isValid() ? to : QDateTime(today, QTime(23, 59, 59)), dialog);
    fromEdit->setObjectName(QStringLiteral("from"));
    toEdit->setObjectName(QStringLiteral("to"));
    auto* form = new QFormLayout;
    form->addRow(tr("&From:"), fromEdit);
    form->addRow(tr("&To:"), toEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    const auto range =
        modalAnswer(dialog, [&](const QDialog&) { return std::pair{fromEdit->dateTime(), toEdit->dateTime()}; });
    // An empty answer leaves the span and the filter as they were.
    if (!range)
        return;

    // A from later than to is kept as entered; BETWEEN then matches no row.
    from = range->first;
    to = range->second;
    // Already on Custom, setCurrentIndex would emit no change, so refresh is called directly;
    // otherwise the index change triggers it through the connection.
    const int custom = customIntervalIndex();
    if (intervalBox->currentIndex() == custom)
        refresh();
    else
        intervalBox->setCurrentIndex(custom);
}

void VarlogDlg::copySelection()
{
    QString text;
    // Only the first column of each selected row is asked for; each cell is read through data(),
    // so absent values copy as nullText.
    const QModelIndexList rows = view->selectionModel()->selectedRows(0);
    for (const QModelIndex& row : rows) {
        for (int column = 0; column < kColumns; ++column)
            text += model->index(row.row(), column).data().toString() + QLatin1Char('\t');
        text += QLatin1Char('\n');
    }
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void VarlogDlg::saveToFile()
{
    const QString fileName = askSaveFileName(this, tr("Save File"), QString(),
                                             tr("Text Files (*.txt);;All Files (*)"));
    // No name, no save.
    if (fileName.isEmpty())
        return;

    QString error;
    // Writes every row of the query, not only the selection or the rows fetched so far.
    if (writeWholeFile(fileName, storedRowsText(*model), &error, QIODevice::Text))
        return;
    // The operator must not take a log for saved that is not on disk.
    showWarning(this, tr("Save File"), tr("Cannot save the log to '%1': %2")
                                           .arg(QDir::toNativeSeparators(fileName), error));
}
