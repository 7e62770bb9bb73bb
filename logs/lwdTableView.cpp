/*
 * Gives the logging table view its context menu and the work behind each item, all done on
 * table(), the table now shown. Most handlers return without a word when no table is shown. Where
 * an edit aims at existing rows across a modal dialog, those rows are first held with holdRow,
 * because decoded rows keep arriving and can sort in ahead of them. After the dialog, the held
 * row's place is read again, and a row that is gone is reported through warnRowsGone. The true or
 * false that each changing operation returns is handed to warnIfUnsaved.
 */
#include "logs/lwdTableView.h"

#include "base/FileDialogs.h"
#include "base/InputDialogs.h"
#include "base/MessageBoxes.h"
#include "base/ModalWaits.h"
#include "base/SafeFileName.h"
#include "base/Settings.h"
#include "base/WidgetHelpers.h"
#include "logs/LoggingOperations.h"
#include "logs/LoggingSession.h"
#include "logs/LwdRemapDlg.h"
#include "logs/NearestRowSelection.h"
#include "logs/lwdBhcDlg.h"
#include "logs/lwdInterpDlg.h"
#include "logs/las/LasTableModel.h"
#include "platform/tabulix/Tabulix.h"
#include "project/gui/MwdRecordEditDlg.h"
#include "project/gui/UnsavedRowsWarning.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdWell.h"
#include "project/SurveyParamNames.h"
#include "session/WitsConnection.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// One filter shared by both text exports.
QString textFileFilter()
{
    return lwdTableView::tr("Text Files (*.txt);;All Files (*)");
}

// The message for a failed export: the path with the system's separators, then the writer's
// reason.
QString notWrittenText(const QString& fileName, const QString& reason)
{
    return lwdTableView::tr("The file could not be written:\n%1\n%2").arg(QDir::toNativeSeparators(fileName), reason);
}

// The WITS output when it has somewhere to send.
WitsConnection* witsOutput()
{
    WitsConnection* wits = sessionWitsConnection();
    // A connection without a transport counts as none, so both the menu item and sendWits stay
    // off.
    return wits && wits->hasTransport() ? wits : nullptr;
}

} // namespace

lwdTableView::lwdTableView(QWidget* parent)
    : MwdTableView(parent)
{
}

QMenu* lwdTableView::createContextMenu()
{
    auto* menu = new QMenu(this);
    const bool selection = hasSelection();
    // Sets each item's enabled state at the point where the item is added.
    const auto add = [this](QMenu* to, const QString& text, void (lwdTableView::*slot)(), bool enabled) {
        QAction* action = to->addAction(text, this, slot);
        action->setEnabled(enabled);
        return action;
    };
    // The two items differ only in which argument carries MwdRecord::Invalid.
    menu->addAction(tr("Mark As &Valid"), this, [this] { setSelectionFlags(0, MwdRecord::Invalid); });
    menu->addAction(tr("Mark As &Invalid"), this, [this] { setSelectionFlags(MwdRecord::Invalid, 0); });
    menu->addSeparator();
    menu->addActions({cutAction, copyAction, pasteAction});
    menu->addSeparator();
    menu->addActions({insertAction, deleteAction, editAction});
    menu->addSeparator();
    add(menu, tr("Depth interpolation..."), &lwdTableView::interpolateDepth, selection);
    add(menu, tr("Relocate selection..."), &lwdTableView::relocateSelection, selection);
    add(menu, tr("Calculate TVD"), &lwdTableView::calculateTvd, selection);
    add(menu, tr("Borehole correction..."), &lwdTableView::boreholeCorrection, selection);

    QMenu* additionally = menu->addMenu(tr("&Additionally"));
    QMenu* exports = additionally->addMenu(tr("&Export"));
    add(exports, tr("&Excel Sheet..."), &lwdTableView::exportExcel, true);
    add(exports, tr("&Text File..."), &lwdTableView::exportText, true);
    add(exports, tr("Time-to-&Depth Text File..."), &lwdTableView::exportTimeDepth, true);
    additionally->addMenu(tr("&Selection mode"))->addActions(selectionModeGroup->actions());
    add(additionally, tr("Make &ROP from selection"), &lwdTableView::makeRop, selection);
    // Time synchronization is offered only with a selection and while the table is sorted by
    // column 0, the date column.
    const bool sortedByTime = table() && table()->header().sortColumn == 0;
    add(additionally, tr("Time synchronization..."), &lwdTableView::timeSync, selection && sortedByTime);
    add(additionally, tr("Remap columns..."), &lwdTableView::remapColumns, true);
    add(menu, tr("Send selection by &WITS..."), &lwdTableView::sendWits, selection && witsOutput());
    return menu;
}

