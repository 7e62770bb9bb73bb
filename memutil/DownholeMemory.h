#pragma once

#include "memutil/MemoryStatus.h"
#include "memutil/ToolInfo.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QCborValue>
#include <QDateTime>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCborStreamWriter;

namespace memutil {

// The memory utility's document: the recorded files of a tool's memory, each
// with its last status and the blocks copied so far, and the tool itself.
// It is the table model of the main window's file list and reads and writes
// the project file (one CBOR map).
class DownholeMemory : public QAbstractTableModel {
    Q_OBJECT
public:
    // One recorded file.
    class Item {
    public:
        // How far a status says the file reaches.
        struct Extent {
            std::uint32_t blockSize = 0;
            std::uint32_t blockCount = 0;
            std::uint32_t bytes = 0;
        };

        explicit Item(const ToolInfo& tool) : tool(&tool) {}

        // Stores a status block read now and derives the numbers from it.
        void setStatus(const QByteArray& block);
        StatusValues statusValues() const;
        bool hasCompactStatus() const;
        const ToolInfo& toolInfo() const { return *tool; }
        std::uint32_t state() const { return status; }
        // The status the content is read by: the one the blocks were copied
        // under, unless the tool's covers at least as many blocks and bytes.
        // An erased or vanished file thus keeps what was copied of it.
        const QByteArray& contentStatus() const;
        // A block is held as far as it came: the bytes of the stored blocks
        // inside the content, each counted up to its whole length.
        std::uint64_t copiedBytes() const { return heldBytes; }
        // Copied bytes over the bytes the content holds whole; 0 for an empty file.
        double copiedFraction() const;
        // The same in hundredths of a per cent, rounded down: a file short of
        // a block or a byte never reads as all copied.
        std::uint32_t copiedHundredthsOfPercent() const;
        // Blocks numbered 0 to blockCount - 1 stored whole.
        std::uint32_t heldBlockCount() const { return wholeBlockCount(blocks); }
        // Blocks of these numbered 0 to blockCount - 1 that are whole by the tool's status.
        std::uint32_t wholeBlockCount(const std::map<std::uint32_t, QByteArray>& copied) const;
        bool holdsBlocks() const { return !blocks.empty(); }
        // The tool's status shows fewer blocks or bytes than the one the held
        // blocks were copied under: the tool holds another recording.
        bool toolHoldsLessThanCopied() const;
        // The tool's status gives the file another kind or layout of records
        // than the one the held blocks were copied under: another recording.
        bool toolRecordsOtherwiseThanCopied() const;
        // The first block from start on that is not stored whole (absent,
        // empty, or shorter than its whole length).
        std::optional<std::uint32_t> findMissingBlock(std::uint32_t start) const;
        // The first block from start on that is stored whole.
        std::optional<std::uint32_t> findWholeBlock(std::uint32_t start) const;
        // The first block from start on that is stored with any bytes.
        std::optional<std::uint32_t> findBlockWithBytes(std::uint32_t start) const;
        // What block `number` holds when whole, by the tool's status.
        std::uint32_t wholeBlockLength(std::uint32_t number) const;
        // Stores a block copied under the current status.
        void setBlock(std::uint32_t number, QByteArray bytes);
        void replaceBlocks(std::map<std::uint32_t, QByteArray> copied);
        void clearBlocks();
        // The file's content with the gaps as erased memory (0xFF); none for
        // a content larger than maxDataBytes.
        std::optional<QByteArray> data() const;

        bool fromCbor(const QCborValue& value);
        void writeCbor(QCborStreamWriter& writer) const;

        static constexpr std::uint64_t maxDataBytes = 256 * 1024 * 1024;

        std::uint32_t blockSize = 0;
        std::uint32_t recordSize = 0;
        std::uint32_t bytes = 0;
        std::uint32_t records = 0;
        std::uint32_t fileType = 0;
        std::uint32_t status = 0;
        std::uint32_t blockCount = 0;
        std::string name;
        QDateTime statusTime;
        QByteArray statusText;
        std::map<std::uint32_t, QByteArray> blocks;
        bool statusKnown = false;
        // False once the tool's list no longer names the file: it stays for
        // its copied blocks and takes no more requests.
        bool onTool = true;
        // The status block the stored blocks were copied under; empty: none.
        QByteArray copiedStatus;

    private:
        friend class DownholeMemory;
        void updateFromStatus();
        void updateContent();
        void takeCurrentStatusForCopy();
        Extent toolExtent() const { return {blockSize, blockCount, bytes}; }
        // What a stored block counts of the content.
        std::uint64_t heldLength(std::uint32_t number, const QByteArray& block) const;

        const ToolInfo* tool;
        Extent content;
        std::uint64_t heldBytes = 0;
    };

    enum Column { ColumnName, ColumnStatus, ColumnBytes, ColumnRecords, ColumnCopied, ColumnTime, ColumnCount };

    explicit DownholeMemory(QObject* parent = nullptr);
    ~DownholeMemory() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    ToolInfo& toolInfo() { return tool; }
    const ToolInfo& toolInfo() const { return tool; }

    Item* findItem(std::string_view name) const;
    Item* itemAt(const QModelIndex& index) const;
    Item* itemAt(int row) const;

    // Takes the tool's list of files: listed items (any case) forget their
    // status but keep their blocks; unlisted ones go, unless they hold blocks,
    // which stay as no longer on the tool; new names are appended.
    void setFileList(const std::vector<std::string>& names);
    // Stores a file's status, adding the file when it is new.
    void setStatus(std::string_view name, const QByteArray& block);
    void setBlock(std::string_view name, std::uint32_t number, QByteArray bytes);
    // All blocks of a file at once, copied under its current status.
    void replaceBlocks(std::string_view name, std::map<std::uint32_t, QByteArray> blocks);
    void clearBlocks(std::string_view name);
    void clear();
    // Keeps the document before another tool's files replace it: empty when
    // it is kept (or need not be), else why it could not be.
    using Keeper = std::function<QString()>;
    void setKeeper(Keeper keeper) { keeper_ = std::move(keeper); }
    // The tool is another one: the keeper keeps the document, then every file
    // goes. When it could not be kept nothing changes, and the reason is returned.
    QString clearForAnotherTool();
    bool holdsBlocks() const;
    void removeItem(const Item* item);
    void appendItem(std::unique_ptr<Item> item);

    // A project holds at most the recorder's memory, a few hundred MiB: a
    // larger file is no project.
    static constexpr qint64 maxProjectBytes = qint64(1) << 30;
    // A project file. A file that is refused changes nothing; a file that
    // cannot be read gives its reason in *error when given.
    bool loadFile(const QString& path, QString* error = nullptr);
    // The content of a project file, refused unless it is one whole CBOR value.
    bool loadBytes(const QByteArray& bytes);
    // False, with the system's reason in *error when given, when the file could not be written whole.
    bool saveFile(const QString& path, QString* error = nullptr) const;
    bool fromCbor(const QCborValue& value);
    QByteArray toCbor() const;

private:
    int rowOf(const Item* item) const;
    void rowChanged(int row, int firstColumn, int lastColumn);
    QVariant displayText(const Item& item, int column) const;
    static QString copiedText(const Item& item);
    QVariant textColor(const Item& item, int column) const;

    ToolInfo tool;
    std::vector<std::unique_ptr<Item>> items;
    Keeper keeper_;
};

} // namespace memutil
