#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <string_view>

struct DecodedValue;

// Where the decoder's reports go, and its access to the per-well settings.
// Reports come from the decoder thread and must not block; value and setValue
// come from the GUI thread.
class AbstractLogger {
public:
    enum ValueKind : int { Json = 0, Raw = 1 };

    virtual ~AbstractLogger() = default;
    virtual void error(const QString& text) = 0;
    virtual void info(const QString& text) = 0;
    virtual void pressure(double level) = 0;
    virtual void pumps(bool on, int seconds) = 0;
    virtual void decoded(const DecodedValue& value) = 0;
    virtual QVariant value(std::string_view key, int kind) = 0;
    virtual void setValue(std::string_view key, const QVariant& value, int kind) = 0;
};

// A per-well value read with kind Json, as an object; empty when it holds none.
inline QJsonObject jsonObjectOf(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<QJsonObject>())
        return value.toJsonObject();
    if (value.metaType() == QMetaType::fromType<QJsonValue>())
        return value.toJsonValue().toObject();
    if (value.metaType() == QMetaType::fromType<QJsonDocument>())
        return value.toJsonDocument().object();
    return {};
}
