/*
 * Converts per-well settings to and from the form kept in cfgValue. storedSettingValue picks a
 * form by the value's type, writing text, booleans and numbers as compact JSON text and JSON
 * containers as compact bytes. settingFromStored reverses only text, trying boolean, whole number,
 * other number and then a quoted JSON string in that order. Bytes pass both ways unchanged, so
 * JSON containers come back as bytes.
 */
#include "project/SettingValue.h"

#include "base/AsciiText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

QString wholeNumberJson(qlonglong number)
{
    return QString::number(number);
}

// The shortest text that reads back as the same double, never one that reads as a whole number.
std::optional<QString> numberJson(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    // A shortest round-trip double needs at most 24 characters, so 32 is enough; non-finite values
    // were turned away above, having no JSON form.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    // Adds ".0" to whole values so they are not written as whole-number text: 3.0 prints as "3"
    // and is stored as "3.0", while "1e+20" already has an exponent and is kept.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QLatin1String(".0");
    return text;
}

QString stringJson(const QString& text)
{
    // A bare string cannot be a QJsonDocument, so it is wrapped in a one-element array and the
    // brackets are cut off: a"b gives ["a\"b"], stored as "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2)); // without the brackets
}

QByteArray compactJson(const QJsonDocument& document)
{
    return document.toJson(QJsonDocument::Compact);
}

std::optional<QVariant> storedJsonValue(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        return compactJson(QJsonDocument(value.toObject()));
    case QJsonValue::Array:
        return compactJson(QJsonDocument(value.toArray()));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return std::nullopt;
    default:
        return storedSettingValue(value.toVariant());
    }
}

QVariant integerValue(qlonglong number)
{
    // For example, 5 comes back as int and 3000000000 as qlonglong.
    if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
        return int(number);
    return number;
}

} // namespace

std::optional<QVariant> storedSettingValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QString:
        return stringJson(value.toString());
    case QMetaType::Bool:
        return QString::fromLatin1(value.toBool() ? "true" : "false");
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
        return wholeNumberJson(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Values above qlonglong's maximum do not fit the signed text written below, so they have
        // no form.
        if (value.toULongLong() > qulonglong(std::numeric_limits<qlonglong>::max()))
            return std::nullopt;
        return wholeNumberJson(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        if (const std::optional<QString> text = numberJson(value.toDouble()))
            return *text;
        return std::nullopt;
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return compactJson(QJsonDocument(value.toJsonObject()));
    if (value.metaType() == QMetaType::fromType<QJsonArray>())
        return compactJson(QJsonDocument(value.toJsonArray()));
    if (value.metaType() == QMetaType::fromType<QJsonDocument>() && !value.toJsonDocument().isNull())
        return compactJson(value.toJsonDocument());
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return storedJsonValue(value.toJsonValue());
    return std::nullopt;
}

QVariant settingFromStored(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QString)
        return stored;
    const QString text = stored.toString();
    const QByteArray bytes = text.toUtf8();
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (view == "true" || view == "false")
        return view == "true";
    if (const std::optional<qlonglong> number = integerText<qlonglong>(view))
        return integerValue(*number);
    if (const std::optional<double> number = doubleText(view))
        return *number;
    if (view.starts_with('"')) {
        const QJsonDocument document = QJsonDocument::fromJson("[" + bytes + "]");
        // Only a single string element counts: text such as "a","b" parses as two elements and is
        // returned as stored.
        if (document.isArray() && document.array().size() == 1 && document.array().first().isString())
            return document.array().first().toString();
    }
    return stored;
}
