/*
 * Turns a memory file's content into rows with the parser that createRecordParser picks for the
 * item, and serves them either as a read-only Qt table model or as cell text. decodeRecords binds
 * the parser to the item, takes its columns, then parses a stream over the content.
 * buildRecordModel hands the result to RecordTableModel, which renders each cell through
 * recordCellText with its column's precision. The text export calls the same recordCellText, so
 * viewer and file show the same text.
 */
#include "memutil/records/RecordTable.h"

#include "memutil/records/RecordParsers.h"

#include <QDataStream>

namespace memutil {

namespace {

// Writes value as exactly width digits from the right, zero-padded, and moves out past them;
// higher digits are dropped, e.g. value 7 with width 2 gives "07".
void putDigits(QChar*& out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = QChar(u'0' + value % 10);
        value /= 10;
    }
    out += width;
}

} // namespace

// Written by hand: the export formats hundreds of thousands of stamps, and
// a format string through the locale is several times slower.
QString recordStampText(const QDateTime& stamp)
{
    if (!stamp.isValid())
        return {};
    const QDate date = stamp.date();
    const QTime time = stamp.time();
    // A year outside 0 to 9999 does not fit four digits, so it goes through the slower format
    // string.
    if (date.year() < 0 || date.year() > 9999)
        return stamp.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    // 19 characters: "MM/dd/yyyy" (10), a blank and "hh:mm:ss" (8).
    QString text(19, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, date.month(), 2);
    *out++ = u'/';
    putDigits(out, date.day(), 2);
    *out++ = u'/';
    putDigits(out, date.year(), 4);
    *out++ = u' ';
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    *out++ = u':';
    putDigits(out, time.second(), 2);
    return text;
}

QString recordCellText(const QVariant& value, int precision)
{
    // Double and float get fixed notation, e.g. 1.5 with precision 3 gives "1.500"; any other
    // type, an invalid QVariant included, goes through toString.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return recordStampText(value.toDateTime());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'f', precision);
    case QMetaType::Float:
        return QString::number(double(value.toFloat()), 'f', precision);
    default:
        return value.toString();
    }
}

DecodedRecords decodeRecords(const DownholeMemory::Item& item)
{
    DecodedRecords decoded;
    std::unique_ptr<MemRecordParserBase> parser = createRecordParser(item);
    if (!parser)
        return decoded;
    // An item that yields no content is reported as TooLarge, while a missing parser keeps the
    // default Unsupported.
    const std::optional<QByteArray> content = item.data();
    if (!content) {
        decoded.outcome = DecodedRecords::Outcome::TooLarge;
        return decoded;
    }
    // Bound before columns() and parse() so both work on this item; the item must outlive the
    // parser, which holds only its address.
    parser->item = &item;
    decoded.outcome = DecodedRecords::Outcome::Decoded;
    decoded.columns = parser->columns();
    QDataStream stream(*content);
    decoded.rows = parser->parse(stream);
    return decoded;
}

QString undecodedText(DecodedRecords::Outcome outcome)
{
    return outcome == DecodedRecords::Outcome::TooLarge ? RecordTableModel::tr("File too large to decode")
                                                        : RecordTableModel::tr("Unsupported format");
}

RecordTableModel::RecordTableModel(MemRecordParserBase::Columns columns, RecordRows rows, QObject* parent)
    : QAbstractTableModel(parent)
    , columnList(std::move(columns))
    , rows(std::move(rows))
{
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(rows.size());
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnList.size());
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RecordRow& row = rows[std::size_t(index.row())];
    // A row shorter than the column list gets an invalid value for the missing cells, which
    // displays as empty text.
    const QVariant value = index.column() < row.size() ? row[index.column()] : QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return recordCellText(value, columnList[index.column()].precision);
    case Qt::UserRole:
        // Qt::UserRole returns the unformatted value so a consumer keeps its type.
        return value;
    case Qt::TextAlignmentRole:
        return int(columnList[index.column()].alignment);
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnList.size())
        return columnList[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Both Unsupported and TooLarge give null here; a caller that needs the reason uses decodeRecords
// and undecodedText.
std::unique_ptr<RecordTableModel> buildRecordModel(const DownholeMemory::Item& item)
{
    DecodedRecords decoded = decodeRecords(item);
    if (decoded.outcome != DecodedRecords::Outcome::Decoded)
        return nullptr;
    return std::make_unique<RecordTableModel>(std::move(decoded.columns), std::move(decoded.rows));
}

} // namespace memutil
