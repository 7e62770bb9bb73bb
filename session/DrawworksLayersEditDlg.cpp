/*
 * Implements the drawworks calibration dialog. The constructor reads the table from the settings
 * JSON into a two-column QStandardItemModel, shows it in an editable table view, and wires the
 * Reset, Save, Load, OK, Apply and Cancel controls. Apply and OK run checkedRows, which reads
 * every row back from the model and marks the cells that do not rise above the row before. A table
 * is applied only when it passes that check and has at least two rows: it then replaces m_layers
 * and is sent as settingsChanged. Load changes only the model's rows, while Save writes m_layers,
 * so an unapplied table is never saved.
 */
#include "session/DrawworksLayersEditDlg.h"

#include "base/EditableTableView.h"
#include "base/FileDialogs.h"
#include "base/MessageBoxes.h"
#include "base/OperatorFile.h"
#include "base/Theme.h"
#include "base/WholeFileWrite.h"
#include "base/WidgetHelpers.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <bit>

namespace depth::drawworks {

namespace {

// Model column indices. The template row, layerRow and checkedRows all rely on the counter being
// column 0 and the height column 1, the same order as the header labels.
enum Column { CounterColumn = 0, HeightColumn = 1 };

// A calibration is a few dozen lines; anything far larger is not one.
constexpr qint64 kMaxFileSize = 1 << 20;

// The Open and Save dialogs share this filter, with text files offered first and any file as the
// fallback.
QString fileFilter()
{
    return LayersEditDlg::tr("Text Files (*.txt);;All Files (*)");
}

QList<QStandardItem*> layerRow(const DrawworksLayer& layer)
{
    auto* counter = new QStandardItem;
    counter->setData(int(layer.counter), Qt::EditRole);
    auto* height = new QStandardItem;
    height->setData(layer.height, Qt::EditRole);
    return {counter, height};
}

// The background of a refused cell: a dark red on a dark theme and a pale red otherwise, so the
// mark stays readable under either palette.
QColor errorColor()
{
    return isDarkTheme().dark ? QColor(66, 26, 26) : QColor(255, 224, 224);
}

// The button takes its icon, text, tooltip and trigger from the action, so Save and Load behave
// the same however they are invoked.
QToolButton* toolButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    return button;
}

} // namespace

// m_layers is built from the settings before the body runs, because showLayers fills the model
// from it. The model starts with no rows and two columns.
LayersEditDlg::LayersEditDlg(QWidget* parent, const QJsonValue& settings)
    : QDialog(parent)
    , m_layers(DrawworksLayers::fromJson(settings))
    , counterField(new QLineEdit(this))
    , view(new EditableTableView(this))
    , model(new QStandardItemModel(0, 2, this))
{
    model->setHorizontalHeaderLabels({tr("Counter"), tr("Block Height")});
    // The prototype item holds a template row {0, 0.0} as its child, and templateCounter points at
    // that row's counter cell so that setCounter can change it later. After setItemPrototype the
    // model owns the prototype and, with it, the template row.
    auto* prototype = new QStandardItem;
    const QList<QStandardItem*> templateRow = layerRow({0, 0.0});
    templateCounter = templateRow[CounterColumn];
    prototype->appendRow(templateRow);
    model->setItemPrototype(prototype);
    // The model is filled before the view is attached, so the view's first layout already sees the
    // whole table.
    showLayers(m_layers.layers());
    view->setModel(model);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // The field only shows the live counter and changes only through setCounter. Reset does not
    // touch it: it asks the owner, through resetCounter, to reset the unit's counter.
    counterField->setReadOnly(true);
    auto* reset = new QPushButton(tr("Reset"), this);
    connect(reset, &QPushButton::clicked, this, &LayersEditDlg::resetCounter);

    auto* save = new QAction(QIcon::fromTheme(QStringLiteral("document-save-as")), tr("Save"), this);
    save->setToolTip(tr("Save to file..."));
    connect(save, &QAction::triggered, this, &LayersEditDlg::saveToFile);
    auto* load = new QAction(QIcon::fromTheme(QStringLiteral("document-open")), tr("Load"), this);
    load->setToolTip(tr("Load from file..."));
    connect(load, &QAction::triggered, this, &LayersEditDlg::loadFromFile);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    // OK closes the dialog only when apply accepts the table; a refused table keeps the dialog
    // open with its cells marked.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (apply())
            accept();
    });
    // Apply runs the same check but keeps the dialog open; the bool result is dropped here.
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &LayersEditDlg::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QToolButton* saveButton = toolButton(save, this);
    QToolButton* loadButton = toolButton(load, this);
    nameWidgets({{counterField, "counterField"}, {reset, "resetButton"}, {view, "layersView"},
                 {saveButton, "saveButton"}, {loadButton, "loadButton"}});

    auto* counterRow = new QHBoxLayout;
    counterRow->addWidget(new QLabel(tr("Counter"), this));
    counterRow->addWidget(counterField, 1);
    counterRow->addWidget(reset);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(saveButton);
    bottomRow->addWidget(loadButton);
    bottomRow->addWidget(buttons, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counterRow);
    layout->addWidget(view);
    layout->addLayout(bottomRow);
    setWindowTitle(tr("Calibrate Drawworks"));
}

