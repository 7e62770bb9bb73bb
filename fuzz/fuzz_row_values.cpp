// Clipboard bytes of copied logging rows, as any program may put them there:
// read, written back, and merged into a table in memory.
#include "fuzz/FuzzCheck.h"
#include "project/MwdTable.h"
#include "project/RowValues.h"

#include <cstdint>

namespace {

MwdTable makeTable()
{
    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    header.setColumns({MwdParam(QStringLiteral("GR")), MwdParam(QStringLiteral("RES")), MwdParam(QStringLiteral("ROP"))});
    QList<MwdRecord> records(3);
    for (int i = 0; i < records.size(); ++i) {
        records[i].values[0] = 1.7e9 + i;
        records[i].values[1] = 1000 + i;
        records[i].values[3] = 50 + i;
    }
    return MwdTable(nullptr, header, records, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<RowValues> rows = readRowValues(bytes);

    // What was read writes back no longer than it came, and reads back the same.
    const QByteArray again = writeRowValues(rows);
    fuzzRequire(again.size() <= bytes.size() || rows.isEmpty());
    const QList<RowValues> reread = readRowValues(again);
    fuzzRequire(reread.size() == rows.size());
    for (qsizetype r = 0; r < rows.size(); ++r) {
        fuzzRequire(reread[r].cells.size() == rows[r].cells.size());
        for (qsizetype c = 0; c < rows[r].cells.size(); ++c)
            fuzzRequire(reread[r].cells[c].name == rows[r].cells[c].name);
    }

    MwdTable table = makeTable();
    const int before = table.rowCount();
    mergeRowValues(table, rows);
    fuzzRequire(table.rowCount() >= before && table.rowCount() <= before + rows.size());
    return 0;
}
