/*
 * Reads a LAS text from a device and turns it into rows of a new logging table. read runs
 * readHeader until the "~A" line, collecting curves and well information, then readData on the
 * same line reader. readData parses blank-separated numbers into the flat vector values, one row
 * after another with one value per file curve, within a memory allowance set at construction. read
 * then replaces the file's NULL value and puts the Date, MD and TVD columns first. The curve list
 * may then be edited through curves and setCurves, and store writes the rows in batches into one
 * new table.
 */
#include "logs/las/LasImport.h"

#include "base/HugePages.h"
#include "base/NullValue.h"
#include "base/ShownText.h"
#include "logs/las/LasHeaderLine.h"
#include "base/TextLineReader.h"
#include "project/LoggingRows.h"
#include "project/MwdDatabase.h"
#include "project/MwdDatabaseTrack.h"
#include "project/MwdRecord.h"
#include "project/MwdTables.h"
#include "project/MwdTrackHeader.h"
#include "project/SqlTransaction.h"
#include "project/SurveyParamNames.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace las {

namespace {

// errorText has fixed text for NoError, NoCurves, Cancelled and NoAsciiSection; every other code
// is returned together with errorDetail, which it shows.
enum ErrorCode {
    NoError = 0,
    UnreadableLine = 1,
    BadNumber = 2,
    BadHeaderLine = 3,
    FieldCountMismatch = 4,
    NoCurves = 5,
    NoAsciiSection = 6,
    TooManyValues = 7,
    UnsupportedVersion = 8,
    Utf16Text = 9,
    NoDataRows = 10,
    Cancelled = 11,
};

// Lines read between two questions whether to go on: a few milliseconds' work.
constexpr std::size_t LinesBetweenAsks = 4096;

// The column a curve mnemonic goes to, for the names other logging software writes.
QString columnNameOf(const QString& mnemonic)
{
    // Prefix matches ignore case, so "DEPTH" and "dept" go to the depth column; "TIME" and "Vert"
    // must match exactly, and any other mnemonic names its own column.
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

// On failure out keeps its earlier value; readWellInformation then reports the line, which stops
// the import.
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
    // A line of blanks only gives an empty view, which readDataLine skips as no row.
    const std::size_t last = line.find_last_not_of(" \t\r\n\f\v");
    return last == std::string_view::npos ? std::string_view{} : line.substr(0, last + 1);
}

// The text of a header line: blanks before it and the line end after it left out.
QStringView headerContent(const QString& line)
{
    // Only leading blanks are dropped, so an indented "~A" or "#" line is still recognised.
    QStringView content(line);
    while (content.endsWith(u'\n') || content.endsWith(u'\r'))
        content.chop(1);
    while (content.startsWith(u' ') || content.startsWith(u'\t'))
        content = content.mid(1);
    return content;
}

// UTF-16 text starts with its byte order mark, or has a zero byte beside each ASCII character.
bool isUtf16(std::string_view firstLine)
{
    // The last test catches UTF-16 without a mark: an ASCII first character has its zero byte
    // first or second.
    return firstLine.starts_with("\xFF\xFE") || firstLine.starts_with("\xFE\xFF")
           || firstLine.substr(0, 2).find('\0') != std::string_view::npos;
}

// LAS 3.0 changed the data section (delimiters, arrays, several data sections); it is read as nothing else.
bool isLas3(const HeaderLine& header)
{
    bool ok = false;
    const double version = header.data.toDouble(&ok);
    // A VERS line that is no number is not refused here.
    return header.mnemonic == QLatin1String("VERS") && ok && version >= 3.0;
}

QString countText(std::size_t count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// A row's values as read and as the table holds them.
std::size_t rowBytes(std::size_t curves, std::size_t tableColumns)
{
    // For 10 curves and 13 table columns a row costs 23 doubles plus the fixed metadata of a
    // stored row.
    return (curves + tableColumns) * sizeof(double) + std::size_t(LoggingRows::MetaBytes);
}

std::size_t batchBytes()
{
    return std::size_t(LasImport::StoreBatchRows) * sizeof(MwdRecord);
}

// Enough of a field to find it by, decoded as the header lines are.
QString fieldExcerpt(std::string_view field)
{
    // At most four bytes per shown character are decoded, so a multi-byte encoding still fills the
    // excerpt while a very long field is not decoded whole.
    constexpr std::size_t DecodedBytes = 4 * ShownLineChars;
    return lineExcerpt(QString::fromLocal8Bit(field.data(), qsizetype(std::min(field.size(), DecodedBytes))));
}

const char* fieldEnd(const char* field, const char* end)
{
    // Only a blank ends a field, so a tab stays inside it.
    const void* blank = std::memchr(field, ' ', std::size_t(end - field));
    return blank ? static_cast<const char*>(blank) : end;
}

} // namespace

// maxBytes bounds the memory one import may take: the values read, the table rows built from them
// and one store batch.
LasImport::LasImport(std::size_t maxBytes)
    : m_maxBytes(maxBytes)
{
    direction = Import;
}

std::size_t LasImport::memoryFor(std::size_t rows, std::size_t curves, std::size_t tableColumns)
{
    // The rows as read and as stored, plus a single batch of records held while storing.
    return rows * rowBytes(curves, tableColumns) + batchBytes();
}

bool LasImport::read(QIODevice& device, const std::function<bool()>& goOn)
{
    // The counters and error state start anew on each call; importCurves is cleared by readHeader
    // and values by readData.
    m_goOn = goOn;
    m_linesSinceAsked = 0;
    lineNumber = 0;
    errorCode = NoError;
    errorDetail.clear();
    m_stepValues = 0;
    m_dataBytes = 0;
    m_wholeRowBytes = 0;
    m_valueBytesPeak = 0;
    m_lowerCaseDataTitle = 0;
    TextLineReader lines(device, std::size_t(MaxLineBytes));
    int code = readHeader(lines);
    // Curves are checked before the data, so a header without a ~C section is refused without
    // reading rows.
    if (code == NoError && importCurves.empty()) {
        errorCode = NoCurves;
        return false;
    }
    if (code == NoError)
        code = readData(lines, wellInfo.wrap);
    if (code == NoError && values.empty()) {
        errorDetail = tr("The ~A section holds no data rows: there is nothing to import");
        code = NoDataRows;
    }
    if (code != NoError) {
        errorCode = code;
        // Assigning an empty vector releases the capacity, which clear would keep.
        values = std::vector<double>(); // a refused big file gives its memory back
        return false;
    }
    // The NULL value is replaced while values are still in file order, before moveCurve changes
    // importCurves. valuesPerRow is the file's curve count, so a system column that moveCurve
    // inserts has column -1 and record skips it.
    replaceFileNull();
    valuesPerRow = importCurves.size();
    for (int id = 0; id < 3; ++id)
        moveCurve(systemColumnName(id), id);
    return true;
}

bool LasImport::wasCancelled() const
{
    return errorCode == Cancelled;
}

bool LasImport::goesOn()
{
    // Without a callback the import always goes on; with one, only each LinesBetweenAsks-th line
    // calls it.
    if (!m_goOn || ++m_linesSinceAsked < LinesBetweenAsks)
        return true;
    m_linesSinceAsked = 0;
    return m_goOn();
}

QString LasImport::errorText() const
{
    switch (errorCode) {
    case NoError:
        return {};
    case NoCurves:
        return QStringLiteral("Curve data is not found");
    case Cancelled:
        return tr("The import was cancelled.");
    case NoAsciiSection:
        // A "~a" line was seen: the hint names the first one.
        if (m_lowerCaseDataTitle == 0)
            return QStringLiteral("Ascii data is not found");
        return QStringLiteral("Ascii data is not found. Line %1: ").arg(m_lowerCaseDataTitle)
               + tr("\"~a\" does not begin the data: section titles are upper case (~A)");
    default:
        return errorDetail;
    }
}

int LasImport::lineError(int code, const QString& problem)
{
    errorDetail = QStringLiteral("Line %1: %2").arg(lineNumber).arg(problem);
    return code;
}

int LasImport::readHeader(TextLineReader& lines)
{
    importCurves.clear();
    // Names are made unique per file, so the tracker starts empty.
    m_columnNames = UniqueNames();
    // An empty device has no ~A section.
    if (lines.atEnd())
        return NoAsciiSection;
    Section section = Section::None;
    std::string_view bytes;
    for (;;) {
        // Header lines are counted from 1; readData goes on counting, so data errors name the
        // file's line.
        ++lineNumber;
        const TextLineReader::Next next = lines.next(bytes);
        if (next == TextLineReader::Next::TooLong)
            return lineError(UnreadableLine, QStringLiteral("longer than %1 bytes").arg(MaxLineBytes));
        if (next != TextLineReader::Next::Line)
            return NoAsciiSection;
        // Only the first line is tested, since a UTF-16 text shows it there.
        if (lineNumber == 1 && isUtf16(bytes)) {
            errorDetail = QStringLiteral("The file is UTF-16 text, not a LAS text: LAS files are 8-bit text "
                                         "(save it as ANSI or UTF-8 and import it again)");
            return Utf16Text;
        }
        // A NUL would cut a mnemonic short unseen: a depth curve "D\0EPT" is no depth.
        if (bytes.find('\0') != std::string_view::npos)
            return lineError(BadHeaderLine, tr("it holds a NUL byte, which no LAS text holds"));
        if (!goesOn())
            return Cancelled;
        const QString line = QString::fromLocal8Bit(bytes.data(), qsizetype(bytes.size()));
        const QStringView content = headerContent(line);
        if (content.isEmpty() || content.startsWith(u'#')) {
            // comment or blank line
        } else if (content.startsWith(u'~')) {
            // Returning here leaves the reader at the first data line, which readData then reads.
            if (content.startsWith(u"~A"))
                return NoError;
            // A lower-case "~a" does not start the data: it ends the current section like any
            // unknown title, and the lines after it are ignored.
            if (content.startsWith(u"~a") && m_lowerCaseDataTitle == 0)
                m_lowerCaseDataTitle = lineNumber;
            // Other titles such as "~P" or "~O" set Section::None, so their lines are skipped
            // unparsed.
            section = content.startsWith(u"~V")   ? Section::Version
                      : content.startsWith(u"~W") ? Section::Well
                      : content.startsWith(u"~C") ? Section::Curve
                                                  : Section::None;
        } else if (section != Section::None) {
            // The whole line, line end included, goes to parseHeaderLine, which trims the fields
            // it cuts out.
            if (const int code = readHeaderLine(line, section))
                return code;
        }
        // The file ended before any ~A line.
        if (lines.atEnd())
            return NoAsciiSection;
    }
}

int LasImport::readHeaderLine(const QString& line, Section section)
{
    HeaderLine header;
    if (!parseHeaderLine(line, header))
        return lineError(BadHeaderLine, QStringLiteral("no header line of the form MNEM.UNIT DATA : DESCRIPTION"));
    switch (section) {
    case Section::Version:
        if (isLas3(header)) {
            errorDetail = QStringLiteral("LAS 3.0 is not supported (VERS %1)").arg(lineExcerpt(header.data));
            return UnsupportedVersion;
        }
        if (header.mnemonic == QLatin1String("WRAP"))
            wellInfo.wrap = header.data.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0;
        return NoError;
    case Section::Well:
        if (!readWellInformation(header.mnemonic, header.data))
            return lineError(BadNumber, QStringLiteral("%1 \"%2\" is no number")
                                            .arg(lineExcerpt(header.mnemonic), lineExcerpt(header.data)));
        return NoError;
    case Section::Curve:
        // A curve of no name would be a column named "", found by no name and exported as none.
        if (header.mnemonic.isEmpty())
            return lineError(BadHeaderLine, tr("a curve without a mnemonic before its period; every curve needs a name"));
        addCurve(header.mnemonic, header.unit, header.description);
        return NoError;
    case Section::None:
        break;
    }
    return NoError;
}

bool LasImport::readWellInformation(const QString& mnemonic, const QString& data)
{
    // Only the four numeric fields can fail the line; the text fields are taken as they are and
    // other mnemonics are ignored.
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
    // column keeps the curve's place in the file, so "GRAX" in third place becomes the curve
    // GR_API whose values are the third of each row.
    Curve curve{MwdParam(columnNameOf(mnemonic)), int(importCurves.size())};
    curve.param.name = QString::fromStdString(m_columnNames.add(curve.param.name.toStdString()));
    curve.param.track = -1;
    if (!mnemonic.isEmpty())
        curve.param.las_name = mnemonic;
    if (!unit.isEmpty())
        curve.param.las_unit = unit;
    // A description that only repeats the mnemonic is not kept.
    if (!description.isEmpty() && description != mnemonic)
        curve.param.desc = description;
    importCurves.push_back(std::move(curve));
}

int LasImport::readData(TextLineReader& lines, bool wrapped)
{
    values.clear();
    // The allowance depends on the curve count, so it is set once the header is read.
    m_valuesAllowed = valuesAllowed();
    std::string_view line;
    for (;;) {
        const TextLineReader::Next next = lines.next(line);
        // End comes before the count, so lineNumber stays at the last line read.
        if (next == TextLineReader::Next::End)
            break;
        ++lineNumber;
        if (next == TextLineReader::Next::TooLong)
            return lineError(UnreadableLine, QStringLiteral("longer than %1 bytes").arg(MaxLineBytes));
        if (next != TextLineReader::Next::Line)
            return lineError(UnreadableLine, QStringLiteral("could not be read"));
        if (!goesOn())
            return Cancelled;
        m_dataBytes += qint64(line.size());
        const bool first = values.empty();
        if (const int code = readDataLine(line, wrapped))
            return code == TooManyValues ? tooBig(lines.bytesLeft()) : code;
        // m_stepValues is zero after each unwrapped line and after a wrapped line that ends a
        // step, so m_wholeRowBytes counts the bytes of whole rows only, for tooBig.
        if (m_stepValues == 0)
            m_wholeRowBytes = m_dataBytes;
        // Room is reserved once, after the first line that gave values, from that line's length
        // and the bytes still to come.
        if (first && !values.empty())
            reserveValues(line.size(), lines.bytesLeft());
    }
    // Values after the last whole depth step belong to no row: the file is cut or a value is missing.
    if (m_stepValues != 0)
        return lineError(FieldCountMismatch, QStringLiteral("the last depth step holds %1, the curve section has %2")
                                                 .arg(countText(m_stepValues, "value", "values"))
                                                 .arg(importCurves.size()));
    return NoError;
}

void LasImport::reserveValues(std::size_t firstLineBytes, qint64 bytesLeft)
{
    // Only a guess (lines differ in length): a file is refused by the values it holds, not by this.
    const double lines = 1.0 + double(std::max<qint64>(bytesLeft, 0)) / double(firstLineBytes);
    reserveRoom(std::size_t(std::min(double(values.size()) * lines, double(m_valuesAllowed))));
}

bool LasImport::growValues()
{
    // Capacity already at the allowance: readDataLine refuses the file as too big.
    if (values.capacity() >= m_valuesAllowed)
        return false;
    // Grown by hand up to the allowed, not doubled past it by push_back.
    reserveRoom(std::min(std::max<std::size_t>(values.capacity() * 2, 1024), m_valuesAllowed));
    return true;
}

void LasImport::reserveRoom(std::size_t count)
{
    values.reserve(count);
    // m_valueBytesPeak keeps the largest capacity in bytes reached during the read.
    m_valueBytesPeak = std::max(m_valueBytesPeak, values.capacity() * sizeof(double));
    // Most of a big import's time went into the first touch of each 4 KiB page of the values.
    adviseHugePages(values.data() + values.size(), (values.capacity() - values.size()) * sizeof(double));
}

std::size_t LasImport::valuesAllowed() const
{
    // At least one curve, so the row cost and the multiplication are never of zero curves.
    const std::size_t curves = std::max<std::size_t>(importCurves.size(), 1);
    // An allowance that does not even hold one store batch admits no values.
    if (m_maxBytes <= batchBytes())
        return 0;
    // Whole rows only: with 1,000,000 bytes left after the batch, 2000 bytes a row and 10 curves,
    // 500 rows fit, so 5000 values.
    return (m_maxBytes - batchBytes()) / rowBytes(curves, tableColumns()) * curves;
}

std::size_t LasImport::tableColumns() const
{
    // The curves plus each of the three system columns that no curve names, since moveCurve adds
    // those; a file with DEPT and GR gives four columns.
    std::size_t columns = importCurves.size();
    for (int id = 0; id < 3; ++id) {
        const QString name = systemColumnName(id);
        columns += std::none_of(importCurves.begin(), importCurves.end(), [&name](const Curve& curve) {
            return sameColumnName(curve.param.name, name);
        });
    }
    return columns;
}

int LasImport::tooBig(qint64 bytesLeft)
{
    const std::size_t curves = std::max<std::size_t>(importCurves.size(), 1);
    // The rows read whole, over the bytes they took: the refused line may hold only the
    // start of a row (a wrapped file's depth line). Before any, the refused line's row.
    const std::size_t wholeRows = values.size() / curves;
    const double rowsRead = wholeRows > 0 ? double(wholeRows) : 1.0;
    const auto bytesRead = double(std::max<qint64>(wholeRows > 0 ? m_wholeRowBytes : m_dataBytes, 1));
    // Rows scale with the bytes: 1000 whole rows in 50,000 bytes and 1,000,000 bytes in all give
    // about 20,000 rows.
    const auto rows = std::size_t(std::llround(rowsRead * double(m_dataBytes + std::max<qint64>(bytesLeft, 0)) / bytesRead));
    // %n is filled in by tr and picks the plural form; the count is capped to fit an int.
    const QString ofCurves = curves == 1 ? tr("1 curve") : tr("%n curves", nullptr, int(std::min<std::size_t>(curves, INT_MAX)));
    constexpr double MB = 1024.0 * 1024.0;
    errorDetail = tr("The file is too big to import: about %1 rows of %2 need about %3 MB of memory, more than the "
                     "%4 MB an import may take")
                      .arg(rows)
                      .arg(ofCurves)
                      .arg(double(memoryFor(rows, curves, tableColumns())) / MB, 0, 'f', 0)
                      .arg(double(m_maxBytes) / MB, 0, 'f', 0);
    return TooManyValues;
}

int LasImport::readDataLine(std::string_view line, bool wrapped)
{
    line = withoutTrailingBlanks(line);
    if (line.empty())
        return NoError;
    const std::size_t rowStart = values.size();
    std::string_view badField;
    const char* p = line.data();
    const char* const end = p + line.size();
    // Fields are split at spaces only; a tab makes its field fail to parse, and
    // refuseForeignDataLine then names it.
    while (p < end) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        double value = 0.0;
        auto [parsedTo, error] = std::from_chars(p, end, value);
        // "12,5" or "0x10" would silently become 12 or 0: a field is a number up to the blank.
        if (error != std::errc() || (parsedTo != end && *parsedTo != ' ')) {
            parsedTo = fieldEnd(p, end);
            if (badField.empty())
                badField = std::string_view(p, std::size_t(parsedTo - p));
        } else if (!std::isfinite(value)) {
            value = MwdNullValue; // "nan", "inf" mean no reading
        }
        // Growing only when full keeps the allowance in force; on refusal the part of the row
        // already added is removed.
        if (values.size() == values.capacity() && !growValues()) {
            values.resize(rowStart);
            return TooManyValues;
        }
        values.push_back(value);
        p = parsedTo;
    }
    const std::size_t fields = values.size() - rowStart;
    int code = NoError;
    // Unwrapped lines must hold exactly one value per curve, and a wrong count is reported before
    // a bad number; wrapped lines are checked per step by takeWrappedLine.
    if (!wrapped && fields != importCurves.size())
        code = lineError(FieldCountMismatch, QStringLiteral("%1, the curve section has %2")
                                                 .arg(countText(fields, "value", "values"))
                                                 .arg(importCurves.size()));
    else if (!badField.empty())
        code = lineError(BadNumber, QStringLiteral("\"%1\" is no number").arg(fieldExcerpt(badField)));
    else if (wrapped)
        code = takeWrappedLine(fields, rowStart == 0);
    // Every refused line is looked at for a more specific cause, and its values are removed so
    // that values holds only accepted lines.
    if (code != NoError) {
        code = refuseForeignDataLine(line, code);
        values.resize(rowStart);
    }
    return code;
}

