// Any bytes as a memory project: refused with the document unchanged, or
// taken, and then saved and read back to the same bytes.
#include "FuzzCheck.h"

#include "memutil/DownholeMemory.h"

#include <QCoreApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    memutil::DownholeMemory document;
    document.toolInfo().setRecorderType(2);
    document.setStatus("KEEP", QByteArray(66, '\x01'));
    const QByteArray before = document.toCbor();

    // As loadFile reads a file: a value that does not parse whole is refused there.
    if (!document.loadBytes(bytes)) {
        fuzzRequire(document.toCbor() == before);
        return 0;
    }
    const QByteArray saved = document.toCbor();
    memutil::DownholeMemory reloaded;
    fuzzRequire(reloaded.loadBytes(saved));
    fuzzRequire(reloaded.rowCount() == document.rowCount());
    fuzzRequire(reloaded.toCbor() == saved);
    for (int row = 0; row < reloaded.rowCount(); ++row) {
        const auto* item = reloaded.itemAt(row);
        const auto* original = document.itemAt(row);
        fuzzRequire(item->statusKnown == original->statusKnown && item->blockCount == original->blockCount
                    && item->status == original->status);
    }
    return 0;
}
