#pragma once

#include "memutil/DownholeMemory.h"
#include "memutil/records/MemRecordParserBase.h"

#include <QAbstractTableModel>

#include <memory>

namespace memutil {

// The text of one cell, the same in the viewer and the text export: a
// stamp as "MM/dd/yyyy hh:mm:ss" (empty when invalid), a floating-point
// value in fixed notation with the column's decimals, anything else as its
// own text (empty for no value).
QString recordCellText(const QVariant& value, int precision);
QString recordStampText(const QDateTime& stamp);

// A file's records as decoded, or why there are none.
struct DecodedRecords {
    enum class Outcome { Decoded, Unsupported, TooLarge };

    Outcome outcome = Outcome::Unsupported;
    MemRecordParserBase::Columns columns;
    RecordRows rows;
};

// Decodes the file's content anew with the parser of its type.
DecodedRecords decodeRecords(const DownholeMemory::Item& item);
// Why a file shows no records: "Unsupported format", "File too large to decode".
QString undecodedText(DecodedRecords::Outcome outcome);

// The read-only table of a file's records: the display text, the value under
// Qt::UserRole and the column's alignment.
class RecordTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RecordTableModel(MemRecordParserBase::Columns columns, RecordRows rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const MemRecordParserBase::Columns& columns() const { return columnList; }

private:
    MemRecordParserBase::Columns columnList;
    RecordRows rows;
};

// The table of the file's records; null when the file cannot be decoded.
std::unique_ptr<RecordTableModel> buildRecordModel(const DownholeMemory::Item& item);

} // namespace memutil