void lwdTableView::contextMenuEvent(QContextMenuEvent* event)
{
    // createContextMenu builds a new menu on each call, so the enabled states reflect the
    // selection at this moment.
    execMenu(createContextMenu(), event->globalPos());
}

void lwdTableView::newRecord()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    // The new record starts dated now, and the dialog opens on column 1, past the date that is
    // already filled in.
    MwdRecord record;
    record.setDateTime(QDateTime::currentDateTime());
    ModalDialog dialog(new MwdRecordEditDlg(&shown->header(), &record, 1, this));
    dialog->setWindowTitle(tr("New survey"));
    reserveTitleWidth(dialog.get());
    if (dialog.accepted())
        warnIfUnsaved(this, shown->appendRecords({dialog->record}));
}

void lwdTableView::editRecord(const QModelIndex& index)
{
    MwdTable* shown = table();
    if (!shown || !index.isValid() || index.row() >= shown->rowCount())
        return;
    // Decoded rows keep arriving while the dialog is open, and may sort in before this one.
    const MwdTable::HeldRow held = shown->holdRow(index.row());
    // The dialog edits a copy of the record, so rows that arrive meanwhile do not change what it
    // shows.
    const MwdRecord edited = shown->record(index.row());
    ModalDialog dialog(new MwdRecordEditDlg(&shown->header(), &edited, index.column(), this));
    dialog->setWindowTitle(tr("Edit survey"));
    reserveTitleWidth(dialog.get());
    if (!dialog.accepted())
        return;
    // The held row's current place, which is negative when the row was removed while the dialog
    // was open.
    const int row = held.row();
    if (row < 0) {
        warnRowsGone(dialog->windowTitle());
        return;
    }
    shown->setRecord(row, dialog->record);
    warnIfUnsaved(this, shown->save());
}

// The :: qualifier calls the free function of the same name and not this member again.
void lwdTableView::selectNearestRow(int id, double value)
{
    ::selectNearestRow(this, id, value);
}

