/*
 * Edits the current well's bit runs: a list of table br rows, filtered to the well and sorted by
 * run number, beside a form mapped to the selected row. Model and mapper both submit by hand, so
 * edits sit in the editors, then the model, until Apply writes them to the file; Cancel reverts
 * both. The mode decides in updateUi which widgets are enabled, and previousMode tells apply
 * whether the edit was a new run. Since saving re-sorts the list and a modal message may let it be
 * read again, rows are found afresh by their brId after each save or question.
 */
#include "project/gui/BitrunEditDlg.h"

#include "base/CalendarClock.h"
#include "base/MessageBoxes.h"
#include "base/WidgetHelpers.h"
#include "downhole/ToolRegistry.h"
#include "project/MwdBitruns.h"
#include "project/MwdDatabase.h"
#include "project/gui/MyComboEnumDelegate.h"
#include "base/NullableDateTimeEdit.h"
#include "project/WellData.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDataWidgetMapper>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The texts of the form, in a translation context of their own.
struct BitrunEditDlgClass {
    Q_DECLARE_TR_FUNCTIONS(BitrunEditDlgClass)
};

// Two decimals from 0 to 999.9; the form's three distance-to-bit editors share it.
QDoubleSpinBox* distanceBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setDecimals(2);
    box->setRange(0, 999.9);
    return box;
}

// Hands the group's new form layout back through form, so the caller fills it before making the
// next group.
QGroupBox* formGroup(const QString& title, QFormLayout*& form, QWidget* parent)
{
    auto* group = new QGroupBox(title, parent);
    form = new QFormLayout(group);
    return group;
}

} // namespace

// Uses the default database connection; both icons are made once here and handed out by data().
BitrunEditDlg::BitrunsModel::BitrunsModel(QObject* parent)
    : QSqlTableModel(parent, QSqlDatabase::database())
    , activeIcon(QIcon(QStringLiteral(":icons/tbl-record-flag.png")))
    , emptyIcon(QIcon(QStringLiteral(":icons/empty16x16.png")))
{
}

BitrunEditDlg::BitrunsModel::~BitrunsModel() = default;

// In the number column the active run's row gets the flag and every other row an empty icon;
// activeRow -1 flags none.
QVariant BitrunEditDlg::BitrunsModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DecorationRole && index.column() == numberColumn)
        return index.row() == activeRow ? activeIcon : emptyIcon;
    return QSqlTableModel::data(index, role);
}

// Widgets exist before the combos are filled and the edit button added, the model before the
// mapper maps onto it, both before signals connect. With no active run among the rows, the last
// row, highest run number, is selected and made active.
BitrunEditDlg::BitrunEditDlg(QWidget* parent)
    : ProjectRowsDialog(parent)
    , runs(MwdBitruns::instance())
    , clock(systemCalendarClock())
{
    buildForm();
    for (const auto& [id, name] : WellData::northReferences())
        dpAzmType->addItem(name, id);
    for (const auto& [kind, name] : tool::resistivityToolKinds())
        rpModel->addItem(name, kind);
    editButton = buttonBox->addButton(tr("&Edit"), QDialogButtonBox::ActionRole);
    setUpModel();
    setUpMapper();
    connectForm();
    m_mode = Browse;
    model()->numberColumn = model()->fieldIndex(QStringLiteral("brNo"));
    updateUi();
    tvBitruns->clearSelection();
    if (model()->activeRow == -1) {
        selectRow(model()->rowCount() - 1);
        makeActive();
    } else {
        selectRow(model()->activeRow);
    }
    adjustSize();
}

BitrunEditDlg::~BitrunEditDlg() = default;

// The clock also dates new runs in addRun, so the editors and new runs share one source of the
// current time.
void BitrunEditDlg::setCalendarClock(std::shared_ptr<const CalendarClock> calendar)
{
    clock = std::move(calendar);
    eBegDate->setCalendarClock(clock);
    eEndDate->setCalendarClock(clock);
}

// The title names the mode in the language of the texts.
void BitrunEditDlg::changeEvent(QEvent* event)
{
    // updateUi uses the edit button; the check skips a language change that arrives before the
    // constructor has added it.
    if (event->type() == QEvent::LanguageChange && editButton)
        updateUi();
    ProjectRowsDialog::changeEvent(event);
}

