/*
 * Table-model side of the memory document: each row is an owned Item, and the model turns its
 * status, copy progress and presence on the tool into text, tooltips, alignment and colours.
 * Updates from the tool arrive by file name, matched ignoring case, through setFileList, setStatus
 * and the block setters. These change the item, then announce the changed row, insertion or
 * removal so attached views stay in step. clearForAnotherTool lets an installed keeper refuse the
 * clearing.
 */
#include "memutil/DownholeMemory.h"

#include "base/AsciiText.h"
#include "base/Theme.h"

#include <QColor>
#include <QLocale>

#include <algorithm>

namespace memutil {

namespace {

enum class Tint { None, Green, Grey, Red };

QVariant tintColor(Tint tint)
{
    // Colours are chosen on each call, so a theme change shows the next time a view asks for data.
    const bool dark = isDarkTheme().dark;
    switch (tint) {
    case Tint::Green: return QColor(dark ? 0x66BB6A : 0x2E7D32);
    case Tint::Grey: return QColor(dark ? 0x888888 : 0x9E9E9E);
    case Tint::Red: return QColor(dark ? 0xEF5350 : 0xC62828);
    case Tint::None: break;
    }
    return {};
}

Tint stateTint(std::uint32_t state)
{
    // The order matters: a state with both MemFileOpen and MemFileFault set shows green, not red.
    if (state & MemFileOpen)
        return Tint::Green;
    if (state & MemFileClose)
        return Tint::Grey;
    if (state & (MemFileFault | MemFileOverflow))
        return Tint::Red;
    return Tint::None;
}

Tint copiedTint(double fraction)
{
    return fraction >= 1.0 ? Tint::Green : fraction > 0.0 ? Tint::Red : Tint::None;
}

Qt::Alignment columnAlignment(int column)
{
    switch (column) {
    case DownholeMemory::ColumnStatus:
    case DownholeMemory::ColumnCopied: return Qt::AlignCenter;
    case DownholeMemory::ColumnBytes:
    case DownholeMemory::ColumnRecords: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

DownholeMemory::DownholeMemory(QObject* parent)
    : QAbstractTableModel(parent)
{
}

DownholeMemory::~DownholeMemory() = default;

int DownholeMemory::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(items.size());
}

int DownholeMemory::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DownholeMemory::data(const QModelIndex& index, int role) const
{
    // itemAt gives null for an invalid index, an index of another model or an out-of-range row, so
    // every role is empty then.
    const Item* item = itemAt(index);
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole: return displayText(*item, index.column());
    case Qt::TextAlignmentRole: return QVariant::fromValue(columnAlignment(index.column()));
    // The whole name, where the table shows a long one elided.
    case Qt::ToolTipRole: return index.column() == ColumnName ? QVariant(QString::fromLatin1(item->name)) : QVariant();
    // A cell with no text gets no colour either, e.g. Bytes of a file whose status is unknown.
    case Qt::ForegroundRole: return displayText(*item, index.column()).isValid() ? textColor(*item, index.column()) : QVariant();
    default: return {};
    }
}

QVariant DownholeMemory::displayText(const Item& item, int column) const
{
    if (column == ColumnName)
        return QString::fromLatin1(item.name);
    if (!item.onTool && column == ColumnStatus)
        return tr("Not on tool");
    // What was copied of a file shows also when the tool no longer tells about it.
    if (column == ColumnCopied && !item.statusKnown && item.holdsBlocks())
        return copiedText(item);
    // Without a status, Bytes, Records and Time stay empty, and so does Copied for a file holding
    // no blocks.
    if (!item.statusKnown)
        return {};
    switch (column) {
    case ColumnStatus:
        return memFileStateName(item.status) + (hasMemFileFlags(item.status) ? memFileFlagsText(item.status) : QString());
    case ColumnBytes: return QString::number(item.bytes);
    case ColumnRecords: return QString::number(item.records);
    case ColumnCopied: return copiedText(item);
    case ColumnTime: return QLocale::system().toString(item.statusTime, QLocale::ShortFormat);
    default: return {};
    }
}

QString DownholeMemory::copiedText(const Item& item)
{
    // A field width of 6 with two decimals right-aligns up to "100.00": 1234 hundredths gives "
    // 12.34%".
    return QStringLiteral("%1%").arg(double(item.copiedHundredthsOfPercent()) / 100.0, 6, 'f', 2);
}

QVariant DownholeMemory::textColor(const Item& item, int column) const
{
    switch (column) {
    case ColumnName:
    // A file off the tool is greyed in Name and Status whatever its last state.
    case ColumnStatus: return item.onTool ? tintColor(stateTint(item.status)) : tintColor(Tint::Grey);
    case ColumnCopied: return tintColor(copiedTint(item.copiedFraction()));
    default: return {};
    }
}

QVariant DownholeMemory::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColumnName: return tr("Data");
    case ColumnStatus: return tr("Status");
    case ColumnBytes: return tr("Bytes");
    case ColumnRecords: return tr("Records");
    case ColumnCopied: return tr("Copied");
    case ColumnTime: return tr("Time of Status");
    default: return {};
    }
}

