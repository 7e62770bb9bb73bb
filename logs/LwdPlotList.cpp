/*
 * Reads and writes the open well's plot list through the well configuration, under one key, as the
 * CBOR bytes of a JSON array; read and store convert with fromCbor and toCbor.
 */
#include "logs/LwdPlotList.h"

#include "project/MwdWellConfig.h"

#include <QCborValue>
#include <QJsonValue>

namespace lwdplots {

namespace {

constexpr char ConfigKey[] = "lwdplot2";

} // namespace

QJsonArray fromCbor(const QByteArray& bytes)
{
    QCborParserError error;
    const QCborValue value = QCborValue::fromCbor(bytes, &error);
    // Bytes that fail to parse give an empty array; a parsed value that is no array also ends
    // empty through toArray.
    if (error.error != QCborError::NoError)
        return {};
    return value.toJsonValue().toArray();
}

QByteArray toCbor(const QJsonArray& plots)
{
    return QCborValue::fromJsonValue(plots).toCbor();
}

QJsonArray read()
{
    return fromCbor(MwdWellConfig::instance()->value(ConfigKey).toByteArray());
}

bool pending()
{
    return MwdWellConfig::instance()->isPending(ConfigKey);
}

bool store(const QJsonArray& plots, QString* error)
{
    // The result and any error text come straight from the configuration's setValue.
    return MwdWellConfig::instance()->setValue(ConfigKey, toCbor(plots), error);
}

} // namespace lwdplots