BitrunEditDlg::BitrunsModel* BitrunEditDlg::model() const
{
    // setUpModel installs a BitrunsModel as the row model, so the cast holds once it has run;
    // updateUi and updateSelectButton test for null before that.
    return static_cast<BitrunsModel*>(rowModel());
}

void BitrunEditDlg::buildForm()
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/edit-bitrun.ico")));
    resize(691, 427);

    auto* listGroup = new QGroupBox(BitrunEditDlgClass::tr("Bitruns"), this);
    listGroup->setMinimumWidth(200);
    tvBitruns = rowListView(listGroup);
    tvBitruns->verticalHeader()->hide();
    bAdd = rowActionButton(":/icons/tbl-record-add.png", BitrunEditDlgClass::tr("Create new Run"), listGroup);
    bDel = rowActionButton(":/icons/tbl-record-del.png", BitrunEditDlgClass::tr("Delete Run"), listGroup);
    bSelect = rowActionButton(":/icons/tbl-record-set-active.png", BitrunEditDlgClass::tr("Make active"), listGroup);
    layOutRowList(listGroup, tvBitruns, {bAdd, bDel, bSelect});

    QFormLayout* form = nullptr;
    gbDetails = formGroup(BitrunEditDlgClass::tr("Details"), form, this);
    eNo = new QSpinBox(gbDetails);
    // Every number the column holds, so that editing a run never renumbers it.
    eNo->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    eName = new QLineEdit(gbDetails);
    eBegDate = new NullableDateTimeEdit(gbDetails);
    eEndDate = new NullableDateTimeEdit(gbDetails);
    eComment = new QPlainTextEdit(gbDetails);
    form->addRow(BitrunEditDlgClass::tr("Run number"), eNo);
    form->addRow(BitrunEditDlgClass::tr("Name"), eName);
    form->addRow(BitrunEditDlgClass::tr("Start Date"), eBegDate);
    form->addRow(BitrunEditDlgClass::tr("End Date"), eEndDate);
    form->addRow(eComment);

    gbDp = formGroup(BitrunEditDlgClass::tr("Directional Probe"), form, this);
    dpSerial = new QLineEdit(gbDp);
    dpToBit = distanceBox(gbDp);
    dpDao = new QDoubleSpinBox(gbDp);
    dpDao->setDecimals(2);
    dpDao->setRange(0, 359.9);
    dpDao->setToolTip(BitrunEditDlgClass::tr("Drilling Assembly Offset (<b>DAO</b>)"));
    dpAzmType = new QComboBox(gbDp);
    auto* daoLabel = new QLabel(BitrunEditDlgClass::tr("DAO"), gbDp);
    daoLabel->setToolTip(BitrunEditDlgClass::tr("Drilling Assembly Offset"));
    form->addRow(BitrunEditDlgClass::tr("Serial Number"), dpSerial);
    form->addRow(BitrunEditDlgClass::tr("Distance to bit"), dpToBit);
    form->addRow(daoLabel, dpDao);
    form->addRow(BitrunEditDlgClass::tr("Tool Azimuth"), dpAzmType);

    gbGp = formGroup(BitrunEditDlgClass::tr("Gamma-Ray Probe"), form, this);
    gpSerial = new QLineEdit(gbGp);
    gpToBit = distanceBox(gbGp);
    form->addRow(BitrunEditDlgClass::tr("Serial Number"), gpSerial);
    form->addRow(BitrunEditDlgClass::tr("Distance to bit"), gpToBit);

    gbRp = formGroup(BitrunEditDlgClass::tr("Resistivity Probe"), form, this);
    rpSerial = new QLineEdit(gbRp);
    rpModel = new QComboBox(gbRp);
    rpToBitA = distanceBox(gbRp);
    form->addRow(BitrunEditDlgClass::tr("Serial Number"), rpSerial);
    form->addRow(BitrunEditDlgClass::tr("Model"), rpModel);
    form->addRow(BitrunEditDlgClass::tr("Distance to bit"), rpToBitA);

    // Only Apply and Cancel here; the constructor adds the Edit button, and updateUi shows one
    // side or the other.
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);

    auto* probes = new QVBoxLayout;
    probes->addWidget(gbDp);
    probes->addWidget(gbGp);
    probes->addWidget(gbRp);
    probes->addStretch();
    auto* grid = new QGridLayout(this);
    grid->addWidget(listGroup, 0, 0, 2, 1);
    grid->addWidget(gbDetails, 0, 1);
    grid->addLayout(probes, 0, 2);
    grid->addWidget(buttonBox, 1, 1, 1, 2);

    nameWidgets({
        {tvBitruns, "tvBitruns"},
        {bAdd, "bAdd"},
        {bDel, "bDel"},
        {bSelect, "bSelect"},
        {gbDetails, "gbDetails"},
        {eNo, "eNo"},
        {eName, "eName"},
        {eBegDate, "eBegDate"},
        {eEndDate, "eEndDate"},
        {eComment, "eComment"},
        {gbDp, "gbDp"},
        {dpSerial, "dpSerial"},
        {dpToBit, "dpToBit"},
        {dpDao, "dpDao"},
        {dpAzmType, "dpAzmType"},
        {gbGp, "gbGp"},
        {gpSerial, "gpSerial"},
        {gpToBit, "gpToBit"},
        {gbRp, "gbRp"},
        {rpSerial, "rpSerial"},
        {rpModel, "rpModel"},
        {rpToBitA, "rpToBitA"},
        {buttonBox, "buttonBox"},
    });

}

