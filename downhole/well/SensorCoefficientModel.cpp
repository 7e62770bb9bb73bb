/*
 * Builds, checks, names and prints the probe's coefficient model held as a QMixValueMap.
 * downloadRequest lists every key with a placeholder value of its type. isModel and missingLists
 * test only the six coefficient lists, and keyKind gives a parser each key's type, ignoring case.
 * describe prints the identity entries in table order, then the coefficient lists side by side as
 * right-justified columns.
 */
#include "downhole/well/SensorCoefficientModel.h"

#include "base/AsciiText.h"

#include <QTextStream>

#include <algorithm>
#include <array>
#include <vector>

namespace sensormodel {
namespace {

// Pairs a model key with the label describe prints before its value.
struct IdentityEntry {
    const char* key;
    const char* label;
};

// Description order, which is not the order the probe is asked in.
constexpr std::array<IdentityEntry, 12> identityEntries{{
    {"DMfg", "Manufacturer"},
    {"DSPN", "Part number"},
    {"DSSN", "Serial"},
    {"DCal", "Calibration"},
    {"DSMC", "Interface Code"},
    {"DWuT", "Warnup Time"},
    {"AzXM", "Accelerometer Z Axis Control"},
    {"TCn", "Temperature Correction Order"},
    {"SSgn", "Sensor Signs"},
    {"Mfs", "Magnetometer Full Scale"},
    {"Afs", "Accelerometer Full Scale"},
    {"Tfs", "Temperature Full Scale"},
}};

constexpr std::array<const char*, 6> coefficientKeys{"MxK", "MyK", "MzK", "AxK", "AyK", "AzK"};

// A cell such as "-1.234568e+00" is 13 characters, so right-justifying to 14 leaves at least one
// space between columns for two-digit exponents.
constexpr int columnWidth = 14;

std::string valueText(const QMixValueMap& model, std::string_view key)
{
    bool ok = false;
    // The ok flag is not looked at; the formatted text is used either way.
    return formatQMixValue(qmixValue(model, key), ok);
}

// Accepts a double list, an int list, or a single double or int; any other kind gives an empty
// column, which describe prints as blank cells.
std::vector<double> numberColumn(const QMixValue& value)
{
    if (const auto* doubles = std::get_if<std::vector<double>>(&value))
        return *doubles;
    if (const auto* ints = std::get_if<std::vector<int>>(&value))
        return {ints->begin(), ints->end()};
    if (const auto* number = std::get_if<double>(&value))
        return {*number};
    if (const auto* number = std::get_if<int>(&value))
        return {double(*number)};
    return {};
}

} // namespace

std::string downloadRequest()
{
    std::string request = "DWuT:1.0;AzXM:\"On\";TCn:3;SSgn|1 1 1 1 1 1|;Mfs:1.0;Afs:1.666667E+00;Tfs:5.000000E+02;"
                          "DMfg:\" \";DSPN:\" \";DSSN:\" \";DCal:\";;;\";DSMC:2;";
    for (const char* key : coefficientKeys)
        request += std::string(key) + "|1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0|;";
    return request;
}

bool isModel(const QMixValueMap& model)
{
    // Only the coefficient lists count; identity keys may be absent.
    return missingLists(model).isEmpty();
}

QStringList missingLists(const QMixValueMap& model)
{
    QStringList missing;
    for (const char* key : coefficientKeys) {
        // Uses the map's own key comparison, whereas keyKind ignores case.
        if (model.find(key) == model.end())
            missing << QString::fromLatin1(key);
    }
    return missing;
}

std::optional<QMixValueKind> keyKind(std::string_view key)
{
    struct KeyKind {
        std::string_view key;
        QMixValueKind kind;
    };
    static constexpr KeyKind kinds[] = {
        {"DMfg", QMixString}, {"DSPN", QMixString}, {"DSSN", QMixString}, {"DCal", QMixString},
        {"DSMC", QMixInt},    {"DWuT", QMixDouble}, {"AzXM", QMixString}, {"TCn", QMixInt},
        {"SSgn", QMixIntList}, {"Mfs", QMixDouble}, {"Afs", QMixDouble},  {"Tfs", QMixDouble},
    };
    for (const KeyKind& entry : kinds) {
        if (equalsIgnoringCase(entry.key, key))
            return entry.kind;
    }
    // Checked after the identity keys; a match is always a double list, and anything else gives
    // nullopt.
    for (const char* list : coefficientKeys) {
        if (equalsIgnoringCase(list, key))
            return QMixDoubleList;
    }
    return std::nullopt;
}

QString suggestedFileName(const QMixValueMap& model)
{
    QString serial = QString::fromLocal8Bit(valueText(model, "DSSN"));
    if (serial.isEmpty())
        serial = QStringLiteral("empty");
    // Example: DSSN "1234" and DCal "C7;x;y" give "1234 - C7.mdl"; an empty serial becomes
    // "empty", and an empty calibration leaves "1234 - .mdl".
    const QString calibration = QString::fromLocal8Bit(valueText(model, "DCal")).section(QLatin1Char(';'), 0, 0);
    return serial + QStringLiteral(" - ") + calibration + QStringLiteral(".mdl");
}

void describe(QTextStream& out, const QMixValueMap& model)
{
    for (const IdentityEntry& entry : identityEntries)
        out << entry.label << ": " << QString::fromLocal8Bit(valueText(model, entry.key)) << '\n';
    out << "\nCoefficient Data:\n";

    // The lists are gathered first because rows are printed across them; the row count is the
    // longest list's length, and shorter lists print blank cells below their end.
    std::vector<std::vector<double>> columns;
    size_t rows = 0;
    for (const char* key : coefficientKeys) {
        out << QString::fromLatin1(key).rightJustified(columnWidth);
        columns.push_back(numberColumn(qmixValue(model, key)));
        rows = std::max(rows, columns.back().size());
    }
    out << '\n';
    for (size_t row = 0; row < rows; ++row) {
        for (const std::vector<double>& column : columns) {
            const QString cell = row < column.size() ? QString::number(column[row], 'e', 6) : QString();
            out << cell.rightJustified(columnWidth);
        }
        out << '\n';
    }
}

QString describe(const QMixValueMap& model)
{
    QString text;
    QTextStream out(&text);
    describe(out, model);
    out.flush();
    return text;
}

} // namespace sensormodel