// Looked for only once a line failed: a tab or a "#" is never part of a number.
int LasImport::refuseForeignDataLine(std::string_view line, int code)
{
    const std::size_t comment = line.find('#');
    // The line holds a non-blank character, so both sides are never npos: they are equal only when
    // "#" is its first non-blank.
    if (comment == line.find_first_not_of(' '))
        return lineError(FieldCountMismatch, tr("a comment line inside the data; comments belong above the ~A line"));
    if (line.find('\t') != std::string_view::npos)
        return lineError(FieldCountMismatch, tr("values separated by tabs; LAS values are separated by blanks"));
    if (comment != std::string_view::npos)
        return lineError(FieldCountMismatch, tr("a comment after the values; comments belong above the ~A line"));
    return code;
}

int LasImport::takeWrappedLine(std::size_t fields, bool firstLine)
{
    const std::size_t curves = importCurves.size();
    // The first data line decides the layout: with several curves, a lone value there means each
    // step's first line holds the depth alone.
    if (firstLine)
        m_depthAlone = fields == 1 && curves > 1;
    // With 4 curves, a line of 8 values is two whole steps and 3 values start a step, but 6 values
    // are refused since 6 % 4 is 2.
    if (m_stepValues == 0) {
        // A line may begin a step and hold whole steps, but a step never spills into the next one.
        if (m_depthAlone && fields != 1)
            return lineError(FieldCountMismatch,
                             QStringLiteral("%1 where a depth step begins; in this file a depth line holds "
                                            "the depth alone, so the step before it is one or more values short")
                                 .arg(countText(fields, "value", "values")));
        if (fields > curves && fields % curves != 0)
            return lineError(FieldCountMismatch, QStringLiteral("%1, not a whole number of depth steps of %2")
                                                     .arg(countText(fields, "value", "values"))
                                                     .arg(curves));
    } else if (m_stepValues + fields > curves) {
        return lineError(FieldCountMismatch, QStringLiteral("the depth step holds %1 values, the curve section has %2")
                                                 .arg(m_stepValues + fields)
                                                 .arg(curves));
    }
    // 3 values held plus a line of 1 gives 4 % 4 = 0: the step is complete.
    m_stepValues = (m_stepValues + fields) % curves;
    return NoError;
}

