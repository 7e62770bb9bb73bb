/*
 * Shows one survey track in a table view and runs the operator's actions on it. The shared
 * QActions for the clipboard, insert, delete, edit and export are built once in the constructor
 * and reused by the context menu and the tool bar. Each action first calls track(), which looks
 * the track up by id and rebinds the model when it differs, then works on rows taken from the
 * selection. Actions that wait on the operator save station keys first and map them back to rows
 * with rowsAfterWait. Changes go to the track, whose signal resets the model, and updateActions
 * keeps enabled states in step with the selection and the clipboard.
 */
#include "wellpath/gui/wpSurveyTableView.h"

#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/WaitCursor.h"
#include "base/WidgetHelpers.h"
#include "project/MwdSurveys.h"
#include "project/MwdWell.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "wellpath/SurveyParam.h"
#include "wellpath/SurveyStream.h"
#include "wellpath/gui/SurveyWitsSink.h"
#include "wellpath/gui/wpInterpDlg.h"
#include "wellpath/gui/wpSurveyEditDlg.h"
#include "wellpath/wpSurveyFile.h"
#include "wellpath/gui/wpSurveySpreadsheet.h"
#include "wellpath/gui/wpSurveyTableModel.h"
#include "wellpath/wpSurveyTrack.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace {

// Starting width of a column in pixels; fitDateColumn never makes the Date column narrower than
// this.
constexpr int DefaultColumnWidth = 70;
// The number of rows the horizontal header samples when it sizes a column to its contents.
constexpr int ResizePrecision = 200;
// Rows are 80% of the style's default height; for example, a default of 30 px gives lround(24.0) =
// 24 px.
constexpr double RowHeightFactor = 0.8;
// The largest offset, in either direction, that the relocate dialog accepts.
constexpr double RelocationLimit = 10000.0;

QIcon resourceIcon(const char* path)
{
    return QIcon(QString::fromLatin1(path));
}

// The copied stations become ordinary new ones of this track.
QList<SurveyStation> pastedStations(const QByteArray& bytes)
{
    QList<SurveyStation> stations = readSurveyStream(bytes);
    for (SurveyStation& station : stations)
        station.flags &= ~uint32_t(SurveyFlag::Decoded | SurveyFlag::Interpolated);
    return stations;
}

} // namespace

wpSurveyTableView::wpSurveyTableView(track_id_t trackId, QWidget* parent, SurveyWitsSink* wits)
    : QTableView(parent)
    , m_trackId(trackId)
    , m_wits(wits)
    , m_model(new wpSurveyTableModel(this))
{
    // The view's own model is set first, because setModel creates the selection model that the
    // connections below use.
    setModel(m_model);
    // Each action is also added to the view, so its shortcut works while the view or one of its
    // children has focus.
    m_cut = addTableAction(tr("Cu&t"), QIcon::fromTheme(QStringLiteral("edit-cut")), QKeySequence::Cut);
    m_copy = addTableAction(tr("&Copy"), QIcon::fromTheme(QStringLiteral("edit-copy")), QKeySequence::Copy);
    m_paste = addTableAction(tr("&Paste"), QIcon::fromTheme(QStringLiteral("edit-paste")), QKeySequence::Paste);
    m_insert = addTableAction(tr("&Insert Row"), resourceIcon(":icons/tbl-record-add.png"), QKeySequence(Qt::Key_Insert));
    m_delete = addTableAction(tr("&Delete Row"), resourceIcon(":icons/tbl-record-del.png"), QKeySequence::Delete);
    m_edit = addTableAction(tr("&Edit current row"), resourceIcon(":icons/tbl-record-edit.png"), {});
    // Export has no shortcut. Its data holds the plain layout that exportExcel receives, so the
    // tool bar and the Export menu share one entry.
    m_export = new QAction(resourceIcon(":icons/doc-excel.png"), tr("to Excel..."), this);
    m_export->setData(int(wpSurveyFile::PlainLayout));

    connect(m_cut, &QAction::triggered, this, &wpSurveyTableView::cutSelected);
    connect(m_copy, &QAction::triggered, this, &wpSurveyTableView::copySelected);
    connect(m_paste, &QAction::triggered, this, &wpSurveyTableView::paste);
    connect(m_insert, &QAction::triggered, this, &wpSurveyTableView::newSurvey);
    connect(m_delete, &QAction::triggered, this, &wpSurveyTableView::deleteSelected);
    // Edit follows the current index, not the selection, which matches updateActions enabling it
    // whenever there is a valid current index.
    connect(m_edit, &QAction::triggered, this, [this] { editRow(currentIndex()); });
    connect(m_export, &QAction::triggered, this, [this] { exportExcel(m_export->data().toInt()); });

    setupHeaders();
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit rowChanged(m_trackId, current.row()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &wpSurveyTableView::updateActions);
    connect(this, &QTableView::doubleClicked, this, &wpSurveyTableView::editRow);
    // Paste is re-enabled or disabled whenever the clipboard changes, including changes made by
    // other applications.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &wpSurveyTableView::updateActions);
    // The header forgets hidden sections and widths when the model resets.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // Column 0 holds the station id and is hidden again after every reset.
        setColumnHidden(0, true);
        fitDateColumn();
        // "Комментарий" is wider than the last column's share of a small screen.
        reserveHeaderWidth(this, HeaderRoom::Columns);
    });
    // Binds the model to the track before the first row sizing, so rows and actions reflect its
    // stations from the start.
    track();
    resizeRowsToContents();
    updateActions();
}

