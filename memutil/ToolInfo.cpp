/*
 * Holds what is known of the tool. Its type picks the bus address, serial-number key and recorder
 * item from a fixed table; the application-software text decides whether it has a compact
 * recorder; and the recorder's version text is turned into a number. fromCbor restores the stored
 * values through the same setters, so the derived fields are rebuilt rather than read back.
 */
#include "memutil/ToolInfo.h"

#include "base/AsciiText.h"

#include <array>

namespace memutil {

namespace {

// One row per tool type; recorderNode takes the node from the start of address.
struct ToolType {
    const char* name;
    const char* address;
    const char* serialKey;
    const char* recorderItem;
};

// Indexed by type number.
constexpr std::array<ToolType, 5> toolTypes{{
    {QT_TRANSLATE_NOOP("ToolInfo", "Directional probe"), "MPTx20MAcc01/?", "DSSN", "Rcdr"},
    {QT_TRANSLATE_NOOP("ToolInfo", "Rezaveveva Devezaveziz"), "PWR 23MAcc01/?", "SN", "Rcdr"},
    {QT_TRANSLATE_NOOP("ToolInfo", "RSS adapter (UVK HX-195)"), "____22MAcc01/?", "RSSN", "RcdX"},
    {QT_TRANSLATE_NOOP("ToolInfo", "Resistivity adapter (VERER)"), "____26MAcc01/?", "RESSN", "RcdX"},
    {QT_TRANSLATE_NOOP("ToolInfo", "Memory Bridge"), "BBMC76MAcc01/?", "SN", "Rcdr"},
}};

constexpr std::size_t nodeLength = 6;

bool namesCompactRecorder(const QString& asw)
{
    // The match ignores case, so the marker is found in any capitalization.
    return asw.contains(QLatin1String("vdmpt"), Qt::CaseInsensitive);
}

QString cborText(const QCborMap& map, QLatin1StringView key)
{
    const QCborValue value = map.value(key);
    // A missing or non-text value reads as empty.
    return value.isString() ? value.toString() : QString();
}

} // namespace

std::map<int, QString> ToolInfo::typeNames()
{
    std::map<int, QString> names;
    for (std::size_t type = 0; type < toolTypes.size(); ++type)
        names.emplace(int(type), tr(toolTypes[type].name));
    return names;
}

bool ToolInfo::isKnownType(int recorderType)
{
    // Valid types are the table rows, 0 to 4.
    return recorderType >= 0 && std::size_t(recorderType) < toolTypes.size();
}

void ToolInfo::setRecorderType(int recorderType)
{
    // An unknown type is still stored, but address, serialKey and recorderItem keep the values
    // they had.
    type = recorderType;
    if (!isKnownType(recorderType))
        return;
    const ToolType& row = toolTypes[std::size_t(recorderType)];
    address = row.address;
    serialKey = row.serialKey;
    recorderItem = row.recorderItem;
}

void ToolInfo::setVersion(const QString& version, const QString& asw)
{
    mpu_version = version.trimmed();
    mpu_asw = asw.trimmed();
    compactRecorder = namesCompactRecorder(asw);
}

void ToolInfo::setRecorderVersion(std::string text)
{
    rcdr_version = std::move(text);
    recorderVersion = recorderVersionNumber(rcdr_version);
}

std::string_view ToolInfo::recorderNode() const
{
    // substr stops at the end, so a shorter address yields all of it.
    return std::string_view(address).substr(0, nodeLength);
}

void ToolInfo::fromCbor(const QCborValue& value)
{
    const QCborMap map = value.toMap();
    // Only a whole number is a type: converting a double out of range would be undefined.
    const QCborValue typeValue = map.value(QLatin1String("type"));
    const qint64 storedType = typeValue.isInteger() ? typeValue.toInteger() : 0;
    // A missing or non-integer type, or one outside int, becomes type 0.
    setRecorderType(storedType >= INT_MIN && storedType <= INT_MAX ? int(storedType) : 0);
    const QString asw = cborText(map, QLatin1String("mpu_asw"));
    setVersion(cborText(map, QLatin1String("mpu_version")), asw);
    tool_serial = cborText(map, QLatin1String("tool_serial")).trimmed();
    setRecorderVersion(cborText(map, QLatin1String("rcdr_version")).toStdString());
}

QCborMap ToolInfo::toCbor() const
{
    QCborMap map;
    map.insert(QLatin1String("type"), type);
    map.insert(QLatin1String("mpu_version"), mpu_version);
    map.insert(QLatin1String("mpu_asw"), mpu_asw);
    map.insert(QLatin1String("tool_serial"), tool_serial);
    map.insert(QLatin1String("rcdr_version"), QString::fromStdString(rcdr_version));
    return map;
}

double recorderVersionNumber(std::string_view text)
{
    // Takes the first run of digits and dots, so "V2.31b" gives "2.31" and 2.31; text with no
    // readable number gives 1.0.
    const auto digit = std::find_if(text.begin(), text.end(), isAsciiDigit);
    const auto runEnd = std::find_if(digit, text.end(), [](char c) { return !isAsciiDigit(c) && c != '.'; });
    const std::optional<double> number = doublePrefix(std::string_view(digit, runEnd));
    return number.value_or(1.0);
}

} // namespace memutil
