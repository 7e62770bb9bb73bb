#pragma once

#include "comm/QMixMessage.h"
#include "comm/QMixValue.h"

#include <cstddef>
#include <string>
#include <string_view>

// The course of one configuration transfer with a tool, without its window:
// which request goes next and what each reply changes. A download asks for
// the values of the pending keys; a compare asks for them and counts those
// that differ; an upload first learns the tool's version, switches its flow
// off, opens its write guard, and then writes each value and reads it back.
class QMixTransfer {
public:
    enum Mode : int { Download = 0, Compare = 1, Upload = 2 };
    // What the window shows while a request is out.
    enum Notice { KeepNotice, TurningOffFlow, ClearNotice };
    struct Request {
        std::string text;
        Notice notice = KeepNotice;
    };

    static constexpr std::string_view ownId = "txrx01";
    static constexpr int maxItemsPerRequest = 5;
    // An upload's greeting takes three to five answered requests; a tool that
    // keeps its flow on or refuses the guard would otherwise be asked for ever.
    static constexpr int maxHandshakeReplies = 10;

    QMixTransfer(std::string_view configurationText, int mode, std::string toolId, int guardNumber);

    int mode() const { return transferMode; }
    // Tool first, then this requester, then the suffix: "/>" for an upload, else "/?".
    std::string address() const;

    bool finished() const { return pending.empty(); }
    std::size_t pendingCount() const { return pending.size(); }
    std::size_t totalCount() const { return total; }

    // The next request text, kept as lastRequest(); never empty while
    // something is pending.
    Request nextRequest();
    const std::string& lastRequest() const { return requestText; }

    // What a message from the hub changes: the number of useful things it
    // held, 0 when it is not the tool's answer to this requester.
    int takeReply(const QMixMessage& message);

    // The operator gives up the key that heads the pending ones.
    void skipFirstPending();

    bool handshakeFinished() const;
    bool handshakeStalled() const { return handshakeReplies > maxHandshakeReplies; }
    void restartHandshakeCount() { handshakeReplies = 0; }
    // An upload has asked the tool to open its write guard.
    bool guardOpened() const { return guardSent; }

    const QMixValueMap& received() const { return receivedValues; }
    int mismatches() const { return mismatchCount; }

private:
    std::string valueItems();
    std::string item(const std::string& key, const QMixParam& param) const;
    void takeHandshakeToken(const QMixTokenList& reply, int& handled);

    int transferMode;
    std::string toolId;
    int guardNumber;
    QMixValueMap pending;
    QMixValueMap receivedValues;
    std::size_t total = 0;
    std::string requestText;
    int uploadStep = 2;          // 2 ask the flow, 0 switch it off, 1 it is off
    int guardValue = 0;          // CCod as the tool last reported it
    std::string versionText;
    int mismatchCount = 0;
    int handshakeReplies = 0;
    bool guardSent = false;
};
