// A logging table of a real project file, its columns from the input's trackCols
// JSON, driven by the input's operations: rows appended (some sorting in among the
// rows before them, as a relog's), edited, removed, saved, saved on a full disk,
// sorted by another column, held (as an editor names its row across a dialog),
// and columns added, dropped and swapped with rows unsaved. After every save the
// table equals a fresh read of the file, its unsaved rows are exactly those the
// file lacks, and the rows a listener is told of as new are exactly those it had
// not seen; after every operation each row held is found where it went, stored or
// not, and a row held that was removed is found nowhere.
//
// Layout: trackCols JSON, a NUL byte, then operation bytes with their arguments.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzProject.h"
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdTrackHeader.h"
#include "project/NvData.h"
#include "project/TableAppendTracker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlQuery>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

// Takes the input's bytes in order; zeros once they run out.
class Bytes {
public:
    Bytes(const QByteArray& bytes) : m_bytes(bytes) {}
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    uint8_t byte() { return m_pos < m_bytes.size() ? uint8_t(m_bytes[m_pos++]) : 0; }
    int pick(int count) { return byte() % count; }
    // Mostly depths that rise, repeat and step back; sometimes what no number is.
    double value(double last)
    {
        static const double special[] = {MwdNullValue, std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(), -1e300, 0.0};
        const int choice = byte();
        if (choice < int(std::size(special)))
            return special[choice];
        if (choice < 128)
            return last + (choice - 100) * 0.25; // a little way back or on
        if (choice < 250)
            return last + 0.1 * (choice - 127);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | byte();
        double raw;
        std::memcpy(&raw, &bits, sizeof raw);
        return raw;
    }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

bool sameValue(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The table as the file holds it now, read as opening it reads it.
void requireEqualsFreshRead(const MwdTable& live)
{
    std::optional<LoggingRows> rows = MwdDatabase::instance()->track()->readRows(live.header());
    fuzzRequire(rows.has_value());
    MwdTable fresh(nullptr, live.header(), std::move(*rows), nullptr);
    fresh.sort();
    fuzzRequire(fresh.rowCount() == live.rowCount());
    // Rows of one sort key, and all rows once the sort is switched off, keep the order
    // they had live, which a fresh read does not know: rows are matched by their id.
    std::map<int32_t, int> freshRowOf;
    for (int row = 0; row < fresh.rowCount(); ++row)
        fuzzRequire(freshRowOf.emplace(fresh.rows().id(row), row).second);
    const int columns = int(live.header().columns.size());
    const int sortColumn = live.header().sortColumn;
    for (int row = 0; row < live.rowCount(); ++row) {
        const auto found = freshRowOf.find(live.rows().id(row));
        fuzzRequire(found != freshRowOf.end());
        const int freshRow = found->second;
        fuzzRequire((fresh.flags(freshRow) & MwdRecord::StoredFlags) == (live.flags(row) & MwdRecord::StoredFlags));
        fuzzRequire(fresh.record(freshRow).comment == live.record(row).comment);
        for (int column = 0; column < columns; ++column)
            fuzzRequire(sameValue(fresh.value(freshRow, column), live.value(row, column)));
        if (sortColumn >= 0 && sortColumn < columns)
            fuzzRequire(sameValue(fresh.value(row, sortColumn), live.value(row, sortColumn)));
    }
}

// The rows a listener saw last, by id, in their order, and what the tracker tells of
// the table now: with the new runs taken out, the rows it saw, in the same order.
// A row it saw before it was stored was seen with no id (-1): the save gave it one,
// which none of the rows it saw had.
void requireNewRowsAreTheUnseen(const TableAppendTracker& tracker, const std::vector<int32_t>& seen, const MwdTable& table)
{
    const std::optional<std::vector<RowRun>> added = tracker.newRows(&table);
    if (!added)
        return; // read again from the first row: nothing to compare
    std::vector<int32_t> rest;
    size_t run = 0;
    for (int row = 0; row < table.rowCount(); ++row) {
        while (run < added->size() && row >= (*added)[run].first + (*added)[run].count)
            ++run;
        const bool isNew = run < added->size() && row >= (*added)[run].first;
        if (!isNew)
            rest.push_back(table.rows().id(row));
    }
    fuzzRequire(rest.size() == seen.size());
    const std::set<int32_t> seenIds(seen.begin(), seen.end());
    for (size_t i = 0; i < rest.size(); ++i)
        fuzzRequire(seen[i] == -1 ? rest[i] != -1 && !seenIds.contains(rest[i]) : rest[i] == seen[i]);
}

std::vector<int32_t> idsOf(const MwdTable& table)
{
    std::vector<int32_t> ids;
    ids.reserve(size_t(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row)
        ids.push_back(table.rows().id(row));
    return ids;
}

// While it lives the project file may not grow, as on a full disk.
class FullDisk {
public:
    FullDisk()
    {
        QSqlQuery pages;
        if (pages.exec(QStringLiteral("PRAGMA page_count")) && pages.next())
            QSqlQuery().exec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages.value(0).toInt()));
    }
    ~FullDisk() { QSqlQuery().exec(QStringLiteral("PRAGMA max_page_count=1073741823")); }
};

class Run {
public:
    Run(MwdTable& table, Bytes& in) : m_table(table), m_in(in)
    {
        m_tracker.remember(&m_table);
        m_seen = idsOf(m_table);
    }

