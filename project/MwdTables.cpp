/*
 * Keeps the well's logging tracks as MwdTable objects, read from the database track on first
 * request and held in m_tables until removed or cleared. Every header lookup goes through the
 * database track's list, so headers are never cached here. table() reads a track's rows once and
 * keeps failed tracks in m_refused so they are not read again. Inserts, removals and renames go to
 * the file first, and the open tables change only when the file took the change. The save helpers
 * walk the open tables in opening order, and ensureSystemTables creates or renames the fixed
 * tracks in kSystemTables.
 */
#include "project/MwdTables.h"

#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdRecord.h"
#include "project/MwdTable.h"
#include "project/MwdWell.h"
#include "project/SqlTransaction.h"
#include "project/UnsavedRows.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>

namespace {

// A fixed logging track found by its number; columns has room for three names, with nullptr
// marking an unused slot.
struct SystemTable {
    int number;
    const char* name;
    std::array<const char*, 3> columns;
};

// Names are only marked for translation here and translated where they are used, so the stored
// name follows the running language.
constexpr std::array<SystemTable, 2> kSystemTables = {{
    {0, QT_TRANSLATE_NOOP("MwdTables", "Surface"), {"ROP", "Hookload", "Pressure"}},
    {1, QT_TRANSLATE_NOOP("MwdTables", "Gamma"), {"GR_CPS", "GR_API", nullptr}},
}};

constexpr int kUnknownTrackNumber = 200;

} // namespace

// The database is the QObject parent, so it owns this object.
MwdTables::MwdTables(MwdDatabase* database, MwdWell* well) : QObject(database), m_database(database), m_well(well) {}

MwdTables::~MwdTables() = default;

MwdTables* MwdTables::instance()
{
    return &MwdWell::instance()->tables();
}

const QList<MwdTrackHeader>& MwdTables::tracks() const
{
    return m_database->track()->tracks();
}

// Copies of the logging headers only, in track-list order.
QList<MwdTrackHeader> MwdTables::headers() const
{
    QList<MwdTrackHeader> list;
    for (const MwdTrackHeader& header : tracks()) {
        if (header.kind == MwdTrackHeader::Logging)
            list.append(header);
    }
    return list;
}

const MwdTrackHeader* MwdTables::header(int trackId) const
{
    const QList<MwdTrackHeader>& list = tracks();
    const auto it = std::find_if(list.begin(), list.end(), [trackId](const MwdTrackHeader& h) { return h.trackId == trackId; });
    // The pointer points into the database track's list, so it is valid only while that list stays
    // unchanged.
    return it == list.end() ? nullptr : &*it;
}

MwdTable* MwdTables::openTable(int trackId) const
{
    const auto open = std::find_if(m_tables.begin(), m_tables.end(),
                                   [trackId](const auto& t) { return t->header().trackId == trackId; });
    return open == m_tables.end() ? nullptr : open->get();
}

MwdTable* MwdTables::table(int trackId)
{
    if (MwdTable* open = openTable(trackId))
        return open;
    // Survey tracks have no logging rows: only logging tracks open as tables.
    const MwdTrackHeader* found = header(trackId);
    // A refused track stays refused until remove() or clear() empties m_refused.
    if (!found || found->kind != MwdTrackHeader::Logging || m_refused.contains(trackId))
        return nullptr;
    MwdDatabaseTrack* databaseTrack = m_database->track();
    // Copied because found points into the track list, and the table keeps a header of its own.
    const MwdTrackHeader copy = *found;
    std::optional<LoggingRows> rows = databaseTrack->readRows(copy, m_maxTableBytes);
    // A failed read leaves its reason in lastError, which is passed on with the signal.
    if (!rows) {
        // Asked for again with every decoded row: counted and told once.
        m_refused.insert(trackId);
        emit tableRefused(m_database->lastError());
        return nullptr;
    }
    auto table = std::make_unique<MwdTable>(this, copy, std::move(*rows), databaseTrack);
    // Sorted on opening, since a new table is not known to be in order.
    table->sort();
    m_tables.push_back(std::move(table));
    return m_tables.back().get();
}

MwdTable* MwdTables::insert(const MwdTrackHeader& header)
{
    const int trackId = m_database->track()->insertTrack(header);
    // The new track opens at once through table(); nullptr when the insert or the read failed.
    return trackId == -1 ? nullptr : table(trackId);
}

