#pragma once

#include "project/LoggingRows.h"
#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>
#include <span>
#include <vector>

class MwdDatabaseTrack;

// The rows of one logging track in memory; every change is written through the
// track's MwdDatabaseTrack (when there is one) and announced by dataChanged.
// A row costs what it costs in a small table: rows are held densely (only the
// table's columns), the unsaved ones are kept in a list, and the order by the
// sort column is kept up as rows arrive, so that nothing per row walks the table.
class MwdTable : public QObject {
    Q_OBJECT
public:
    MwdTable(QObject* parent, const MwdTrackHeader& header, LoggingRows rows, MwdDatabaseTrack* databaseTrack);
    MwdTable(QObject* parent, const MwdTrackHeader& header, const QList<MwdRecord>& records, MwdDatabaseTrack* databaseTrack);
    ~MwdTable() override;

    const MwdTrackHeader& header() const { return m_header; }
    const LoggingRows& rows() const { return m_rows; }
    int rowCount() const { return m_rows.size(); }
    // A copy of the row; for reading cells, value() and flags() copy nothing.
    MwdRecord record(int row) const { return m_rows.record(row); }
    double value(int row, int column) const { return m_rows.value(row, column); }
    uint32_t flags(int row) const { return m_rows.flags(row); }
    // Copies of all rows, for small tables and checks.
    QList<MwdRecord> copyOfRecords() const;
    // Counts every change other than rows added (edits, removes, whole sorts,
    // columns): while it stands, a view needs only the new rows.
    quint64 shapeVersion() const { return m_shapeVersion; }
    // A row that arrived out of order and was put back among the rows before
    // it: for a listener that had not seen it, one row inserted at `to`.
    struct RowMove {
        int from;
        int to;
    };
    // Moves are numbered from the table's first on; a listener keeps the count
    // it has seen and asks for the moves since. Only the latest are kept:
    // nullopt for a count whose moves are gone (or that was never reached).
    quint64 moveCount() const { return m_movesForgotten + m_moves.size(); }
    std::optional<std::span<const RowMove>> movesSince(quint64 count) const;

    // A row named across a wait (a dialog, a question), stored or not: the table keeps
    // its place as rows arrive, sort in, move or go. row() is -1 once the row was
    // deleted or the table itself went (another file opened).
    class HeldRow {
    public:
        HeldRow() = default;
        int row() const;

    private:
        friend class MwdTable;
        QPointer<const MwdTable> m_table;
        std::shared_ptr<int> m_place;
        int32_t m_id = -1; // the row's id when held, -1 for a row not stored then
    };
    HeldRow holdRow(int row);

    // Appends copies as new rows, then save; false when they could not be stored.
    bool appendRecords(const QList<MwdRecord>& records);
    // Appends copies as new rows that wait, unsaved, for a later save: sorted in and
    // announced as appendRecords does, without a write.
    void appendWaiting(const QList<MwdRecord>& records);
    void appendRecord(const MwdRecord& record);
    // Writes new and modified rows, sorts and emits dataChanged. False, with the
    // reason in MwdDatabase::lastError, when the file refused them: they stay
    // unsaved in memory and are written by the next save.
    bool save();
    // Writes the first `most` of the unsaved rows, in row order, in one transaction,
    // and emits dataChanged; false (all of them still unsaved) when the file refused them.
    bool saveFirstUnsaved(int most);
    // Rows that are new or changed and not in the file yet.
    int unsavedCount() const;
    void sort();
    // Each of these changes the table only once the file took the change: false, the
    // table as it was and the reason in MwdDatabase::lastError, when the file refused it.
    // setSortColumn gives false too when the column already sorts the table (the header
    // tells the two apart); setColumns stores the table's unsaved rows with the columns,
    // and the sort column follows its column through the mapping (by name without one).
    bool setSortColumn(int column);
    bool setColumns(const QList<MwdParam>& newColumns, const QList<int>& mapping);
    bool rename(const QString& name);
    // The row takes the record's values, flags, run and comment; it keeps its own id,
    // whatever the record's: an edit never makes it another row.
    void setRecord(int row, const MwdRecord& record);
    // Deletes rows first..first+count-1 from the file and from memory; false (rows kept)
    // when the range is outside the rows or the file refused the delete.
    bool removeRecords(int first, int count);

    int findRow(int column, double value) const;
    int findNearestRow(const QString& name, double value, double* distance = nullptr) const;
    double firstValidValue(const QString& name, int first, int count) const;
    void columnRange(int column, double* min, double* max) const;
    // MD of rows first..last linearly in time from depthFirst at the first row's time to
    // depthLast at the last's, then save. Rows without a time (absent or no finite number)
    // keep theirs; nothing changes when either end lacks a time or a depth, or the ends
    // share one. *filled, when given, counts the rows given an MD, and *skipped those
    // between the ends left alone (no time, or an MD that would be no number). False when
    // the file refused them.
    bool interpolateDepth(int first, int last, double depthFirst, double depthLast, int* filled = nullptr,
                          int* skipped = nullptr);

signals:
    void dataChanged();

private:
    bool isUnsaved(int row) const;
    // Call after a change of the row: it joins the unsaved list when it was saved before.
    void noteChange(int row, bool wasUnsaved);
    void collectUnsaved();
    // The unsaved list in row order again, after changes that left it out of order.
    void orderUnsaved();
    // The unsaved rows follow the row at `from` to `to` (to < from): only those between move.
    void followMoveOfUnsaved(int from, int to);
    bool writeUnsaved(size_t count);
    // Whether row a stands before row b: by the sort column, rows of equal value by id.
    bool ordersBefore(int a, int b) const;
    // Whether the row keeps that order with its neighbours.
    bool keepsOrder(int row) const;
    // Rows from `row` on may be out of order; those before it still are in order.
    void orderBrokenAt(int row);
    // The first of the rows before `end` that `row` stands before: after the rows
    // of equal sort value and lower id, and after other rows not stored yet.
    int placeAmongRows(int row, int end) const;
    // Moves each row from `from` (> 0) on to its place among the rows before it,
    // while that moves fewer rows than the table holds; false where a whole sort is cheaper.
    bool insertRowsInOrder(int from);
    void noteMove(int from, int to);
    void sortAllRows();
    // Held rows follow the rows' new order: row i is now the old row order[i].
    void followReorder(const std::vector<int>& order);
    // Calls f(place) on the place of each row still held, forgetting released holds.
    template <class F>
    void forEachHeldPlace(F f);
    // Where a column of the table stands among new columns (header holding them, as
    // setColumns was given them with its mapping); -1 once it was dropped.
    int followedColumn(int column, const MwdTrackHeader& header, const QList<MwdParam>& newColumns,
                       const QList<int>& mapping) const;
    // Stores a change to `header` with the table's rows as `rows` holds them in its layout.
    bool storeColumns(const MwdTrackHeader& header, LoggingRows& rows, bool remapped);

    MwdTrackHeader m_header;
    LoggingRows m_rows;
    MwdDatabaseTrack* m_databaseTrack;
    std::vector<int> m_unsaved; // rows new or modified, each once
    bool m_unsavedInOrder = true; // m_unsaved ascending: rows arrive at the end, edits anywhere
    bool m_inOrder = false;     // known sorted by the sort column
    int m_rowsInOrder = 0;      // while not: the first rows, known sorted
    quint64 m_shapeVersion = 0;
    std::vector<RowMove> m_moves; // the latest moves, at most MovesKept
    quint64 m_movesForgotten = 0; // moves made before m_moves.front()
    std::vector<std::weak_ptr<int>> m_held; // places of the rows held, -1 once deleted
};
