/*
 * Writes a Tabulix table into an .xlsx workbook with libxlsxwriter. writeWorkbook has
 * writeWorkbookFile write a ScratchFile's path, checks with isWholeWorkbook that the archive is
 * complete, and only then calls replaceTarget. fillSheet lays the sheet out from the top: logo
 * rows, header lines, a blank row when either is present, the bold title row, then one row per
 * model row. Each cell is typed by writeCell and uses its column's ColumnFormats, all of which are
 * created before the first cell is written.
 */
#include "platform/tabulix/TabulixWorkbook.h"

#include "base/NullValue.h"
#include "base/WholeFileWrite.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace tabulix {

namespace {

constexpr int DefaultRowPixels = 20; // a row of the default height, 15 points
// The longest text a cell may hold; longer text is cut to it.
constexpr int LongestCellText = 32767;

// The three formats of one column; the workbook owns them, so they live only as long as the book.
struct ColumnFormats {
    lxw_format* header = nullptr;
    lxw_format* cell = nullptr;
    lxw_format* date = nullptr; // cell format of date values
};

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

uint16_t percent(double value)
{
    // Rounded and clamped to 10 to 400, a non-finite value taken as 100: 57.6 gives 58, 1000 gives
    // 400.
    return uint16_t(std::clamp(std::isfinite(value) ? std::lround(value) : 100L, 10L, 400L));
}

void setAlignment(lxw_format* format, int flags)
{
    // Of the horizontal flags, the first set in the order left, right, centre, justify wins, e.g.
    // AlignLeft | AlignRight gives left; the vertical ones are chosen the same way on their own.
    if (flags & Qt::AlignLeft)
        format_set_align(format, LXW_ALIGN_LEFT);
    else if (flags & Qt::AlignRight)
        format_set_align(format, LXW_ALIGN_RIGHT);
    else if (flags & Qt::AlignHCenter)
        format_set_align(format, LXW_ALIGN_CENTER);
    else if (flags & Qt::AlignJustify)
        format_set_align(format, LXW_ALIGN_JUSTIFY);
    if (flags & Qt::AlignTop)
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
    else if (flags & Qt::AlignBottom)
        format_set_align(format, LXW_ALIGN_VERTICAL_BOTTOM);
    else if (flags & Qt::AlignVCenter)
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
}

QColor colorOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    // Any other value is parsed as colour text, such as a name or "#RRGGBB"; text that does not
    // parse gives an invalid colour, and no colour is set.
    return QColor::fromString(value.toString());
}

void setFontColor(lxw_format* format, const QMap<QByteArray, QVariant>& properties)
{
    const QColor color = properties.contains("color") ? colorOf(properties.value("color")) : QColor();
    // Only the 24-bit RGB is kept; alpha is dropped.
    if (color.isValid())
        format_set_font_color(format, color.rgb() & 0xFFFFFF);
}

// A cell format of the column's properties with that number format.
lxw_format* makeCellFormat(lxw_workbook* book, const QMap<QByteArray, QVariant>& properties, const QString& numberFormat)
{
    lxw_format* format = workbook_add_format(book);
    // An empty number format leaves the cell in the library's default format.
    if (!numberFormat.isEmpty())
        format_set_num_format(format, utf8(numberFormat).constData());
    if (properties.contains("align"))
        setAlignment(format, properties.value("align").toInt());
    setFontColor(format, properties);
    return format;
}

ColumnFormats makeFormats(lxw_workbook* book, const QMap<QByteArray, QVariant>& properties)
{
    ColumnFormats formats;
    formats.header = workbook_add_format(book);
    format_set_bold(formats.header);
    setFontColor(formats.header, properties);
    const QString numberFormat = properties.value("number_format").toString();
    formats.cell = makeCellFormat(book, properties, numberFormat);
    // Dates get the default date-and-time format only when the column names no number format;
    // otherwise they share the column's cell format.
    formats.date = numberFormat.isEmpty() ? makeCellFormat(book, properties, Tabulix::defDateTimeFormat()) : formats.cell;
    return formats;
}

