#include "logs/las/LasImport.h"

#include "base/NullValue.h"
#include "logs/las/LasHeaderLine.h"
#include "logs/las/LasLineReader.h"
#include "project/MwdRecord.h"
#include "project/MwdTable.h"
#include "project/MwdTables.h"
#include "project/MwdTrackHeader.h"
#include "project/SurveyParamNames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace las {

namespace {

enum ErrorCode {
    NoError = 0,
    UnreadableLine = 1,
    BadNumber = 2,
    BadHeaderLine = 3,
    FieldCountMismatch = 4,
    NoCurves = 5,
    NoAsciiSection = 6,
    TooManyValues = 7,
};

// The column a curve mnemonic goes to, for the names other logging software writes.
QString columnNameOf(const QString& mnemonic)
{
    if (mnemonic.startsWith(QLatin1String("ROP_AVG"), Qt::CaseInsensitive))
        return QStringLiteral("ROP");
    if (mnemonic.startsWith(QLatin1String("GRAX"), Qt::CaseInsensitive)
        || mnemonic.startsWith(QLatin1String("GRCX"), Qt::CaseInsensitive))
        return QStringLiteral("GR_API");
    if (mnemonic.startsWith(QLatin1String("DEPT"), Qt::CaseInsensitive))
        return systemColumnName(1);
    if (mnemonic == QLatin1String("TIME"))
        return systemColumnName(0);
    if (mnemonic == QLatin1String("Vert"))
        return systemColumnName(2);
    return mnemonic;
}

bool headerNumber(const QString& data, double& out)
{
    bool ok = false;
    const double value = data.toDouble(&ok);
    if (ok)
        out = value;
    return ok;
}

std::string_view withoutTrailingBlanks(std::string_view line)
{
    const std::size_t last = line.find_last_not_of(" \t\r\n\f\v");
    return last == std::string_view::npos ? std::string_view{} : line.substr(0, last + 1);
}

QStringView withoutLineEnd(const QString& line)
{
    QStringView content(line);
    while (content.endsWith(u'\n') || content.endsWith(u'\r'))
        content.chop(1);
    return content;
}

const char* fieldEnd(const char* field, const char* end)
{
    const void* blank = std::memchr(field, ' ', std::size_t(end - field));
    return blank ? static_cast<const char*>(blank) : end;
}

} // namespace

LasImport::LasImport(std::size_t maxValues)
    : m_maxValues(maxValues)
{
    direction = Import;
}

bool LasImport::read(QIODevice& device)
{
    lineNumber = 0;
    errorCode = NoError;
    errorDetail.clear();
    LasLineReader lines(device, std::size_t(MaxLineBytes));
    int code = readHeader(lines);
    if (code == NoError && importCurves.empty()) {
        errorCode = NoCurves;
        return false;
    }
    if (code == NoError)
        code = readData(lines, wellInfo.wrap);
    if (code != NoError) {
        errorCode = code;
        errorDetail = QStringLiteral("Invalid format. Line %1").arg(lineNumber);
        values = std::vector<double>(); // a refused big file gives its memory back
        return false;
    }
    replaceFileNull();
    valuesPerRow = importCurves.size();
    for (int id = 0; id < 3; ++id)
        moveCurve(systemColumnName(id), id);
    return true;
}

QString LasImport::errorText() const
{
    switch (errorCode) {
    case UnreadableLine:
        return QStringLiteral("Can't open file ") + errorDetail;
    case BadNumber:
        return QStringLiteral("Bad real number format.\n") + errorDetail;
    case BadHeaderLine:
        return QStringLiteral("Invalid LAS record format.\n") + errorDetail;
    case FieldCountMismatch:
        return QStringLiteral("Column sizes is not match.\n") + errorDetail;
    case NoCurves:
        return QStringLiteral("Curve data is not found");
    case NoAsciiSection:
        return QStringLiteral("Ascii data is not found");
    case TooManyValues:
        return QStringLiteral("The file holds more values than can be imported.\n") + errorDetail;
    default:
        return {};
    }
}

