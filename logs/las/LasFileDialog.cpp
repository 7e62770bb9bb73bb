/*
 * Edits a LasBase in one dialog whichever way it goes: the well information, the depth start, stop
 * and step, and a table of curves whose leading fixed rows stay in place. The direction field
 * decides the role: for an export the text fields and the range go back into the LasBase and an
 * Options button is offered; for an import the table is held to a logging table's column count and
 * its names may not twin. apply copies the edits back and is called only after the dialog was
 * accepted. exportLas and importLas drive the whole flow around the dialog: checks, file name,
 * then the write or the store.
 */
#include "logs/las/LasFileDialog.h"

#include "base/BackgroundWork.h"
#include "base/EditableTableView.h"
#include "base/FileDialogs.h"
#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/OperatorFile.h"
#include "base/SafeFileName.h"
#include "base/Settings.h"
#include "base/ValueText.h"
#include "logs/LwdIcons.h"
#include "logs/las/LasBase.h"
#include "logs/las/LasExport.h"
#include "logs/las/LasExportOptionsDlg.h"
#include "logs/las/LasImport.h"
#include "project/gui/ColumnTwinRefusal.h"
#include "project/gui/MwdParameterDelegate.h"
#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <array>

namespace las {

namespace {

// Parameter, Name, Unit and Description: the header labels and the delegate's field mapping in
// createModel use these four columns in this order.
constexpr int kColumnCount = 4;
// The deepest a typed range may reach: far beyond any well, within what a file's rows can hold.
constexpr double kDeepestTyped = 1e6;

// Shared by the save and open dialogs; the first entry is the one selected at first.
QString lasFilter()
{
    return LasFileDialog::tr("LAS-files (*.las);;All Files (*)");
}

// The same title names the dialog window and every message box of its flow.
QString importTitle()
{
    return LasFileDialog::tr("Import from LAS-file");
}

QString exportTitle()
{
    return LasFileDialog::tr("Export to LAS-file");
}

} // namespace

// The range boxes are filled before the table is built; the text fields copy the well information
// now, but apply copies them back only for an export.
LasFileDialog::LasFileDialog(LasBase& las, QWidget* parent)
    : QDialog(parent)
    , m_las(las)
{
    initLwdIcons();
    setupUi();
    showRange();
    m_serviceCompany->setText(las.wellInfo.serviceCompany);
    m_company->setText(las.wellInfo.company);
    m_location->setText(las.wellInfo.location);
    m_field->setText(las.wellInfo.field);
    m_well->setText(las.wellInfo.well);
    createModel();
}

// Records what the boxes show after their own clamping, not the raw well information: a start of
// -3 shows as 0 and a step of 0.03 as 0.05, and apply compares against these shown values to tell
// whether the operator changed a box.
void LasFileDialog::showRange()
{
    m_start->setValue(m_las.wellInfo.start);
    m_stop->setValue(m_las.wellInfo.stop);
    m_step->setValue(m_las.wellInfo.step);
    m_shownRange = {m_start->value(), m_stop->value(), m_step->value()};
}

// Import means the curves came from a file just read; anything else is treated as an export.
bool LasFileDialog::isReader() const
{
    return m_las.direction == LasBase::Import;
}

void LasFileDialog::setupUi()
{
    auto* information = new QGroupBox(tr("Information"), this);
    auto* form = new QFormLayout(information);
    struct Text {
        QLineEdit** edit;
        QString label;
        const char* name;
    };
    // Each entry stores the new edit through its pointer into the member, so the five fields are
    // made, named and laid out in one loop in the order listed.
    for (const Text& text : {Text{&m_serviceCompany, tr("&Service Company"), "serviceCompany"},
                             Text{&m_company, tr("&Customer"), "customer"}, Text{&m_location, tr("&Location"), "location"},
                             Text{&m_field, tr("&Field"), "field"}, Text{&m_well, tr("&Well"), "well"}}) {
        *text.edit = new QLineEdit(information);
        (*text.edit)->setObjectName(QLatin1String(text.name));
        form->addRow(text.label, *text.edit);
    }

    auto* range = new QHBoxLayout;
    m_start = addSpinBox(range, tr("&Depth start"), "start");
    m_stop = addSpinBox(range, tr("&Stop"), "stop");
    m_step = addSpinBox(range, tr("&Step"), "step");
    // Set after addSpinBox's range: a step may not go below 0.05, the smallest grid step the LAS
    // writer uses, and the arrows move it by that amount.
    m_step->setMinimum(0.05);
    m_step->setSingleStep(0.05);
    range->addStretch();
    // Only a writer has options to set; an import shows no Options button.
    if (!isReader()) {
        auto* options = new QPushButton(tr("&Options..."), this);
        connect(options, &QPushButton::clicked, this, [this] { editExportOptions(this); });
        range->addWidget(options);
    }

    m_view = new EditableTableView(this);
    m_view->setObjectName(QStringLiteral("curves"));
    // The view keeps the first fixedRows rows in place and lets the table grow to maxRows; with
    // LasBase's defaults that is 1 and 1000.
    m_view->fixedRows = std::uint64_t(m_las.fixedRows());
    m_view->maxRows = std::uint64_t(m_las.maxRows());
    m_view->verticalHeader()->show();
    m_view->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* actions = new QHBoxLayout;
    m_view->createButtons(actions, this);
    actions->addStretch();
    actions->addWidget(buttons);

    // Hidden until showColumnLimit finds more rows than a logging table holds during an import.
    m_columnLimit = new QLabel(this);
    m_columnLimit->setObjectName(QStringLiteral("columnLimit"));
    m_columnLimit->setWordWrap(true);
    m_columnLimit->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(information);
    layout->addLayout(range);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_columnLimit);
    layout->addLayout(actions);

