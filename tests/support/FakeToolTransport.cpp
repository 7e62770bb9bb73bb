#include "tests/support/FakeToolTransport.h"

#include <QMetaObject>

namespace testsupport {

namespace {
// The reply travels from the addressed node back to the requester.
std::string replyAddress(const std::string& requestAddress)
{
    return requestAddress.substr(6, 6) + requestAddress.substr(0, 6);
}
} // namespace

FakeToolTransport::FakeToolTransport(Replies replies, QObject* parent)
    : QObject(parent)
    , replies(std::move(replies))
{
}

bool FakeToolTransport::send(const QMixMessage& message)
{
    sent.append(message);
    if (const auto known = replies.find(message.text); known != replies.end())
        deliverLater({replyAddress(message.address), known->second});
    else if (tool)
        for (const QMixMessage& reply : tool(message))
            deliverLater(reply);
    else if (echoAll)
        deliverLater({replyAddress(message.address), message.text});
    return true;
}

// A moment later, as over a real line: never inside the sender's own call.
void FakeToolTransport::deliverLater(const QMixMessage& reply)
{
    QMetaObject::invokeMethod(this, [this, reply] { deliver(reply); }, Qt::QueuedConnection);
}

} // namespace testsupport