void BitrunEditDlg::setUpModel()
{
    auto* runsModel = new BitrunsModel(this);
    setRowModel(runsModel, new QDataWidgetMapper(this));
    // Manual submit keeps edits in the model until apply or deleteRun calls submitAll, and lets
    // revertAll drop them.
    runsModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    runsModel->setTable(QStringLiteral("br"));
    // Only rows whose wlId is the id of runs->parent().
    runsModel->setFilter(QStringLiteral("wlId=%1").arg(runs->parent()->id()));
    // Ascending by run number, which addRun relies on when it reads the last row for the highest
    // number.
    runsModel->setSort(runsModel->fieldIndex(QStringLiteral("brNo")), Qt::AscendingOrder);
    runsModel->select();
    // QSqlTableModel may fetch lazily; rowOfRun, rowAfterSave and addRun scan up to rowCount, so
    // every row is read first, as after each later save.
    fetchAllRows();
    runsModel->setHeaderData(runsModel->fieldIndex(QStringLiteral("brNo")), Qt::Horizontal, QStringLiteral("#"));
    runsModel->setHeaderData(runsModel->fieldIndex(QStringLiteral("brName")), Qt::Horizontal, tr("Name"));

    attachRowList(tvBitruns);
    const QSqlRecord columns = runsModel->record();
    for (int column = 0; column < columns.count(); ++column) {
        const QString name = columns.fieldName(column);
        tvBitruns->setColumnHidden(column, name != QLatin1String("brNo") && name != QLatin1String("brName"));
    }
    tvBitruns->resizeColumnsToContents();
    tvBitruns->resizeRowsToContents();
}

void BitrunEditDlg::setUpMapper()
{
    QDataWidgetMapper* mapper = rowMapper();
    mapper->setModel(model());
    mapper->setItemDelegate(new MyComboEnumDelegate(mapper));
    // Editor changes reach the model only when apply calls submit(); revert() puts the model's
    // values back.
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    const auto map = [&](QWidget* editor, const char* column) {
        mapper->addMapping(editor, model()->fieldIndex(QLatin1String(column)));
    };
    map(eNo, "brNo");
    map(eName, "brName");
    map(eComment, "brComment");
    map(eBegDate, "brBegDate");
    map(eEndDate, "brEndDate");
    map(dpSerial, "dpSerial");
    map(dpToBit, "dpDistance");
    map(dpDao, "dpDAO");
    map(dpAzmType, "dpAzmType");
    map(gpSerial, "gpSerial");
    map(gpToBit, "gpDistance");
    map(rpSerial, "rpSerial");
    map(rpModel, "rpModel");
    map(rpToBitA, "rpDistA");
}

