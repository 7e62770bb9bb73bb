// Any bytes as a copied memory file of any decoded type: the first bytes
// choose the type, the recorder layout (low bit; the other bits the high byte
// of the record size), its version and the record size, the
// rest is the content. Every row fills the parser's columns, parsing ends,
// and the viewer's table and the text export show the same cells.
#include "FuzzCheck.h"

#include "memutil/DownholeMemory.h"
#include "memutil/records/RecordTable.h"
#include "memutil/records/RecordTextExport.h"

#include <QBuffer>
#include <QByteArray>

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 36> fileNames = {
    "gama", "gamr", "batt", "grav", "ttmp", "plsr", "circ", "dird", "udir", "cdir", "gvar", "temp",
    "sud", "rssm", "rinc", "resv", "atfa", "evnt", "vsrr", "gvd4", "gvd8", "avar", "dvar", "plsi",
    "tmpr", "rpm", "shvb", "bttp", "mxsk", "mxvb", "mxtp", "kssi", "gv36", "pcd", " Gama ", "none"};
constexpr std::uint32_t blockSize = 128;

void putBigEndian(QByteArray& block, int offset, std::uint32_t value, int size)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        block[offset + i] = char(value & 0xFF);
}

// The status the tool sends for a file of this content, long or compact.
QByteArray statusBlock(qsizetype bytes, std::uint32_t recordSize, bool compact)
{
    const auto blocks = std::uint32_t((bytes + blockSize - 1) / blockSize);
    const std::uint32_t records = recordSize ? std::uint32_t(bytes) / recordSize : 1;
    if (compact) {
        QByteArray block(15, '\0');
        putBigEndian(block, 3, records, 4);
        putBigEndian(block, 7, std::uint32_t(bytes), 4);
        putBigEndian(block, 11, blocks, 4);
        return block;
    }
    QByteArray block(66, '\0');
    putBigEndian(block, 8, 0x0001, 2);
    putBigEndian(block, 14, recordSize, 2);
    putBigEndian(block, 18, blockSize, 2);
    putBigEndian(block, 24, blocks - 1, 4);
    putBigEndian(block, 46, records, 4);
    putBigEndian(block, 50, std::uint32_t(bytes), 4);
    return block;
}

QByteArray viewerText(const memutil::RecordTableModel& model)
{
    QString text;
    for (int column = 0; column < model.columnCount(); ++column)
        text += (column ? QStringLiteral("\t") : QString()) + model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    text += u'\n';
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            QString cell = model.index(row, column).data().toString();
            cell.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
            text += (column ? QStringLiteral("\t") : QString()) + cell;
        }
        text += u'\n';
    }
    return text.toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (size < 4)
        return 0;
    const std::string name(fileNames[data[0] % fileNames.size()]);
    const bool compact = data[1] & 1;
    const double version = data[2] / 50.0;
    // The high bits of the layout byte raise the record size past one byte.
    const std::uint32_t recordSize = std::uint32_t(data[1] >> 1) << 8 | data[3];
    const QByteArray content(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));

    memutil::DownholeMemory memory;
    memory.toolInfo().recorderVersion = version;
    memory.setStatus(name, statusBlock(content.size(), recordSize, compact));
    for (std::uint32_t block = 0; qsizetype(block) * blockSize < content.size(); ++block)
        memory.setBlock(name, block, content.mid(qsizetype(block) * blockSize, blockSize));
    const memutil::DownholeMemory::Item* item = memory.findItem(name);
    fuzzRequire(item);

    memutil::DecodedRecords decoded = memutil::decodeRecords(*item);
    if (decoded.outcome != memutil::DecodedRecords::Outcome::Decoded)
        return 0;
    for (const memutil::RecordRow& row : decoded.rows)
        fuzzRequire(row.size() == decoded.columns.size());

    QByteArray exported;
    QBuffer out(&exported);
    out.open(QIODevice::WriteOnly);
    fuzzRequire(memutil::writeRecordsText(decoded, out));
    const memutil::RecordTableModel model(std::move(decoded.columns), std::move(decoded.rows));
    fuzzRequire(viewerText(model) == exported);
    return 0;
}
