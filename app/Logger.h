#pragma once

#include "decoder/AbstractLogger.h"
#include "decoder/DecodedValue.h"

#include <QEvent>
#include <QString>

#include <cstdint>

class QObject;

// Carries the decoder's reports into the GUI thread: each report is posted as
// an event to the receiver (the main window), so any thread may report. The
// per-well settings go straight to the open project file (GUI thread only).
class Logger : public AbstractLogger {
public:
    struct Message : QEvent {
        static const QEvent::Type type;
        enum Level : int32_t { Info = 0, Error = 1 };
        Message(int32_t level, QString text) : QEvent(type), level(level), text(std::move(text)) {}
        int32_t level;
        QString text;
    };
    struct DecodedEvent : QEvent {
        static const QEvent::Type type;
        explicit DecodedEvent(const DecodedValue& value) : QEvent(type), value(value) {}
        DecodedValue value;
    };
    struct PressureEvent : QEvent {
        static const QEvent::Type type;
        explicit PressureEvent(double level) : QEvent(type), level(level) {}
        double level;
    };
    struct PumpsEvent : QEvent {
        static const QEvent::Type type;
        PumpsEvent(bool on, uint32_t seconds) : QEvent(type), on(on), seconds(seconds) {}
        bool on;
        uint32_t seconds;
    };

    explicit Logger(QObject* receiver) : m_receiver(receiver) {}

    void error(const QString& text) override;
    void info(const QString& text) override;
    void pressure(double level) override;
    void pumps(bool on, int seconds) override;
    void decoded(const DecodedValue& value) override;
    QVariant value(std::string_view key, int kind) override;
    void setValue(std::string_view key, const QVariant& value, int kind) override;

private:
    void post(QEvent* event) const;

    QObject* m_receiver;
};