wpSurveyTableView::~wpSurveyTableView() = default;

QAction* wpSurveyTableView::addTableAction(const QString& text, const QIcon& icon, const QKeySequence& shortcut)
{
    // The view owns the action, so the action is deleted with the view.
    auto* action = new QAction(icon, text, this);
    action->setShortcut(shortcut);
    // With this context, Delete, Copy and the other shortcuts do not fire while a widget outside
    // the view has focus, such as a text field in the same window.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
}

void wpSurveyTableView::setupHeaders()
{
    QHeaderView* columns = horizontalHeader();
    // The last section stretches, so the Comment column takes any spare width.
    setColumnHidden(0, true);
    columns->setDefaultSectionSize(DefaultColumnWidth);
    columns->setResizeContentsPrecision(ResizePrecision);
    columns->setStretchLastSection(true);
    QHeaderView* rows = verticalHeader();
    rows->setDefaultSectionSize(int(std::lround(rows->defaultSectionSize() * RowHeightFactor)));
    // Fixed mode stops the operator from dragging row heights.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // Every cell of a row has the row's font on one line, so its first shown
    // column gives the row's height: sizing a long track stays quick.
    rows->setResizeContentsPrecision(1);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    // A click selects a whole row, so selectedRows() in selectedRowList sees every row the
    // operator picks.
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

// A date and time is wider than the default column: read whole, not "14.12.2…".
void wpSurveyTableView::fitDateColumn()
{
    // columnOfId returns -1 when Date is not among the columns, and then no width is set.
    const int column = m_model->columnOfId(SurveyParam::Date);
    if (column >= 0)
        setColumnWidth(column, std::max(DefaultColumnWidth, sizeHintForColumn(column)));
}

// The headers and units of the cells are the language's.
void wpSurveyTableView::changeEvent(QEvent* event)
{
    // After a language change, a model reset makes the view fetch every header and cell text
    // again, and the modelReset handler reapplies the hidden column and the widths.
    QTableView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_model->resetModel();
}

wpSurveyTrack* wpSurveyTableView::track()
{
    // The track is fetched by id on every call and may be null. setTrack runs only on a change,
    // because it resets the model and drops the selection.
    wpSurveyTrack* found = MwdSurveys::instance()->track(m_trackId);
    if (found != m_model->track())
        m_model->setTrack(found);
    return found;
}

QToolBar* wpSurveyTableView::toolBar()
{
    // Built on the first call with this view as its parent, so it is deleted with the view; later
    // calls return the same bar.
    if (!m_toolBar) {
        m_toolBar = new QToolBar(tr("Edit"), this);
        m_toolBar->setObjectName(QStringLiteral("wpSurveyTableViewToolbar"));
        m_toolBar->setIconSize(QSize(16, 16));
        m_toolBar->addActions({m_cut, m_copy, m_paste});
        m_toolBar->addSeparator();
        m_toolBar->addActions({m_insert, m_delete, m_edit});
        m_toolBar->addSeparator();
        m_toolBar->addAction(m_export);
    }
    return m_toolBar;
}

void wpSurveyTableView::updateActions()
{
    // Edit needs a current index and the row actions need a selection. Paste is enabled for the
    // survey format or for any text, which paste() passes to importText.
    const bool selected = selectionModel()->hasSelection();
    m_edit->setEnabled(currentIndex().isValid());
    for (QAction* action : {m_delete, m_cut, m_copy})
        action->setEnabled(selected);
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    m_paste->setEnabled(clipboard && (clipboard->hasFormat(QLatin1String(SurveyMimeType)) || clipboard->hasText()));
}

QList<int> wpSurveyTableView::selectedRowList() const
{
    QList<int> rows;
    // The order follows the selection model, so the rows need not be ascending.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    return rows;
}

void wpSurveyTableView::showEvent(QShowEvent* event)
{
    // The track is looked up again on show, because another project may have been opened while the
    // view was hidden. rowChanged reports -1 when there is no current row.
    QTableView::showEvent(event);
    track();
    updateActions();
    emit rowChanged(m_trackId, currentIndex().row());
}

void wpSurveyTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // A new menu is built on each request, so checked and enabled states reflect the model and the
    // WITS sink at that moment.
    auto* menu = new QMenu(this);
    // Each flag entry passes a set mask and a clear mask to changeFlags; for example, Mark As
    // Invalid sets nothing and clears Valid.
    addFlagEntry(menu, tr("Mark As &Valid"), SurveyFlag::Valid, 0);
    addFlagEntry(menu, tr("Mark As &Invalid"), 0, SurveyFlag::Valid);
    menu->addSeparator();
    menu->addActions({m_cut, m_copy, m_paste});
    menu->addSeparator();
    menu->addActions({m_insert, m_delete, m_edit});
    menu->addSeparator();
    menu->addAction(tr("Select Interpolated"), this, &wpSurveyTableView::selectInterpolated);
    menu->addSeparator();
    QAction* details = menu->addAction(tr("Show Azimuth Details"));
    details->setCheckable(true);
    details->setChecked(m_model->showAzimuthDetails());
    // The toggle calls the model directly, which resets it; the view's modelReset handler then
    // restores the hidden column and the widths.
    connect(details, &QAction::toggled, m_model, &wpSurveyTableModel::setShowAzimuthDetails);
    QMenu* compensation = menu->addMenu(tr("&Magnetic interference compensation"));
    addFlagEntry(compensation, tr("Enable"), SurveyFlag::ShortCollar, 0);
    addFlagEntry(compensation, tr("Disable"), 0, SurveyFlag::ShortCollar);
    fillExportMenu(menu->addMenu(resourceIcon(":icons/action-doc-export.png"), tr("&Export")));
    QMenu* import = menu->addMenu(resourceIcon(":icons/action-doc-import.png"), tr("&Import"));
    import->addAction(resourceIcon(":icons/doc-text.png"), tr("from Text File..."), this,
                      &wpSurveyTableView::importTextFile);
    menu->addSeparator();
    // Recalculate looks the track up when triggered, not when the menu is built.
    menu->addAction(QIcon::fromTheme(QStringLiteral("view-refresh")), tr("&Recalculate"), this, [this] {
        if (wpSurveyTrack* current = track())
            current->recalculate();
    });
    menu->addAction(tr("Interpolate..."), this, &wpSurveyTableView::interpolate);
    menu->addAction(tr("Relocate Selection..."), this, &wpSurveyTableView::relocateSelection);
    QAction* wits = menu->addAction(tr("Send selected surveys by WITS..."), this, &wpSurveyTableView::sendByWits);
    // Disabled when no WITS sink was given or the sink cannot send surveys at this moment.
    wits->setEnabled(canSendByWits());
    execMenu(menu, event->globalPos());
}

