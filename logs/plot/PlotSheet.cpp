/*
 * Converts a plot sheet to and from JSON and edits its tree of columns and curves through
 * PlotItemKey. fromJson starts from a default-constructed sheet and passes each current value as
 * the fallback, so a missing or mistyped key keeps the default. toJson writes the same keys back
 * and stores the page size under its Qt name. curveAt, insert and remove bounds-check the key's
 * unsigned column and curve indexes, so a key holding None simply falls out of range.
 */
#include "logs/plot/PlotSheet.h"

#include <QJsonArray>
#include <QJsonValue>

#include <algorithm>
#include <array>

namespace {

// The only page sizes a stored name can select; pageSizeFromName turns any other name into A4.
constexpr std::array<QPageSize::PageSizeId, 4> kPageSizes = {QPageSize::A4, QPageSize::A3, QPageSize::A2,
                                                            QPageSize::A1};
constexpr int DefaultColumns = 2;

QLatin1String key(const char* name)
{
    return QLatin1String(name);
}

// A function-local static is built on its first call, so the color exists when PlotSheet's
// constructor needs it, whatever order other globals are initialized in.
const QColor& minorTickColor()
{
    static const QColor color(99, 99, 99);
    return color;
}

// Returns int because PlotSheet::pageSize is an int. Names must match QPageSize::name exactly:
// "A3" gives A3, while "a3" or "Letter" gives A4.
int pageSizeFromName(const QString& name)
{
    for (QPageSize::PageSizeId id : kPageSizes) {
        if (QPageSize::name(id) == name)
            return id;
    }
    return QPageSize::A4;
}

} // namespace

PlotSheet::PlotSheet()
    : majorTicks{QColor(Qt::black), 1.0, Qt::SolidLine}, minorTicks{minorTickColor(), 0.4, Qt::DotLine},
      border{QColor(Qt::black), 2.0, Qt::SolidLine}
{
}

PlotSheet PlotSheet::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    PlotSheet sheet;
    // Out-of-range scales are clamped rather than rejected: 3 becomes 5 and 1000000 becomes
    // 500000.
    sheet.scale = std::clamp(object.value(key("scale")).toInt(sheet.scale), MinScale, MaxScale);
    sheet.sort_column = object.value(key("sort_column")).toInt(sheet.sort_column);
    sheet.font = object.value(key("font")).toString(sheet.font);
    sheet.gap = object.value(key("gap")).toDouble(sheet.gap);
    sheet.tvdss_on_md = object.value(key("tvdss_on_md")).toBool(sheet.tvdss_on_md);
    sheet.comment = object.value(key("comment")).toString(sheet.comment);
    // A missing "pen" object reads as an empty one, so each pen below keeps the color, width and
    // style set by the constructor.
    const QJsonObject pens = object.value(key("pen")).toObject();
    sheet.majorTicks = PlotPen::fromJson(pens.value(key("majorTicks")), sheet.majorTicks.color, sheet.majorTicks.width,
                                         sheet.majorTicks.style);
    sheet.minorTicks = PlotPen::fromJson(pens.value(key("minorTicks")), sheet.minorTicks.color, sheet.minorTicks.width,
                                         sheet.minorTicks.style);
    sheet.border =
        PlotPen::fromJson(pens.value(key("border")), sheet.border.color, sheet.border.width, sheet.border.style);
    // An absent page_size reads as "A4", and an unknown one also lands on A4 inside
    // pageSizeFromName.
    sheet.pageSize = pageSizeFromName(object.value(key("page_size")).toString(QStringLiteral("A4")));
    for (const QJsonValue& column : object.value(key("columns")).toArray())
        sheet.columns.push_back(PlotColumn::fromJson(column));
    // An empty or absent "columns" array is replaced by two default columns, so a freshly loaded
    // sheet never has zero columns.
    if (sheet.columns.empty())
        sheet.columns.assign(DefaultColumns, PlotColumn::fromJson(QJsonObject()));
    return sheet;
}

QJsonObject PlotSheet::toJson() const
{
    QJsonArray array;
    for (const PlotColumn& column : columns)
        array.append(column.toJson());
    const QJsonObject pens{{key("majorTicks"), majorTicks.toJson()},
                           {key("minorTicks"), minorTicks.toJson()},
                           {key("border"), border.toJson()}};
    // pageSize is held as an int, so it is cast back to PageSizeId to get its name; fromJson reads
    // that name back.
    return {{key("scale"), scale},
            {key("sort_column"), sort_column},
            {key("font"), font},
            {key("gap"), gap},
            {key("tvdss_on_md"), tvdss_on_md},
            {key("comment"), comment},
            {key("pen"), pens},
            {key("page_size"), QPageSize::name(QPageSize::PageSizeId(pageSize))},
            {key("columns"), array}};
}

// Scans every curve of every column and stops at the first one whose item matches both the track
// and the name.
bool PlotSheet::containsCurve(int track, const QString& name) const
{
    return std::any_of(columns.begin(), columns.end(), [&](const PlotColumn& column) {
        return std::any_of(column.curves.begin(), column.curves.end(),
                           [&](const PlotCurve& c) { return c.item.track == track && c.item.name == name; });
    });
}

PlotCurve* PlotSheet::curveAt(const PlotItemKey& key)
{
    // Both indexes are unsigned, so a None index fails these checks and the result is null.
    if (key.column >= columns.size() || key.curve >= columns[key.column].curves.size())
        return nullptr;
    return &columns[key.column].curves[key.curve];
}

void PlotSheet::insert(const PlotItemKey& key, const QJsonValue& json)
{
    // A column out of range is ignored; the curve position is left to PlotColumn::insertCurve.
    if (key.column < columns.size())
        columns[key.column].insertCurve(key.curve, json);
}

void PlotSheet::remove(const PlotItemKey& key)
{
    if (key.column >= columns.size())
        return;
    std::vector<PlotCurve>& curves = columns[key.column].curves;
    // Example: key {1, 0} erases the first curve of column 1, while key {1, None} erases column 1
    // itself and shifts later columns down one index.
    if (key.curve < curves.size())
        curves.erase(curves.begin() + std::ptrdiff_t(key.curve));
    else
        columns.erase(columns.begin() + std::ptrdiff_t(key.column));
}