    setWindowTitle(isReader() ? importTitle() : exportTitle());
    adjustSize();
}

// Each box takes 0 to kDeepestTyped at the spin box's default two decimals, so a depth below 0 or
// beyond that shows cut to the bound, which showRange and apply allow for. The caption is the
// box's buddy, so its shortcut key moves the focus to the box.
QDoubleSpinBox* LasFileDialog::addSpinBox(QHBoxLayout* layout, const QString& label, const char* name)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(0.0, kDeepestTyped);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(box);
    layout->addWidget(caption);
    layout->addWidget(box);
    return box;
}

void LasFileDialog::createModel()
{
    m_model = new QStandardItemModel(0, kColumnCount, this);
    m_model->setHorizontalHeaderLabels({tr("Parameter"), tr("Name"), tr("Unit"), tr("Description")});
    m_delegate = new MwdParameterDelegate(this);
    m_delegate->fieldColumns = {{MwdParameterDelegate::NameField, 0},
                                {MwdParameterDelegate::AliasField, 1},
                                {MwdParameterDelegate::UnitField, 2},
                                {MwdParameterDelegate::DescriptionField, 3}};
    // Column 1 shows which way the values go: in from the file or out to it.
    const QIcon direction(isReader() ? QStringLiteral(":/icons/arrow-180-medium.png")
                                     : QStringLiteral(":/icons/arrow-000-medium.png"));
    const QIcon key(QStringLiteral(":/icons/key-solid.png"));
    // Each row from the source is given its index i, which sourceIndexAt later hands to apply; the
    // prototype's row is given -1.
    const std::vector<MwdParam> curves = m_las.curves();
    for (std::size_t i = 0; i < curves.size(); ++i) {
        QList<QStandardItem*> row = m_delegate->insertRow(curves[i], int(i), kColumnCount);
        // Rows that came from the data or the file are read-only; only rows added through the
        // view's Insert can be edited.
        for (QStandardItem* item : row)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        row[1]->setIcon(direction);
        // The key icon marks the leading fixed rows; rows added later get only the direction icon.
        if (int(i) < m_las.fixedRows())
            row[0]->setIcon(key);
        m_model->appendRow(row);
    }
    // The view's Insert clones the prototype's child row: an editable row without a source.
    QList<QStandardItem*> inserted = m_delegate->insertRow(MwdParam(), -1, kColumnCount);
    inserted[1]->setIcon(direction);
    auto* prototype = new QStandardItem;
    prototype->appendRow(inserted);
    m_model->setItemPrototype(prototype);
    m_view->setModel(m_model);
    m_view->setItemDelegateForColumn(0, m_delegate);
    // Both signals re-check the limit, so the warning appears and goes while the operator inserts
    // or deletes rows.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &LasFileDialog::showColumnLimit);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &LasFileDialog::showColumnLimit);
    // Run once now, so a file read with too many columns is flagged before any row is touched.
    showColumnLimit();
}