lxw_datetime excelDateTime(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Milliseconds go into fractional seconds, e.g. 12:00:05.250 gives second 5.25.
    return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second() + clock.msec() / 1000.0};
}

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QVariant& value, const ColumnFormats& formats)
{
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate) {
        // A QDate becomes midnight of that day.
        const QDateTime time = value.toDateTime();
        // Excel's dates begin in 1900; others stay readable as text.
        if (time.isValid() && time.date().year() >= 1900 && time.date().year() <= 9999) {
            lxw_datetime excel = excelDateTime(time);
            worksheet_write_datetime(sheet, row, col, &excel, formats.date);
        } else if (time.isValid()) {
            // A valid stamp outside 1900 to 9999 is written as ISO text, e.g.
            // "0850-03-01T00:00:00".
            worksheet_write_string(sheet, row, col, utf8(time.toString(Qt::ISODate)).constData(), formats.cell);
        } else {
            worksheet_write_blank(sheet, row, col, formats.cell);
        }
        return;
    }
    if (isNumber(value)) {
        const double number = value.toDouble();
        // An absent value as a number would poison every sum, average and chart of the sheet.
        if (std::isfinite(number) && number != MwdNullValue)
            worksheet_write_number(sheet, row, col, number, formats.cell);
        else
            worksheet_write_blank(sheet, row, col, formats.cell);
        return;
    }
    if (value.typeId() == QMetaType::Bool) {
        // bool is not in isNumber, so it gets a boolean cell of its own.
        worksheet_write_boolean(sheet, row, col, value.toBool(), formats.cell);
        return;
    }
    // Anything else becomes text cut to the cell limit; an empty text gives a blank cell that
    // still carries the column's format.
    const QString text = value.toString().left(LongestCellText);
    if (text.isEmpty())
        worksheet_write_blank(sheet, row, col, formats.cell);
    else
        worksheet_write_string(sheet, row, col, utf8(text).constData(), formats.cell);
}

QByteArray pngBytes(const QPixmap& logo)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // If saving fails, the bytes stay empty, and insertLogo then treats the table as having no
    // logo.
    logo.toImage().save(&buffer, "PNG");
    return bytes;
}

// The rows the logo covers from the top; 0 without a logo.
lxw_row_t insertLogo(lxw_worksheet* sheet, const QPixmap& logo)
{
    if (logo.isNull())
        return 0;
    const QByteArray png = pngBytes(logo);
    if (png.isEmpty()
        || worksheet_insert_image_buffer(sheet, 0, 0, reinterpret_cast<const unsigned char*>(png.constData()),
                                         size_t(png.size()))
               != LXW_NO_ERROR)
        return 0;
    // Rows covered, rounded up: a 45-pixel logo gives (45 + 19) / 20 = 3 rows.
    return lxw_row_t((logo.height() + DefaultRowPixels - 1) / DefaultRowPixels);
}

QVariant cellValue(const QAbstractItemModel& model, int row, int column)
{
    const QModelIndex index = model.index(row, column);
    const QVariant value = index.data(Qt::UserRole);
    // Falls back to Qt::DisplayRole when a model has nothing under Qt::UserRole, so such a model
    // still exports its text.
    return value.isValid() ? value : index.data(Qt::DisplayRole);
}

bool fillSheet(lxw_workbook* book, lxw_worksheet* sheet, const Tabulix::Table& table)
{
    const QAbstractItemModel& model = *table.model;
    const int columns = model.columnCount();
    const QStringList lines = headerLines(table.header);
    lxw_row_t row = insertLogo(sheet, table.logo);
    // The blank row comes only when something is above the table: a 3-row logo and two header
    // lines put the lines on rows 3 and 4 and the titles on row 6; with neither, the titles are on
    // row 0.
    const lxw_row_t firstHeaderRow = row + lxw_row_t(lines.size()) + (row > 0 || !lines.isEmpty() ? 1 : 0);
    // Checked before anything is written, so a table too large for a sheet fails as a whole.
    if (columns > LXW_COL_MAX || firstHeaderRow + 1 + lxw_row_t(model.rowCount()) > LXW_ROW_MAX)
        return false;

    for (const QString& line : lines) {
        // An empty line writes nothing but still takes its row.
        if (!line.isEmpty())
            worksheet_write_string(sheet, row, 0, utf8(line.left(LongestCellText)).constData(), nullptr);
        ++row;
    }
    std::vector<ColumnFormats> formats;
    formats.reserve(size_t(columns));
    for (int column = 0; column < columns; ++column) {
        const QMap<QByteArray, QVariant> properties = table.columns.value(column);
        formats.push_back(makeFormats(book, properties));
        // A column without "width" takes the table's default; a non-finite width falls back to
        // 8.43.
        const double width = properties.value("width", table.defaultColumnWidth).toDouble();
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), std::isfinite(width) ? width : 8.43, nullptr);
        const QString title = model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        worksheet_write_string(sheet, firstHeaderRow, lxw_col_t(column), utf8(title.left(LongestCellText)).constData(),
                               formats.back().header);
    }
    for (int r = 0; r < model.rowCount(); ++r) {
        for (int column = 0; column < columns; ++column)
            writeCell(sheet, firstHeaderRow + 1 + lxw_row_t(r), lxw_col_t(column), cellValue(model, r, column),
                      formats[size_t(column)]);
    }
    // Keeps the rows through the title row and the leading columns in view; frozenColumns is
    // clamped to 0 to the column count, e.g. titles on row 6 with 2 frozen columns keep rows 1 to
    // 7 and columns A and B.
    worksheet_freeze_panes(sheet, firstHeaderRow + 1, lxw_col_t(std::clamp(table.frozenColumns, 0, columns)));
    worksheet_set_zoom(sheet, percent(table.zoom));
    worksheet_set_print_scale(sheet, percent(table.printScale));
    return true;
}