void wpSurveyTableView::addFlagEntry(QMenu* menu, const QString& text, uint32_t set, uint32_t clear)
{
    // set and clear are captured by value, so each entry keeps its own masks.
    menu->addAction(text, this, [this, set, clear] { changeFlags(set, clear); });
}

void wpSurveyTableView::fillExportMenu(QMenu* menu)
{
    // The shared export action carries the plain layout in its data; the other entries pass their
    // layout directly.
    menu->addAction(m_export);
    menu->addAction(resourceIcon(":icons/doc-excel.png"), tr("to Excel with sensors..."), this,
                    [this] { exportExcel(wpSurveyFile::SensorLayout); });
    menu->addAction(tr("to Excel with sensors (ZORQ)..."), this, [this] { exportExcel(wpSurveyFile::WellheadLayout); });
    menu->addAction(resourceIcon(":icons/doc-ut.png"), tr("to UT..."), this, &wpSurveyTableView::exportUt);
}

void wpSurveyTableView::changeFlags(uint32_t set, uint32_t clear)
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    bool modified = false;
    // Rows at or beyond the count are skipped. The value setFlags returns is tested for Modified,
    // and if any row has it, the track recalculates once after the loop.
    for (int row : selectedRowList()) {
        if (row < current->count())
            modified |= (current->stations()[row].setFlags(set, clear) & SurveyFlag::Modified) != 0;
    }
    if (modified)
        current->recalculate();
}

