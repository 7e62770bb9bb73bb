/*
 * Runs one configuration transfer as a request and reply loop: the constructor parses the
 * configuration text into pending, nextRequest() builds the next text from the handshake state or
 * the head of pending, and takeReply() feeds the tool's answer back. Each answered key leaves
 * pending; outside a download, a received value that differs from the one sent is counted. An
 * upload writes nothing before handshakeFinished() holds, tracked in versionText, uploadStep and
 * guardValue.
 */
#include "comm/QMixTransfer.h"

#include "base/AsciiText.h"
#include "comm/MwdConfigKeys.h"
#include "comm/QMixWriteGuard.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace {

// Sensor coefficients, written as '|' lists in E notation instead of through qmixCommandText.
constexpr std::array<std::string_view, 6> coefficientKeys = {"MxK", "MyK", "MzK", "AxK", "AyK", "AzK"};
constexpr std::array<std::string_view, 2> longTextKeys = {"DFmt", "DLTy"};

bool isCoefficientKey(std::string_view key)
{
    return isOneOfIgnoringCase(key, coefficientKeys);
}

// A large value travels in a request of its own.
bool isLargeKey(std::string_view key)
{
    return isCoefficientKey(key) || isOneOfIgnoringCase(key, longTextKeys) || isQMixSequenceKey(key);
}

// Turns any numeric value into the doubles written for a coefficient; a text or empty value gives
// no elements, so "AxK||".
struct CoefficientElements {
    std::vector<double> operator()(int number) const { return {double(number)}; }
    std::vector<double> operator()(double number) const { return {number}; }
    std::vector<double> operator()(const std::vector<int>& list) const { return {list.begin(), list.end()}; }
    std::vector<double> operator()(const std::vector<double>& list) const { return list; }
    template <typename T>
    std::vector<double> operator()(const T&) const { return {}; }
};

// "AxK|1.000000E+00 2.000000E+00 |": the form the sensor coefficients are written in.
std::string coefficientAssignment(const std::string& key, const QMixValue& value)
{
    std::string text = key + '|';
    for (double element : std::visit(CoefficientElements{}, value))
        text += fmt::format("{:.6E} ", element);
    return text + '|';
}

// The entry as a configuration text writes it: "RxDT:30", "SyTy:\"1111\"".
std::string assignment(const std::string& key, const QMixParam& param)
{
    return qmixCommandText(QMixValueMap{{key, param}}, "");
}

} // namespace

// total reads pending.size(), which works only because pending is declared before total in the
// class.
QMixTransfer::QMixTransfer(std::string_view configurationText, int mode, std::string toolId, int guardNumber)
    : transferMode(mode)
    , toolId(std::move(toolId))
    , guardNumber(guardNumber)
    , pending(parseQMixCommands(configurationText))
    , total(pending.size())
{
}

std::string QMixTransfer::address() const
{
    return toolId + std::string(ownId) + (transferMode == Upload ? "/>" : "/?");
}

bool QMixTransfer::handshakeFinished() const
{
    return guardValue == guardNumber && uploadStep == 1 && !versionText.empty();
}

QMixTransfer::Request QMixTransfer::nextRequest()
{
    Request request;
    // Upload order: learn the version, ask the flow, and when it is on send one guarded "InvF" off
    // and ask again; once it is off, send the guard entry with "CCod?" until the tool reports
    // guardNumber; then the values.
    if (transferMode == Upload && versionText.empty()) {
        request.text = "asw?";
    } else if (transferMode == Upload && uploadStep == 2) {
        request.text = "Flow?";
    } else if (transferMode == Upload && uploadStep == 0) {
        request.notice = TurningOffFlow;
        uploadStep = 2;
        request.text = fmt::format("{};InvF:\"Off\";{}", qmixWriteGuardEntry(guardNumber), qmixWriteGuardClose);
    } else if (transferMode == Upload && guardValue != guardNumber) {
        request.notice = ClearNotice;
        guardSent = true;
        request.text = qmixWriteGuardEntry(guardNumber) + ";CCod?";
    } else {
        request.text = valueItems();
    }
    requestText = request.text;
    return request;
}

std::string QMixTransfer::valueItems()
{
    // Takes keys from the head of pending, up to maxItemsPerRequest joined by ';', but a large key
    // travels alone: for A, B, MxK, C the requests are A;B, then MxK, then C. Keys leave pending
    // only when answered.
    std::string text;
    int items = 0;
    for (const auto& [key, param] : pending) {
        const bool large = isLargeKey(key);
        if (items > 0 && large)
            break;
        if (items > 0)
            text += ';';
        text += item(key, param);
        if (large || ++items == maxItemsPerRequest)
            break;
    }
    return text;
}

std::string QMixTransfer::item(const std::string& key, const QMixParam& param) const
{
    if (transferMode != Upload)
        return key + '?';
    // An upload writes and then reads back the same key: "RxDT:30;RxDT?".
    const std::string written = isCoefficientKey(key) ? coefficientAssignment(key, param.value) : assignment(key, param);
    return written + ';' + key + '?';
}

int QMixTransfer::takeReply(const QMixMessage& message)
{
    if (!qmixSourceMatches(message.address, toolId) || !qmixDestinationMatches(message.address, ownId))
        return 0;
    const QMixTokenList reply = tokenizeQMixText(message.text);
    // Taken before the handshake token, since that token may finish the handshake.
    const bool greeting = transferMode == Upload && !handshakeFinished();
    int handled = 0;
    takeHandshakeToken(reply, handled);
    if (transferMode != Upload || handshakeFinished()) {
        for (const QMixToken& token : reply.tokens) {
            const auto entry = pending.find(token.name);
            if (entry == pending.end())
                continue;
            ++handled;
            qmixAssignToken(receivedValues, token);
            if (transferMode != Download && !qmixValueEquals(qmixValue(receivedValues, token.name), entry->second.value))
                ++mismatchCount;
            pending.erase(entry);
        }
    }
    if (greeting && handled > 0)
        ++handshakeReplies;
    return handled;
}

void QMixTransfer::takeHandshakeToken(const QMixTokenList& reply, int& handled)
{
    // CCod is looked for before ASW and ASW before Flow, so a reply holding several takes only the
    // first found.
    if (const QMixToken* guard = findQMixToken(reply, "CCod")) {
        guardValue = qmixTokenIntValue(*guard);
        handled = 1;
    } else if (const QMixToken* version = findQMixToken(reply, "ASW")) {
        versionText = std::string(version->value);
        handled = 1;
    } else if (const QMixToken* flow = findQMixToken(reply, "Flow")) {
        bool ok = false;
        const bool on = parseQMixBool(flow->value, ok);
        // "on" or "enable" leads to switching the flow off; any other text counts as off.
        uploadStep = ok && on ? 0 : 1;
        handled = 1;
    }
}

void QMixTransfer::skipFirstPending()
{
    if (pending.empty())
        return;
    pending.erase(pending.begin());
    // A skipped key counts as a mismatch.
    ++mismatchCount;
}
