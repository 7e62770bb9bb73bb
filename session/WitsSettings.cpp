/*
 * Reads and writes the per-well WITS settings as JSON and provides lookups over routes. Every
 * reader falls back to a default when a key is missing or holds the wrong JSON type, so a partial
 * object still yields complete settings. Routes with unsendable codes are set aside in the refused
 * list instead of being kept. The default route table comes from the variable catalogue. Route
 * names are matched with sameColumnName, exact spelling first.
 */
#include "session/WitsSettings.h"

#include "downhole/VarCatalog.h"
#include "project/MwdParam.h"
#include "session/WitsPacket.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <set>

namespace {

// Indexed by the number of WitsTransport, so the order must match the enum: none 0, serial 1, udp
// 2, tcp 3, server 4.
constexpr std::array<const char*, 5> kTransportNames = {"none", "serial", "udp", "tcp", "server"};

QString stringOr(const QJsonObject& object, QLatin1String key, const QString& fallback)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

int intOr(const QJsonObject& object, QLatin1String key, int fallback)
{
    const QJsonValue value = object.value(key);
    // A number that is not a whole int gives the fallback through toInt: a stored code of 824.5
    // reads as the fallback.
    return value.isDouble() ? value.toInt(fallback) : fallback;
}

bool boolOr(const QJsonObject& object, QLatin1String key, bool fallback)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? value.toBool() : fallback;
}

WitsRoute routeFromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    WitsRoute route;
    route.name = stringOr(object, QLatin1String("name"), QString());
    // A missing or fractional code becomes 0, which fromJson then refuses as no WITS code.
    route.code = intOr(object, QLatin1String("code"), 0);
    // A stored route without the "auto" key is sent automatically.
    route.autoSend = boolOr(object, QLatin1String("auto"), true);
    return route;
}

QJsonObject routeToJson(const WitsRoute& route)
{
    return {{QStringLiteral("name"), route.name}, {QStringLiteral("code"), route.code}, {QStringLiteral("auto"), route.autoSend}};
}

} // namespace

QString witsTransportName(WitsTransport transport)
{
    const auto index = size_t(transport);
    // A transport value outside the table is written as "none" instead of indexing past the array.
    return QLatin1String(index < kTransportNames.size() ? kTransportNames[index] : kTransportNames[0]);
}

WitsTransport witsTransportFromName(const QString& name)
{
    for (size_t i = 0; i < kTransportNames.size(); ++i) {
        // Case is ignored, so "TCP" reads back as TcpClient, which sits at index 3.
        if (name.compare(QLatin1String(kTransportNames[i]), Qt::CaseInsensitive) == 0)
            return WitsTransport(int(i));
    }
    return WitsTransport::None;
}

WitsDeviceSettings WitsDeviceSettings::fromJson(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    WitsDeviceSettings settings;
    // Transport has no fallback value of its own: a missing or unknown name gives None.
    settings.transport = witsTransportFromName(stringOr(object, QLatin1String("transport"), QString()));
    settings.remoteUdp = stringOr(object, QLatin1String("remote_udp"), settings.remoteUdp);
    settings.remoteTcp = stringOr(object, QLatin1String("remote_tcp"), settings.remoteTcp);
    settings.serverPort = intOr(object, QLatin1String("server_port"), settings.serverPort);
    settings.serialName = stringOr(object, QLatin1String("serial_name"), settings.serialName);
    return settings;
}

QJsonValue WitsDeviceSettings::toJson() const
{
    return QJsonObject{
        {QStringLiteral("transport"), witsTransportName(transport)},
        {QStringLiteral("remote_udp"), remoteUdp},
        {QStringLiteral("remote_tcp"), remoteTcp},
        {QStringLiteral("server_port"), serverPort},
        {QStringLiteral("serial_name"), serialName},
    };
}

QString RefusedWitsRoute::storedCodeText() const
{
    if (storedCode.isUndefined())
        return {};
    // QJsonDocument holds only an array or an object, so the value is wrapped in a one-element
    // array. The brackets are then cut off: 824.5 gives "[824.5]", which gives "824.5".
    const QByteArray array = QJsonDocument(QJsonArray{storedCode}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2)); // without the brackets
}

WitsSettings WitsSettings::fromJson(const QJsonValue& json, QList<RefusedWitsRoute>* refused)
{
    const QJsonObject object = json.toObject();
    WitsSettings settings;
    settings.wellId = stringOr(object, QLatin1String("WELLID"), settings.wellId);
    settings.stkNum = stringOr(object, QLatin1String("STKNUM"), settings.stkNum);
    settings.actCod = intOr(object, QLatin1String("ACTCOD"), settings.actCod);
    settings.surveyDirOnly = boolOr(object, QLatin1String("survey_dir_only"), settings.surveyDirOnly);
    settings.appendEol = boolOr(object, QLatin1String("append_eol"), settings.appendEol);
    // A missing or non-object "device" value reads as an empty object, giving every device
    // default.
    settings.device = WitsDeviceSettings::fromJson(object.value(QLatin1String("device")));
    const QJsonArray routes = object.value(QLatin1String("route")).toArray();
    // An absent or empty array keeps the default table. A non-empty one replaces it entirely, even
    // when every entry in it is refused.
    if (!routes.isEmpty()) {
        settings.routes.clear();
        for (const QJsonValue& json : routes) {
            const WitsRoute route = routeFromJson(json);
            if (wits::isSendableCode(route.code))
                settings.routes.append(route);
            else if (refused)
                refused->append({route, json.toObject().value(QLatin1String("code"))});
        }
    }
    return settings;
}

