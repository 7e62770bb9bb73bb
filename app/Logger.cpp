/*
 * Turns each report into one of four event types and posts it to the receiver through
 * postEventAcross. value and setValue map the decoder's keys onto the project settings store. Raw
 * passes variants through unchanged; Json converts to and from compact JSON text. Any other kind
 * reads as an empty QVariant and writes nothing.
 */
#include "app/Logger.h"

#include "base/PostedEvents.h"
#include "project/ProjectSettings.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonValue>

// Registered before main, in this order.
const QEvent::Type Logger::Message::type = QEvent::Type(QEvent::registerEventType());
// Each registerEventType call yields a distinct id, which the receiver's customEvent compares to
// tell the four events apart.
const QEvent::Type Logger::DecodedEvent::type = QEvent::Type(QEvent::registerEventType());
const QEvent::Type Logger::PressureEvent::type = QEvent::Type(QEvent::registerEventType());
const QEvent::Type Logger::PumpsEvent::type = QEvent::Type(QEvent::registerEventType());

namespace {

// QByteArrayView carries the size, so the key needs no terminating zero and is not copied.
QByteArrayView keyView(std::string_view key)
{
    return QByteArrayView(key.data(), qsizetype(key.size()));
}

} // namespace

void Logger::post(QEvent* event) const
{
    postEventAcross(m_receiver, event);
}

void Logger::error(const QString& text)
{
    post(new Message(Message::Error, text));
}

void Logger::info(const QString& text)
{
    post(new Message(Message::Info, text));
}

void Logger::pressure(double level)
{
    post(new PressureEvent(level));
}

void Logger::pumps(bool on, int seconds)
{
    post(new PumpsEvent(on, uint32_t(seconds)));
}

void Logger::decoded(const DecodedValue& value)
{
    post(new DecodedEvent(value));
}

QVariant Logger::value(std::string_view key, int kind)
{
    if (kind == Raw)
        return projectSettingValue(keyView(key));
    if (kind != Json)
        return {};
    // Text that parses to neither an object nor an array, including empty or malformed text, comes
    // back as a null QJsonValue; a stored "[1,2]" returns an array value.
    const QJsonDocument document = QJsonDocument::fromJson(projectSettingValue(keyView(key)).toByteArray());
    if (document.isObject())
        return QVariant::fromValue(QJsonValue(document.object()));
    if (document.isArray())
        return QVariant::fromValue(QJsonValue(document.array()));
    return QVariant::fromValue(QJsonValue());
}

void Logger::setValue(std::string_view key, const QVariant& value, int kind)
{
    if (kind == Raw) {
        setProjectSettingValue(keyView(key), value);
        return;
    }
    if (kind != Json)
        return;
    // Only objects and arrays are written; a scalar or null value leaves the stored setting as it
    // was.
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isObject())
        setProjectSettingValue(keyView(key), QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
    else if (json.isArray())
        setProjectSettingValue(keyView(key), QJsonDocument(json.toArray()).toJson(QJsonDocument::Compact));
}