void wpSurveyTableView::selectInterpolated()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    QItemSelection selection;
    // Adjacent interpolated rows form one range across all columns. The loop runs one past the
    // last row, so a run that reaches the end is still closed. For example, with 8 rows and rows
    // 2, 3, 4 and 7 interpolated, the ranges are 2–4 and 7–7.
    const int lastColumn = m_model->columnCount() - 1;
    int runStart = -1;
    for (int row = 0; row <= current->count(); ++row) {
        const bool interpolated = row < current->count() && (current->stations()[row].flags & SurveyFlag::Interpolated);
        if (interpolated && runStart < 0)
            runStart = row;
        if (!interpolated && runStart >= 0) {
            selection.select(m_model->index(runStart, 0), m_model->index(row - 1, lastColumn));
            runStart = -1;
        }
    }
    // The old selection is cleared first, so only interpolated rows remain selected.
    selectionModel()->clear();
    selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void wpSurveyTableView::relocateSelection()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    // Keys are taken before the dialog, because rows may move while it is open.
    const QList<uint64_t> selected = current->keysOf(selectedRowList());
    bool ok = false;
    // Two decimals within plus or minus RelocationLimit; cancelling leaves the track untouched.
    const double offset = askDouble(this, tr("Relocate Section"), tr("Offset By:"), 0.0, -RelocationLimit, RelocationLimit, 2, &ok);
    if (!ok)
        return;
    // rowsAfterWait returns rows only when track() is non-null, so the track() call inside finds a
    // track.
    if (const std::optional<QList<int>> rows = rowsAfterWait(selected, tr("Relocate Section")))
        track()->shiftMd(*rows, offset);
}

std::optional<QList<int>> wpSurveyTableView::rowsAfterWait(const QList<uint64_t>& keys, const QString& title)
{
    // Stations may have arrived and sorted in meanwhile, and the model's reset then
    // dropped the selection: the stations asked about are found by their keys.
    wpSurveyTrack* current = track();
    const QList<int> rows = current ? current->rowsOf(keys) : QList<int>();
    // Every key must still be found. When fewer rows than keys come back, the whole operation is
    // refused rather than applied to only part of the selection.
    if (current && rows.size() == keys.size())
        return rows;
    showWarning(this, title, tr("Some of the surveys are no longer in the track: nothing was changed."));
    return std::nullopt;
}

void wpSurveyTableView::interpolate()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    modalRun(new wpInterpDlg(this, current));
}

void wpSurveyTableView::exportExcel(int layout)
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    // The guard lives until the export call returns.
    const WaitCursor wait;
    wpSurveyFile::exportToExcel(current, this, layout);
}

void wpSurveyTableView::exportUt()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    // An empty name means the dialog was cancelled and nothing is written; reason is filled by
    // writeUt for the warning.
    const QString fileName = wpSurveyFile::askUtFileName(*current, this);
    QString reason;
    if (!fileName.isEmpty() && !wpSurveyFile::writeUt(current, fileName, &reason))
        showWarning(this, tr("Export"),
                    tr("The file \"%1\" could not be written:\n%2").arg(fileName, reason));
}

void wpSurveyTableView::importTextFile()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    // askImportFileName remembers the chosen folder; an empty name ends the import quietly.
    const QString fileName = wpSurveyFile::askImportFileName(this);
    if (fileName.isEmpty())
        return;
    QString error;
    // Only read errors are reported here; parsing, the north-reference question and appending
    // happen inside importText.
    const std::optional<QString> text = wpSurveyFile::readImportFile(fileName, &error);
    if (!text) {
        showWarning(this, tr("Import"), tr("The file \"%1\" could not be read:\n%2").arg(fileName, error));
        return;
    }
    wpSurveyFile::importText(current, *text, this);
}

bool wpSurveyTableView::canSendByWits() const
{
    // A null m_wits means the view was given no WITS sink.
    return m_wits && m_wits->canSendSurveys();
}

void wpSurveyTableView::sendByWits()
{
    wpSurveyTrack* current = track();
    if (!current || !canSendByWits())
        return;
    // Copies first: the track may change while the stations are sent.
    QList<SurveyStation> valid;
    // Only the valid stations among the selected rows are sent, in selection order.
    for (int row : selectedRowList()) {
        if (row < current->count() && (current->stations().at(row).flags & SurveyFlag::Valid))
            valid.append(current->stations().at(row));
    }
    for (const SurveyStation& station : std::as_const(valid))
        m_wits->sendSurvey(station);
}

