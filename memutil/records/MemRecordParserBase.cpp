/*
 * Answers the layout questions for the bound file and builds the shared column descriptions. With
 * no file bound, the answers are false, the default ToolInfo version and a size of 0.
 */
#include "memutil/records/MemRecordParserBase.h"

namespace memutil {

MemRecordParserBase::~MemRecordParserBase() = default;

bool MemRecordParserBase::compactRecorder() const
{
    return item && item->hasCompactStatus();
}

double MemRecordParserBase::recorderVersion() const
{
    return item ? item->toolInfo().recorderVersion : ToolInfo{}.recorderVersion;
}

std::uint32_t MemRecordParserBase::recordSize() const
{
    return item ? item->recordSize : 0;
}

MemRecordParserBase::Column recordNumberColumn()
{
    return {QStringLiteral("Record#"), Qt::AlignLeft, 0};
}

MemRecordParserBase::Column dateColumn()
{
    return {QStringLiteral("Date"), Qt::AlignLeft, 0};
}

MemRecordParserBase::Column valueColumn(const char16_t* title, int precision)
{
    // Numeric columns are right-aligned, and precision sets their decimals.
    return {QString::fromUtf16(title), Qt::AlignRight, precision};
}

} // namespace memutil