void LayersEditDlg::setCounter(uint counter)
{
    // The field shows the unsigned reading, for example 4294967295, while the template row below
    // gets -1 for the same 32 bits.
    counterField->setText(QString::number(counter));
    // The unit's 32 bits as the signed count the table holds.
    templateCounter->setData(int(std::bit_cast<int32_t>(counter)), Qt::EditRole);
}

void LayersEditDlg::showLayers(const QList<DrawworksLayer>& layers)
{
    // Every row is replaced. Marks left by a refused check go with the old items, so a loaded or
    // initial table starts unmarked.
    model->removeRows(0, model->rowCount());
    for (const DrawworksLayer& layer : layers)
        model->appendRow(layerRow(layer));
}

std::optional<QList<DrawworksLayer>> LayersEditDlg::checkedRows()
{
    // Each row is compared with the row just before it, which is appended even when it was
    // refused. For counters 10, 5, 20, only the 5 is marked, because 20 is compared with 5 and
    // passes. An empty model gives an empty list rather than none, and apply then refuses it by
    // its size.
    QList<DrawworksLayer> rows;
    bool refused = false;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStandardItem* counter = model->item(row, CounterColumn);
        QStandardItem* height = model->item(row, HeightColumn);
        const DrawworksLayer layer{int32_t(counter->data(Qt::EditRole).toInt()), height->data(Qt::EditRole).toDouble()};
        // Old marks are cleared on every row first, so a corrected cell loses its red at the next
        // check.
        counter->setData(QVariant(), Qt::BackgroundRole);
        height->setData(QVariant(), Qt::BackgroundRole);
        if (!rows.isEmpty()) {
            if (layer.counter <= rows.back().counter) {
                counter->setBackground(errorColor());
                refused = true;
            }
            // The height test is written as "not greater" so that a NaN height is refused too,
            // since every comparison with NaN is false.
            if (!(layer.height > rows.back().height)) {
                height->setBackground(errorColor());
                refused = true;
            }
        }
        rows.append(layer);
    }
    return refused ? std::nullopt : std::optional(rows);
}

// A refused table leaves the applied one as it was, so that Save still
// writes a usable calibration.
bool LayersEditDlg::apply()
{
    // The selection is cleared so that marked cells show their background rather than the
    // selection highlight.
    view->clearSelection();
    const std::optional<QList<DrawworksLayer>> rows = checkedRows();
    if (!rows)
        return false;
    // Nothing to mark: said, or the old table would stay unseen.
    if (rows->size() < 2) {
        showWarning(this, windowTitle(), tr("A calibration needs at least two layers: add a row."));
        return false;
    }
    // This is the only place that changes m_layers. Its JSON form is emitted so the owner can
    // store it.
    m_layers = DrawworksLayers(*rows);
    emit settingsChanged(m_layers.toJson());
    return true;
}

void LayersEditDlg::loadFromFile()
{
    const QString fileName = askOpenFileName(this, tr("Open File"), QString(), fileFilter());
    // An empty name means the file dialog was cancelled, and nothing changes.
    if (fileName.isEmpty())
        return;
    QString error;
    const std::optional<QByteArray> text = OperatorFile::read(fileName, kMaxFileSize, &error);
    // A failed read skips parsing and keeps the error text from OperatorFile::read; a failed parse
    // fills the error from the parser. Either way, the warning names the file.
    const std::optional<QList<DrawworksLayer>> layers = text ? readDrawworksLayersFile(*text, &error) : std::nullopt;
    // A file that is not read whole leaves the table as it was.
    if (!layers) {
        showWarning(this, tr("Open File"), tr("Cannot read %1:\n%2").arg(fileName, error));
        return;
    }
    // The loaded rows are only shown: they are checked, and m_layers changes, only at the next
    // Apply or OK.
    showLayers(*layers);
}

void LayersEditDlg::saveToFile()
{
    const QString fileName = askSaveFileName(this, tr("Save File"), QString(), fileFilter());
    if (fileName.isEmpty())
        return;
    QString error;
    // Writes m_layers, not the view, so edits that were never applied are not saved.
    if (!writeWholeFile(fileName, drawworksLayersFileText(m_layers.layers()), &error))
        showWarning(this, tr("Save File"), tr("Cannot write %1:\n%2").arg(fileName, error));
}

} // namespace depth::drawworks
