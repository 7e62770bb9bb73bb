// The well's "wits" text as stored in a project file: every packet built from
// it, for a row that holds a value for every route, keeps the framing.
#include "FuzzCheck.h"

#include "project/MwdRecord.h"
#include "project/MwdTrackHeader.h"
#include "session/WitsAddress.h"
#include "session/WitsRecords.h"
#include "wellpath/SurveyStation.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <limits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "&&" CR LF, lines of a four-digit code and a text without CR, LF or NUL, "!!" CR LF, the NUL when asked.
// Every line's code starts with the record that item 03 names, as a receiver reads it.
void requireFraming(QByteArray packet, bool appendEol)
{
    fuzzRequire(packet.endsWith('\0') == appendEol);
    if (appendEol)
        packet.chop(1);
    fuzzRequire(packet.startsWith("&&\r\n") && packet.endsWith("!!\r\n"));
    const QByteArray body = packet.mid(4, packet.size() - 8);
    fuzzRequire(body.endsWith("\r\n"));
    QByteArray record;
    bool named = false;
    for (const QByteArray& line : body.split('\n')) {
        if (line.isEmpty())
            continue; // after the last CR LF
        fuzzRequire(line.endsWith('\r') && line.count('\r') == 1 && !line.contains('\0'));
        fuzzRequire(line.size() >= 5 && std::all_of(line.begin(), line.begin() + 4, isDigit));
        fuzzRequire(record.isEmpty() || line.left(2) == record);
        record = line.left(2);
        if (line.mid(2, 2) == "03")
            named = line.mid(4, line.size() - 5).toInt() == record.toInt();
    }
    fuzzRequire(named);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const WitsSettings settings = WitsSettings::fromJson(document.object());

    MwdTrackHeader header;
    header.kind = MwdTrackHeader::Logging;
    QList<MwdParam> columns;
    for (const WitsRoute& route : settings.routes) {
        if (columns.size() + 3 >= MwdRecord::MaxValues)
            break;
        MwdParam& column = columns.emplace_back();
        column.name = column.las_name = route.name;
    }
    header.setColumns(columns);
    MwdRecord row;
    row.setDateTime(QDateTime(QDate(2024, 5, 1), QTime(12, 34, 56), QTimeZone::utc()));
    row.values[1] = 1234.5;
    for (int i = 3; i < int(header.columns.size()) && i < MwdRecord::MaxValues; ++i)
        row.values[size_t(i)] = i * 1.5;

    for (const auto& [record, items] : wits::rowRecords(settings, header, row, false))
        requireFraming(wits::buildPacket(items, settings.appendEol), settings.appendEol);
    // Every route kept is one a receiver reads.
    for (const WitsRoute& route : settings.routes)
        fuzzRequire(wits::isSendableCode(route.code));
    // Wide values, yet of a size a record carries: a 300-digit number would
    // spend the run printing rather than parsing.
    for (const WitsRoute& route : settings.routes) {
        if (const WitsRoute* sent = wits::autoRouteNamed(settings, route.name))
            requireFraming(wits::buildPacket(wits::valueRecord(settings, *sent, 1e9, -1e9, QDateTime()), settings.appendEol),
                           settings.appendEol);
    }
    SurveyStation station;
    station.values.fill(7.25);
    requireFraming(wits::buildPacket(wits::surveyRecord(settings, station), settings.appendEol), settings.appendEol);
    // A record goes out only with a value.
    station.values.fill(std::numeric_limits<double>::quiet_NaN());
    fuzzRequire(wits::surveyRecord(settings, station).empty());

    // The addresses are typed by the operator: they parse to a host and a port, or to nothing.
    for (const QString& address : {settings.device.remoteUdp, settings.device.remoteTcp}) {
        if (const std::optional<WitsAddress> parsed = parseWitsAddress(address, 9002))
            fuzzRequire(!parsed->host.isEmpty() && parsed->port > 0);
    }
    return 0;
}
