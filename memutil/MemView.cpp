/*
 * A dialog with one tab per shown file, keyed by tab title, which is the file name. showFile
 * decodes the file's records from the shared model and shows them either as a read-only table, or
 * as a centred label when the file could not be decoded. It reuses the tab's widget when the kind
 * matches and replaces it otherwise. A label stores its decode outcome in a property so a language
 * change can rewrite its text. The dialog's geometry is restored on each show and stored under a
 * settings key on close.
 */
#include "memutil/MemView.h"

#include "base/Settings.h"
#include "base/WindowGeometry.h"
#include "memutil/DownholeMemory.h"
#include "memutil/records/RecordTable.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace memutil {

namespace {

constexpr QByteArrayView geometryKey = "gui/memView";
// The name of the dynamic property that holds the decode outcome on a label tab.
constexpr const char* outcomeProperty = "undecoded";

int stampColumnWidth(const QFontMetrics& metrics)
{
    // The width of a date-and-time stamp written with the widest digits, plus 20% room. For
    // example, 150 pixels of text gives 180.
    return int(std::lround(metrics.horizontalAdvance(QStringLiteral("99/99/9999 99:99:99")) * 1.2));
}

} // namespace

MemView::MemView(std::shared_ptr<DownholeMemory> memory, QWidget* parent)
    : QDialog(parent)
    , memory(std::move(memory))
    , tabWidget(new QTabWidget(this))
    , dateWidth(stampColumnWidth(fontMetrics()))
{
    setObjectName(QStringLiteral("MemView"));
    setWindowTitle(tr("Memory Viewer"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabWidget);
}

void MemView::showFile(std::string_view fileName)
{
    const DownholeMemory::Item* item = memory->findItem(fileName);
    if (!item)
        return;
    const QString name = QString::fromUtf8(fileName.data(), qsizetype(fileName.size()));
    // Finding the tab by its title means a file shown again updates its own tab rather than adding
    // a second one.
    const int tab = tabOf(name);
    QWidget* current = tab >= 0 ? tabWidget->widget(tab) : nullptr;
    DecodedRecords decoded = decodeRecords(*item);
    QWidget* shown = decoded.outcome == DecodedRecords::Outcome::Decoded
        ? tableWidget(current, name,
                      std::make_unique<RecordTableModel>(std::move(decoded.columns), std::move(decoded.rows)))
        : undecodedWidget(current, decoded.outcome);
    // When the widget kind matches, it was updated in place and the tab stays. Otherwise the old
    // widget is removed and deleted, and the new one goes in at the same position, or at the end
    // for a new file. For example, a file shown as a label at tab 2 that now decodes gets a table
    // at tab 2.
    if (shown != current) {
        const int index = tab >= 0 ? tab : tabWidget->count();
        if (tab >= 0)
            tabWidget->removeTab(tab);
        delete current;
        tabWidget->insertTab(index, shown, name);
    }
    tabWidget->setCurrentWidget(shown);
}

int MemView::tabOf(const QString& name) const
{
    for (int i = 0; i < tabWidget->count(); ++i)
        if (tabWidget->tabText(i) == name)
            return i;
    return -1;
}

// The label keeps why the file was not decoded, to tell it again in another language.
QWidget* MemView::undecodedWidget(QWidget* current, DecodedRecords::Outcome outcome)
{
    auto* label = qobject_cast<QLabel*>(current);
    if (!label) {
        label = new QLabel;
        label->setAlignment(Qt::AlignCenter);
    }
    label->setProperty(outcomeProperty, int(outcome));
    label->setText(undecodedText(outcome));
    return label;
}

QWidget* MemView::tableWidget(QWidget* current, const QString& name, std::unique_ptr<QAbstractItemModel> model)
{
    auto* view = qobject_cast<QTableView*>(current);
    if (!view) {
        view = new QTableView;
        view->verticalHeader()->hide();
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Only names containing Evnt stretch the last column; this is decided once, when the view
        // is created.
        view->horizontalHeader()->setStretchLastSection(name.contains(QStringLiteral("Evnt")));
    }
    // The table before goes with its view's new one: a viewer left open
    // while files are shown again keeps one table per tab.
    QAbstractItemModel* previous = view->model();
    QItemSelectionModel* previousSelection = view->selectionModel();
    model->setParent(view);
    view->setModel(model.release());
    // setModel creates a new selection model but does not delete the old one, so it is deleted
    // here. The old table is deleted only if this view was its parent.
    delete previousSelection;
    if (previous && previous->parent() == view)
        delete previous;
    // Column 1 gets the stamp width, and files whose name contains Temp get twice that for column
    // 2.
    view->setColumnWidth(1, dateWidth);
    if (name.contains(QStringLiteral("Temp")))
        view->setColumnWidth(2, 2 * dateWidth);
    return view;
}

// The records' columns and texts are the files' own and stay as they are.
void MemView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Memory Viewer"));
        for (int i = 0; i < tabWidget->count(); ++i)
            if (auto* label = qobject_cast<QLabel*>(tabWidget->widget(i)))
                label->setText(undecodedText(DecodedRecords::Outcome(label->property(outcomeProperty).toInt())));
    }
    QDialog::changeEvent(event);
}

void MemView::showEvent(QShowEvent* event)
{
    // Reapplies the stored geometry on every show, with 900 by 600 passed as the default size.
    restoreOrFitGeometry(this, settingValue(geometryKey).toByteArray(), QSize(900, 600));
    QDialog::showEvent(event);
}

void MemView::closeEvent(QCloseEvent* event)
{
    // Stored on close, so the size and position the user chose come back next time.
    setSettingValue(geometryKey, saveGeometry());
    QDialog::closeEvent(event);
}

} // namespace memutil
