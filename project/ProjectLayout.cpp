/*
 * Checks the tables and columns of an open file against those the schema script makes.
 * projectLayout runs the script once into an in-memory database and reads its layout with
 * layoutOf, the same query that reads the checked file's layout. missingPartOfLayout then walks
 * the script's tables in their order and reports the first table or column the file lacks, passing
 * over those mayBeLacking allows. schemaScriptResource registers the resources before naming the
 * script, so it works even when projectLayout is the first caller.
 */
#include "project/ProjectLayout.h"

#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"

#include <QFile>
#include <QList>
#include <QPair>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

// The schema script lives in this library's resources; a static library needs them named.
static void initSchemaResource()
{
    Q_INIT_RESOURCE(project_schema);
}

namespace {

// Each table the file holds and its columns, in the order SQLite lists them.
using Layout = QList<QPair<QString, QStringList>>;

// The join gives one row per column; ordered by table rowid and then by column id, a table's
// columns come together, so a new pair starts whenever the table name changes. A failed prepare
// gives an empty layout.
Layout layoutOf(sqlite3* connection)
{
    Layout layout;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection,
                           "SELECT m.name, p.name FROM sqlite_schema AS m, pragma_table_info(m.name) AS p "
                           "WHERE m.type='table' ORDER BY m.rowid, p.cid",
                           -1, &statement, nullptr)
        != SQLITE_OK)
        return layout;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const QString table = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        if (layout.isEmpty() || layout.constLast().first != table)
            layout.append({table, {}});
        layout.last().second << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)));
    }
    sqlite3_finalize(statement);
    return layout;
}

// The tables and columns of a new project file, made once in memory from the script.
const Layout& projectLayout()
{
    // Made on the first call and kept. If the script fails to open or run, the layout stays empty,
    // and every file is then found to lack nothing.
    static const Layout layout = [] {
        QFile script(schemaScriptResource());
        sqlite3* memory = nullptr;
        Layout made;
        if (script.open(QIODevice::ReadOnly) && sqlite3_open(":memory:", &memory) == SQLITE_OK
            && sqlite3_exec(memory, script.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            made = layoutOf(memory);
        sqlite3_close(memory);
        return made;
    }();
    return layout;
}

// Columns of the schema that no statement of the program names: a file may lack them.
constexpr const char* kColumnsNeverNamed[] = {"trackFmt", "dpIMO", "gpModel", "rpDistB", "rpDistC"};

bool mayBeLacking(const QString& table, const QString& column)
{
    if (table == QLatin1String("mwd") && MwdDatabaseTrack::isMappedStationColumn(column))
        return true;
    return std::any_of(std::begin(kColumnsNeverNamed), std::end(kColumnsNeverNamed),
                       [&](const char* never) { return column == QLatin1String(never); });
}

// Names are matched whatever their case, as SQLite matches them; null when the table is absent.
const QStringList* columnsOf(const Layout& layout, const QString& table)
{
    for (const auto& [name, columns] : layout) {
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return &columns;
    }
    return nullptr;
}

} // namespace

QString schemaScriptResource()
{
    initSchemaResource();
    return QStringLiteral(":resources/create_database.sql");
}

QString missingPartOfLayout(sqlite3* connection)
{
    const Layout found = layoutOf(connection);
    // The first lack in the script's order is the only one reported.
    for (const auto& [table, columns] : projectLayout()) {
        const QStringList* foundColumns = columnsOf(found, table);
        if (!foundColumns)
            return MwdDatabase::tr("it has no table \"%1\"").arg(table);
        for (const QString& column : columns) {
            if (!foundColumns->contains(column, Qt::CaseInsensitive) && !mayBeLacking(table, column))
                return MwdDatabase::tr("its table \"%1\" has no column \"%2\"").arg(table, column);
        }
    }
    return {};
}
