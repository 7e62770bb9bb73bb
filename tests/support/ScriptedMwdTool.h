#pragma once

// A downhole MWD tool on the tool bus, scripted for tests. It holds a
// configuration, answers the keys a request queries (read with the QMix
// tokenizer), its version ("asw?", "ver;"), its flow state and its write guard, takes
// the writes the guard lets through and records every request and write. It
// can be told to stay silent or to answer only part of each request.
//
// Its answers come from responder(), a function for FakeReceiverBox::setTool
// (called in the box's thread) and FakeToolTransport::setTool; the state is
// guarded, so a test may read and change it while the tool is being asked.

#include "comm/QMixMessage.h"
#include "comm/QMixValue.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class ScriptedMwdTool {
public:
    using Responder = std::function<std::vector<QMixMessage>(const QMixMessage& request)>;

    // One assignment the tool was sent.
    struct Write {
        std::string key;
        QMixValue value;
        bool accepted = false;   // taken into the configuration (or the guard)

        friend bool operator==(const Write&, const Write&) = default;
    };

    // A tool of this identity (six characters) holding the default configuration.
    explicit ScriptedMwdTool(std::string identity = "MPTx20");
    ScriptedMwdTool(const ScriptedMwdTool&) = delete;
    ScriptedMwdTool& operator=(const ScriptedMwdTool&) = delete;

    // Answers to a request addressed to this tool; none for other addresses.
    std::vector<QMixMessage> answer(const QMixMessage& request);
    // answer() as a function; the tool must outlive every holder of it.
    Responder responder();

    const std::string& identity() const { return id; }

    QMixValueMap configuration() const;
    void setConfiguration(QMixValueMap configuration);
    // One entry, as the configuration text form "Key:value" gives it.
    void set(std::string_view assignment);
    QMixValue value(std::string_view key) const;

    // The version text answered to "asw?" and "ver;".
    void setVersion(std::string version);
    // The mud flows through the tool: Flow reads on unless InvF inverts it.
    void setPumping(bool pumping);
    bool flowOn() const;
    // The number CCod must hold before other keys can be written.
    void setGuardNumber(int number);
    // Refuses to open its guard whatever CCod is set to.
    void setGuardRefused(bool refused);
    bool guardOpen() const;

    // Answers nothing at all.
    void setSilent(bool silent);
    // Leaves the next `count` requests unanswered, then answers again.
    void dropRequests(int count);
    // Answers at most this many queried items of a request (-1: all).
    void setAnswerLimit(int items);

    std::vector<QMixMessage> requests() const;
    std::vector<Write> writes() const;
    void clearRecords();

private:
    bool flowOnLocked() const;
    void take(const QMixToken& token);
    std::string answerItem(std::string_view name) const;

    const std::string id;
    mutable std::mutex mutex;   // everything below
    QMixValueMap config;
    std::string version = "MWD Pulser v3.12";
    bool pumping = false;
    int guardNumber;
    int guardValue = 0;
    bool guardRefused = false;
    bool silent = false;
    int dropCount = 0;
    int answerLimit = -1;
    std::vector<QMixMessage> requestLog;
    std::vector<Write> writeLog;
};

} // namespace testsupport
