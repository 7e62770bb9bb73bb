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
    const auto known = replies.find(message.text);
    if (known == replies.end() && !echoAll)
        return true;
    const QMixMessage reply{replyAddress(message.address), known != replies.end() ? known->second : message.text};
    QMetaObject::invokeMethod(this, [this, reply] { deliver(reply); }, Qt::QueuedConnection);
    return true;
}

} // namespace testsupport
