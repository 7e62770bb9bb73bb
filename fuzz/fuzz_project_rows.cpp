// Bytes of one stored track: trackCols JSON, then nvData blobs; the rows are
// read, sorted and written back to bytes as a logging table would.
#include "project/MwdTable.h"
#include "project/MwdTrackHeader.h"
#include "project/NvData.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Layout: trackCols JSON, a NUL byte, then the nvData of rows separated by newlines.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray json = split < 0 ? bytes : bytes.left(split);
    const QByteArray rows = split < 0 ? QByteArray() : bytes.mid(split + 1);

    MwdTrackHeader header;
    header.kind = json.startsWith(' ') ? MwdTrackHeader::Survey : MwdTrackHeader::Logging;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    header.setColumnsFromJson(document.isArray() ? document.array() : QJsonArray());
    header.setSortColumn(int(size % 64) - 2);

    QList<MwdRecord> records;
    for (const QByteArray& blob : rows.split('\n')) {
        MwdRecord& record = records.emplace_back();
        decodeNvData(blob, record);
        (void)record.dateTime();
    }
    MwdTable table(nullptr, header, records, nullptr);
    table.save();
    for (int row = 0; row < table.rowCount(); ++row) {
        const QByteArray again = encodeNvData(table.record(row), int(header.columns.size()));
        if (again.size() != header.columns.size() * 8)
            __builtin_trap();
        for (int column = 0; column < header.columns.size(); ++column)
            (void)header.formatValue(column, table.record(row).values[size_t(column)]);
    }
    (void)QJsonDocument(header.columnsToJson()).toJson(QJsonDocument::Indented);
    return 0;
}
