/*
 * Test helpers that write well details into the open project file, fill its report survey track,
 * and build logging tables row by row. They also read back a table's columns by index or name and
 * compare value lists. Every table helper works through the header's column order, where Date, MD
 * and TVD come before the value columns.
 */
#include "tests/logs/LogWellFixture.h"

#include "project/MwdDatabase.h"
#include "project/MwdRecord.h"
#include "project/MwdSurveys.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "tests/support/ProjectFixture.h"
#include "tests/wellpath/WellpathFixture.h"
#include "wellpath/wpSurveyTrack.h"

namespace testsupport {

namespace {

// Wraps the text in single quotes and doubles each quote inside it, so "O'Neil" becomes 'O''Neil'
// and stays one SQL string literal.
QString sqlText(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

} // namespace

// The UPDATE has no WHERE clause, so every row of wl takes these values. The database is then
// reopened on its own file so the well details are read again. The altitude is written with 17
// significant digits so the double reads back unchanged.
bool describeLogWell(const QString& field, const QString& pad, const QString& name, double altitude)
{
    // One arg call: a "%1" in a name must stay text.
    return sqlExec(QStringLiteral("UPDATE wl SET wlField=%1, wlPad=%2, wlName=%3, wlCustomer='Acme', wlAltitude=%4")
                       .arg(sqlText(field), sqlText(pad), sqlText(name), QString::number(altitude, 'g', 17)))
           && MwdDatabase::instance()->open(MwdDatabase::instance()->fileName());
}

bool setReportStations(std::initializer_list<std::pair<double, double>> stations)
{
    wpSurveyTrack* track = MwdSurveys::instance()->systemTrack(MwdSurveys::Report);
    // With no Report track nothing is appended and the call fails.
    if (!track)
        return false;
    QList<SurveyStation> list;
    for (const auto& [md, inc] : stations)
        list.append(directional(md, inc, 0.0));
    return track->appendStations(list);
}

MwdTable* addLoggingTable(const QString& name, const QStringList& columns)
{
    MwdTrackHeader header;
    header.name = name;
    header.kind = MwdTrackHeader::Logging;
    header.number = 100;
    QList<MwdParam> params;
    for (const QString& column : columns)
        params.append(MwdParam(column));
    header.setColumns(params);
    return MwdTables::instance()->insert(header);
}

void appendRows(MwdTable* table, const QList<QList<double>>& rows)
{
    QList<MwdRecord> records;
    // Each call restarts the Date at this value and adds one second per row.
    qint64 time = 1700000000;
    for (const QList<double>& row : rows) {
        MwdRecord record;
        // For the row {1000, 5, 7}: values[0]=1700000000, values[1]=1000 (MD), values[2] (TVD) is
        // left unset, values[3]=5, values[4]=7.
        record.values[0] = double(time++);
        record.values[1] = row.front();
        for (qsizetype i = 1; i < row.size(); ++i)
            record.values[size_t(i + 2)] = row[i];
        records.append(record);
    }
    table->appendRecords(records);
}

void appendWholeRows(MwdTable* table, const QList<QList<double>>& rows)
{
    QList<MwdRecord> records;
    for (const QList<double>& row : rows) {
        MwdRecord record;
        // Row entries map one to one onto record slots, starting at Date.
        for (qsizetype i = 0; i < row.size(); ++i)
            record.values[size_t(i)] = row[i];
        records.append(record);
    }
    table->appendRecords(records);
}

MwdParam tableColumn(const MwdTable* table, const QString& name)
{
    return table->header().columns.at(table->header().indexOf(name));
}

QList<double> column(const MwdTable* table, int index)
{
    QList<double> values;
    for (const MwdRecord& record : table->copyOfRecords())
        values.append(record.values[size_t(index)]);
    return values;
}

QList<double> column(const MwdTable* table, const QString& name)
{
    return column(table, table->header().indexOf(name));
}

bool sameValues(const QList<double>& actual, const QList<double>& expected)
{
    // Lists of different lengths never match; two empty lists match.
    if (actual.size() != expected.size())
        return false;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (!qFuzzyCompare(actual[i], expected[i]))
            return false;
    }
    return true;
}

} // namespace testsupport