int MwdTables::insertFilled(const MwdTrackHeader& header, const std::function<void(QList<MwdRecord>&)>& nextBatch)
{
    MwdDatabaseTrack* databaseTrack = m_database->track();
    // The track and all its rows are one write: a failing batch leaves no table with part
    // of the rows, with no clean-up that would need room of its own on a full disk.
    SqlTransaction transaction;
    if (!transaction.isOpen()) {
        m_database->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return -1;
    }
    MwdTrackHeader stored = header;
    // insertTrack runs inside the transaction, so a rollback takes the new track away with its
    // rows.
    stored.trackId = databaseTrack->insertTrack(header);
    bool written = stored.trackId != -1;
    QList<MwdRecord> batch;
    while (written) {
        batch.clear();
        nextBatch(batch);
        // An empty batch ends the fill; a track given no rows at all is committed empty.
        if (batch.isEmpty())
            break;
        written = databaseTrack->saveRecords(stored, batch);
    }
    if (written && transaction.commit())
        return stored.trackId;
    // Only a failed commit is recorded here; a failed insert or save is not recorded again.
    if (written)
        m_database->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
    transaction.rollback();
    databaseTrack->invalidate(); // the track list read inside it is gone too
    return -1;
}

bool MwdTables::remove(int trackId)
{
    if (!m_database->track()->removeTrack(trackId))
        return false;
    // The open table goes only after the file dropped the track, and the track leaves m_refused
    // too.
    std::erase_if(m_tables, [trackId](const auto& t) { return t->header().trackId == trackId; });
    m_refused.erase(trackId);
    return true;
}

int MwdTables::unsavedRowCount() const
{
    return unsavedIn(m_tables);
}

bool MwdTables::saveUnsaved()
{
    return saveUnsavedIn(m_tables);
}

bool MwdTables::saveFirstUnsaved(int most)
{
    // Tables take their share in opening order: with most = 10 and open tables holding 4 and 20
    // unsaved rows, the first saves 4 and the second its first 6. Once most reaches 0, every later
    // count is 0 and those tables are skipped.
    for (const std::unique_ptr<MwdTable>& table : m_tables) {
        const int count = std::min(most, table->unsavedCount());
        if (count == 0)
            continue;
        if (!table->saveFirstUnsaved(count))
            return false;
        most -= count;
    }
    return true;
}

MwdTable* MwdTables::findTableByColumn(QLatin1String name, int* columnIndex)
{
    // The first logging track in track-list order whose header has the column, by exact or folded
    // name. *columnIndex is set even when table() then returns null for a refused track.
    for (const MwdTrackHeader& header : tracks()) {
        const int index = header.indexOf(name);
        if (header.kind == MwdTrackHeader::Logging && index != -1) {
            if (columnIndex)
                *columnIndex = index;
            return table(header.trackId);
        }
    }
    if (columnIndex)
        *columnIndex = -1;
    return nullptr;
}

MwdTable* MwdTables::findTableWithColumns(const MwdTrackHeader& wanted)
{
    for (const MwdTrackHeader& header : tracks()) {
        if (header.kind == MwdTrackHeader::Logging && header.containsAll(wanted))
            return table(header.trackId);
    }
    return nullptr;
}

int MwdTables::trackNumber(int trackId) const
{
    const MwdTrackHeader* found = header(trackId);
    return found ? found->number : kUnknownTrackNumber;
}

void MwdTables::clear()
{
    // Open tables and refusals start over, and the database track's list is invalidated, as
    // insertFilled does after a rollback.
    m_tables.clear();
    m_refused.clear();
    m_database->track()->invalidate();
}

// An open table keeps its header in memory too: it is renamed through itself. A
// rename the file refuses leaves table and file as they were, with the name the
// next opening gives them again.
void MwdTables::rename(const MwdTrackHeader& header, const QString& name)
{
    if (MwdTable* open = openTable(header.trackId)) {
        // The result is not used: a refused rename leaves both the open table and the file as they
        // were.
        open->rename(name);
        return;
    }
    MwdTrackHeader renamed = header;
    renamed.name = name;
    m_database->track()->updateTrack(renamed);
}

void MwdTables::ensureSystemTables()
{
    MwdDatabaseTrack* databaseTrack = m_database->track();
    for (const SystemTable& system : kSystemTables) {
        const QString translated = QCoreApplication::translate("MwdTables", system.name);
        // The list is fetched inside the loop, so each lookup sees any track the previous pass
        // inserted.
        const QList<MwdTrackHeader>& list = databaseTrack->tracks();
        const auto found = std::find_if(list.begin(), list.end(), [&](const MwdTrackHeader& h) {
            return h.kind == MwdTrackHeader::Logging && h.number == system.number;
        });
        if (found != list.end()) {
            // An existing track found by its number keeps its columns; only its name is brought to
            // the translated one.
            if (found->name != translated)
                rename(*found, translated);
            continue;
        }
        MwdTrackHeader header;
        header.name = translated;
        header.kind = MwdTrackHeader::Logging;
        header.number = system.number;
        QList<MwdParam> columns;
        for (const char* column : system.columns) {
            // Null slots are skipped; setColumns then moves or inserts the logging system columns
            // into the first three places.
            if (column)
                columns.append(MwdParam(QLatin1String(column)));
        }
        header.setColumns(columns);
        // A track the file refused here is not found on a later call, so that call inserts it
        // again.
        databaseTrack->insertTrack(header);
    }
}
