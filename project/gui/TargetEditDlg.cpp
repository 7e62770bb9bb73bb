/*
 * Edits the targets of the current well. A list of names sits beside name, depth, radius and
 * coordinate editors, all bound through a widget mapper to a model of table trg filtered by the
 * well's id. The form is read-only until Edit: Apply writes the mapper into the model and the
 * model into the file, and Cancel reverts both. Position is edited either as direction and
 * distance, which are stored, or as north/east, with each pair recomputed from the other around
 * the well's origin. Adding, deleting and making a target active act on the file at once, and the
 * active target can be neither deleted nor chosen again.
 */
#include "project/gui/TargetEditDlg.h"

#include "base/MessageBoxes.h"
#include "base/WidgetHelpers.h"
#include "project/MwdDatabase.h"
#include "project/MwdTargets.h"
#include "project/MwdWell.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

// Range limit of the open-ended boxes: depth and north/east take -kFar to kFar, and distance takes
// 0 to kFar.
constexpr double kFar = 999999999.0;

// The texts of the form, in a translation context of their own.
struct TargetEditDlgClass {
    Q_DECLARE_TR_FUNCTIONS(TargetEditDlgClass)
};

QDoubleSpinBox* numberBox(int decimals, double low, double high, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // Decimals are set first, because the spin box rounds its range to its current decimals.
    box->setDecimals(decimals);
    box->setRange(low, high);
    return box;
}

QLabel* buddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The buddy lets the label's & shortcut move focus to its editor.
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Works on the default connection. The two icons are built once here, not on every data() call.
TargetEditDlg::TargetsModel::TargetsModel(MwdTargets* targets, QObject* parent)
    : QSqlTableModel(parent, QSqlDatabase::database())
    , targets(targets)
    , activeIcon(QIcon(QStringLiteral(":icons/tbl-record-flag.png")))
    , inactiveIcon(QIcon(QStringLiteral(":icons/empty16x16.png")))
{
}

TargetEditDlg::TargetsModel::~TargetsModel() = default;

QVariant TargetEditDlg::TargetsModel::data(const QModelIndex& index, int role) const
{
    // Only the name column gets a decoration: the flag when the row's id equals the current id
    // (for example 7 and 7), otherwise the empty icon.
    if (role == Qt::DecorationRole && index.column() == nameColumn)
        return int(rowId(index.row())) == targets->currentId() ? activeIcon : inactiveIcon;
    return QSqlTableModel::data(index, role);
}

unsigned TargetEditDlg::TargetsModel::rowId(int row) const
{
    // Reads through the base class, bypassing the decoration override. A null id gives 0, and
    // idColumn must already be set.
    return QSqlTableModel::data(index(row, idColumn)).toUInt();
}

TargetEditDlg::TargetEditDlg(QWidget* parent) : ProjectRowsDialog(parent), targets(MwdTargets::instance())
{
    buildForm();
    rbPolar->setChecked(true);
    setPolar(true);
    setUpModel();
    connectForm();
    // Selecting the active row moves the list's current row, which moves the mapper and, through
    // connectForm, runs onRowShown.
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (isActiveRow(row)) {
            selectRow(row);
            break;
        }
    }
    // Starts read-only, with no edit snapshot.
    setEditing(false);
}

TargetEditDlg::~TargetEditDlg() = default;

TargetEditDlg::TargetsModel* TargetEditDlg::model() const
{
    // Valid because setUpModel hands setRowModel a TargetsModel; null once the row model is
    // released.
    return static_cast<TargetsModel*>(rowModel());
}