    void step()
    {
        const uint8_t op = m_in.byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2: append(1 + m_in.pick(4)); break;
        case 3: edit(); break;
        case 4: remove(); break;
        case 5: saveOnAFullDisk(); break;
        case 6:
            switch (op >> 3 & 3) {
            case 2: hold(); break;
            case 3: changeColumns(); break;
            default: m_table.setSortColumn(m_in.pick(int(m_table.header().columns.size()) + 2) - 1); break;
            }
            break;
        case 7: save(); break;
        }
        requireHeldRowsFound();
    }

    void finish() { save(); }

private:
    MwdRecord record()
    {
        MwdRecord row;
        const int columns = std::min<int>(int(m_table.header().columns.size()), MwdRecord::MaxValues);
        for (int column = 0; column < columns; ++column)
            row.values[size_t(column)] = m_in.value(m_last);
        const int sortColumn = m_table.header().sortColumn;
        if (sortColumn >= 0 && sortColumn < columns && std::isfinite(row.values[size_t(sortColumn)]))
            m_last = row.values[size_t(sortColumn)];
        row.flags = m_in.pick(4) == 0 ? MwdRecord::Invalid : 0;
        return row;
    }

    // Each row appended is named by its comment, which no change of values or columns touches.
    void append(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            MwdRecord row = record();
            row.comment = QStringLiteral("row %1").arg(++m_appended);
            m_table.appendRecord(row);
        }
    }

    void edit()
    {
        if (m_table.rowCount() == 0)
            return;
        const int row = m_in.pick(m_table.rowCount());
        MwdRecord changed = record();
        // Now and then a record that carries another row's id: the edited row keeps its own.
        changed.id = m_table.rows().id(m_in.pick(4) == 0 ? m_in.pick(m_table.rowCount()) : row);
        changed.comment = m_table.record(row).comment;
        changed.flags |= MwdRecord::Modified;
        m_table.setRecord(row, changed);
    }

    void remove()
    {
        if (m_table.rowCount() == 0)
            return;
        const int first = m_in.pick(m_table.rowCount());
        const int unsavedBefore = m_table.unsavedCount();
        // Rows not stored yet have no id to remove them by in the file: only stored ones go.
        if (m_table.rows().id(first) == -1)
            return;
        const QString comment = m_table.record(first).comment;
        if (m_table.removeRecords(first, 1)) {
            fuzzRequire(m_table.unsavedCount() <= unsavedBefore);
            for (Held& held : m_held)
                held.removed = held.removed || held.comment == comment;
        }
        m_tracker.remember(&m_table);
        m_seen = idsOf(m_table);
    }

    void hold()
    {
        if (m_table.rowCount() == 0 || m_held.size() >= 8)
            return;
        const int row = m_in.pick(m_table.rowCount());
        m_held.push_back({m_table.holdRow(row), m_table.record(row).comment, false});
    }

    // A column added at the end, one dropped or two swapped, as the column editor does
    // past Date, MD and TVD; the table's rows follow, those not stored yet included, and
    // are stored with the columns.
    void changeColumns()
    {
        constexpr int kFixed = 3;
        QList<MwdParam> columns = m_table.header().columns;
        QList<int> mapping;
        for (int j = 0; j < columns.size(); ++j)
            mapping << j;
        const int movable = int(columns.size()) - kFixed;
        const int kind = m_in.pick(3);
        if (kind == 0 && columns.size() < MwdRecord::MaxValues) {
            MwdParam& added = columns.emplace_back();
            added.name = added.las_name = QStringLiteral("ADD%1").arg(++m_columnsAdded);
            added.track = m_table.header().trackId;
            mapping << -1;
        } else if (kind == 1 && movable > 0) {
            const int dropped = kFixed + m_in.pick(movable);
            columns.removeAt(dropped);
            mapping.removeAt(dropped);
        } else if (kind == 2 && movable > 1) {
            const int a = kFixed + m_in.pick(movable);
            const int b = kFixed + m_in.pick(movable);
            columns.swapItemsAt(a, b);
            mapping.swapItemsAt(a, b);
        }
        if (columns == m_table.header().columns)
            return;
        const int unsaved = m_table.unsavedCount();
        if (!m_table.setColumns(columns, mapping)) {
            fuzzRequire(m_table.unsavedCount() == unsaved);
            return;
        }
        fuzzRequire(m_table.header().columns == columns && m_table.unsavedCount() == 0);
        requireEqualsFreshRead(m_table);
        m_tracker.remember(&m_table);
        m_seen = idsOf(m_table);
    }

    // Each row held is where it went, relogs sorted in, columns changed; a removed one is nowhere.
    void requireHeldRowsFound() const
    {
        for (const Held& held : m_held) {
            const int row = held.row.row();
            if (held.removed) {
                fuzzRequire(row == -1);
                continue;
            }
            fuzzRequire(row >= 0 && row < m_table.rowCount() && m_table.record(row).comment == held.comment);
        }
    }

    void save()
    {
        const int rowsBefore = m_table.rowCount();
        fuzzRequire(m_table.save());
        fuzzRequire(m_table.unsavedCount() == 0 && m_table.rowCount() == rowsBefore);
        requireEqualsFreshRead(m_table);
        requireNewRowsAreTheUnseen(m_tracker, m_seen, m_table);
        m_tracker.remember(&m_table);
        m_seen = idsOf(m_table);
    }

    // Refused whole: the rows stay unsaved, and the file as the last save left it.
    void saveOnAFullDisk()
    {
        const int unsaved = m_table.unsavedCount();
        bool saved = false;
        {
            FullDisk full;
            saved = m_table.save();
        }
        if (saved) {
            fuzzRequire(m_table.unsavedCount() == 0); // nothing that needed a new page
            m_tracker.remember(&m_table);
            m_seen = idsOf(m_table);
            return;
        }
        fuzzRequire(m_table.unsavedCount() == unsaved);
        save();
    }

    struct Held {
        MwdTable::HeldRow row;
        QString comment;
        bool removed;
    };

    MwdTable& m_table;
    Bytes& m_in;
    TableAppendTracker m_tracker;
    std::vector<int32_t> m_seen;
    std::vector<Held> m_held;
    double m_last = 100.0;
    int m_appended = 0;
    int m_columnsAdded = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (!openFuzzProject(QStringLiteral("rows.db")))
        std::abort();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray json = split < 0 ? bytes : bytes.left(split);
    Bytes in(split < 0 ? QByteArray() : bytes.mid(split + 1));

    MwdTrackHeader header;
    header.name = QStringLiteral("Fuzz");
    header.kind = MwdTrackHeader::Logging;
    header.number = 100;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    header.setColumnsFromJson(document.isArray() ? document.array() : QJsonArray());
    MwdTables* tables = MwdTables::instance();
    MwdTable* table = tables->insert(header);
    if (!table)
        return 0;
    const int trackId = table->header().trackId;
    table->setSortColumn(1);
    {
        Run run(*table, in);
        // A bound on the work of one input, so that the fuzzer does not stall on long inputs.
        for (int steps = 0; steps < 256 && !in.atEnd(); ++steps)
            run.step();
        run.finish();
    }
    for (int row = 0; row < table->rowCount(); ++row) {
        const QByteArray again = encodeNvData(table->record(row), int(table->header().columns.size()));
        fuzzRequire(again.size() == table->header().columns.size() * 8);
        for (int column = 0; column < table->header().columns.size(); ++column)
            (void)table->header().formatValue(column, table->value(row, column));
    }
    (void)QJsonDocument(table->header().columnsToJson()).toJson(QJsonDocument::Indented);
    fuzzRequire(tables->remove(trackId));
    return 0;
}