// libxlsxwriter writes the file itself when it closes the workbook; false, with
// its reason, when it could not.
bool writeWorkbookFile(const Tabulix::Table& table, const QString& path, QString* error)
{
    // The path goes to the library in the local file-name encoding; a null book is reported with
    // the reason from errno.
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const QByteArray name = utf8(sheetName(table.title));
    // Checked first so that a refused name is reported with the library's message.
    const lxw_error refusedName = workbook_validate_sheet_name(book, name.constData());
    lxw_worksheet* sheet = refusedName == LXW_NO_ERROR ? workbook_add_worksheet(book, name.constData()) : nullptr;
    if (!sheet || !fillSheet(book, sheet, table)) {
        // Freed without closing, so the library does not write the workbook.
        lxw_workbook_free(book);
        *error = refusedName != LXW_NO_ERROR ? QString::fromLatin1(lxw_strerror(refusedName))
                                             : QStringLiteral("the table does not fit a sheet");
        return false;
    }
    // Cleared so an errno left by earlier calls is not taken as the reason the close failed.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (closed == LXW_NO_ERROR)
        return true;
    // The failed write's own reason ("No space left on device") says more than the library's.
    *error = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QString::fromLatin1(lxw_strerror(closed));
    return false;
}

quint32 littleEndian32(const char* bytes)
{
    quint32 value = 0;
    // bytes[3] goes in first and ends highest: bytes 0x10, 0, 0, 0 give 16.
    for (int i = 3; i >= 0; --i)
        value = value << 8 | quint8(bytes[i]);
    return value;
}

// A workbook is a zip archive: its closing record says where its directory starts
// and how long it is, which with the record itself is the size of the whole file.
bool isWholeWorkbook(const QString& path)
{
    constexpr qint64 EndRecordSize = 22; // libxlsxwriter writes no archive comment
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < EndRecordSize || !file.seek(file.size() - EndRecordSize))
        return false;
    const QByteArray end = file.read(EndRecordSize);
    // The closing record must begin with its signature.
    if (end.size() != EndRecordSize || !end.startsWith(QByteArrayLiteral("PK\x05\x06")))
        return false;
    // The directory's size is at offset 12 of the closing record and its start at offset 16.
    const quint32 directorySize = littleEndian32(end.constData() + 12);
    const quint32 directoryOffset = littleEndian32(end.constData() + 16);
    if (directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF)
        return true; // a zip64 archive keeps them in a record of its own
    // E.g. a directory at 5000 of 800 bytes requires a 5822-byte file; any other size fails the
    // check.
    return qint64(directoryOffset) + directorySize + EndRecordSize == file.size();
}

} // namespace

QStringList headerLines(const QString& richText)
{
    // An empty header gives no lines, so nothing is placed above the table.
    if (richText.isEmpty())
        return {};
    // Matches <br>, <br/> and <BR />, in any case.
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const QString& part : richText.split(lineBreak))
        lines.append(QTextDocumentFragment::fromHtml(part).toPlainText().trimmed());
    return lines;
}

QString sheetName(const QString& title)
{
    static const QRegularExpression refused(QStringLiteral("[\\[\\]:*?/\\\\]"));
    QString name = title;
    name.replace(refused, QStringLiteral("_"));
    // Excel counts a character outside the first plane as two; its halves stay together.
    name = name.left(LXW_SHEETNAME_MAX);
    // When the cut falls right after the first half of a surrogate pair, that half goes too.
    if (name.size() == LXW_SHEETNAME_MAX && name.back().isHighSurrogate())
        name.chop(1);
    // Excel refuses a name that begins or ends with an apostrophe.
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    // A name left empty or blank becomes "Sheet1", e.g. a title of only apostrophes.
    return name.trimmed().isEmpty() ? QStringLiteral("Sheet1") : name;
}

bool writeWorkbook(const Tabulix::Table& table, const QString& filePath, QString* error)
{
    QString reason;
    const bool written = [&] {
        // Checked here as well because createReport calls this directly.
        if (!table.model || filePath.isEmpty()) {
            reason = QStringLiteral("nothing to write");
            return false;
        }
        ScratchFile scratch(filePath);
        // An empty scratch path means the scratch file could not be set up; its error string is
        // the reason.
        if (scratch.path().isEmpty()) {
            reason = scratch.errorString();
            return false;
        }
        if (!writeWorkbookFile(table, scratch.path(), &reason))
            return false;
        // A truncated archive is caught before the target is touched.
        if (!isWholeWorkbook(scratch.path())) {
            reason = QStringLiteral("the workbook was cut short");
            return false;
        }
        // The target is replaced only after the workbook was written and found whole; every
        // failure above returns before this.
        return scratch.replaceTarget(&reason);
    }();
    // error is written only on failure and left as it was on success.
    if (!written && error)
        *error = reason;
    return written;
}

} // namespace tabulix
