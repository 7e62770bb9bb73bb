// Any bytes as a LAS file: read, then the curve list edited as the dialog does.
// Every value read is a finite number, rows are cut from whole values only, and
// no two curves share a column name. Read again within half the memory it took,
// it reads the same or is refused as too big, with nothing kept. Stored into a
// project file, the new table holds the rows read; on a full disk it is refused
// whole, and no table is left.
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzProject.h"
#include "logs/las/LasImport.h"
#include "project/MwdDatabase.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdTrackHeader.h"

#include <QBuffer>
#include <QByteArray>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool read(las::LasImport& import, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return import.read(buffer);
}

bool sameValues(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// The rows of a table as the bits of their values, in a fixed order.
using Rows = std::vector<std::vector<uint64_t>>;

Rows sortedRows(Rows rows)
{
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::vector<uint64_t> bitsOf(const double* values, size_t count)
{
    std::vector<uint64_t> bits(count);
    std::memcpy(bits.data(), values, count * sizeof(double));
    return bits;
}

// The rows the import should make, in the table's columns: each the value of the
// curve of its name, or none where the file has none.
Rows importedRows(const las::LasImport& import, const MwdTrackHeader& header)
{
    std::vector<int> sources;
    for (const MwdParam& column : header.columns) {
        const auto curve = std::find_if(import.importCurves.begin(), import.importCurves.end(),
                                        [&](const las::LasImport::Curve& c) { return c.param.name == column.name; });
        sources.push_back(curve == import.importCurves.end() ? -1 : curve->column);
    }
    Rows rows;
    const size_t count = import.valuesPerRow > 0 ? import.values.size() / import.valuesPerRow : 0;
    for (size_t row = 0; row < count; ++row) {
        std::vector<double> values;
        for (const int source : sources)
            values.push_back(source >= 0 ? import.values[row * import.valuesPerRow + size_t(source)] : MwdNullValue);
        rows.push_back(bitsOf(values.data(), values.size()));
    }
    return sortedRows(rows);
}

Rows tableRows(const MwdTable& table)
{
    Rows rows;
    const size_t columns = size_t(table.header().columns.size());
    for (int row = 0; row < table.rowCount(); ++row)
        rows.push_back(bitsOf(table.rows().valuesAt(row).data(), columns));
    return sortedRows(rows);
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

void requireStored(las::LasImport& import, bool diskFull)
{
    MwdTables* tables = MwdTables::instance();
    const qsizetype tracksBefore = tables->headers().size();
    int stored = -1;
    const QMetaObject::Connection told =
        QObject::connect(tables, &MwdTables::trackInserted, [&](int trackId) { stored = trackId; });
    bool done = false;
    {
        std::unique_ptr<FullDisk> full(diskFull ? new FullDisk : nullptr);
        done = import.store(QStringLiteral("Imported"));
    }
    QObject::disconnect(told);
    if (!done) {
        // Refused whole: no table, and the next import finds the file as it was.
        fuzzRequire(diskFull || import.importCurves.size() > size_t(MwdRecord::MaxValues));
        fuzzRequire(tables->headers().size() == tracksBefore && stored == -1);
        return;
    }
    const MwdTable* table = tables->table(stored);
    fuzzRequire(table && table->unsavedCount() == 0);
    fuzzRequire(tableRows(*table) == importedRows(import, table->header()));
    fuzzRequire(tables->remove(stored));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (!openFuzzProject(QStringLiteral("import.db")))
        std::abort();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    las::LasImport import;
    if (!read(import, bytes)) {
        // Told, with at most the start of a line quoted.
        fuzzRequire(!import.errorText().isEmpty() && import.values.empty() && import.errorText().size() < 400);
        return 0;
    }
    // A NUL cuts no name short unseen: no curve's name or mnemonic holds one.
    for (const las::LasImport::Curve& curve : import.importCurves)
        fuzzRequire(!curve.param.name.contains(QChar(0)) && !curve.param.las_name.contains(QChar(0)));

    // Asked to stop after its first question, a reading ends refused as cancelled, with nothing kept.
    {
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        las::LasImport stopped;
        const bool whole = stopped.read(buffer, [] { return false; });
        fuzzRequire(whole ? sameValues(stopped.values, import.values) : stopped.wasCancelled() && stopped.values.empty());
    }
    fuzzRequire(import.importCurves.size() >= 3 && import.importCurves[0].param.name == QLatin1String("Date"));
    for (double value : import.values)
        fuzzRequire(std::isfinite(value));
    // Each curve's column is found by its own name: none is another's under the folding of lookups.
    MwdTrackHeader imported;
    for (const las::LasImport::Curve& curve : import.importCurves) {
        fuzzRequire(curve.column < int(import.valuesPerRow));
        fuzzRequire(imported.indexOf(curve.param.name) == -1);
        imported.columns.append(curve.param);
    }

    // Within half the memory: the same values, or refused as too big with nothing kept.
    las::LasImport bounded(std::max<std::size_t>(1, import.valueBytesPeak() / 2));
    if (read(bounded, bytes))
        fuzzRequire(sameValues(bounded.values, import.values));
    else
        fuzzRequire(bounded.values.empty() && bounded.errorText().contains(QStringLiteral("too big to import")));

    // Drop the last curve, move one to the front, add one without values.
    std::vector<MwdParam> edited = import.curves();
    std::vector<int> sources;
    for (size_t i = 0; i + 1 < edited.size(); ++i)
        sources.push_back(int(i));
    edited.pop_back();
    sources.push_back(-1);
    edited.push_back(MwdParam(QStringLiteral("ADDED")));
    import.setCurves(edited, sources);
    import.moveCurve(edited.back().name, 0);
    fuzzRequire(import.importCurves.size() == edited.size() && import.importCurves[0].column == -1);

    requireStored(import, size % 5 == 0);
    return 0;
}
