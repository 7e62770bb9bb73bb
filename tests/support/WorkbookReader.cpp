/*
 * Reads a spreadsheet through an external Python script rather than the product's own code.
 * readWorkbook runs the script, parses its JSON output and builds sheets of cells keyed by (row,
 * column). Any failure comes back as text in Workbook::error with no sheets. Cells sit in a QMap
 * ordered by row, then column, which the WorkbookSheet helpers rely on.
 */
#include "tests/support/WorkbookReader.h"

#include "tests/support/TestPaths.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace testsupport {

namespace {

WorkbookCell cellFromJson(const QJsonObject& json)
{
    WorkbookCell cell;
    const QJsonValue value = json.value(QLatin1String("value"));
    // A JSON null leaves the QVariant invalid, which marks a blank cell.
    if (!value.isNull())
        cell.value = value.toVariant();
    cell.type = json.value(QLatin1String("type")).toString();
    cell.numberFormat = json.value(QLatin1String("number_format")).toString();
    cell.color = json.value(QLatin1String("color")).toString();
    cell.bold = json.value(QLatin1String("bold")).toBool();
    cell.hAlign = json.value(QLatin1String("h_align")).toString();
    cell.vAlign = json.value(QLatin1String("v_align")).toString();
    return cell;
}

WorkbookSheet sheetFromJson(const QJsonObject& json)
{
    WorkbookSheet sheet;
    sheet.name = json.value(QLatin1String("name")).toString();
    for (const QJsonValue& value : json.value(QLatin1String("cells")).toArray()) {
        const QJsonObject cell = value.toObject();
        sheet.cells.insert({cell.value(QLatin1String("row")).toInt(), cell.value(QLatin1String("column")).toInt()},
                           cellFromJson(cell));
    }
    const QJsonObject widths = json.value(QLatin1String("widths")).toObject();
    // Width keys are column numbers written as JSON object keys, so they are converted from text.
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sheet.widths.insert(it.key().toInt(), it.value().toDouble());
    sheet.freezePanes = json.value(QLatin1String("freeze")).toString();
    sheet.zoom = json.value(QLatin1String("zoom")).toInt();
    sheet.printScale = json.value(QLatin1String("print_scale")).toInt();
    return sheet;
}

} // namespace

int WorkbookSheet::rowStartingWith(const QString& text) const
{
    // The map is ordered by row first, so the first match is the lowest row.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it.key().second == 0 && it.value().value.toString() == text)
            return it.key().first;
    }
    return -1;
}

QStringList WorkbookSheet::rowTexts(int row) const
{
    QStringList texts;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        if (it.key().first != row)
            continue;
        // Gaps are padded with empty strings: cells only at columns 0 and 3 give "a", "", "", "d".
        while (texts.size() < it.key().second)
            texts.append(QString());
        texts.append(it.value().value.toString());
    }
    return texts;
}

int WorkbookSheet::lastRow() const
{
    // The last key has the highest row, since the pairs compare row first.
    return cells.isEmpty() ? -1 : cells.lastKey().first;
}

Workbook readWorkbook(const QString& path)
{
    Workbook book;
    // Debian's python3-openpyxl belongs to the system's interpreter, which a
    // python3 earlier on the PATH may not see.
    const QString system = QStringLiteral("/usr/bin/python3");
    const QString python = QFileInfo::exists(system) ? system : QStringLiteral("python3");
    QProcess reader;
    reader.start(python, {testDataPath(QStringLiteral("support/workbook_reader.py")), path});
    // Waits up to 60 s. A timeout, a crash or a non-zero exit returns the script's standard error
    // as the error.
    if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
        book.error = QStringLiteral("reader failed: %1").arg(QString::fromUtf8(reader.readAllStandardError()));
        return book;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reader.readAllStandardOutput(), &parseError);
    // Anything but a JSON object on standard output, empty output included, is reported with the
    // parser's message.
    if (!document.isObject()) {
        book.error = parseError.errorString();
        return book;
    }
    for (const QJsonValue& sheet : document.object().value(QLatin1String("sheets")).toArray())
        book.sheets.append(sheetFromJson(sheet.toObject()));
    book.images = document.object().value(QLatin1String("images")).toInt();
    return book;
}

} // namespace testsupport
