// Tool-bus replies of the resistivity tools through every reader their
// diagnostics windows use: the tokenizer, the number lists, the VERER, WPR,
// Centerfire and Korvet readers, the clocks, the adapter version and the
// status register. Nothing undefined, and every reader keeps its shape.
#include "FuzzCheck.h"

#include "comm/QMixToken.h"
#include "downhole/CenterfireStatusRegister.h"
#include "downhole/KorvetAdapterVersion.h"
#include "downhole/ResistivityReplies.h"
#include "downhole/ToolClockText.h"

#include <string>
#include <string_view>

namespace {

void checkStatusHelp(const QString& text)
{
    const tool::StatusRegisterHelp help = tool::centerfireStatusHelp(text);
    fuzzRequire(help.html.startsWith(QLatin1String("<html><body><p><b>ReSR</b>")));
    fuzzRequire(help.html.endsWith(QLatin1String("</body></html>")));
    fuzzRequire(help.fault == help.html.contains(QLatin1String("<pre>")));
}

void checkVersion(std::string_view text)
{
    const uint32_t version = tool::korvetAdapterVersion(text);
    fuzzRequire(version >= tool::kKorvetVersion1 && version <= 0x1FFFF);
    fuzzRequire(!tool::korvetVersionText(version).empty());
}

void readToken(const QMixToken& token)
{
    const size_t elements = splitQMixList(token).size();
    const std::vector<int> ints = qmixTokenToInts(token);
    const std::vector<double> doubles = qmixTokenToDoubles(token);
    fuzzRequire(ints.size() == elements && doubles.size() == elements);

    const tool::VererValues verer = tool::readVererValues(doubles);
    fuzzRequire(verer.channels.size() == std::min<size_t>(elements, 12));
    fuzzRequire(verer.status.has_value() == (elements >= 14));
    fuzzRequire(tool::readVererIdentity(ints).has_value() == (elements >= 10));
    fuzzRequire(tool::readWprConnectionStatus(ints).has_value() == (elements >= 3));
    fuzzRequire(tool::readWprChannels(doubles).size() == (elements == 8 ? 8u : 0u));

    toolDateTimeText(toolTimeToDateTime(token.value));
    fuzzRequire(wprTimxDateTime(token.value, token.format == 'h').isValid());
    const int count = qmixTokenIntValue(token);
    fuzzRequire(wprToolClock(count, wprTimUMilliseconds(count)).isValid());
    qmixTokenDoubleValue(token);
    tool::isCenterfireChannel(token.name);
    checkVersion(token.value);
    checkStatusHelp(QString::fromLocal8Bit(token.value.data(), qsizetype(token.value.size())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const QMixTokenList reply = tokenizeQMixText(text);
    for (const QMixToken& token : reply.tokens)
        readToken(token);
    // A register dump is read as a reply of its own.
    const QMixTokenList dump = tool::centerfireReplyTokens(reply);
    for (const QMixToken& token : dump.tokens)
        readToken(token);
    checkVersion(text);
    checkStatusHelp(QString::fromLatin1(text.data(), qsizetype(text.size())));
    return 0;
}