void lwdTableView::interpolateDepth()
{
    MwdTable* shown = table();
    const QList<int> rows = selectedRows();
    // At least three rows are needed: the two ends and at least one row between them to fill.
    if (!shown || rows.size() <= 2)
        return;
    // Only the lowest and highest selected rows count, because interpolateDepth gets just first
    // and last, so every row between them is filled whether selected or not.
    const auto [lowest, highest] = std::minmax_element(rows.begin(), rows.end());
    if (*lowest < 0 || *highest >= shown->rowCount())
        return;
    // The ends are named by the rows themselves across the dialog and the question.
    const MwdTable::HeldRow firstHeld = shown->holdRow(*lowest);
    const MwdTable::HeldRow lastHeld = shown->holdRow(*highest);
    // The dialog starts from the depths, column 1, of the two ends.
    ModalDialog dialog(new lwdInterpDlg(this, shown->value(*lowest, 1), shown->value(*highest, 1)));
    if (!dialog.accepted())
        return;
    const QString title = tr("Interpolation");
    int first = -1;
    int last = -1;
    // Reads the held ends again; it is called once more after the question, because rows can also
    // arrive while the warning is open.
    const auto endsFound = [&] {
        first = firstHeld.row();
        last = lastHeld.row();
        if (first >= 0 && last >= 0)
            return true;
        warnRowsGone(title);
        return false;
    };
    if (!endsFound())
        return;
    // Looks at the depth column of the rows strictly between the ends: ends at rows 10 and 20 give
    // start 11 and count 9, which covers rows 11 to 19. Any depth found there means it would be
    // overwritten, so the operator is asked first.
    if (shown->firstValidValue(systemColumnName(1), first + 1, last - first - 1) != MwdNullValue
        && showWarning(this, title,
                       tr("The interval selected already contains the values of depth.\n"
                          "This operation will overwrite the previous values. Continue?"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    if (!endsFound())
        return;
    int filled = 0;
    int skipped = 0;
    const bool saved = shown->interpolateDepth(first, last, dialog->beginDepth, dialog->endDepth, &filled, &skipped);
    warnIfUnsaved(this, saved);
    // These messages follow only a successful save; a failed one has already been reported by
    // warnIfUnsaved.
    if (saved && filled == 0)
        showInformation(this, title,
                        tr("No depth was interpolated: the first and the last row selected need a date "
                           "each, at different times, and the two depths a number each, different ones."));
    else if (saved && skipped > 0)
        showInformation(this, title,
                        tr("Rows given a depth: %1. Rows without a date, left alone: %2.")
                            .arg(filled)
                            .arg(skipped));
}

void lwdTableView::calculateTvd()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    // Only the well's system Report track is used, and without it nothing is computed.
    wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
    if (!track) {
        showWarning(this, tr("Calculate TVD"),
                    tr("The well has no \"Report\" survey track: there is no trajectory to take TVD from."));
        return;
    }
    warnIfUnsaved(this, ::calculateTvd(*shown, selectedRows(), *track, MwdWell::instance()->data.altitude));
}

void lwdTableView::boreholeCorrection()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    // The selection is noted before the dialog, so a selection lost while the dialog was open can
    // be told apart from there having been none.
    const bool selected = hasSelection();
    // The dialog starts from the session's correction settings, and its settings() object is what
    // correctRows applies.
    ModalDialog dialog(new lwdBhcDlg(sessionBhcSettings(), this));
    if (!dialog.accepted() || (selected && !selectionKeptAfterWait(dialog->windowTitle())))
        return;
    warnIfUnsaved(this, correctRows(*shown, selectedRows(), dialog->settings()));
}

void lwdTableView::exportExcel()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    Tabulix::Table sheet;
    sheet.title = shown->header().name;
    sheet.model = model();
    // Column 0 holds the date and time, so it gets the library's date-time format and room to show
    // it.
    sheet.columns[0] = {{"number_format", Tabulix::defDateTimeFormat()}, {"width", 19}};
    sheet.zoom = 97.0;
    sheet.printScale = 90.0;
    sheet.defaultColumnWidth = 7.5;
    // Keeps the date column in view while the sheet scrolls sideways.
    sheet.frozenColumns = 1;
    // The library asks for the file and tells the operator when it cannot write it.
    Tabulix::exportReport(sheet, this);
}

void lwdTableView::exportText()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    // The suggested name is built from the table's name, inside the exchange folder.
    const QString fileName = askSaveFileName(
        this, tr("Export"), exchangeDirFilePath(suggestedFileName(shown->header().name) + QStringLiteral(".txt")),
        textFileFilter());
    if (fileName.isEmpty())
        return;
    // The folder is remembered before the write, so it is kept even when writing then fails.
    rememberExchangeDir(fileName);
    QString reason;
    // Writes the view's model as shown, with column 0 taken as the time column.
    if (!las::writeTableModel(fileName, *model(), &reason))
        showWarning(this, tr("Export"), notWrittenText(fileName, reason));
}

void lwdTableView::exportTimeDepth()
{
    const MwdTable* shown = table();
    if (!shown)
        return;
    const QString title = tr("Export Bit Depth");
    bool ok = false;
    // The offset starts from the session's value for this table's track and is limited to plus or
    // minus 10000, with two decimals.
    const double offset = askDouble(this, title, tr("Offset to bit:"), sessionDepthOffset(shown->header().trackId), -10000,
                                    10000, 2, &ok);
    if (!ok)
        return;
    const QString fileName = askSaveFileName(
        this, tr("Export"),
        exchangeDirFilePath(QStringLiteral("depths_") + suggestedFileName(shown->header().name) + QStringLiteral(".txt")),
        textFileFilter());
    if (fileName.isEmpty())
        return;
    rememberExchangeDir(fileName);
    const QList<TimeDepthPair> pairs = timeDepthPairs(shown, offset);
    QString reason;
    qsizetype written = 0;
    if (!writeTimeDepthFile(fileName, pairs, &reason, &written)) {
        showWarning(this, title, notWrittenText(fileName, reason));
        return;
    }
    QString text = tr("Records written: %1").arg(written);
    // written can be less than pairs.size() when the writer leaves rows out, for example 100 pairs
    // with 3 dates outside its years give 97 written and a second line that reports 3.
    if (written < pairs.size())
        text += u'\n'
                + tr("Rows left out, their dates lying outside the years 1 to 9999 that the file's dates hold: %1")
                      .arg(pairs.size() - written);
    showInformation(this, title, text);
}