DownholeMemory::Item* DownholeMemory::findItem(std::string_view name) const
{
    // A linear scan comparing without case; if two stored names differed only in case, the first
    // would win.
    const auto found = std::find_if(items.begin(), items.end(),
                                    [name](const auto& item) { return equalsIgnoringCase(item->name, name); });
    return found == items.end() ? nullptr : found->get();
}

DownholeMemory::Item* DownholeMemory::itemAt(const QModelIndex& index) const
{
    // The model() check keeps an index of a proxy or another model from selecting a row here by
    // number.
    return index.isValid() && index.model() == this ? itemAt(index.row()) : nullptr;
}

DownholeMemory::Item* DownholeMemory::itemAt(int row) const
{
    return row >= 0 && std::size_t(row) < items.size() ? items[std::size_t(row)].get() : nullptr;
}

int DownholeMemory::rowOf(const Item* item) const
{
    const auto found = std::find_if(items.begin(), items.end(), [item](const auto& held) { return held.get() == item; });
    return found == items.end() ? -1 : int(found - items.begin());
}

void DownholeMemory::rowChanged(int row, int firstColumn, int lastColumn)
{
    emit dataChanged(index(row, firstColumn), index(row, lastColumn));
}

// The tool never takes a copy away: a file it no longer lists stays while it
// holds blocks, and a name it now spells in another case is the same file.
void DownholeMemory::setFileList(const std::vector<std::string>& names)
{
    // Rows to drop are gathered first and removed after the loop, since removing inside it would
    // shift the row numbers the loop and rowChanged use.
    std::vector<const Item*> unlisted;
    for (std::size_t row = 0; row < items.size(); ++row) {
        Item& item = *items[row];
        const auto listed = std::find_if(names.begin(), names.end(),
                                         [&item](const std::string& name) { return equalsIgnoringCase(name, item.name); });
        item.onTool = listed != names.end();
        if (item.onTool)
            item.name = *listed;
        else if (!item.holdsBlocks()) {
            unlisted.push_back(&item);
            continue;
        }
        // Every kept row, listed or not, has its status reset and its whole row announced.
        item.setStatus({});
        rowChanged(int(row), 0, ColumnCount - 1);
    }
    for (const Item* item : unlisted)
        removeItem(item);
    // New names are appended only after the removals. Since findItem ignores case, two listed
    // names differing only in case make one row.
    for (const std::string& name : names) {
        if (findItem(name))
            continue;
        auto item = std::make_unique<Item>(tool);
        item->name = name;
        appendItem(std::move(item));
    }
}

void DownholeMemory::setStatus(std::string_view name, const QByteArray& block)
{
    Item* item = findItem(name);
    // A status for an unknown name adds the file instead of dropping the reply.
    if (!item) {
        auto added = std::make_unique<Item>(tool);
        added->name = std::string(name);
        item = added.get();
        appendItem(std::move(added));
    }
    item->setStatus(block);
    rowChanged(rowOf(item), 0, ColumnCount - 1);
}

void DownholeMemory::setBlock(std::string_view name, std::uint32_t number, QByteArray bytes)
{
    Item* item = findItem(name);
    if (!item)
        return;
    item->setBlock(number, std::move(bytes));
    // A new block repaints only the Bytes through Copied columns; an unknown name is ignored.
    rowChanged(rowOf(item), ColumnBytes, ColumnCopied);
}

void DownholeMemory::replaceBlocks(std::string_view name, std::map<std::uint32_t, QByteArray> copied)
{
    Item* item = findItem(name);
    if (!item)
        return;
    item->replaceBlocks(std::move(copied));
    rowChanged(rowOf(item), 0, ColumnCount - 1);
}

void DownholeMemory::clearBlocks(std::string_view name)
{
    Item* item = findItem(name);
    if (!item)
        return;
    item->clearBlocks();
    rowChanged(rowOf(item), 0, ColumnCount - 1);
}

void DownholeMemory::clear()
{
    if (items.empty())
        return;
    // All rows go in one removal notice; nothing is emitted when the table is already empty.
    beginRemoveRows({}, 0, int(items.size()) - 1);
    items.clear();
    endRemoveRows();
}

QString DownholeMemory::clearForAnotherTool()
{
    // A keeper's reason stops here before any row is touched; with no keeper set, the rows are
    // cleared.
    if (keeper_)
        if (QString notKept = keeper_(); !notKept.isEmpty())
            return notKept;
    clear();
    return {};
}

bool DownholeMemory::holdsBlocks() const
{
    return std::any_of(items.begin(), items.end(), [](const auto& item) { return item->holdsBlocks(); });
}

void DownholeMemory::removeItem(const Item* item)
{
    const int row = rowOf(item);
    // A pointer not held here is ignored. erase destroys the owned Item, so the caller's pointer
    // dangles afterwards.
    if (row < 0)
        return;
    beginRemoveRows({}, row, row);
    items.erase(items.begin() + row);
    endRemoveRows();
}

void DownholeMemory::appendItem(std::unique_ptr<Item> item)
{
    const int row = int(items.size());
    beginInsertRows({}, row, row);
    // The Item is pointed at this document's ToolInfo, whatever ToolInfo it was built with.
    item->tool = &tool;
    items.push_back(std::move(item));
    endInsertRows();
}

} // namespace memutil