void LasImport::replaceFileNull()
{
    const double null = wellInfo.null;
    // A file NULL equal to the suite's own null value needs no replacing.
    if (null == MwdNullValue || importCurves.empty())
        return;
    // A depth that happens to equal the NULL value is still a depth; only curve values become absent.
    std::vector<char> isDepth(importCurves.size());
    for (std::size_t i = 0; i < importCurves.size(); ++i)
        isDepth[i] = importCurves[i].param.name == systemColumnName(1);
    const std::size_t width = importCurves.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == null && !isDepth[i % width])
            values[i] = MwdNullValue;
    }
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
    // params and sourceIndexes run in parallel; entries past the shorter of the two are dropped.
    const std::size_t count = std::min(params.size(), sourceIndexes.size());
    std::vector<Curve> rebuilt;
    rebuilt.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int source = sourceIndexes[i];
        // sourceIndexes count in the current importCurves; any other index gives a curve with
        // column -1, which receives no values.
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
    // Names are compared with sameColumnName, as store compares columns.
    const auto found = std::find_if(importCurves.begin(), importCurves.end(), [&name](const Curve& curve) {
        return sameColumnName(curve.param.name, name);
    });
    if (found == importCurves.end()) {
        // A missing column is inserted empty at the clamped position, so the table still has it.
        position = std::clamp(position, 0, int(importCurves.size()));
        Curve curve{MwdParam(name), -1};
        curve.param.track = -1;
        importCurves.insert(importCurves.begin() + position, std::move(curve));
        return;
    }
    position = std::clamp(position, 0, int(importCurves.size()) - 1);
    const auto from = found - importCurves.begin();
    // Rotation keeps the other curves in order: moving MD to 0 in [GR, MD, ROP] gives [MD, GR,
    // ROP], and moving MD to 2 in [MD, GR, ROP] gives [GR, ROP, MD].
    if (from < position)
        std::rotate(found, found + 1, importCurves.begin() + position + 1);
    else
        std::rotate(importCurves.begin() + position, found, found + 1);
}