QJsonValue WitsSettings::toJson() const
{
    QJsonArray routeArray;
    for (const WitsRoute& route : routes)
        routeArray.append(routeToJson(route));
    return QJsonObject{
        {QStringLiteral("WELLID"), wellId},
        {QStringLiteral("STKNUM"), stkNum},
        {QStringLiteral("ACTCOD"), actCod},
        {QStringLiteral("survey_dir_only"), surveyDirOnly},
        {QStringLiteral("append_eol"), appendEol},
        {QStringLiteral("device"), device.toJson()},
        {QStringLiteral("route"), routeArray},
    };
}

QList<WitsRoute> WitsSettings::defaultRoutes()
{
    QList<WitsRoute> routes;
    std::set<int> codes;
    for (const VarDesc& desc : varCatalog()) {
        if (desc.wits == 0)
            continue;
        // insert reports whether the code is new. The first catalogue variable with a code is sent
        // automatically; later variables sharing that code are listed but not sent automatically.
        const bool first = codes.insert(desc.wits).second;
        routes.append({QString::fromLatin1(desc.name.data(), qsizetype(desc.name.size())), desc.wits, first});
    }
    return routes;
}

QList<std::pair<qsizetype, qsizetype>> witsRouteTwins(const QList<WitsRoute>& routes)
{
    // A few dozen routes: comparing each with those before it costs nothing.
    QList<std::pair<qsizetype, qsizetype>> twins;
    // Each route is paired only with the first earlier route naming its column. For "gr", "GR" and
    // "Gr" this gives (0,1) and (0,2), never (1,2).
    for (qsizetype i = 1; i < routes.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (sameColumnName(routes[j].name, routes[i].name)) {
                twins.append({j, i});
                break;
            }
        }
    }
    return twins;
}

const WitsRoute* witsRouteOf(const QList<WitsRoute>& routes, const QString& name)
{
    // An exact match anywhere beats an earlier case-folded one: with routes "Gr" then "GR", the
    // name "GR" returns the second.
    const WitsRoute* folded = nullptr;
    for (const WitsRoute& route : routes) {
        if (route.name == name)
            return &route;
        if (!folded && sameColumnName(route.name, name))
            folded = &route;
    }
    return folded;
}

QList<QPair<int, QString>> witsActivityCodes()
{
    // Each text's place in the array is its activity code, so the entries must stay in code order.
    // They are marked for translation in the "WitsStandard" context but are stored untranslated.
    static const char* const texts[] = {
        QT_TRANSLATE_NOOP("WitsStandard", "Undefined Status"),
        QT_TRANSLATE_NOOP("WitsStandard", "Rig Up & Tear Down"),
        QT_TRANSLATE_NOOP("WitsStandard", "Drilling"),
        QT_TRANSLATE_NOOP("WitsStandard", "Connection (drilling)"),
        QT_TRANSLATE_NOOP("WitsStandard", "Reaming"),
        QT_TRANSLATE_NOOP("WitsStandard", "Hole Opening"),
        QT_TRANSLATE_NOOP("WitsStandard", "Coring"),
        QT_TRANSLATE_NOOP("WitsStandard", "Condition and/or Circulate mud"),
        QT_TRANSLATE_NOOP("WitsStandard", "Tripping In"),
        QT_TRANSLATE_NOOP("WitsStandard", "Tripping Out"),
        QT_TRANSLATE_NOOP("WitsStandard", "Lubricate Rig"),
        QT_TRANSLATE_NOOP("WitsStandard", "Rig Repair"),
        QT_TRANSLATE_NOOP("WitsStandard", "Cut/Slip Drilling Line"),
        QT_TRANSLATE_NOOP("WitsStandard", "Deviation Survey"),
        QT_TRANSLATE_NOOP("WitsStandard", "Wireline Logs"),
        QT_TRANSLATE_NOOP("WitsStandard", "Run Casing"),
        QT_TRANSLATE_NOOP("WitsStandard", "Cementing"),
        QT_TRANSLATE_NOOP("WitsStandard", "Plug Back"),
        QT_TRANSLATE_NOOP("WitsStandard", "Squeeze Cementing"),
        QT_TRANSLATE_NOOP("WitsStandard", "Wait On Cement"),
        QT_TRANSLATE_NOOP("WitsStandard", "Drill Cement and/or Float Equipment"),
        QT_TRANSLATE_NOOP("WitsStandard", "Nipple Up / Nipple Down BOP Stack"),
        QT_TRANSLATE_NOOP("WitsStandard", "Test BOP"),
        QT_TRANSLATE_NOOP("WitsStandard", "Drill Stem Test"),
        QT_TRANSLATE_NOOP("WitsStandard", "Fishing"),
        QT_TRANSLATE_NOOP("WitsStandard", "Directional Work"),
        QT_TRANSLATE_NOOP("WitsStandard", "Well Control"),
        QT_TRANSLATE_NOOP("WitsStandard", "Stuck Pipe"),
        QT_TRANSLATE_NOOP("WitsStandard", "Wait on Weather"),
        QT_TRANSLATE_NOOP("WitsStandard", "Subsea"),
        QT_TRANSLATE_NOOP("WitsStandard", "Flow Check"),
        QT_TRANSLATE_NOOP("WitsStandard", "Pressure Integrity Test"),
        QT_TRANSLATE_NOOP("WitsStandard", "Lost Circulation"),
        QT_TRANSLATE_NOOP("WitsStandard", "Short Trip In"),
        QT_TRANSLATE_NOOP("WitsStandard", "Short Trip Out"),
    };
    QList<QPair<int, QString>> codes;
    // The texts stay English here; the dialog translates them when it shows them.
    for (int code = 0; code < int(std::size(texts)); ++code)
        codes.append({code, QLatin1String(texts[code])});
    return codes;
}
