/*
 * Builds the settings dialog of a test script: address, poll mode and interval, request, an
 * editable list of column names and a highlighted script editor. setConfig fills the widgets from
 * a ToolConfig and getConfig reads them back. Ok and Apply both emit the collected configuration
 * as CBOR through settingsChanged, and Ok then closes the dialog. The name list drives both the
 * highlighter's variables and which row actions are enabled. Window geometry and splitter position
 * are restored at construction and stored whenever the dialog ends.
 */
#include "testutil/ToolSettingsDlg.h"

#include "base/Settings.h"
#include "base/WindowGeometry.h"
#include "testutil/ModelRowMove.h"
#include "testutil/ScriptHighlighter.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSplitter>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace testutil {

namespace {

// Settings keys under which the dialog's geometry and the splitter state persist between sessions.
constexpr QByteArrayView setupGeometryKey = "gui/setup/geometry";
constexpr QByteArrayView splitterKey = "gui/setup/hs";
// The insert action is disabled once the list holds this many names.
constexpr int maxColumns = 1000;
// The largest interval the spin box accepts; in milliseconds it exceeds int, which periodMs
// clamps.
constexpr double maxIntervalSeconds = 99999999.0;
constexpr int scriptPointSize = 10;

QLabel* buddyLabel(const QString& text, QWidget* field, QWidget* parent)
{
    // The field is the label's buddy, so the ampersand mnemonic moves focus to it.
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

} // namespace

int ToolSettingsDlg::periodMs(double seconds)
{
    // Truncated as typed: 2.01 s is 2009.999… ms and gives 2009. Longer
    // intervals than the count holds keep the longest period it does.
    const double ms = std::trunc(seconds * 1000);
    // The negated test also catches NaN: zero or NaN gives 0.
    if (!(ms > 0))
        return 0;
    // e.g. 99999999 s is 99999999000 ms, which gives 2147483647.
    return ms >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(ms);
}

double ToolSettingsDlg::intervalSeconds(int ms)
{
    // e.g. 3000 ms shows as 3.00 s; the spin box raises a value below its range to the minimum.
    return ms / 1000.0;
}

ToolSettingsDlg::ToolSettingsDlg(const QCborValue& config, QWidget* parent)
    : QDialog(parent)
    , names(new QStringListModel(this))
{
    // The widgets must exist before the splitter state is restored and before setConfig fills
    // them.
    createForm();
    restoreSettings();
    setConfig(ToolConfig::fromCbor(config));
}

ToolSettingsDlg::~ToolSettingsDlg() = default;

void ToolSettingsDlg::createForm()
{
    setObjectName(QStringLiteral("ToolSettingsDlg"));
    setWindowTitle(tr("Properties"));
    // A default size, which restored geometry overrides.
    resize(618, 369);

    bb = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    bb->setObjectName(QStringLiteral("bb"));
    // clicked comes before accepted, so Ok emits settingsChanged before the dialog closes.
    connect(bb, &QDialogButtonBox::clicked, this, &ToolSettingsDlg::onButtonClicked);
    connect(bb, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(bb, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(createPollRow());
    layout->addLayout(createRequestRow());
    layout->addWidget(createSplitter(), 1);
    layout->addWidget(bb);

    // Tab order runs through the form from top to bottom.
    setTabOrder(eAddr, ePollMode);
    setTabOrder(ePollMode, ePollInterval);
    setTabOrder(ePollInterval, eReq);
    setTabOrder(eReq, tableView);
    setTabOrder(tableView, eExpr);
}

QLayout* ToolSettingsDlg::createPollRow()
{
    eAddr = new QLineEdit(this);
    eAddr->setObjectName(QStringLiteral("eAddr"));
    eAddr->setMaximumWidth(50);
    ePollMode = new QComboBox(this);
    ePollMode->setObjectName(QStringLiteral("ePollMode"));
    // The item data holds the mode value, so setConfig and getConfig work by value rather than by
    // position.
    ePollMode->addItem(tr("None"), int(ToolConfig::Listen));
    ePollMode->addItem(tr("Period"), int(ToolConfig::Period));
    ePollInterval = new QDoubleSpinBox(this);
    ePollInterval->setObjectName(QStringLiteral("ePollInterval"));
    ePollInterval->setDecimals(2);
    // What is shown is what is polled: no interval shorter than the shortest period.
    ePollInterval->setRange(ToolConfig::minPollMs / 1000.0, maxIntervalSeconds);
    ePollInterval->setSingleStep(0.1);
    ePollInterval->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);

    auto* row = new QHBoxLayout;
    row->addWidget(buddyLabel(tr("&Address:"), eAddr, this));
    row->addWidget(eAddr);
    row->addWidget(buddyLabel(tr("&Poll mode:"), ePollMode, this));
    row->addWidget(ePollMode);
    row->addWidget(buddyLabel(tr("&Interval:"), ePollInterval, this));
    row->addWidget(ePollInterval);
    row->addWidget(new QLabel(tr("sec"), this));
    row->addStretch();
    return row;
}

QLayout* ToolSettingsDlg::createRequestRow()
{
    eReq = new QLineEdit(this);
    eReq->setObjectName(QStringLiteral("eReq"));
    auto* row = new QHBoxLayout;
    row->addWidget(buddyLabel(tr("&Request:"), eReq, this));
    row->addWidget(eReq, 1);
    return row;
}

QSplitter* ToolSettingsDlg::createSplitter()
{
    hs = new QSplitter(Qt::Horizontal, this);
    hs->setObjectName(QStringLiteral("hs"));
    hs->addWidget(createColumnList());
    // The editor is created here, so it has to be built before it is added to the splitter.
    createScriptEditor();
    hs->addWidget(eExpr);
    return hs;
}

QWidget* ToolSettingsDlg::createColumnList()
{
    auto* panel = new QWidget(this);
    tableView = new QTableView(panel);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setModel(names);
    tableView->setMinimumHeight(100);
    tableView->horizontalHeader()->hide();
    tableView->horizontalHeader()->setStretchLastSection(true);
    tableView->verticalHeader()->hide();
    tableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tableView->setWordWrap(false);
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view's own actions serve as its context menu.
    tableView->setContextMenuPolicy(Qt::ActionsContextMenu);

    rowActions = std::make_unique<TableRowActions>(tableView);
    connect(rowActions->insert, &QAction::triggered, this, &ToolSettingsDlg::insertColumn);
    connect(rowActions->remove, &QAction::triggered, this, &ToolSettingsDlg::removeColumn);
    connect(rowActions->up, &QAction::triggered, this, &ToolSettingsDlg::moveColumnUp);
    connect(rowActions->down, &QAction::triggered, this, &ToolSettingsDlg::moveColumnDown);
    connect(tableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ToolSettingsDlg::updateRowActions);
    // The current row moves before a deleted row is gone: count again after.
    connect(names, &QAbstractItemModel::rowsRemoved, this, &ToolSettingsDlg::updateRowActions);
    // Inserted rows are empty: names appear by editing them.
    connect(names, &QAbstractItemModel::dataChanged, this, &ToolSettingsDlg::updateVariables);
    // Removing names or resetting the list through setStringList can change the set of names.
    connect(names, &QAbstractItemModel::rowsRemoved, this, &ToolSettingsDlg::updateVariables);
    connect(names, &QAbstractItemModel::modelReset, this, &ToolSettingsDlg::updateVariables);

    auto* rowPanel = new QWidget(panel);
    rowPanel->setObjectName(QStringLiteral("rowPanel"));
    auto* buttons = new QHBoxLayout(rowPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    rowActions->createButtons(buttons, rowPanel);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView, 1);
    layout->addWidget(rowPanel);
    return panel;
}

void ToolSettingsDlg::createScriptEditor()
{
    eExpr = new QPlainTextEdit(this);
    eExpr->setObjectName(QStringLiteral("eExpr"));
    eExpr->setLineWrapMode(QPlainTextEdit::NoWrap);
    setFixedPitchFont();
    // The highlighter gets its variables later, from updateVariables.
    highlighter = new ScriptHighlighter(eExpr->document());
}

void ToolSettingsDlg::setFixedPitchFont()
{
    // "Courier" is only a wish on most systems: the font configuration may
    // substitute a proportional face, which would misalign the script.
    QFont courier(QStringLiteral("Courier"), scriptPointSize);
    courier.setStyleHint(QFont::TypeWriter);
    eExpr->setFont(courier);
    // QFontInfo reports the face that was actually matched, not the one requested.
    if (QFontInfo(eExpr->font()).fixedPitch())
        return;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(scriptPointSize);
    eExpr->setFont(fixed);
}

void ToolSettingsDlg::setConfig(const ToolConfig& config)
{
    eAddr->setText(QString::fromUtf8(config.addr));
    eReq->setText(QString::fromUtf8(config.request));
    // findData gives -1 for an unknown mode, which leaves no item current; getConfig then reads
    // that as 0, Listen.
    ePollMode->setCurrentIndex(ePollMode->findData(config.poll_mode));
    ePollInterval->setValue(intervalSeconds(config.poll_ms));
    // The names first, so that the script is coloured once, with them.
    names->setStringList(config.columnNames());
    updateVariables();
    eExpr->setPlainText(QString::fromUtf8(config.expr));
}

void ToolSettingsDlg::getConfig(ToolConfig& config) const
{
    config.addr = eAddr->text().toUtf8();
    config.request = eReq->text().toUtf8();
    config.poll_mode = ePollMode->currentIndex() < 0 ? 0 : ePollMode->currentData().toInt();
    // e.g. 2.5 s becomes 2500 ms.
    config.poll_ms = periodMs(ePollInterval->value());
    config.expr = eExpr->toPlainText().toUtf8();
    config.setColumnNames(names->stringList());
}

void ToolSettingsDlg::onButtonClicked(QAbstractButton* button)
{
    // The box itself accepts on Ok and rejects on Cancel.
    const QDialogButtonBox::StandardButton which = bb->standardButton(button);
    if (which != QDialogButtonBox::Ok && which != QDialogButtonBox::Apply)
        return;
    // A fresh configuration filled only from the form, so every field comes from the widgets.
    ToolConfig config;
    getConfig(config);
    emit settingsChanged(config.toCbor());
}

int ToolSettingsDlg::currentColumn() const
{
    // -1 when no row is current.
    return tableView->currentIndex().row();
}

void ToolSettingsDlg::selectColumn(int row)
{
    tableView->selectionModel()->setCurrentIndex(names->index(row),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ToolSettingsDlg::insertColumn()
{
    // With no current row, the new name goes in at the top, row 0.
    const int row = currentColumn() + 1;
    // Making the new empty row current moves the current row, which refreshes the row actions.
    if (names->insertRows(row, 1))
        selectColumn(row);
}

void ToolSettingsDlg::removeColumn()
{
    const int row = currentColumn();
    // The removal fires rowsRemoved, which refreshes both the actions and the highlighted names.
    if (row >= 0)
        names->removeRows(row, 1);
}

void ToolSettingsDlg::moveColumnUp()
{
    const int row = currentColumn();
    // The selection follows the name only when the move succeeded.
    if (row > 0 && moveModelRows(names, row, row - 1, 1))
        selectColumn(row - 1);
}

void ToolSettingsDlg::moveColumnDown()
{
    const int row = currentColumn();
    if (row >= 0 && moveModelRows(names, row, row + 1, 1))
        selectColumn(row + 1);
}

void ToolSettingsDlg::updateRowActions()
{
    const int row = currentColumn();
    const int count = names->rowCount();
    // e.g. once there are 1000 names, insert is disabled.
    rowActions->insert->setEnabled(row >= -1 && count < maxColumns);
    rowActions->remove->setEnabled(row >= 0);
    rowActions->up->setEnabled(row >= 1);
    // e.g. with 3 names, down is enabled only on rows 0 and 1.
    rowActions->down->setEnabled(row >= 0 && row < count - 1);
}

void ToolSettingsDlg::updateVariables()
{
    // Colouring depends on the set of names only: a move changes nothing.
    const QStringList current = names->stringList();
    // A set ignores order and duplicates, so reordering names or adding a duplicate skips
    // rehighlighting.
    QSet<QString> shown(current.begin(), current.end());
    if (shown == highlightedNames)
        return;
    highlightedNames = std::move(shown);
    highlighter->setVariables(current);
    // Recolours the existing text at once with the new names.
    highlighter->rehighlight();
}

void ToolSettingsDlg::done(int result)
{
    // Ok, Cancel, Escape and the window frame all end here.
    storeSettings();
    QDialog::done(result);
}

void ToolSettingsDlg::restoreSettings()
{
    restoreWithinScreen(this, settingValue(setupGeometryKey).toByteArray());
    // An empty or invalid stored state leaves the splitter as it was laid out.
    hs->restoreState(settingValue(splitterKey).toByteArray());
}

void ToolSettingsDlg::storeSettings()
{
    // Stored on every close, whichever button or key ended the dialog.
    setSettingValue(setupGeometryKey, saveGeometry());
    setSettingValue(splitterKey, hs->saveState());
}

} // namespace testutil