void LasFileDialog::showColumnLimit()
{
    // Said as soon as the file is shown, not only when OK is refused.
    const bool over = isReader() && m_model->rowCount() > MwdRecord::MaxValues;
    // The text depends on the current row count, so it is rebuilt each time the limit is exceeded.
    if (over)
        m_columnLimit->setText(columnLimitText());
    m_columnLimit->setVisible(over);
}

// With 60 rows and a MaxValues of 55 the text asks the operator to delete 5 rows.
QString LasFileDialog::columnLimitText() const
{
    const int rows = m_model->rowCount();
    return tr("%1 columns, but a logging table holds at most %2 columns: delete %3 rows before OK.")
        .arg(rows)
        .arg(MwdRecord::MaxValues)
        .arg(rows - MwdRecord::MaxValues);
}

void LasFileDialog::accept()
{
    // A row of a logging table holds 55 values; a wider table could not keep its rows.
    if (isReader() && m_model->rowCount() > MwdRecord::MaxValues) {
        // Returning without QDialog::accept keeps the dialog open so the operator can delete rows.
        showWarning(this, windowTitle(), columnLimitText());
        return;
    }
    // Columns are found by name: of two that name one column, one would never be found.
    if (isReader()) {
        const std::vector<MwdParam> curves = editedCurves();
        // Checked on the names editedCurves gives, so unnamed rows count as "Item N"; the view and
        // column 0, the Parameter column, are passed along, and a true result keeps the dialog
        // open.
        if (refuseColumnTwins(this, QList<MwdParam>(curves.begin(), curves.end()), m_view, 0))
            return;
    }
    QDialog::accept();
}

// A row with no name becomes "Item" and its row number, so an unnamed row 3 becomes "Item 3";
// accept's twin check and apply see the same list.
std::vector<MwdParam> LasFileDialog::editedCurves() const
{
    std::vector<MwdParam> edited;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        MwdParam param = m_delegate->paramAt(m_model, row);
        if (param.name.isEmpty())
            param.name = QStringLiteral("Item %1").arg(row);
        edited.push_back(param);
    }
    return edited;
}

// Must follow an accepted dialog. For an import the text fields and range boxes are not copied
// back; only the curve list is.
void LasFileDialog::apply()
{
    if (!isReader()) {
        // A box the operator left alone keeps the range the data gave, which it may
        // have shown cut to its bounds (a row above 0 or beyond them is not lost).
        const auto take = [](double& field, const QDoubleSpinBox* box, double shown) {
            if (box->value() != shown)
                field = box->value();
        };
        take(m_las.wellInfo.start, m_start, m_shownRange[0]);
        take(m_las.wellInfo.stop, m_stop, m_shownRange[1]);
        take(m_las.wellInfo.step, m_step, m_shownRange[2]);
        m_las.wellInfo.serviceCompany = m_serviceCompany->text();
        m_las.wellInfo.company = m_company->text();
        m_las.wellInfo.location = m_location->text();
        m_las.wellInfo.field = m_field->text();
        m_las.wellInfo.well = m_well->text();
    }
    const std::vector<MwdParam> edited = editedCurves();
    // One entry per row in row order: the row's index in the original curves(), or -1 for an
    // inserted row, as LasBase::setCurves expects.
    std::vector<int> sources;
    for (int row = 0; row < m_model->rowCount(); ++row)
        sources.push_back(m_delegate->sourceIndexAt(m_model, row));
    // setCurves runs only on a change: in LasExport it reloads every curve's points and derives
    // start and stop anew from the data.
    if (edited != m_las.curves())
        m_las.setCurves(edited, sources);
}