int LasImport::readHeader(LasLineReader& lines)
{
    importCurves.clear();
    if (lines.atEnd())
        return NoAsciiSection;
    Section section = Section::None;
    std::string_view bytes;
    for (;;) {
        ++lineNumber;
        const LasLineReader::Next next = lines.next(bytes);
        if (next == LasLineReader::Next::TooLong)
            return UnreadableLine;
        if (next != LasLineReader::Next::Line)
            return NoAsciiSection;
        const QString line = QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
        const QStringView content = withoutLineEnd(line);
        if (content.isEmpty() || content.startsWith(u'#')) {
            // comment or blank line
        } else if (content.startsWith(u'~')) {
            if (content.startsWith(u"~A"))
                return NoError;
            section = content.startsWith(u"~V")   ? Section::Version
                      : content.startsWith(u"~W") ? Section::Well
                      : content.startsWith(u"~C") ? Section::Curve
                                                  : Section::None;
        } else if (section != Section::None) {
            if (const int code = readHeaderLine(line, section))
                return code;
        }
        if (lines.atEnd())
            return NoAsciiSection;
    }
}

int LasImport::readHeaderLine(const QString& line, Section section)
{
    HeaderLine header;
    if (!parseHeaderLine(line, header))
        return BadHeaderLine;
    switch (section) {
    case Section::Version:
        if (header.mnemonic == QLatin1String("WRAP"))
            wellInfo.wrap = header.data.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
        return NoError;
    case Section::Well:
        return readWellInformation(header.mnemonic, header.data) ? NoError : BadNumber;
    case Section::Curve:
        addCurve(header.mnemonic, header.unit, header.description);
        return NoError;
    case Section::None:
        break;
    }
    return NoError;
}

bool LasImport::readWellInformation(const QString& mnemonic, const QString& data)
{
    if (mnemonic == QLatin1String("STRT"))
        return headerNumber(data, wellInfo.start);
    if (mnemonic == QLatin1String("STOP"))
        return headerNumber(data, wellInfo.stop);
    if (mnemonic == QLatin1String("STEP"))
        return headerNumber(data, wellInfo.step);
    if (mnemonic == QLatin1String("NULL"))
        return headerNumber(data, wellInfo.null);
    if (mnemonic == QLatin1String("COMP"))
        wellInfo.company = data;
    else if (mnemonic == QLatin1String("WELL"))
        wellInfo.well = data;
    else if (mnemonic == QLatin1String("FLD"))
        wellInfo.field = data;
    else if (mnemonic == QLatin1String("LOC"))
        wellInfo.location = data;
    else if (mnemonic == QLatin1String("SRVC"))
        wellInfo.serviceCompany = data;
    return true;
}

void LasImport::addCurve(const QString& mnemonic, const QString& unit, const QString& description)
{
    Curve curve{MwdParam(columnNameOf(mnemonic)), int(importCurves.size())};
    curve.param.track = -1;
    if (!mnemonic.isEmpty())
        curve.param.las_name = mnemonic;
    if (!unit.isEmpty())
        curve.param.las_unit = unit;
    if (!description.isEmpty() && description != mnemonic)
        curve.param.desc = description;
    importCurves.push_back(std::move(curve));
}

int LasImport::readData(LasLineReader& lines, bool wrapped)
{
    values.clear();
    std::string_view line;
    for (;;) {
        const LasLineReader::Next next = lines.next(line);
        if (next == LasLineReader::Next::End)
            return NoError;
        ++lineNumber;
        if (next != LasLineReader::Next::Line)
            return UnreadableLine;
        const bool first = values.empty();
        if (const int code = readDataLine(line, wrapped))
            return code;
        if (first && !values.empty())
            reserveValues(line.size(), lines.bytesLeft());
    }
}

void LasImport::reserveValues(std::size_t firstLineBytes, qint64 bytesLeft)
{
    const double lines = 1.0 + double(std::max<qint64>(bytesLeft, 0)) / double(firstLineBytes);
    values.reserve(std::size_t(std::min(double(values.size()) * lines, double(m_maxValues))));
}

