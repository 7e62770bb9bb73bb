/*
 * Reads and writes the well's tracks (table track), their logging rows (table nv) and survey
 * stations (table mwd) on the default connection. Read failures go to MwdDatabase::readFailed and
 * write failures to its record methods. Every save runs in one SqlTransaction, and the first
 * failed statement abandons the whole batch. Ids and flags change in memory only once the commit
 * succeeds (logging rows), or are put back after a failure (stations). The station column map is
 * built once by mapColumns and then shared by stationFromRow and bindStation, so both readStations
 * and saveStations build it before anything else.
 */
#include "project/MwdDatabaseTrack.h"

#include "project/MwdDatabase.h"
#include "project/MwdWell.h"
#include "project/NvData.h"
#include "project/SqlTransaction.h"
#include "project/SqliteStatement.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// A column of table mwd paired with the SurveyParam slot of SurveyStation::values it fills.
struct MwdColumn {
    const char* name;
    int param;
};

// Columns of table mwd and the station values they hold, in map order.
constexpr std::array<MwdColumn, 21> kMwdColumns = {{
    {"mwdMD", SurveyParam::MD},       {"mwdInc", SurveyParam::Inc},     {"mwdAZwrk", SurveyParam::AZwrk},
    {"mwdAzabs", SurveyParam::AZabs}, {"mwdAZraw", SurveyParam::AZraw}, {"mwdGt", SurveyParam::Gt},
    {"mwdBt", SurveyParam::Bt},       {"mwdDip", SurveyParam::Dip},     {"mwdUbat", SurveyParam::Ubat},
    {"mwdTd", SurveyParam::Td},       {"mwdGx", SurveyParam::Gx},       {"mwdGy", SurveyParam::Gy},
    {"mwdGz", SurveyParam::Gz},       {"mwdBx", SurveyParam::Bx},       {"mwdBy", SurveyParam::By},
    {"mwdBz", SurveyParam::Bz},       {"mwdTVD", SurveyParam::TVD},     {"mwdNorth", SurveyParam::North},
    {"mwdEast", SurveyParam::East},   {"mwdVS", SurveyParam::VSect},    {"mwdDLS", SurveyParam::DLS},
}};

QString sqlText(const std::string& text)
{
    return QString::fromStdString(text);
}

// The column description of a track as indented JSON bytes for trackCols; tracks() parses it back
// and treats anything but a JSON array as no columns.
QByteArray trackColsBytes(const MwdTrackHeader& header)
{
    return QJsonDocument(header.columnsToJson()).toJson(QJsonDocument::Indented);
}

// No run is stored as NULL: brId references br, and -1 names no row there.
void bindRunId(SqliteStatement& statement, int position, int32_t brId)
{
    // Any negative id is stored as NULL, not only -1.
    if (brId < 0)
        statement.bindNull(position);
    else
        statement.bindInt(position, brId);
}

// The reverse of bindRunId: NULL reads as -1, and any other value as the number, so 7 reads as 7.
int32_t runIdFrom(const QVariant& value)
{
    return value.isNull() ? -1 : int32_t(value.toLongLong());
}

// The id and flags a save changed, so that a failed commit can put them back.
template <class Row>
struct SavedState {
    // Points at the caller's row itself, so restore writes back into the same span that was saved.
    Row* row;
    int32_t id;
    uint32_t flags;
};

// Each row is listed at most once (saveStations checks before pushing), so the order of restoring
// does not matter.
template <class Row>
void restore(const std::vector<SavedState<Row>>& states)
{
    for (const SavedState<Row>& state : states) {
        state.row->id = state.id;
        state.row->flags = state.flags;
    }
}

// Inside an enclosing transaction a failure is its owner's to tell: that one is
// rolled back whole, and rows it does not keep are not announced as kept.
void reportFailure(MwdDatabase* database, const SqlTransaction& transaction, const QString& reason)
{
    const QString text = QStringLiteral("SqlError: ") + reason;
    if (transaction.isNested())
        database->recordError(text);
    else
        database->recordSaveError(text);
}