void BitrunEditDlg::connectForm()
{
    connect(bAdd, &QToolButton::clicked, this, &BitrunEditDlg::addRun);
    connect(bDel, &QToolButton::clicked, this, &BitrunEditDlg::deleteRun);
    connect(bSelect, &QToolButton::clicked, this, &BitrunEditDlg::makeActive);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &BitrunEditDlg::onButtonClicked);
    connect(model(), &QSqlTableModel::primeInsert, this, &BitrunEditDlg::primeInsert);
    connect(model(), &QSqlTableModel::rowsInserted, this, [this](const QModelIndex&, int first) { onRowsInserted(first); });
    connect(rowMapper(), &QDataWidgetMapper::currentIndexChanged, this, &BitrunEditDlg::updateSelectButton);
}

void BitrunEditDlg::updateUi()
{
    // In Edit the form groups are on and the list, add and delete off, so the shown row cannot
    // change under an edit.
    const bool editing = m_mode == Edit;
    for (QGroupBox* group : {gbDetails, gbDp, gbGp, gbRp})
        group->setEnabled(editing);
    tvBitruns->setEnabled(!editing);
    bAdd->setEnabled(!editing);
    // Deleting needs more than one run, so the last remaining run cannot be removed.
    bDel->setEnabled(!editing && model() && model()->rowCount() > 1);
    editButton->setVisible(!editing);
    buttonBox->button(QDialogButtonBox::Apply)->setVisible(editing);
    buttonBox->button(QDialogButtonBox::Cancel)->setVisible(editing);
    setWindowTitle(tr("Bitruns") + (editing ? tr(" (Edit)") : tr(" (Read Only)")));
    if (model())
        model()->activeRow = rowOfRun(runs->currentId());
    updateSelectButton();
}

// The active run is active already; a run is made active only from the list.
void BitrunEditDlg::updateSelectButton()
{
    const int row = rowMapper() ? rowMapper()->currentIndex() : -1;
    // Example: activeRow 2 and the form on row 2 disable it; moving to row 3 enables it.
    bSelect->setEnabled(m_mode != Edit && model() && row != model()->activeRow);
}

void BitrunEditDlg::returnToBrowse()
{
    // previousMode records the mode being left, so a later apply sees Edit rather than NewRun.
    endEdit();
    previousMode = m_mode;
    m_mode = Browse;
    updateUi();
}

void BitrunEditDlg::onButtonClicked(QAbstractButton* button)
{
    // The edit button only acts in Browse; previousMode Browse marks an existing run, so apply
    // will not offer it as active.
    if (button == editButton) {
        if (m_mode == Browse) {
            previousMode = Browse;
            m_mode = Edit;
            updateUi();
            beginEdit();
        }
        return;
    }
    switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Cancel:
        cancelEdit();
        break;
    case QDialogButtonBox::Apply:
        apply();
        break;
    default:
        break;
    }
}

void BitrunEditDlg::cancelEdit()
{
    if (!onOpenProject())
        return;
    // The mapper reverts first so the editors take the model's values, then revertAll drops
    // unsaved model changes, including an inserted row not yet saved.
    rowMapper()->revert();
    model()->revertAll();
    // When the revert leaves no current row, the last run is selected.
    if (currentRow() < 0)
        selectRow(model()->rowCount() - 1);
    if (m_mode != Browse)
        returnToBrowse();
}

bool BitrunEditDlg::apply(bool keepRefusedEdit)
{
    if (!onOpenProject())
        return false;
    // The id is taken before submitting: a new run has none yet, and a saved row may move when the
    // list re-sorts.
    const int row = currentRow();
    const QVariant editedId = runIdAt(row);
    const QString failure = tr("<b>Could not update changes</b><br>");
    bool saved = false;
    // Two steps: submit() writes the editors into the model, submitAll() the model into the file;
    // either refusal is shown and, unless keepRefusedEdit, reverted.
    if (!rowMapper()->submit()) {
        // Refused as the window closes, the edit stays in the editors, and in Edit mode,
        // for the step that closed it.
        if (!showDatabaseError(failure + tr("Input data is invalid")) || keepRefusedEdit)
            return false;
        model()->revertAll();
    } else if (!model()->submitAll()) {
        if (!showDatabaseError(failure + rowModelError()))
            return false;
        // The edit stays in the model, and in Edit mode, for a save once there is room.
        if (keepRefusedEdit)
            return false;
        model()->revertAll();
    } else {
        saved = true;
    }
    // submitAll reads the table again on success, so every row is fetched once more before the
    // search by id.
    fetchAllRows();
    // Saving sorts the rows again: the edited run is found by its id.
    int shown = rowAfterSave(saved, editedId, row);
    // A run just created through addRun is offered as active; onRowsInserted left previousMode at
    // NewRun.
    if (saved && previousMode == NewRun) {
        const QVariant shownId = runIdAt(shown);
        // When offerAsActive returns false, apply stops here with saved, leaving selection and
        // mode untouched.
        if (!offerAsActive(shownId.toInt()))
            return saved;
        // Whatever the answer, the list may have been read again meanwhile.
        shown = shownId.isNull() ? -1 : rowOfRun(shownId.toInt());
    }
    selectRow(shown);
    runs->reload(runIdAt(shown).toInt());
    if (m_mode != Browse)
        returnToBrowse();
    emit bitrunChanged();
    return saved;
}

