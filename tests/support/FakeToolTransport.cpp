#include "tests/support/FakeToolTransport.h"

#include <QMetaObject>

namespace testsupport {

namespace {
// The reply travels from the addressed node back to the requester.
QByteArray replyAddress(const QByteArray& requestAddress)
{
    return requestAddress.mid(6, 6) + requestAddress.left(6);
}
} // namespace

FakeToolTransport::FakeToolTransport(QMap<QByteArray, QByteArray> replies, QObject* parent)
    : QObject(parent)
    , replies(std::move(replies))
{
}

bool FakeToolTransport::send(const QMixMessage& message)
{
    sent.append(message);
    const auto known = replies.constFind(message.text);
    if (known == replies.cend() && !echoAll)
        return true;
    const QMixMessage reply{replyAddress(message.address), known != replies.cend() ? *known : message.text};
    QMetaObject::invokeMethod(this, [this, reply] { deliver(reply); }, Qt::QueuedConnection);
    return true;
}

} // namespace testsupport
