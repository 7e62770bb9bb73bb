#pragma once

#include <QJsonObject>
#include <QString>

namespace boxserver {

// The link settings of the programming box, kept as the user setting "qbus".
struct QBusSettings {
    static constexpr int minTimeMs = 1;
    static constexpr int maxTimeMs = 5000;

    QString device;          // empty: search for the box
    bool master = false;     // false: slave node "01"
    bool brChange = true;    // "Baudrate commands": kept and edited, the line stays at 9600
    int waitTxAck = 25;      // answer to a sent frame
    int waitRxEnd = 25;      // ENQ or EOT after a received frame
    int waitPoll = 8;        // answer to a poll or select
    int acquireMaster = 1100; // a slave's link is lost after this long without a byte
    int waitRxPacket = 1100; // one received frame

    // Every key absent or of another type takes its default; times outside
    // minTimeMs..maxTimeMs take the nearest bound, so that none means "no deadline".
    static QBusSettings fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    friend bool operator==(const QBusSettings&, const QBusSettings&) = default;
};

// The stored "qbus" setting, compact JSON text; anything else reads as an empty object.
QJsonObject storedQBusSettings();
void storeQBusSettings(const QJsonObject& json);

} // namespace boxserver