void lwdTableView::makeRop()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    const QList<int> rows = selectedRows();
    qsizetype made = 0;
    // computeRop takes a std::vector, so the selection is copied out of the QList.
    const bool saved = computeRop(shown, std::vector<int>(rows.begin(), rows.end()), &made);
    warnIfUnsaved(this, saved);
    // There is nothing to add when the save failed, which was already reported, or when some ROP
    // was made; only made == 0 after a good save is explained below.
    if (!saved || made > 0)
        return;
    const QString title = tr("Make ROP");
    // The two explanations are told apart by whether any table of the well has an ROP column.
    if (!MwdTables::instance()->findTableByColumn(QLatin1String("ROP"), nullptr))
        showInformation(this, title, tr("No rate of penetration was made: the well has no table with an "
                                        "ROP column."));
    else
        showInformation(this, title,
                        tr("No rate of penetration was made: it needs two of the rows selected with a date "
                           "and a depth, the later one not shallower, at a depth the ROP table does not "
                           "hold yet."));
}

void lwdTableView::timeSync()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    // The time reference is the current row, not the selection.
    const int current = currentIndex().isValid() ? currentIndex().row() : -1;
    // Absent, the time would read as the last minutes of 1969.
    const bool dated = current >= 0 && current < shown->rowCount()
                       && finiteOrAbsent(shown->value(current, 0)) != MwdNullValue;
    // An undated row leaves start invalid, which is caught just below.
    const QDateTime start = dated ? shown->record(current).dateTime() : QDateTime();
    if (!start.isValid()) {
        showInformation(this, tr("Time synchronization"),
                        tr("The current row has no date: there is no time to move the rows from."));
        return;
    }
    // Rows arriving while the dialog is open may sort in before the current one.
    const MwdTable::HeldRow held = shown->holdRow(current);

    // A plain dialog built on the spot, with one date-time editor that starts at the row's time.
    ModalDialog dialog(new QDialog(this));
    dialog->setWindowTitle(tr("Time synchronization"));
    auto* edit = new QDateTimeEdit(start, dialog.get());
    edit->setObjectName(QStringLiteral("eTime"));
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    auto* layout = new QVBoxLayout(dialog.get());
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (!dialog.accepted())
        return;
    const int row = held.row();
    if (row < 0) {
        warnRowsGone(dialog->windowTitle());
        return;
    }
    int undated = 0;
    // The shift is the number of seconds from the row's time to the typed one, for example
    // 10:00:00 changed to 10:02:30 gives 150, and moving it earlier gives a negative number.
    const bool saved = shiftTimes(*shown, row, start.secsTo(edit->dateTime()), &undated);
    warnIfUnsaved(this, saved);
    // undated counts the rows that shiftTimes left alone because they had no date.
    if (saved && undated > 0)
        showInformation(this, dialog->windowTitle(),
                        tr("Rows without a date, left alone: %1 (they have no time to move).").arg(undated));
}

void lwdTableView::remapColumns()
{
    MwdTable* shown = table();
    if (!shown)
        return;
    // The remap dialog works directly on the shown table.
    modalRun(new LwdRemapDlg(shown, this));
}

void lwdTableView::sendWits()
{
    const MwdTable* shown = table();
    WitsConnection* wits = witsOutput();
    // Only a table that the connection routes is sent; otherwise nothing goes out.
    if (!shown || !wits || !wits->isRouted(shown->header()))
        return;
    // Each selected row goes out as a record of its own under the table's header.
    for (const int row : selectedRows())
        wits->sendRecord(shown->header(), shown->record(row), false);
}