// A batch is whole or not at all: the first failed statement ends it, nothing of it
// stays in the file, and every row it wrote is unsaved again for the next save.
bool abandon(MwdDatabase* database, SqlTransaction& transaction, const QString& reason)
{
    reportFailure(database, transaction, reason);
    // Undoes every statement the batch ran before the failure.
    transaction.rollback();
    return false;
}

template <class Row>
bool abandon(MwdDatabase* database, SqlTransaction& transaction, const QString& reason,
             const std::vector<SavedState<Row>>& written)
{
    // After the rollback the rows get their old ids and flags back, so new stations have id -1
    // again and keep the Modified mark for the next save.
    abandon(database, transaction, reason);
    restore(written);
    return false;
}

// Rows count as saved once the outermost transaction holding them commits.
void announceWhenDurable(MwdDatabase* database)
{
    SqlTransaction::whenDurable([database] { database->announceSaved(); });
}

// A transaction that could not start (one left open on the connection, a locked file).
bool refusedTransaction(MwdDatabase* database, const SqlTransaction& transaction)
{
    reportFailure(database, transaction, transaction.errorText());
    return false;
}

// The rows of a save as its loop reads and marks them: records, or rows of a
// table written straight from where the table holds them.
class RecordBatch {
public:
    // Holds a span, not a copy, so setId and setFlags change the caller's records.
    explicit RecordBatch(std::span<MwdRecord> records) : m_records(records) {}
    size_t size() const { return m_records.size(); }
    int32_t id(size_t i) const { return m_records[i].id; }
    int32_t brId(size_t i) const { return m_records[i].brId; }
    uint32_t flags(size_t i) const { return m_records[i].flags; }
    const QString& comment(size_t i) const { return m_records[i].comment; }
    std::span<const double> values(size_t i) const { return m_records[i].values; }
    void setId(size_t i, int32_t id) { m_records[i].id = id; }
    void setFlags(size_t i, uint32_t flags) { m_records[i].flags = flags; }

private:
    std::span<MwdRecord> m_records;
};

class TableRowBatch {
public:
    // Element i of the batch is row listed[i] of the table; with listed {4, 9}, id(1) reads
    // rows.id(9).
    TableRowBatch(LoggingRows& rows, std::span<const int> listed) : m_rows(rows), m_listed(listed) {}
    size_t size() const { return m_listed.size(); }
    int32_t id(size_t i) const { return m_rows.id(m_listed[i]); }
    int32_t brId(size_t i) const { return m_rows.brId(m_listed[i]); }
    uint32_t flags(size_t i) const { return m_rows.flags(m_listed[i]); }
    QString comment(size_t i) const { return m_rows.comment(m_listed[i]); }
    std::span<const double> values(size_t i) const { return m_rows.valuesAt(m_listed[i]); }
    void setId(size_t i, int32_t id) { m_rows.setId(m_listed[i], id); }
    void setFlags(size_t i, uint32_t flags) { m_rows.setFlags(m_listed[i], flags); }

private:
    LoggingRows& m_rows;
    std::span<const int> m_listed;
};

} // namespace

// An empty list is queried again on every call even while valid, so a well without tracks reads
// the table each time.
const QList<MwdTrackHeader>& MwdDatabaseTrack::tracks()
{
    if (!m_tracks.isEmpty() && m_listValid)
        return m_tracks;
    m_tracks.clear();
    m_listValid = true;
    // The well is dereferenced without a check; its key column and id select its tracks.
    const MwdDatabaseItem* well = database()->well();
    QSqlQuery query;
    // On failure selectForwardOnly has already reported the reason; an empty list is returned, and
    // the empty check makes the next call try again.
    if (!selectForwardOnly(query, fmt::format("SELECT * FROM \"track\" WHERE \"{}\"={} ORDER BY \"trackLev0\",\"trackLev1\"",
                                              well->idColumn(), well->id())))
        return m_tracks;
    while (query.next()) {
        MwdTrackHeader header;
        header.name = query.value(QStringLiteral("trackName")).toString();
        header.kind = query.value(QStringLiteral("trackLev0")).toInt();
        header.number = query.value(QStringLiteral("trackLev1")).toInt();
        header.trackId = query.value(QStringLiteral("trackId")).toInt();
        // A NULL or malformed trackCols gives a track without columns rather than a failure.
        const QJsonDocument columns = QJsonDocument::fromJson(query.value(QStringLiteral("trackCols")).toByteArray());
        header.setColumnsFromJson(columns.isArray() ? columns.array() : QJsonArray());
        header.setSortColumn(query.value(QStringLiteral("trackSort")).toInt());
        m_tracks.append(header);
    }
    // An error after some rows keeps the rows read so far in the list, while the file is marked as
    // not read whole.
    if (query.lastError().isValid())
        database()->readFailed(query.lastError().text());
    return m_tracks;
}

