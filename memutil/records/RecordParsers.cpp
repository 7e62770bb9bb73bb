/*
 * Maps a memory file's name to a parser for its record layout. The name is trimmed and lower-cased
 * into a key, the key is looked up in a fixed table, and the matching factory builds a fresh
 * parser. Names not in the table give null. Most entries build their parser class directly, but
 * the generic float layouts share createSimpleParser, which uses the key to pick its columns.
 */
#include "memutil/records/RecordParsers.h"

#include "memutil/records/BatteryRecords.h"
#include "memutil/records/DirectionalRecords.h"
#include "memutil/records/DynamicsRecords.h"
#include "memutil/records/EventRecords.h"
#include "memutil/records/GammaRecords.h"
#include "memutil/records/HistogramRecords.h"
#include "memutil/records/ParserSimple.h"
#include "memutil/records/PulseRecords.h"
#include "memutil/records/ResistivityRecords.h"
#include "memutil/records/TemperatureRecords.h"
#include "memutil/records/VariableRecords.h"

#include <QByteArrayView>
#include <QString>

namespace memutil {

namespace {

using Factory = std::unique_ptr<MemRecordParserBase> (*)(std::string_view key);

// The key is ignored; the parameter exists only so every factory has the same signature.
template<class Parser>
std::unique_ptr<MemRecordParserBase> make(std::string_view)
{
    return std::make_unique<Parser>();
}

struct ParserKey {
    std::string_view key;
    Factory factory;
};

// Every file type the recorders write, in the order they are looked up.
// A record family adds its parsers here from its own file pair.
constexpr ParserKey parserKeys[] = {
    {"gama", make<ParserGama>},
    {"gamr", createSimpleParser},
    {"batt", make<ParserBatt>},
    {"grav", createSimpleParser},
    {"ttmp", make<ParserTtmp>},
    {"plsr", make<ParserPlsr>},
    {"circ", make<ParserCirc>},
    {"dird", make<ParserDird>},
    {"udir", createSimpleParser},
    {"cdir", createSimpleParser},
    {"gvar", make<ParserGVar>},
    {"temp", make<ParserTemp>},
    {"sud", make<ParserSud>},
    {"rssm", make<ParserRssm>},
    {"rinc", make<ParserRinc>},
    {"resv", make<ParserResv>},
    {"atfa", make<ParserAtfa>},
    {"evnt", make<ParserEvnt>},
    {"vsrr", make<ParserVsrr>},
    {"gvd4", createSimpleParser},
    {"gvd8", createSimpleParser},
    {"avar", createSimpleParser},
    {"dvar", createSimpleParser},
    {"plsi", make<ParserPlsi>},
    {"tmpr", createSimpleParser},
    {"rpm", make<ParserRpm>},
    {"shvb", make<ParserShVb>},
    {"bttp", make<ParserBttp>},
    {"mxsk", make<ParserMxsk>},
    {"mxvb", make<ParserMxvb>},
    {"mxtp", make<ParserMxtp>},
    {"kssi", make<ParserKssi>},
    {"gv36", make<ParserGv36>},
    {"pcd", make<ParserPCD>},
};

} // namespace

std::string recordParserKey(std::string_view fileName)
{
    // Trims and lower-cases the name, so " GAMA " becomes "gama".
    return QString::fromUtf8(QByteArrayView(fileName)).trimmed().toLower().toStdString();
}

std::unique_ptr<MemRecordParserBase> createRecordParser(std::string_view fileName)
{
    const std::string key = recordParserKey(fileName);
    // Linear search, where the first entry with an equal key wins.
    for (const ParserKey& entry : parserKeys)
        if (entry.key == key)
            return entry.factory(key);
    return nullptr;
}

std::unique_ptr<MemRecordParserBase> createRecordParser(const DownholeMemory::Item& item)
{
    // The returned parser is not yet bound: its item pointer is left null here.
    return createRecordParser(item.name);
}

} // namespace memutil
