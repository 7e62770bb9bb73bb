#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <utility>

// Which transport carries the WITS packets; the numbers are stored.
enum class WitsTransport : int { None = 0, Serial = 1, Udp = 2, TcpClient = 3, TcpServer = 4 };

// The transport part of the per-well "wits" setting.
struct WitsDeviceSettings {
    WitsTransport transport = WitsTransport::None;
    QString remoteUdp = QStringLiteral("127.0.0.1:9002");
    QString remoteTcp = QStringLiteral("127.0.0.1:9001");
    int serverPort = 9999;
    QString serialName = QStringLiteral("COM1");

    // Missing keys and values of the wrong type keep their defaults.
    static WitsDeviceSettings fromJson(const QJsonValue& json);
    QJsonValue toJson() const;

    bool operator==(const WitsDeviceSettings&) const = default;
};

// One channel sent under one WITS code (record number × 100 + item number).
struct WitsRoute {
    QString name;
    int code = 0;
    bool autoSend = true; // "auto": sent with every stored row, not only by hand

    bool operator==(const WitsRoute&) const = default;
};

// A stored route that is not kept: its code (the "code" value as stored,
// undefined when it has none) is no WITS code.
struct RefusedWitsRoute {
    WitsRoute route;
    QJsonValue storedCode;

    // The stored code as JSON writes it (824.5, "824", null, 1000000000000); empty when it has none.
    QString storedCodeText() const;

    bool operator==(const RefusedWitsRoute&) const = default;
};

// The per-well "wits" setting: the identification items of every record,
// the survey record layout, the terminator, the transport and the routes.
struct WitsSettings {
    QString wellId = QStringLiteral("0000");
    QString stkNum = QStringLiteral("00");
    int actCod = 0;
    bool surveyDirOnly = true;
    bool appendEol = false;
    WitsDeviceSettings device;
    QList<WitsRoute> routes = defaultRoutes();

    // A value that is not an object gives every default; no routes give the
    // default table. A route whose code is no WITS code (four digits, record
    // 01 to 99, item 09 to 99) is not kept: it goes to *refused when given.
    static WitsSettings fromJson(const QJsonValue& json, QList<RefusedWitsRoute>* refused = nullptr);
    // Every key, always.
    QJsonValue toJson() const;

    // One route per catalogue variable with a WITS code, only the first of a code sent automatically.
    static QList<WitsRoute> defaultRoutes();

    bool operator==(const WitsSettings&) const = default;
};

// Routes follow the one name rule of columns, whose values they send: two whose
// names differ at most in the case of A to Z (sameColumnName) name one column.
// Each later twin's place beside the place of the first route of its column, in
// route order; none when each names its own.
QList<std::pair<qsizetype, qsizetype>> witsRouteTwins(const QList<WitsRoute>& routes);

// The route by which a column or a value of this name goes: the first named exactly
// so, else the first whose name differs only in the case of A to Z, as a column is
// found by its name; null when none. Twins a project holds from before the rule
// each take their own spelling.
const WitsRoute* witsRouteOf(const QList<WitsRoute>& routes, const QString& name);

// The stored name of a transport, and back (any case; unknown names are none).
QString witsTransportName(WitsTransport transport);
WitsTransport witsTransportFromName(const QString& name);

// The WITS activity codes with their English texts, in code order.
QList<QPair<int, QString>> witsActivityCodes();