int MwdDatabaseTrack::insertTrack(const MwdTrackHeader& header)
{
    // Invalidated before the insert, so the next tracks() reads the table again even when the
    // insert fails.
    invalidate();
    const MwdDatabaseItem* well = database()->well();
    QSqlQuery query;
    // The well's key column and id are formatted into the text; only the track's own values are
    // bound.
    const bool prepared = query.prepare(sqlText(fmt::format(
        "INSERT INTO \"{0}\" (\"{1}\",\"trackLev0\",\"trackLev1\",\"trackSort\",\"trackName\",\"trackCols\") VALUES({2},?,?,?,?,?)",
        tableName(), well->idColumn(), well->id())));
    query.addBindValue(header.kind);
    query.addBindValue(header.number);
    query.addBindValue(header.sortColumn);
    query.addBindValue(header.name);
    query.addBindValue(trackColsBytes(header));
    if (!prepared || !query.exec()) {
        database()->recordSqlError(query);
        return -1;
    }
    // The new row's trackId.
    return query.lastInsertId().toInt();
}

// Leaves trackSort and trackCols to whatever the table gives omitted columns.
int MwdDatabaseTrack::insertTrack(const QString& name, int kind, int number)
{
    invalidate();
    const MwdDatabaseItem* well = database()->well();
    QSqlQuery query;
    const bool prepared = query.prepare(sqlText(fmt::format(
        "INSERT INTO \"{0}\" (\"{1}\",\"trackLev0\",\"trackLev1\",\"trackName\") VALUES({2},?,?,?)", tableName(),
        well->idColumn(), well->id())));
    query.addBindValue(kind);
    query.addBindValue(number);
    query.addBindValue(name);
    if (!prepared || !query.exec()) {
        database()->recordSqlError(query);
        return -1;
    }
    return query.lastInsertId().toInt();
}

// The cache is invalidated only after the update went through; a refused update leaves tracks() as
// it was.
bool MwdDatabaseTrack::updateTrack(const MwdTrackHeader& header)
{
    QSqlQuery query;
    const bool prepared = query.prepare(QStringLiteral(
        "UPDATE \"track\" SET \"trackLev0\"=?,\"trackLev1\"=?,\"trackSort\"=?,\"trackName\"=?,\"trackCols\"=? WHERE \"trackId\"=?"));
    query.addBindValue(header.kind);
    query.addBindValue(header.number);
    query.addBindValue(header.sortColumn);
    query.addBindValue(header.name);
    query.addBindValue(trackColsBytes(header));
    query.addBindValue(header.trackId);
    if (!prepared || !query.exec()) {
        database()->recordSqlError(query);
        return false;
    }
    invalidate();
    database()->clearError();
    return true;
}