void wpSurveyTableView::editRow(const QModelIndex& index)
{
    // A QPointer, so that a track deleted while the dialog is open reads as null afterwards.
    const QPointer<wpSurveyTrack> current = track();
    if (!current || !index.isValid() || index.row() >= current->count())
        return;
    ModalDialog dialog(new wpSurveyEditDlg(this, &current->well()->data));
    dialog->setWindowTitle(tr("Edit survey"));
    // The copy keeps the station's key: stations arriving meanwhile move it, not the edit.
    dialog->setStation(current->stations().at(index.row()));
    if (!dialog.accepted())
        return;
    // The track must still exist, still be the one bound to this id, and accept the edit;
    // otherwise the operator gets a warning.
    if (!current || current != track() || !current->editStation(dialog->station())) {
        showWarning(this, dialog->windowTitle(),
                    tr("The survey is no longer in the track: nothing was changed."));
        return;
    }
    // The row is looked up again from the edited station, because the edit may have moved it.
    const int row = current->rowOf(dialog->station());
    setCurrentIndex(m_model->index(row, 0));
    emit rowChanged(m_trackId, row);
}

void wpSurveyTableView::newSurvey()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    ModalDialog dialog(new wpSurveyEditDlg(this, &current->well()->data));
    dialog->setWindowTitle(tr("New survey"));
    // A new station starts at the current date and time.
    dialog->setDateTime(QDateTime::currentDateTime());
    if (!dialog.accepted())
        return;
    // A station the file refused has no id to find it by; rowOfId(-1) would name another.
    const int id = current->appendStation(dialog->station());
    if (id != -1)
        setCurrentIndex(m_model->index(current->rowOfId(id), 0));
}

void wpSurveyTableView::deleteSelected()
{
    wpSurveyTrack* current = track();
    // Keys are captured before the confirmation question, which waits for the operator.
    const QList<uint64_t> selected = current ? current->keysOf(selectedRowList()) : QList<uint64_t>();
    const QPointer<wpSurveyTableView> alive(this);
    if (current
        && askQuestion(this, tr("Delete surveys"), tr("Are you sure to delete the selected rows?"),
                        QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        // The track() call inside finds a track, because rowsAfterWait returns rows only when one
        // exists.
        if (const std::optional<QList<int>> rows = rowsAfterWait(selected, tr("Delete surveys")))
            deleteRows(*track(), *rows);
    }
    // The question or a warning after it may have waited while the window went.
    if (alive)
        updateActions();
}

void wpSurveyTableView::deleteRows(wpSurveyTrack& current, const QList<int>& rows)
{
    // The track's deleteRows returns false when the project file refused; warnRefused then tells
    // the operator.
    if (!current.deleteRows(rows))
        warnRefused(this, tr("Delete surveys"), tr("The surveys could not be deleted from the project file."));
}

void wpSurveyTableView::copySelected()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    // Rows beyond the count are skipped. When the stream comes back empty, the clipboard keeps its
    // old content.
    QList<SurveyStation> stations;
    for (int row : selectedRowList()) {
        if (row < current->count())
            stations.append(current->stations().at(row));
    }
    const QByteArray bytes = surveyStreamBytes(stations);
    if (!bytes.isEmpty()) {
        // The clipboard takes ownership of the QMimeData.
        auto* data = new QMimeData;
        data->setData(QLatin1String(SurveyMimeType), bytes);
        QApplication::clipboard()->setMimeData(data);
    }
    // Updates Paste at once, without waiting for the clipboard's dataChanged signal.
    updateActions();
}

void wpSurveyTableView::cutSelected()
{
    wpSurveyTrack* current = track();
    if (!current)
        return;
    // Cut copies and then deletes, without the confirmation that deleteSelected asks for.
    copySelected();
    deleteRows(*current, selectedRowList());
}

void wpSurveyTableView::paste()
{
    wpSurveyTrack* current = track();
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    if (!current || !clipboard)
        return;
    // The survey format wins when the clipboard holds both it and text; text goes through the same
    // parser as a file import.
    if (clipboard->hasFormat(QLatin1String(SurveyMimeType))) {
        const QList<SurveyStation> stations = pastedStations(clipboard->data(QLatin1String(SurveyMimeType)));
        if (!stations.isEmpty())
            current->appendStations(stations);
    } else if (clipboard->hasText()) {
        wpSurveyFile::importText(current, clipboard->text(), this);
    }
}
