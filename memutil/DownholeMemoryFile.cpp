/*
 * Loads and saves a DownholeMemory project as one CBOR map with two keys: the tool's description
 * under "tool" and the item list under "items". Loading goes from file to bytes, then to a decoded
 * value, then to fromCbor. fromCbor builds the tool and items aside and swaps them into the model
 * inside a model reset. Saving streams the same two keys straight into a byte array, which is
 * handed to writeWholeFile.
 */
#include "memutil/DownholeMemory.h"

#include "base/OperatorFile.h"
#include "base/WholeFileWrite.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>

namespace memutil {

bool DownholeMemory::loadFile(const QString& path, QString* error)
{
    // The read is capped at maxProjectBytes; when it yields no bytes the load fails before any
    // decoding.
    const std::optional<QByteArray> bytes = OperatorFile::read(path, maxProjectBytes, error);
    return bytes && loadBytes(*bytes);
}

bool DownholeMemory::loadBytes(const QByteArray& bytes)
{
    // A truncated file decodes to what came before the cut: not a project.
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    return error.error == QCborError::NoError && fromCbor(value);
}

bool DownholeMemory::saveFile(const QString& path, QString* error) const
{
    return writeWholeFile(path, toCbor(), error);
}

// Decoded aside and taken only when the file is a project: a refused file
// leaves the tool and the files as they were.
bool DownholeMemory::fromCbor(const QCborValue& value)
{
    const QCborMap map = value.toMap();
    ToolInfo decodedTool = tool;
    decodedTool.fromCbor(map.value(QLatin1String("tool")));
    const QCborValue storedItems = map.value(QLatin1String("items"));
    if (!storedItems.isArray())
        return false;
    std::vector<std::unique_ptr<Item>> decoded;
    for (const QCborValue element : storedItems.toArray()) {
        // Each item starts from the decoded tool. An item whose own entry is refused is dropped
        // silently, so one bad item does not refuse the whole project.
        auto item = std::make_unique<Item>(decodedTool);
        if (item->fromCbor(element))
            decoded.push_back(std::move(item));
    }
    beginResetModel();
    tool = decodedTool;
    items = std::move(decoded);
    // Items point at the model's own tool member. After the copy into tool they must be re-aimed,
    // or they would keep the address of the local decodedTool.
    for (const auto& item : items)
        item->tool = &tool;
    endResetModel();
    return true;
}

QByteArray DownholeMemory::toCbor() const
{
    QByteArray content;
    QCborStreamWriter writer(&content);
    writer.startMap(2);
    writer.append(QLatin1String("tool"));
    QCborValue(tool.toCbor()).toCbor(writer);
    writer.append(QLatin1String("items"));
    writer.startArray(quint64(items.size()));
    for (const auto& item : items)
        item->writeCbor(writer);
    writer.endArray();
    writer.endMap();
    return content;
}

} // namespace memutil