// The header, the cut of stored values and the row save are one write: any failure returns before
// the commit, and the error stays recorded.
bool MwdDatabaseTrack::changeColumns(const MwdTrackHeader& header, LoggingRows& rows, std::span<const int> listed,
                                     int keptValues)
{
    SqlTransaction transaction;
    if (!transaction.isOpen()) {
        database()->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    if (!updateTrack(header))
        return false;
    if (keptValues >= 0) {
        // Each stored value takes 8 bytes, so keptValues 3 keeps the first 24 bytes of every row
        // longer than that; a negative keptValues keeps everything.
        SqliteStatement cut(fmt::format(
            "UPDATE \"nv\" SET \"nvData\"=substr(\"nvData\",1,{0}) WHERE \"trackId\"={1} AND length(\"nvData\")>{0}",
            keptValues * 8, header.trackId));
        if (!cut.run()) {
            database()->recordError(QStringLiteral("SqlError: ") + cut.errorText());
            return false;
        }
    }
    // Nested in this write, a refused save of the rows is recorded, not announced as rows kept
    // for a later save: nothing of the change is kept.
    if (!saveRows(header, rows, listed))
        return false;
    if (!transaction.commit()) {
        database()->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    database()->clearError();
    return true;
}

// Only the name changes; columns and sort stay as stored.
bool MwdDatabaseTrack::renameTrack(const MwdSurveys::Entry& entry)
{
    QSqlQuery query;
    const bool prepared = query.prepare(QStringLiteral("UPDATE \"track\" SET \"trackName\"=? WHERE \"trackId\"=?"));
    query.addBindValue(entry.name);
    query.addBindValue(entry.trackId);
    if (!prepared || !query.exec()) {
        database()->recordSqlError(query);
        return false;
    }
    invalidate();
    database()->clearError();
    return true;
}

bool MwdDatabaseTrack::removeTrack(int trackId)
{
    // The generic remove deletes by this item's table and key, so the id is set to the track
    // first.
    setId(trackId);
    invalidate();
    return database()->remove(*this);
}

// The flags read back are masked to MwdRecord::StoredFlags, so bits outside that mask never come
// from the file.
QList<MwdRecord> MwdDatabaseTrack::readRecords(int trackId)
{
    QList<MwdRecord> records;
    QSqlQuery query;
    if (!selectForwardOnly(query, fmt::format("SELECT \"nvId\",\"brId\",\"nvOpt\",\"nvCmt\",\"nvData\" FROM \"nv\" WHERE \"trackId\"={}", trackId)))
        return records;
    while (query.next()) {
        MwdRecord& record = records.emplace_back();
        record.id = query.value(0).toInt();
        record.brId = runIdFrom(query.value(1));
        record.flags = uint32_t(query.value(2).toLongLong()) & MwdRecord::StoredFlags;
        record.comment = query.value(3).toString();
        decodeNvData(query.value(4).toByteArray(), record);
    }
    if (query.lastError().isValid())
        database()->readFailed(query.lastError().text());
    return records;
}

std::optional<LoggingRows> MwdDatabaseTrack::readRows(const MwdTrackHeader& header, qint64 maxBytes)
{
    // The column count comes from the header, not from the stored blobs.
    const int columns = int(header.columns.size());
    // Through the index on trackId, each figure costs the track's own rows at most, not the file's.
    SqliteStatement extent(fmt::format("SELECT (SELECT count(*) FROM \"nv\" WHERE \"trackId\"={0}),"
                                       "(SELECT min(\"nvId\") FROM \"nv\" WHERE \"trackId\"={0}),"
                                       "(SELECT max(\"nvId\") FROM \"nv\" WHERE \"trackId\"={0})",
                                       header.trackId));
    // When next() fails, rowCount is 0, and the error is told apart below by the statement's error
    // text.
    const bool measured = extent.next();
    const qint64 rowCount = measured ? extent.intAt(0) : 0;
    // Counted first, so that a table too big is refused before its memory is spent.
    if (LoggingRows::bytesFor(rowCount, columns) > maxBytes) {
        constexpr double MB = 1024.0 * 1024.0;
        database()->recordError(
            QCoreApplication::translate("MwdTables", "The table %1 is too big to open: %2 rows of %3 columns need about "
                                                     "%4 MB of memory, more than the %5 MB a table may take")
                .arg(header.name)
                .arg(rowCount)
                .arg(columns)
                .arg(std::ceil(double(LoggingRows::bytesFor(rowCount, columns)) / MB), 0, 'f', 0)
                .arg(double(maxBytes) / MB, 0, 'f', 0));
        return std::nullopt;
    }
    // A table that cannot be read whole is not shown in part: it is refused, and said.
    if (!measured && !extent.errorText().isEmpty()) {
        database()->readFailed(extent.errorText());
        return std::nullopt;
    }
    LoggingRows rows(columns);
    if (rowCount == 0)
        return rows;
    rows.reserve(int(rowCount));
    // Rows that fill most of their stretch of ids are read straight along it, which costs
    // half of looking each up through the index; rows spread thinly among others are looked up.
    const qint64 firstId = extent.intAt(1);
    const qint64 lastId = extent.intAt(2);
    // For example 900 rows with ids 1000..2500 span 1501 ids, and 1800 >= 1501 picks the range
    // read; 500 rows spread over ids 1..10000 use the trackId index. The unary plus keeps SQLite
    // from using the trackId index for that term, so it reads along nvId.
    const std::string where = rowCount * 2 >= lastId - firstId + 1
        ? fmt::format("\"nvId\" BETWEEN {} AND {} AND +\"trackId\"={}", firstId, lastId, header.trackId)
        : fmt::format("\"trackId\"={}", header.trackId);
    SqliteStatement select(fmt::format("SELECT \"nvId\",\"brId\",\"nvOpt\",\"nvCmt\",\"nvData\" FROM \"nv\" WHERE {}", where));
    while (select.next()) {
        rows.appendEmpty();
        const int row = rows.size() - 1;
        rows.setId(row, int32_t(select.intAt(0)));
        // A NULL run is -1, as in runIdFrom.
        rows.setBrId(row, select.isNull(1) ? -1 : int32_t(select.intAt(1)));
        rows.setFlags(row, uint32_t(select.intAt(2)) & MwdRecord::StoredFlags);
        rows.setComment(row, select.textAt(3));
        // The blob is decoded straight into the row's own storage.
        decodeNvData(select.blobAt(4), rows.valuesAt(row));
    }
    // An error part way drops every row read so far; the caller gets nothing.
    if (!select.errorText().isEmpty()) {
        database()->readFailed(select.errorText());
        return std::nullopt;
    }
    return rows;
}

// Stops at the first statement that failed to prepare, reporting it as an unsaved batch; the rest
// are not looked at.
bool MwdDatabaseTrack::allPrepared(std::initializer_list<const SqliteStatement*> statements)
{
    for (const SqliteStatement* statement : statements) {
        if (!statement->isValid()) {
            database()->recordSaveError(QStringLiteral("SqlError: ") + statement->errorText());
            return false;
        }
    }
    return true;
}

bool MwdDatabaseTrack::saveRecords(const MwdTrackHeader& header, std::span<MwdRecord> records)
{
    RecordBatch batch(records);
    return saveBatch(header, batch);
}

bool MwdDatabaseTrack::saveRows(const MwdTrackHeader& header, LoggingRows& rows, std::span<const int> listed)
{
    TableRowBatch batch(rows, listed);
    return saveBatch(header, batch);
}

template <class Batch>
bool MwdDatabaseTrack::saveBatch(const MwdTrackHeader& header, Batch& rows)
{
    // Both statements are prepared before the transaction starts, so a failure leaves none open.
    SqliteStatement insert(fmt::format(
        "INSERT INTO \"nv\" (\"trackId\",\"brId\",\"nvOpt\",\"nvCmt\",\"nvData\") VALUES ({}, ?, ?, ?, ?)", header.trackId));
    SqliteStatement update("UPDATE \"nv\" SET \"nvOpt\"=?,\"nvCmt\"=?,\"nvData\"=? WHERE \"nvId\"=?");
    if (!allPrepared({&insert, &update}))
        return false;
    SqlTransaction transaction;
    if (!transaction.isOpen())
        return refusedTransaction(database(), transaction);
    const int columnCount = int(header.columns.size());
    // The run given to new rows that name none.
    const int currentRun = database()->well()->currentBitrunId();
    // The rows take their ids and lose their mark only once the whole batch is in.
    std::vector<int32_t> ids;
    ids.reserve(rows.size());
    QByteArray data;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t id = rows.id(i);
        const uint32_t flags = rows.flags(i);
        const bool isNew = id == -1;
        ids.push_back(id);
        // Unmodified stored rows are skipped, but their id was already pushed, so ids[i] stays
        // aligned with row i.
        if (!isNew && !(flags & MwdRecord::Modified))
            continue;
        SqliteStatement& statement = isNew ? insert : update;
        encodeNvData(rows.values(i), columnCount, data);
        // The insert has the run at position 0, so flags, comment and data start at 1; the update
        // starts at 0 and takes the row id at 3.
        const int first = isNew ? 1 : 0;
        if (isNew) {
            const int32_t brId = rows.brId(i);
            // A row without a run gets the current one; when that is negative too, bindRunId
            // stores NULL.
            bindRunId(insert, 0, brId == -1 ? currentRun : brId);
        } else {
            update.bindInt(3, id);
        }
        statement.bindInt(first, flags & MwdRecord::StoredFlags);
        statement.bindText(first + 1, rows.comment(i));
        statement.bindBlob(first + 2, data);
        if (!statement.run())
            return abandon(database(), transaction, statement.errorText());
        if (isNew)
            ids.back() = int32_t(insert.lastInsertId());
    }
    // A failed commit changes no row: all stay new or marked for the next save.
    if (!transaction.commit())
        return abandon(database(), transaction, transaction.errorText());
    for (size_t i = 0; i < rows.size(); ++i) {
        rows.setId(i, ids[i]);
        // The mark is cleared on every row of the batch, including skipped rows, which had it
        // clear already.
        rows.setFlags(i, rows.flags(i) & ~MwdRecord::Modified);
    }
    announceWhenDurable(database());
    return true;
}

// The delete is prepared before the transaction starts; every id is deleted in that one
// transaction.
bool MwdDatabaseTrack::removeRecords(std::span<const int32_t> rowIds)
{
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("DELETE FROM \"nv\" WHERE \"nvId\"=?"))) {
        database()->recordSqlError(query);
        return false;
    }
    SqlTransaction transaction;
    if (!transaction.isOpen()) {
        database()->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    // An empty list commits an empty transaction and clears the last error.
    for (const int32_t id : rowIds) {
        query.addBindValue(id);
        // A partly done delete is rolled back and reported.
        if (!query.exec()) {
            database()->recordSqlError(query);
            return false;
        }
    }
    if (!transaction.commit()) {
        database()->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    database()->clearError();
    return true;
}

QList<SurveyStation> MwdDatabaseTrack::readStations(int trackId)
{
    QList<SurveyStation> stations;
    QSqlQuery query;
    if (!selectForwardOnly(query, fmt::format("SELECT * FROM \"mwd\" WHERE \"trackId\"={}", trackId)))
        return stations;
    // The map is taken from this SELECT * only if it has not been built before.
    mapColumns(query.record());
    while (query.next())
        stations.append(stationFromRow(query));
    if (query.lastError().isValid())
        database()->readFailed(query.lastError().text());
    return stations;
}

SurveyStation MwdDatabaseTrack::stationFromRow(const QSqlQuery& query) const
{
    // A column missing from the table reads as a null value: id 0, run -1, no flags, an invalid
    // time and an empty comment.
    const auto at = [&](int index) { return index < 0 ? QVariant() : query.value(index); };
    SurveyStation station;
    station.id = int32_t(at(m_mwdIdIndex).toUInt());
    station.brId = runIdFrom(at(m_brIdIndex));
    station.flags = uint32_t(at(m_flagsIndex).toLongLong()) & SurveyFlag::StoredMask;
    station.time = at(m_timeIndex).toDateTime();
    station.comment = at(m_commentIndex).toString();
    for (const auto& [param, index] : m_valueColumns) {
        // An empty column is an absent value, not 0.
        const QVariant value = query.value(index);
        // MwdNullValue stands for a NULL column, so an absent value is never read as 0.
        station.values[size_t(param)] = value.isNull() ? MwdNullValue : value.toDouble();
    }
    return station;
}

bool MwdDatabaseTrack::saveStations(int trackId, std::span<SurveyStation> stations)
{
    // Built from the table's own record when saving comes first; once built, the map is not taken
    // again.
    mapColumns(QSqlDatabase::database().record(QStringLiteral("mwd")));
    // Both statements are prepared before the transaction starts, so a failure leaves none open.
    SqliteStatement insert(fmt::format("INSERT INTO \"mwd\" (\"trackId\") VALUES ({})", trackId));
    SqliteStatement update(fmt::format(
        "UPDATE \"mwd\" SET \"brId\"=?,\"mwdFlags\"=?,\"mwdTime\"=?,\"mwdCmt\"=?{} WHERE \"mwdId\"=?", m_updateColumns));
    if (!allPrepared({&insert, &update}))
        return false;
    SqlTransaction transaction;
    if (!transaction.isOpen())
        return refusedTransaction(database(), transaction);
    std::vector<SavedState<SurveyStation>> written;
    for (SurveyStation& station : stations) {
        // Taken before the insert, so a restore gives a new station its id -1 and its flags from
        // before the save.
        const SavedState<SurveyStation> before{&station, station.id, station.flags};
        if (station.id == -1) {
            if (!insert.run())
                return abandon(database(), transaction, insert.errorText(), written);
            station.id = int32_t(insert.lastInsertId());
            // Forces the update below for a new row, even if it was not marked.
            station.flags |= SurveyFlag::Modified;
            written.push_back(before);
        }
        if (!(station.flags & SurveyFlag::Modified))
            continue;
        bindStation(update, station);
        if (!update.run())
            return abandon(database(), transaction, update.errorText(), written);
        // A new station is already listed from its insert; this keeps it from being listed twice.
        if (written.empty() || written.back().row != &station)
            written.push_back(before);
        station.flags &= ~uint32_t(SurveyFlag::Modified);
    }
    if (!transaction.commit())
        return abandon(database(), transaction, transaction.errorText(), written);
    announceWhenDurable(database());
    return true;
}

// The values in the order of the update statement: run, flags, time, comment, the
// mapped value columns, then the row id. Times are kept in the text form Qt's
// SQLite driver writes, so that rows read back the same whoever wrote them.
void MwdDatabaseTrack::bindStation(SqliteStatement& update, const SurveyStation& station) const
{
    // With all 21 columns mapped, the values take positions 4 to 24 and the id 25.
    bindRunId(update, 0, station.brId);
    update.bindInt(1, station.flags & SurveyFlag::StoredMask);
    // An invalid time is bound as empty text.
    update.bindText(2, station.time.isValid() ? station.time.toString(Qt::ISODateWithMs) : QString());
    update.bindText(3, station.comment);
    int position = 4;
    for (const auto& value : m_valueColumns)
        update.bindDouble(position++, station.values[size_t(value.first)]);
    update.bindInt(position, station.id);
}

bool MwdDatabaseTrack::removeStations(const QList<int>& stationIds)
{
    return database()->removeRows("mwd", "mwdId", stationIds);
}

// Forward-only, so the driver need not keep rows already passed; a failed query marks the file as
// not read whole.
bool MwdDatabaseTrack::selectForwardOnly(QSqlQuery& query, const std::string& text)
{
    query.setForwardOnly(true);
    if (query.exec(sqlText(text)))
        return true;
    database()->readFailed(query.lastError().text());
    return false;
}

bool MwdDatabaseTrack::isMappedStationColumn(const QString& column)
{
    // Matched without regard to case, as column names are in SQLite.
    return std::any_of(kMwdColumns.begin(), kMwdColumns.end(), [&](const MwdColumn& mapped) {
        return column.compare(QLatin1String(mapped.name), Qt::CaseInsensitive) == 0;
    });
}

void MwdDatabaseTrack::mapColumns(const QSqlRecord& record)
{
    // Built once per object; later changes to the mwd table's columns are not seen.
    if (m_columnMapBuilt)
        return;
    m_columnMapBuilt = true;
    m_mwdIdIndex = record.indexOf(QStringLiteral("mwdId"));
    m_brIdIndex = record.indexOf(QStringLiteral("brId"));
    m_flagsIndex = record.indexOf(QStringLiteral("mwdFlags"));
    m_timeIndex = record.indexOf(QStringLiteral("mwdTime"));
    m_commentIndex = record.indexOf(QStringLiteral("mwdCmt"));
    m_valueColumns.clear();
    m_updateColumns.clear();
    for (const MwdColumn& column : kMwdColumns) {
        const int index = record.indexOf(QLatin1String(column.name));
        if (index < 0) {
            // A missing column is left out of both the read map and the update text, so the
            // positions bindStation uses stay in step with the statement.
            qCritical() << "field not found:" << column.name;
            continue;
        }
        m_valueColumns.emplace_back(column.param, index);
        // For example a first mapped column mwdMD adds ,"mwdMD"=? after the comment placeholder of
        // the update.
        m_updateColumns += fmt::format(",\"{}\"=?", column.name);
    }
}