int LasImport::readDataLine(std::string_view line, bool wrapped)
{
    line = withoutTrailingBlanks(line);
    if (line.empty())
        return NoError;
    const std::size_t rowStart = values.size();
    bool badField = false;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (p < end) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        double value = 0.0;
        auto [parsedTo, error] = std::from_chars(p, end, value);
        // "12,5" or "0x10" would silently become 12 or 0: a field is a number up to the blank.
        if (error != std::errc() || (parsedTo != end && *parsedTo != ' ')) {
            badField = true;
            parsedTo = fieldEnd(p, end);
        } else if (!std::isfinite(value)) {
            value = MwdNullValue; // "nan", "inf" mean no reading
        }
        values.push_back(value);
        p = parsedTo;
    }
    const std::size_t fields = values.size() - rowStart;
    int code = NoError;
    if (!wrapped && fields != importCurves.size())
        code = FieldCountMismatch;
    else if (badField)
        code = BadNumber;
    else if (values.size() > m_maxValues)
        code = TooManyValues;
    if (code != NoError)
        values.resize(rowStart);
    return code;
}

void LasImport::replaceFileNull()
{
    if (wellInfo.null == MwdNullValue)
        return;
    std::replace(values.begin(), values.end(), wellInfo.null, MwdNullValue);
}

std::vector<MwdParam> LasImport::curves() const
{
    std::vector<MwdParam> params;
    params.reserve(importCurves.size());
    for (const Curve& curve : importCurves)
        params.push_back(curve.param);
    return params;
}

void LasImport::setCurves(const std::vector<MwdParam>& params, const std::vector<int>& sourceIndexes)
{
    const std::size_t count = std::min(params.size(), sourceIndexes.size());
    std::vector<Curve> rebuilt;
    rebuilt.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int source = sourceIndexes[i];
        const bool known = source >= 0 && std::size_t(source) < importCurves.size();
        rebuilt.push_back({params[i], known ? importCurves[std::size_t(source)].column : -1});
    }
    importCurves = std::move(rebuilt);
}

int LasImport::maxRows() const
{
    return MwdRecord::MaxValues;
}

void LasImport::moveCurve(const QString& name, int position)
{
    const auto found = std::find_if(importCurves.begin(), importCurves.end(), [&name](const Curve& curve) {
        return curve.param.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == importCurves.end()) {
        position = std::clamp(position, 0, int(importCurves.size()));
        Curve curve{MwdParam(name), -1};
        curve.param.track = -1;
        importCurves.insert(importCurves.begin() + position, std::move(curve));
        return;
    }
    position = std::clamp(position, 0, int(importCurves.size()) - 1);
    const auto from = found - importCurves.begin();
    if (from < position)
        std::rotate(found, found + 1, importCurves.begin() + position + 1);
    else
        std::rotate(importCurves.begin() + position, found, found + 1);
}

bool LasImport::store(const QString& tableName)
{
    MwdTables* tables = MwdTables::instance();
    // A row holds 55 values; a wider header would give rows the table cannot keep.
    if (!tables || importCurves.size() > std::size_t(MwdRecord::MaxValues))
        return false;
    MwdTrackHeader header;
    header.name = tableName;
    header.kind = MwdTrackHeader::Logging;
    header.number = 100;
    const std::vector<MwdParam> params = curves();
    header.setColumns(QList<MwdParam>(params.begin(), params.end()));
    MwdTable* table = tables->insert(header);
    if (!table)
        return false;
    QList<MwdRecord> records;
    if (valuesPerRow > 0 && valuesPerRow <= values.size()) {
        const std::size_t rows = values.size() / valuesPerRow;
        records.reserve(qsizetype(rows));
        for (std::size_t row = 0; row < rows; ++row) {
            const double* rowValues = values.data() + row * valuesPerRow;
            MwdRecord record;
            for (std::size_t j = 0; j < importCurves.size(); ++j) {
                const int column = importCurves[j].column;
                if (column >= 0 && std::size_t(column) < valuesPerRow)
                    record.values[j] = rowValues[column];
            }
            records.append(record);
        }
    }
    table->appendRecords(records);
    emit tables->trackInserted(table->header().trackId);
    return true;
}

} // namespace las