void TargetEditDlg::buildForm()
{
    setObjectName(QStringLiteral("TargetEditDlgClass"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/target.png")));
    setWindowTitle(TargetEditDlgClass::tr("Target editor"));
    resize(450, 406);

    tableGroupBox = new QGroupBox(TargetEditDlgClass::tr("Current Well Targets"), this);
    tv = rowListView(tableGroupBox);
    // Names size to their text; setUpModel hides every other column.
    tv->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    bAdd = rowActionButton(":/icons/tbl-record-add.png", TargetEditDlgClass::tr("Create new Target"), tableGroupBox);
    bDel = rowActionButton(":/icons/tbl-record-del.png", TargetEditDlgClass::tr("Delete Target"), tableGroupBox);
    bSelect =
        rowActionButton(":/icons/tbl-record-set-active.png", TargetEditDlgClass::tr("Set as Active"), tableGroupBox);
    layOutRowList(tableGroupBox, tv, {bAdd, bDel, bSelect});

    detailsBox = new QGroupBox(TargetEditDlgClass::tr("Details"), this);
    eName = new QLineEdit(detailsBox);
    eVd = numberBox(2, -kFar, kFar, detailsBox);
    eRadius = numberBox(2, 0, 1000, detailsBox);
    auto* details = new QFormLayout(detailsBox);
    details->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    details->addRow(buddyLabel(TargetEditDlgClass::tr("&Name"), eName, detailsBox), eName);
    details->addRow(buddyLabel(TargetEditDlgClass::tr("&Vertical Depth"), eVd, detailsBox), eVd);
    details->addRow(buddyLabel(TargetEditDlgClass::tr("&Radius"), eRadius, detailsBox), eRadius);

    coordinatesBox = new QGroupBox(TargetEditDlgClass::tr("Coordinates"), this);
    rbPolar = new QRadioButton(TargetEditDlgClass::tr("Polar"), coordinatesBox);
    rbCartesian = new QRadioButton(TargetEditDlgClass::tr("Cartesian"), coordinatesBox);
    eDir = numberBox(3, 0, 360, coordinatesBox);
    eVs = numberBox(3, 0, kFar, coordinatesBox);
    eNS = numberBox(2, -kFar, kFar, coordinatesBox);
    eEW = numberBox(2, -kFar, kFar, coordinatesBox);
    auto* coordinates = new QGridLayout(coordinatesBox);
    coordinates->addWidget(rbPolar, 0, 0, 1, 2);
    coordinates->addWidget(buddyLabel(TargetEditDlgClass::tr("&Directional"), eDir, coordinatesBox), 1, 0);
    coordinates->addWidget(eDir, 1, 1);
    coordinates->addWidget(buddyLabel(TargetEditDlgClass::tr("&Distance"), eVs, coordinatesBox), 2, 0);
    coordinates->addWidget(eVs, 2, 1);
    coordinates->addWidget(rbCartesian, 3, 0, 1, 2);
    coordinates->addWidget(new QLabel(TargetEditDlgClass::tr("+N/-S"), coordinatesBox), 4, 0);
    coordinates->addWidget(eNS, 4, 1);
    coordinates->addWidget(new QLabel(TargetEditDlgClass::tr("+E/-W"), coordinatesBox), 5, 0);
    coordinates->addWidget(eEW, 5, 1);

    bb = new QDialogButtonBox(QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    editButton = bb->addButton(tr("&Edit"), QDialogButtonBox::ActionRole);

    auto* grid = new QGridLayout(this);
    // The list spans all three rows on the left, while details, coordinates and buttons stack on
    // the right.
    grid->addWidget(tableGroupBox, 0, 0, 3, 1);
    grid->addWidget(detailsBox, 0, 1);
    grid->addWidget(coordinatesBox, 1, 1);
    grid->addWidget(bb, 2, 1);

    nameWidgets({
        {tableGroupBox, "tableGroupBox"},
        {tv, "tv"},
        {bAdd, "bAdd"},
        {bDel, "bDel"},
        {bSelect, "bSelect"},
        {eName, "eName"},
        {eVd, "eVd"},
        {eRadius, "eRadius"},
        {rbPolar, "rbPolar"},
        {rbCartesian, "rbCartesian"},
        {eDir, "eDir"},
        {eVs, "eVs"},
        {eNS, "eNS"},
        {eEW, "eEW"},
        {bb, "bb"},
    });

}

void TargetEditDlg::setUpModel()
{
    auto* targetsModel = new TargetsModel(targets, this);
    auto* mapper = new QDataWidgetMapper(this);
    setRowModel(targetsModel, mapper);
    targetsModel->setTable(QStringLiteral("trg"));
    // Edits stay in the model until submitAll, which apply, addTarget, deleteTarget and makeActive
    // call.
    targetsModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Only this well's targets are loaded, for example wlId=12.
    targetsModel->setFilter(QStringLiteral("wlId=%1").arg(targets->parent()->id()));
    targetsModel->select();
    // All rows are loaded, so rowOfTarget and the constructor's active-row search see every
    // target.
    fetchAllRows();
    // rowId and data() read these indexes, so they are set before the list is attached and shows
    // rows.
    targetsModel->idColumn = targetsModel->fieldIndex(QStringLiteral("trgId"));
    targetsModel->nameColumn = targetsModel->fieldIndex(QStringLiteral("trgName"));
    targetsModel->setHeaderData(targetsModel->nameColumn, Qt::Horizontal, tr("Name"));

    attachRowList(tv);
    for (int column = 0; column < targetsModel->columnCount(); ++column)
        tv->setColumnHidden(column, column != targetsModel->nameColumn);

    mapper->setModel(targetsModel);
    // Editor changes reach the model only when apply calls submit, which lets heldChanges compare
    // the editors with the edit snapshot.
    mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    const auto map = [&](QWidget* editor, const char* column) {
        mapper->addMapping(editor, targetsModel->fieldIndex(QLatin1String(column)));
    };
    // North and east have no column: they are derived from direction and distance.
    map(eName, "trgName");
    map(eVd, "trgTVD");
    map(eRadius, "trgRadius");
    map(eDir, "trgDir");
    map(eVs, "trgVS");
}

void TargetEditDlg::connectForm()
{
    connect(rowMapper(), &QDataWidgetMapper::currentIndexChanged, this, &TargetEditDlg::onRowShown);
    connect(rbPolar, &QRadioButton::toggled, this, &TargetEditDlg::setPolar);
    // Each pair recomputes the other. The rbPolar checks in the two slots stop the echo, because
    // only the checked pair's changes are converted.
    for (QDoubleSpinBox* polar : {eDir, eVs})
        connect(polar, &QDoubleSpinBox::valueChanged, this, &TargetEditDlg::polarToCartesian);
    for (QDoubleSpinBox* cartesian : {eNS, eEW})
        connect(cartesian, &QDoubleSpinBox::valueChanged, this, &TargetEditDlg::cartesianToPolar);
    connect(editButton, &QPushButton::clicked, this, [this] { setEditing(true); });
    // Calls apply() with its default argument instead of passing clicked's checked flag.
    connect(bb->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { apply(); });
    connect(bb->button(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &TargetEditDlg::cancel);
    connect(bAdd, &QToolButton::clicked, this, &TargetEditDlg::addTarget);
    connect(bDel, &QToolButton::clicked, this, &TargetEditDlg::deleteTarget);
    connect(bSelect, &QToolButton::clicked, this, &TargetEditDlg::makeActive);
}

void TargetEditDlg::setEditing(bool on)
{
    editing = on;
    // Beginning takes a snapshot of the editors as shown, so any later change counts as held;
    // ending clears the snapshot.
    if (on)
        beginEdit();
    else
        endEdit();
    bb->button(QDialogButtonBox::Apply)->setVisible(on);
    bb->button(QDialogButtonBox::Cancel)->setVisible(on);
    editButton->setVisible(!on);
    detailsBox->setEnabled(on);
    coordinatesBox->setEnabled(on);
    // The list is locked while editing, so the mapper cannot move to another row mid-edit.
    tableGroupBox->setEnabled(!on);
}

void TargetEditDlg::setPolar(bool polar)
{
    // Only the chosen pair is editable; the other pair follows by conversion.
    eDir->setEnabled(polar);
    eVs->setEnabled(polar);
    eNS->setEnabled(!polar);
    eEW->setEnabled(!polar);
}

void TargetEditDlg::onRowShown(int row)
{
    // Each row shown starts in polar mode, since direction and distance are the stored values.
    rbPolar->setChecked(true);
    setPolar(true);
    // The stored position is polar: north and east follow it.
    polarToCartesian();
    const bool active = isActiveRow(row);
    // The active target can be neither deleted nor made active again.
    bDel->setEnabled(!active);
    bSelect->setEnabled(!active);
}

void TargetEditDlg::polarToCartesian()
{
    // In Cartesian mode north and east are the source; without this check, eDir and eVs changing
    // would overwrite what is typed.
    if (!rbPolar->isChecked())
        return;
    const WellData& well = static_cast<MwdWell*>(targets->parent())->data;
    // Direction is in degrees clockwise from north. With origin 0,0 and distance 100, 0° gives
    // N=100, E=0, and 90° gives N≈0, E=100.
    const double theta = eDir->value() * std::numbers::pi / 180.0;
    eNS->setValue(std::cos(theta) * eVs->value() + well.orgNS);
    eEW->setValue(std::sin(theta) * eVs->value() + well.orgEW);
}

void TargetEditDlg::cartesianToPolar()
{
    if (rbPolar->isChecked())
        return;
    const WellData& well = static_cast<MwdWell*>(targets->parent())->data;
    const double north = eNS->value() - well.orgNS;
    const double east = eEW->value() - well.orgEW;
    // atan2(east, north) measures from north toward east within -180 to 180, and the wrap brings
    // it into 0 to 360. For example, north -1 and east -1 give -135, set as 225, with distance
    // 1.414.
    double direction = std::fmod(std::atan2(east, north) * 180.0 / std::numbers::pi, 360.0);
    if (direction < 0)
        direction += 360.0;
    eDir->setValue(direction);
    eVs->setValue(std::hypot(north, east));
}

void TargetEditDlg::addTarget()
{
    if (!onOpenProject())
        return;
    // record() gives the table's fields without values.
    QSqlRecord record = model()->record();
    // Only the well is given; every other column takes the table's default.
    for (int field = 0; field < record.count(); ++field)
        record.setGenerated(field, false);
    record.setValue(QStringLiteral("wlId"), targets->parent()->id());
    record.setGenerated(QStringLiteral("wlId"), true);
    // The new row is stored at once; refused, the list goes back to the file's targets.
    if (!model()->insertRecord(-1, record) || !model()->submitAll()) {
        // The error text and current row are taken before revertAll changes the model.
        const QString reason = rowModelError();
        const int row = currentRow();
        model()->revertAll();
        fetchAllRows();
        selectRow(row);
        showDatabaseError(tr("<b>Could not insert row</b><br>") + reason);
        return;
    }
    fetchAllRows();
    // Selects the last loaded row, then starts editing with the name focused.
    selectRow(model()->rowCount() - 1);
    setEditing(true);
    eName->setFocus();
}

bool TargetEditDlg::saveHeldEdit()
{
    // keepRefusedEdit is true here, so a refusal leaves the edit in the model and editors instead
    // of reverting it.
    return apply(true);
}

bool TargetEditDlg::apply(bool keepRefusedEdit)
{
    if (!onOpenProject())
        return false;
    const int row = currentRow();
    // The id is kept rather than the row, since the row may move after saving; it is 0 when no row
    // is current.
    const unsigned id = row >= 0 ? model()->rowId(row) : 0;
    const QString failure = tr("<b>Could not update changes</b><br>");
    QString error;
    // The mapper goes into the model first and fails on invalid input; only then is the model
    // written to the file.
    if (!rowMapper()->submit())
        error = failure + tr("Input data is invalid");
    else if (!model()->submitAll())
        error = failure + rowModelError();
    if (!error.isEmpty()) {
        // Refused as the window closes, the edit stays for the step that closed it.
        if (!showDatabaseError(error) || keepRefusedEdit)
            return false;
        // Without keepRefusedEdit, the model's cache and the editors go back to the file's values,
        // and the targets are reloaded.
        model()->revertAll();
        rowMapper()->revert();
        targets->reload();
        return false;
    }
    fetchAllRows();
    // Saving selects the rows again: show the same target.
    selectRow(rowOfTarget(id));
    targets->reload();
    // Emitted only on success, after the saved target is selected again.
    emit dataChanged();
    setEditing(false);
    return true;
}

void TargetEditDlg::cancel()
{
    if (!onOpenProject())
        return;
    model()->revertAll();
    // Edits not yet handed to the model go too.
    rowMapper()->revert();
    setEditing(false);
    targets->reload();
}

void TargetEditDlg::deleteTarget()
{
    if (!onOpenProject())
        return;
    const int asked = currentRow();
    if (asked < 0)
        return;
    const unsigned id = model()->rowId(asked);
    // The question runs its own event loop, so onOpenProject is checked again after a Yes, before
    // the model is touched.
    if (askQuestion(this, tr("Delete Target"), tr("All data will be lost. Are you sure to continue?"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes
        || !onOpenProject())
        return;
    // The target asked about, wherever the list has it now.
    const int row = rowOfTarget(id);
    // Each failure shows a message; false from showDatabaseError means the window went, so nothing
    // more touches it.
    if (row < 0) {
        if (!showDatabaseError(tr("<b>The target is no longer in the list</b><br>Nothing was changed.")))
            return;
    } else if (isActiveRow(row)) {
        if (!showDatabaseError(tr("<b>You can not delete an active Target</b>")))
            return;
    } else if (!model()->removeRow(row) || !model()->submitAll()) {
        if (!showDatabaseError(tr("<b>Could not delete row</b><br>") + rowModelError()))
            return;
        // The target is still in the file: show it again.
        model()->revertAll();
    } else {
        // prune runs only after the row has left the file.
        targets->prune();
    }
    fetchAllRows();
    // Whatever the outcome, the rows are reloaded and the first is selected.
    selectRow(0);
}

void TargetEditDlg::makeActive()
{
    if (!onOpenProject())
        return;
    const int chosen = currentRow();
    if (chosen < 0)
        return;
    const unsigned id = model()->rowId(chosen);
    // A failed setCurrent shows the database's last error; the steps below still run unless the
    // window went.
    if (!targets->setCurrent(int(id))
        && !showDatabaseError(tr("<b>Could not make the target active</b><br>") + MwdDatabase::instance()->lastError()))
        return;
    // With nothing pending, submitAll repopulates the model in manual-submit mode, so the list
    // reads the new state.
    model()->submitAll();
    fetchAllRows();
    // Found again after the message, by its id.
    const int row = rowOfTarget(id);
    selectRow(row);
    // Called directly, so the buttons follow the new active target even if the current row did not
    // change.
    onRowShown(row);
    // Repaints the list so the flag moves; data() reads the current id at paint time.
    tv->viewport()->update();
}

bool TargetEditDlg::isActiveRow(int row) const
{
    // -1 is never active; ids are compared as int with currentId.
    return row >= 0 && int(model()->rowId(row)) == targets->currentId();
}

int TargetEditDlg::rowOfTarget(unsigned id) const
{
    // A linear search over the loaded rows; -1 when the id is not among them.
    for (int row = 0; row < model()->rowCount(); ++row) {
        if (model()->rowId(row) == id)
            return row;
    }
    return -1;
}
