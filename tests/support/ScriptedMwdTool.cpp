/*
 * Plays an MWD tool on the QMix text protocol for tests. answer() takes each request addressed to
 * its identity, applies the assignments in it to an in-memory configuration, and returns one reply
 * joining the answers to its queries. A write is accepted only while the write guard is open, that
 * is after the guard key was written with the tool's guard number; every attempt is logged with
 * whether it was accepted. Setters let a test change version, pump state, silence, dropped
 * requests and the answer limit. One mutex guards all state, and flowOnLocked() and answerItem()
 * expect it already held.
 */
#include "tests/support/ScriptedMwdTool.h"

#include "base/AsciiText.h"
#include "comm/MwdConfiguration.h"
#include "comm/QMixToken.h"
#include "comm/QMixWriteGuard.h"

namespace testsupport {

namespace {

constexpr std::string_view guardKey = "CCod";

// A query, or "ver;", which asks for the version.
bool isRequest(const QMixToken& token)
{
    // A "ver;" call asks for the version, so answer() replies to it rather than treating it as a
    // write.
    return token.kind == QMixToken::Query || (token.kind == QMixToken::Call && equalsIgnoringCase(token.name, "ver"));
}

std::string entryText(const std::string& key, const QMixParam& param)
{
    return qmixCommandText(QMixValueMap{{key, param}}, "");
}

} // namespace

ScriptedMwdTool::ScriptedMwdTool(std::string identity)
    : id(std::move(identity))
    , config(mergeMwdDefaultConfig(""))
    , guardNumber(qmixWriteGuardNumber())
{
}

ScriptedMwdTool::Responder ScriptedMwdTool::responder()
{
    // The lambda captures this, so the tool must outlive every use of the responder.
    return [this](const QMixMessage& request) { return answer(request); };
}

std::vector<QMixMessage> ScriptedMwdTool::answer(const QMixMessage& request)
{
    std::lock_guard lock(mutex);
    if (!qmixDestinationMatches(request.address, id))
        return {};
    requestLog.push_back(request);
    // Silent and dropped requests are still kept in requests(); they only go unanswered.
    if (silent)
        return {};
    if (dropCount > 0) {
        --dropCount;
        return {};
    }
    std::string reply;
    int answered = 0;
    for (const QMixToken& token : tokenizeQMixText(request.text).tokens) {
        const bool asked = isRequest(token);
        if (!asked && (token.kind == QMixToken::Value || token.kind == QMixToken::Call)) {
            take(token);
            continue;
        }
        // Once answerLimit items are in the reply, further queries are skipped while later
        // assignments are still applied.
        if (!asked || answered == answerLimit)
            continue;
        const std::string item = answerItem(token.name);
        if (item.empty())
            continue;
        reply += (reply.empty() ? "" : ";") + item;
        ++answered;
    }
    if (reply.empty())
        return {};
    // The reply is addressed with characters 6 to 11 of the request's address, followed by the
    // tool's own identity.
    return {QMixMessage{request.address.substr(6, 6) + id, reply}};
}

void ScriptedMwdTool::take(const QMixToken& token)
{
    const QMixParam param = qmixTokenValue(token);
    if (equalsIgnoringCase(token.name, guardKey)) {
        int number = 0;
        // A refused guard, or a value that is not an integer, leaves the guard at 0 and so closes
        // it; the attempt is logged as accepted unless refused.
        guardValue = !guardRefused && qmixTokenToInt(token, token.value, number) ? number : 0;
        writeLog.push_back({std::string(guardKey), param.value, !guardRefused});
        return;
    }
    const auto entry = config.find(token.name);
    // Unknown keys are refused even with the guard open; e.g. with guard number 1234, "CCod=1234;"
    // must come before a write is stored.
    const bool accepted = entry != config.end() && guardValue == guardNumber;
    if (accepted)
        entry->second = {param.value, token.separator != '='};
    writeLog.push_back({std::string(token.name), param.value, accepted});
}

std::string ScriptedMwdTool::answerItem(std::string_view name) const
{
    if (equalsIgnoringCase(name, "asw"))
        return "ASW:" + version;
    if (equalsIgnoringCase(name, "ver"))
        return "ver:\"" + version + '"';
    if (equalsIgnoringCase(name, "Flow"))
        return flowOnLocked() ? "Flow:\"On\"" : "Flow:\"Off\"";
    if (equalsIgnoringCase(name, guardKey))
        return std::string(guardKey) + ':' + std::to_string(guardValue);
    const auto entry = config.find(name);
    return entry == config.end() ? std::string() : entryText(entry->first, entry->second);
}

bool ScriptedMwdTool::flowOnLocked() const
{
    // Pumping is inverted by InvF: pumping with a true InvF answers "Off".
    return pumping != qmixValueTruth(qmixValue(config, "InvF"));
}

QMixValueMap ScriptedMwdTool::configuration() const
{
    std::lock_guard lock(mutex);
    return config;
}

void ScriptedMwdTool::setConfiguration(QMixValueMap configuration)
{
    std::lock_guard lock(mutex);
    config = std::move(configuration);
}

void ScriptedMwdTool::set(std::string_view assignment)
{
    std::lock_guard lock(mutex);
    // Unlike writes through answer(), this bypasses the guard and adds keys the configuration
    // lacked.
    for (const auto& [key, param] : parseQMixCommands(assignment)) {
        const auto entry = config.find(key);
        if (entry == config.end())
            config.emplace(key, param);
        else
            entry->second = param;
    }
}

QMixValue ScriptedMwdTool::value(std::string_view key) const
{
    std::lock_guard lock(mutex);
    return qmixValue(config, key);
}

void ScriptedMwdTool::setVersion(std::string text)
{
    std::lock_guard lock(mutex);
    version = std::move(text);
}

void ScriptedMwdTool::setPumping(bool on)
{
    std::lock_guard lock(mutex);
    pumping = on;
}

bool ScriptedMwdTool::flowOn() const
{
    std::lock_guard lock(mutex);
    return flowOnLocked();
}

void ScriptedMwdTool::setGuardNumber(int number)
{
    std::lock_guard lock(mutex);
    guardNumber = number;
}

void ScriptedMwdTool::setGuardRefused(bool refused)
{
    std::lock_guard lock(mutex);
    guardRefused = refused;
}

bool ScriptedMwdTool::guardOpen() const
{
    std::lock_guard lock(mutex);
    return guardValue == guardNumber;
}

void ScriptedMwdTool::setSilent(bool on)
{
    std::lock_guard lock(mutex);
    silent = on;
}

void ScriptedMwdTool::dropRequests(int count)
{
    std::lock_guard lock(mutex);
    dropCount = count;
}

void ScriptedMwdTool::setAnswerLimit(int items)
{
    std::lock_guard lock(mutex);
    answerLimit = items;
}

std::vector<QMixMessage> ScriptedMwdTool::requests() const
{
    std::lock_guard lock(mutex);
    return requestLog;
}

std::vector<ScriptedMwdTool::Write> ScriptedMwdTool::writes() const
{
    std::lock_guard lock(mutex);
    return writeLog;
}

void ScriptedMwdTool::clearRecords()
{
    std::lock_guard lock(mutex);
    requestLog.clear();
    writeLog.clear();
}

} // namespace testsupport