MwdRecord LasImport::record(std::size_t row) const
{
    // row must be below values.size() / valuesPerRow; slot j of the record takes the file value of
    // the j-th curve, and a curve with column -1 or past the row leaves its slot as MwdRecord has
    // it.
    const double* rowValues = values.data() + row * valuesPerRow;
    MwdRecord record;
    for (std::size_t j = 0; j < importCurves.size(); ++j) {
        const int column = importCurves[j].column;
        if (column >= 0 && std::size_t(column) < valuesPerRow)
            record.values[j] = rowValues[column];
    }
    return record;
}

bool LasImport::store(const QString& tableName)
{
    MwdTables* tables = MwdTables::instance();
    // The table keeps Date, MD and TVD first: the curves edited in the dialog are put
    // in its order, so that each value lands in the column of its curve.
    for (int id = 0; id < 3; ++id)
        moveCurve(systemColumnName(id), id);
    // A row holds 55 values; a wider header would give rows the table cannot keep.
    if (!tables || importCurves.size() > std::size_t(MwdRecord::MaxValues))
        return false;
    // The curves as they stand after the dialog's edits and the moves above become the table's
    // columns.
    const std::vector<MwdParam> params = curves();
    const QList<MwdParam> columns(params.begin(), params.end());
    // Columns are found by name: of two that name one column, one would never be found.
    if (const auto twins = firstColumnTwins(columns)) {
        MwdDatabase::instance()->recordError(tr("The curves \"%1\" and \"%2\" name one column: rename one of them.")
                                                 .arg(columns[twins->first].name, columns[twins->second].name));
        return false;
    }
    MwdTrackHeader header;
    header.name = tableName;
    header.kind = MwdTrackHeader::Logging;
    header.number = 100;
    header.setColumns(columns);
    // The table and all its rows are one transaction: a batch that fails (a full disk)
    // takes the table and the batches before it along, with no clean-up that would
    // need space of its own. The batches only bound the rows held at once.
    SqlTransaction transaction;
    if (!transaction.isOpen()) {
        MwdDatabase::instance()->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        return false;
    }
    // Row count from the file's values per row; an empty curve list stores none.
    const std::size_t rows = valuesPerRow > 0 ? values.size() / valuesPerRow : 0;
    std::size_t row = 0;
    // Each call fills the batch with up to StoreBatchRows records, going on from the row where the
    // previous call stopped.
    const int trackId = tables->insertFilled(header, [&](QList<MwdRecord>& batch) {
        for (; row < rows && batch.size() < StoreBatchRows; ++row)
            batch.append(record(row));
    });
    // An error is recorded here only when the commit failed; a failed insert is left to
    // insertFilled.
    if (trackId == -1 || !transaction.commit()) {
        if (trackId != -1)
            MwdDatabase::instance()->recordError(QStringLiteral("SqlError: ") + transaction.errorText());
        transaction.rollback();
        // The cached track list was read inside the rolled-back transaction, so it is marked for
        // reading again.
        MwdDatabase::instance()->track()->invalidate(); // the track list read inside it is gone too
        return false;
    }
    // Listeners learn of the table only after its rows are committed.
    emit tables->trackInserted(trackId);
    return true;
}

} // namespace las