// Loops until the applied range is writable: each pass shows the dialog, applies it and checks the
// writer; only then is a file name asked for.
bool LasFileDialog::exportLas(LasExport& writer, QWidget* parent)
{
    ModalDialog dialog(new LasFileDialog(writer, parent));
    for (;;) {
        if (!dialog.accepted())
            return false;
        dialog->apply();
        // Checked after apply, since the operator may have removed every curve that holds a value.
        if (!writer.hasData()) {
            showInformation(parent, exportTitle(), tr("No curve holds a value: there is no data to write."));
            return false;
        }
        if (!writer.hasReversedRange() && !writer.hasTooManyRows())
            break;
        // Refused before a file is asked for: the dialog comes back for another range or step.
        if (showWarning(parent, exportTitle(),
                        writer.hasReversedRange() ? writer.reversedRangeText() : writer.tooManyRowsText())
            == QMessageBox::NoButton)
            return false;
        // The boxes now show the refused range as the writer holds it, and showRange makes those
        // values the new baseline for apply's comparison.
        dialog->showRange();
    }
    // The suggestion is built from the well's field, pad and well names with .las added, placed in
    // the exchange folder.
    const QString suggested =
        suggestedFileName(joinTrimmed(writer.wellInfo.field, writer.wellInfo.pad, writer.wellInfo.well)) + QLatin1String(".las");
    const QString fileName =
        askSaveFileName(parent, exportTitle(), exchangeDirFilePath(suggested), lasFilter(), QStringLiteral("las"));
    if (fileName.isEmpty())
        return false;
    // The folder is remembered before the write, whatever its outcome.
    rememberExchangeDir(fileName);
    QString reason;
    // writeFile repeats the data and range checks; with those passed above, a failure here comes
    // from opening the file or writing to it.
    if (!writer.writeFile(fileName, &reason)) {
        showWarning(parent, exportTitle(),
                    tr("The file %1 could not be written:\n%2").arg(QDir::toNativeSeparators(fileName), reason));
        return false;
    }
    return true;
}

// An empty fileName makes the operator choose one; cancelling that choice ends the import with
// false.
bool LasFileDialog::importLasFile(QWidget* parent, const QString& fileName)
{
    QString chosen = fileName;
    if (chosen.isEmpty())
        chosen = askOpenFileName(parent, importTitle(), exchangeDirFilePath({}), lasFilter());
    if (chosen.isEmpty())
        return false;
    rememberExchangeDir(chosen);
    QFile file;
    QString error;
    // LasImport::MaxFileBytes is passed to the open; on failure error carries the reason shown to
    // the operator.
    if (!OperatorFile::open(file, chosen, LasImport::MaxFileBytes, &error)) {
        showCritical(parent, importTitle(),
                     tr("The file %1 cannot be imported: %2").arg(QDir::toNativeSeparators(chosen), error));
        return false;
    }
    // The base name is cut at the first dot, so "well.a.las" suggests the track name "well".
    return importLas(parent, file, QFileInfo(chosen).baseName());
}

// Progress is counted in bytes: device.size() is the total, each report passes device.pos(), and
// the reader's callback returns report's result to the reader.
bool LasFileDialog::importLas(QWidget* parent, QIODevice& device, const QString& suggestedName)
{
    LasImport reader;
    // Off the GUI thread: a file of gigabytes takes a while, and the session goes on meanwhile.
    bool read = false;
    const BackgroundWork::End end =
        BackgroundWork::run(parent, tr("Reading the LAS file..."), device.size(), [&](const BackgroundWork::Report& report) {
            read = reader.read(device, [&] { return report(device.pos()); });
        });
    // A run that did not end as Done, or a reader that saw a cancel, ends the import quietly with
    // false.
    if (end != BackgroundWork::End::Done || reader.wasCancelled())
        return false;
    if (!read) {
        showCritical(parent, importTitle(), reader.errorText(), QMessageBox::Ok);
        return false;
    }
    // Gone before the name is asked: the parent may go while that waits.
    const auto applied = [](LasFileDialog& dialog) {
        dialog.apply();
        return true;
    };
    // If the dialog is not answered with its applied result, the import ends here with nothing
    // stored.
    if (!modalAnswer(new LasFileDialog(reader, parent), applied))
        return false;
    bool ok = false;
    // The suggested name first goes through withSafeFileChars; a cancelled or empty answer ends
    // the import.
    const QString name = askText(parent, tr("New track"), tr("Enter new track name:"), withSafeFileChars(suggestedName), &ok);
    if (!ok || name.isEmpty())
        return false;
    // store writes the read curves under the chosen name; on failure the database's last error is
    // shown with the name.
    if (!reader.store(name)) {
        showWarning(parent, importTitle(),
                    tr("The table %1 could not be stored.\n%2").arg(name, MwdDatabase::instance()->lastError()));
        return false;
    }
    return true;
}

} // namespace las
