#pragma once

#include "memutil/DownholeMemory.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

class QDataStream;

namespace memutil {

// One decoded record row: a value per column, in column order.
using RecordRow = QVariantList;
using RecordRows = std::vector<RecordRow>;

// Decodes the records of one kind of memory file. A parser lives for one
// decoding: it is made, bound to the file, asked for its columns and run once.
class MemRecordParserBase {
public:
    struct Column {
        // Never translated: the viewer shows and the text export writes the
        // same titles, which velmora reads by name when it converts the export to LAS.
        QString title;
        Qt::Alignment alignment = Qt::AlignLeft;
        // Decimals of floating-point values.
        int precision = 0;
    };
    using Columns = QList<Column>;

    virtual ~MemRecordParserBase();
    virtual Columns columns() const = 0;
    // Every row holds exactly as many values as there are columns.
    virtual RecordRows parse(QDataStream& stream) = 0;

    // The file being read, not owned; null until bound.
    const DownholeMemory::Item* item = nullptr;

protected:
    // The layout choices of the recorder that wrote the file; the defaults
    // when no file is bound.
    bool compactRecorder() const;
    double recorderVersion() const;
    std::uint32_t recordSize() const;
};

// The two columns every time-stamped layout begins with.
MemRecordParserBase::Column recordNumberColumn();
MemRecordParserBase::Column dateColumn();
MemRecordParserBase::Column valueColumn(const char16_t* title, int precision);

} // namespace memutil