bool BitrunEditDlg::offerAsActive(int runId)
{
    // Yes is the default; the run is found again by id only after the modal question.
    const QMessageBox::StandardButton answer = askQuestion(
        this, tr("Question"), tr("Install the new Run as active?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // NoButton or a project no longer open makes apply stop; a plain No returns true and changes
    // nothing.
    if (answer == QMessageBox::NoButton || !onOpenProject())
        return false;
    if (answer != QMessageBox::Yes)
        return true;
    // Found again after the question, by its id.
    const int row = rowOfRun(runId);
    if (row < 0) {
        if (!showDatabaseError(runGoneText()))
            return false;
    } else {
        selectRow(row);
        makeActive();
    }
    return true;
}

void BitrunEditDlg::addRun()
{
    if (!onOpenProject())
        return;
    const int row = currentRow();
    // The selected run's record is the template, so a new run copies its probe settings; only key,
    // number, name and dates are replaced.
    newRunTemplate = row >= 0 ? model()->record(row) : QSqlRecord();
    // Without a selected run there is nothing to copy: a run needs its well.
    if (!newRunTemplate.isEmpty()) {
        fetchAllRows();
        // The list is sorted by brNo, so the last row holds the highest: numbers 1, 2 and 5 give 6
        // and the name Run #6.
        const int number = model()->record(model()->rowCount() - 1).value(QStringLiteral("brNo")).toInt() + 1;
        const QDateTime now = clock->now();
        newRunTemplate.setNull(QStringLiteral("brId"));
        newRunTemplate.setValue(QStringLiteral("brNo"), number);
        newRunTemplate.setValue(QStringLiteral("brName"), tr("Run #%1").arg(number));
        newRunTemplate.setValue(QStringLiteral("brBegDate"), now);
        newRunTemplate.setValue(QStringLiteral("brEndDate"), now);
        // Set before insertRow, whose primeInsert and rowsInserted signals check for NewRun while
        // it runs.
        m_mode = NewRun;
        if (!model()->insertRow(model()->rowCount())) {
            if (!showDatabaseError(tr("<b>Could not insert row</b><br>") + rowModelError()))
                return;
            newRunTemplate.clear();
            if (m_mode != Browse)
                returnToBrowse();
        }
    }
    emit bitrunChanged();
}

void BitrunEditDlg::primeInsert(int, QSqlRecord& record)
{
    if (m_mode != NewRun || newRunTemplate.isEmpty())
        return;
    // Every column of the template goes into the row but the key, which the file assigns.
    for (int field = 0; field < newRunTemplate.count(); ++field) {
        record.setValue(field, newRunTemplate.value(field));
        // Not generated for brId, so the insert leaves the key out.
        record.setGenerated(field, newRunTemplate.fieldName(field) != QLatin1String("brId"));
    }
    newRunTemplate.clear();
}

void BitrunEditDlg::onRowsInserted(int first)
{
    if (m_mode != NewRun)
        return;
    // The new row becomes current and the form opens on it; previousMode keeps NewRun for apply.
    selectRow(first);
    if (m_mode != Edit) {
        previousMode = m_mode;
        m_mode = Edit;
        updateUi();
        beginEdit();
    }
}

void BitrunEditDlg::deleteRun()
{
    if (!onOpenProject())
        return;
    m_mode = Deleting;
    const QVariant runId = runIdAt(currentRow());
    // A row without an id is answered No without asking; No is also the default button.
    const QMessageBox::StandardButton answer =
        runId.isNull() ? QMessageBox::No
                       : askQuestion(this, tr("Delete Run"), tr("All data will be lost. Are you sure to continue?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::NoButton)
        return;
    if (answer == QMessageBox::Yes) {
        if (!onOpenProject())
            return;
        // The run asked about, wherever the list has it now.
        const int row = rowOfRun(runId.toInt());
        const QString failure = tr("<b>Could not delete row</b><br>");
        if (row < 0) {
            if (!showDatabaseError(runGoneText()))
                return;
        } else if (runId.toInt() == runs->currentId()) {
            if (!showDatabaseError(tr("<b>You can not delete an active Run</b>")))
                return;
        } else if (!model()->removeRow(row)) {
            if (!showDatabaseError(failure + rowModelError()))
                return;
        } else {
            // removeRow only marks the row; submitAll deletes it from the file.
            const bool removed = model()->submitAll();
            if (!removed) {
                if (!showDatabaseError(failure + rowModelError()))
                    return;
                // The run is still in the file: show it again.
                model()->revertAll();
            }
            fetchAllRows();
            runs->prune();
            // Kept, the run is found by its id after the message.
            selectRow(removed ? std::max(row - 1, 0) : rowOfRun(runId.toInt()));
        }
    }
    if (m_mode != Browse)
        returnToBrowse();
    emit bitrunChanged();
}

void BitrunEditDlg::makeActive()
{
    if (!onOpenProject())
        return;
    const QVariant runId = runIdAt(currentRow());
    // A row without an id, or no row, has nothing to activate.
    if (runId.isNull())
        return;
    // A refusal is shown with the database's last error; unless the message call returns false the
    // list is still refreshed.
    if (!runs->setCurrent(runId.toInt())
        && !showDatabaseError(tr("<b>Could not make the run active</b><br>") + MwdDatabase::instance()->lastError()))
        return;
    updateUi();
    // The view is reset so every row repaints its flag for the new activeRow.
    tvBitruns->reset();
    // Found again after the message, by its id.
    selectRow(rowOfRun(runId.toInt()));
    updateSelectButton();
}

bool BitrunEditDlg::saveHeldEdit()
{
    // Keeps a refused edit in the editors and model instead of reverting it; true only when saved.
    return apply(true);
}

QString BitrunEditDlg::runGoneText()
{
    return tr("<b>The run is no longer in the list</b><br>Nothing was changed.");
}

int BitrunEditDlg::rowOfRun(int brId) const
{
    // A linear scan; rows with a null id, such as an inserted row not yet saved, never match, and
    // -1 means not found.
    const int column = model()->fieldIndex(QStringLiteral("brId"));
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QVariant id = model()->index(row, column).data();
        if (!id.isNull() && id.toInt() == brId)
            return row;
    }
    return -1;
}

QVariant BitrunEditDlg::runIdAt(int row) const
{
    if (row < 0)
        return {};
    return model()->index(row, model()->fieldIndex(QStringLiteral("brId"))).data();
}

int BitrunEditDlg::rowAfterSave(bool saved, const QVariant& editedId, int fallback) const
{
    if (!saved) {
        // Shown after the refusal: a stored run is found by its id, a new one had none.
        const int stored = editedId.isNull() ? -1 : rowOfRun(editedId.toInt());
        // Example: a fallback of row 4 with 3 rows left gives row 2.
        return stored >= 0 ? stored : std::min(fallback, model()->rowCount() - 1);
    }
    if (!editedId.isNull())
        return rowOfRun(editedId.toInt());
    // A new run has the highest id the file gave out.
    int newest = -1;
    // Ids 3, 7 and 5 pick the row holding 7.
    int newestId = std::numeric_limits<int>::min();
    for (int row = 0; row < model()->rowCount(); ++row) {
        const QVariant id = runIdAt(row);
        if (!id.isNull() && id.toInt() > newestId) {
            newestId = id.toInt();
            newest = row;
        }
    }
    return newest;
}
