/*
 * Moves column descriptors between the variable catalogue, the JSON kept in track.trackCols and
 * the column-name checks. A catalogue hit fills the text, decimals and colour, and leaves track at
 * -1. JSON reading turns every absent or ill-typed key into a default. Names are compared with the
 * A-to-Z folding that sameColumnName applies.
 */
#include "project/MwdParam.h"

#include "base/AsciiText.h"
#include "downhole/VarCatalog.h"

namespace {

QString fromLatin1(const std::string& bytes)
{
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

QString stringOr(const QJsonObject& object, const char* key, const QString& fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

// A key that holds a string or a fraction gives the fallback: QJsonValue::toInteger returns it
// unless the double is a whole number, so "decimals": 2.5 reads as 2.
qint64 numberOr(const QJsonObject& object, const char* key, qint64 fallback)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() ? value.toInteger(fallback) : fallback;
}

} // namespace

MwdParam::MwdParam(const QString& nameOrLas)
{
    // An unknown text becomes both the name and the LAS mnemonic, with decimals 2, colour 0 and
    // track -1.
    if (std::optional<MwdParam> known = fromCatalog(nameOrLas)) {
        *this = *std::move(known);
    } else {
        name = nameOrLas;
        las_name = nameOrLas;
    }
}

std::optional<MwdParam> MwdParam::fromCatalog(const QString& nameOrLas)
{
    const QByteArray text = nameOrLas.toLatin1();
    const VarDesc* desc = findVarDescByNameOrLas(varCatalog(), std::string_view(text.data(), size_t(text.size())));
    if (!desc)
        return std::nullopt;
    MwdParam param;
    param.name = fromLatin1(desc->name);
    param.las_name = fromLatin1(desc->las_name);
    param.las_unit = fromLatin1(desc->las_unit);
    param.desc = fromLatin1(desc->desc);
    param.decimals = desc->decimals;
    param.color = desc->color;
    return param;
}

MwdParam MwdParam::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    MwdParam param;
    param.name = stringOr(object, "name", {});
    param.las_name = stringOr(object, "las_name", {});
    param.las_unit = stringOr(object, "las_unit", {});
    param.desc = stringOr(object, "desc", {});
    const qint64 decimals = numberOr(object, "decimals", 2);
    // A count outside 0..MaxDecimals falls back to 2: 120 and -1 both read as 2.
    param.decimals = decimals >= 0 && decimals <= MaxDecimals ? int32_t(decimals) : 2;
    // toJson writes the colour as int32_t, so an opaque ARGB such as 0xFF0000FF is stored as
    // -16776961; the cast back to uint32_t restores the same bits.
    param.color = uint32_t(numberOr(object, "color", 0));
    param.track = int32_t(numberOr(object, "track", -1));
    return param;
}

QJsonObject MwdParam::toJson() const
{
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("las_name"), las_name},
        {QStringLiteral("las_unit"), las_unit},
        {QStringLiteral("desc"), desc},
        {QStringLiteral("decimals"), decimals},
        {QStringLiteral("color"), int32_t(color)},
        {QStringLiteral("track"), track},
    };
}

bool MwdParam::operator==(const MwdParam& other) const
{
    return track == other.track && name == other.name && las_name == other.las_name && las_unit == other.las_unit
        && desc == other.desc && decimals == other.decimals;
}

bool sameColumnName(QStringView a, QStringView b)
{
    return equalsIgnoringCase(std::u16string_view(a.utf16(), size_t(a.size())),
                              std::u16string_view(b.utf16(), size_t(b.size())));
}

std::optional<std::pair<qsizetype, qsizetype>> firstColumnTwins(const QList<MwdParam>& columns)
{
    // A table holds at most 55 columns: comparing each with those before it costs nothing.
    for (qsizetype i = 1; i < columns.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            // j runs only below i, so the earlier place comes first: for GR, DEPT, gr the answer
            // is (0, 2).
            if (sameColumnName(columns[j].name, columns[i].name))
                return std::pair(j, i);
        }
    }
    return std::nullopt;
}
