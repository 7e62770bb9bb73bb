#include "boxserver/QBusMaster.h"

#include "base/AsciiText.h"
#include "base/PostedEvents.h"
#include "boxserver/ServerEvents.h"
#include "comm/SerialComboBox.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace boxserver {

namespace {

constexpr char SOH = 0x01;
constexpr char EOT = 0x04;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

constexpr std::string_view wakeUp1("\x03\x10\x03\x10\x3C\x04", 6);
constexpr std::string_view wakeUp2("\x11\x11\x11+++##qMIX!", 13);

// The box: a USB serial adapter of this vendor and product with a serial number from "00".
constexpr std::uint16_t boxVendorId = 0x10C4;
constexpr std::uint16_t boxProductId = 0xEA60;
constexpr std::wstring_view boxSerialPrefix = L"00";

constexpr int searchAgainMs = 350;
constexpr int openAgainMs = 250;
constexpr int afterWakeUpMs = 10;
constexpr int masterIdleMs = 2;
constexpr std::uint32_t longestByteWaitMs = 5;
constexpr std::size_t addressLength = 12;
constexpr std::size_t longestOwedEcho = 64 * 1024;
constexpr BusNode slaveNode = busNode('0', '1');

SerialPortSettings lineSettings()
{
    SerialPortSettings line;
    line.baudRate = QBusMaster::lineBaudRate;
    line.dataBits = 8;
    line.parity = SerialParityNone;
    line.stopBits = SerialStopBitsOne;
    line.dtr = false;
    line.rts = false;
    line.writeTimeout = 500;
    line.readTimeout = longestByteWaitMs;
    return line;
}

std::string linkRequest(BusNode node, char direction)
{
    return {'\x0A', '\x0D', busNodeFirst(node), busNodeSecond(node), direction, ENQ};
}

} // namespace

QBusMaster::QBusMaster(QObject* receiver, const QBusSettings& settings, std::unique_ptr<SerialPort> port,
                       std::shared_ptr<const LinkClock> clock)
    : receiver(receiver)
    , config(settings)
    , port(port ? std::move(port) : createSerialPort(lineSettings()))
    , clock(clock ? std::move(clock) : steadyLinkClock())
{
    this->port->settings.readTimeout = longestByteWaitMs;
    if (this->port->isOpen())
        this->port->applyTimeouts();
    goIdle();
}

// An engine that goes (a restart, a stop) takes the line with it: the window
// and the bus clients must not keep showing a link that nothing carries.
QBusMaster::~QBusMaster()
{
    port->close();
    setLinkState(false);
}

int QBusMaster::step()
{
    if (!port->isOpen())
        return openOrSearch();
    limitReadWait();
    std::uint8_t byte = 0;
    if (port->read(&byte, 1) == 1 && !isOwedEcho(byte))
        handleByte(byte);
    if (port->lineLost())
        return closeLostLine();
    if (!deadlinePassed())
        return 0;
    onDeadline();
    return port->lineLost() ? closeLostLine() : 0;
}

int QBusMaster::openOrSearch()
{
    std::string name = config.device.toStdString();
    if (name.empty()) {
        // The settings keep their empty device: every opening searches again.
        name = findBox();
        if (name.empty()) {
            post(ServerEvent::PortUnavailable, {});
            return searchAgainMs;
        }
    }
    if (!openPort(name)) {
        post(ServerEvent::PortUnavailable, portProblem());
        return openAgainMs;
    }
    post(ServerEvent::PortOpened, QString::fromStdString(name));
    if (!config.master)
        return step();
    port->purge(true, true);
    writeBytes(wakeUp1);
    writeBytes(wakeUp2);
    return port->lineLost() ? closeLostLine() : afterWakeUpMs;
}

std::string QBusMaster::findBox() const
{
    for (const SerialPortInfo& info : SerialComboBox::listPorts()) {
        if (info.vendorId == boxVendorId && info.productId == boxProductId
            && info.serialNumber.starts_with(boxSerialPrefix))
            return QString::fromStdWString(info.portName).toStdString();
    }
    return {};
}

bool QBusMaster::openPort(const std::string& name)
{
    port->settings.portName = name;
    port->settings.baudRate = lineBaudRate;
    if (port->isOpen())
        port->applySettings();
    const bool opened = port->open();
    echoOwed.clear();
    slaveWindow = 0;
    linkUp = false;
    nodes.refill();
    currentNode = busNode("20");
    direction = '<';
    goIdle();
    return opened;
}

// A pulled adapter or a hung-up line never comes back by itself: the port
// is closed and opened (or searched for) again, as at the start.
int QBusMaster::closeLostLine()
{
    const QString problem = portProblem();
    port->close();
    setLinkState(false);
    post(ServerEvent::PortUnavailable, problem);
    return openAgainMs;
}

QString QBusMaster::portProblem() const
{
    return QStringLiteral("%1: %2").arg(QString::fromStdString(port->settings.portName),
                                        QString::fromStdWString(port->errorString()));
}

// The echo of what was written comes first on the line, before any answer;
// what of it did not come in its time is still owed, and comes later.
void QBusMaster::writeBytes(std::string_view bytes)
{
    const std::size_t written = port->write(bytes.data(), bytes.size());
    echoOwed.append(bytes.substr(0, written));
    echoOwed.erase(0, port->readEcho(written, *clock));
    // A line that stopped hearing itself owes no echo: what is kept stays bounded.
    if (echoOwed.size() > longestOwedEcho)
        echoOwed.clear();
}

// A late echo of our own bytes is no answer: an EOT of ours would pass for a
// node's, a control byte of a binary frame for its ACK. A byte that is not the
// echo owed means the echo was lost or garbled: nothing more of it is awaited.
bool QBusMaster::isOwedEcho(std::uint8_t byte)
{
    if (echoOwed.empty())
        return false;
    if (char(byte) != echoOwed.front()) {
        echoOwed.clear();
        return false;
    }
    echoOwed.erase(0, 1);
    return true;
}

void QBusMaster::handleByte(std::uint8_t byte)
{
    switch (current) {
    case Idle:
        if (!config.master)
            handleSlaveByte(byte);
        break;
    case RxPacket:
        if (parser.feed(byte))
            enterState(WaitRxEnd, config.waitRxEnd);
        break;
    case WaitTxAck: handleTxAnswer(byte); break;
    case WaitRxEnd: handleReceivedEnd(byte); break;
    case WaitPollAnswer: handlePollAnswer(byte); break;
    }
}

void QBusMaster::handleTxAnswer(std::uint8_t byte)
{
    switch (char(byte)) {
    case EOT: // the frame stays queued and is offered again
        goIdle();
        break;
    case NAK:
        post(ServerEvent::ProtocolError, QStringLiteral("tx: received NAK"));
        [[fallthrough]];
    case ACK:
        writeBytes(std::string_view(&EOT, 1));
        dropQueueHead(inFlightId);
        goIdle();
        break;
    default: break;
    }
}

void QBusMaster::handleReceivedEnd(std::uint8_t byte)
{
    if (!config.master && startsLinkRequest(byte)) {
        // The other master polls or selects again: the EOT of the frame was
        // lost, and this ENQ asks no acknowledgement of it.
        endReception();
        handleSlaveByte(byte);
        return;
    }
    if (char(byte) == EOT) {
        deliverReceived();
        goIdle();
    } else if (char(byte) == ENQ && !broadcastReceived) {
        const char answer = parser.error == QMixFrameOk ? ACK : NAK;
        writeBytes(std::string_view(&answer, 1));
        receivedAcknowledged = answer == ACK;
    }
}

// A slave keeps the bytes after a received frame in its window: an ENQ after
// '<' or '>' ends a poll or select, not a frame.
bool QBusMaster::startsLinkRequest(std::uint8_t byte)
{
    const char before = char(slaveWindow & 0xFF);
    if (char(byte) != ENQ) {
        slaveWindow = (slaveWindow << 8) | byte;
        return false;
    }
    return before == '<' || before == '>';
}

// A frame whose EOT never came is the sender's no longer once it was
// acknowledged, or sent to a broadcast number that nobody acknowledges: it is
// never sent again, so it is delivered here or lost.
void QBusMaster::endReception()
{
    if (receivedAcknowledged || broadcastReceived)
        deliverReceived();
    goIdle();
}

void QBusMaster::handlePollAnswer(std::uint8_t byte)
{
    switch (char(byte)) {
    case EOT: goIdle(); break;
    case SOH:
        startReceiving();
        parser.feed(byte);
        break;
    case ACK:
        // Whether it was a poll or a select, the node is ready for the head frame.
        if (const std::optional<QueuedFrame> head = queueHead()) {
            transmitHead(*head);
        } else {
            writeBytes(std::string_view(&EOT, 1));
            goIdle();
        }
        break;
    case NAK:
        writeBytes(std::string_view(&EOT, 1));
        goIdle();
        break;
    default: return;
    }
    setLinkState(true);
    nodes.mark(currentNode, true);
}

void QBusMaster::handleSlaveByte(std::uint8_t byte)
{
    enterState(Idle, config.acquireMaster);
    slaveWindow = (slaveWindow << 8) | byte;
    if (char(byte) != ENQ)
        return;
    const char requested = char(slaveWindow >> 8);
    if (requested != '<' && requested != '>')
        return;
    const char first = char(slaveWindow >> 24);
    const char second = char(slaveWindow >> 16);
    const BusNode node = busNode(first, second);
    if (isBroadcastNode(node)) {
        if (requested == '>') {
            broadcastReceived = true;
            startReceiving();
        }
        return;
    }
    if (!isAsciiDigit(first) || !isAsciiDigit(second) || node != slaveNode)
        return;
    broadcastReceived = false;
    if (requested == '<') {
        if (const std::optional<QueuedFrame> head = queueHead())
            transmitHead(*head);
        else
            writeBytes(std::string_view(&EOT, 1));
    } else {
        startReceiving();
        writeBytes(std::string_view(&ACK, 1));
    }
    setLinkState(true);
}

void QBusMaster::onDeadline()
{
    switch (current) {
    case Idle:
        if (config.master) {
            pollOrTransmit();
        } else {
            setLinkState(false);
            goIdle();
        }
        break;
    case RxPacket:
        post(ServerEvent::ProtocolError, QStringLiteral("timeout: RX_PACKET"));
        goIdle();
        break;
    case WaitTxAck: // the frame stays at the head and is offered again
        writeBytes(std::string_view(&EOT, 1));
        post(ServerEvent::ProtocolError, QStringLiteral("timeout: WAIT_TX_ACK"));
        goIdle();
        break;
    case WaitRxEnd:
        post(ServerEvent::ProtocolError, QStringLiteral("timeout: WAIT_RX_END"));
        endReception();
        break;
    case WaitPollAnswer:
        writeBytes(std::string_view(&EOT, 1));
        nodes.mark(currentNode, false);
        // A node that does not answer its select loses the frame.
        if (direction == '>')
            dropQueueHead(inFlightId);
        pollOrTransmit();
        break;
    }
}

// The destination of a queued frame is first polled, so that it can send what
// it holds, and selected at the next turn.
void QBusMaster::pollOrTransmit()
{
    broadcastReceived = false;
    const std::optional<QueuedFrame> head = queueHead();
    if (!head) {
        currentNode = nodes.next();
        direction = '<';
    } else {
        const BusNode destination = busNode(head->bytes[5], head->bytes[6]);
        if (isBroadcastNode(destination)) {
            writeBytes(linkRequest(destination, '>') + head->bytes + EOT);
            dropQueueHead(head->id);
            goIdle();
            return;
        }
        if (destination == currentNode && direction == '<') {
            direction = '>';
            inFlightId = head->id;
        } else {
            currentNode = destination;
            direction = '<';
        }
    }
    writeLinkRequest(currentNode, direction);
    enterState(WaitPollAnswer, config.waitPoll);
}

void QBusMaster::writeLinkRequest(BusNode node, char requested)
{
    writeBytes(linkRequest(node, requested));
}

void QBusMaster::transmitHead(const QueuedFrame& head)
{
    inFlightId = head.id;
    writeBytes(head.bytes + ENQ);
    enterState(WaitTxAck, config.waitTxAck);
}

void QBusMaster::startReceiving()
{
    receivedAcknowledged = false;
    parser.reset(binaryMode());
    enterState(RxPacket, config.waitRxPacket);
}

// A frame the parser flagged was NAKed: its sender repeats it, and a flawed
// copy must not reach the clients beside the good one.
void QBusMaster::deliverReceived()
{
    if (parser.error != QMixFrameOk || parser.address.size() < addressLength || parser.text.empty())
        return;
    if (receiver)
        postEventAcross(receiver, new QMixMessageEvent({std::move(parser.address), std::move(parser.text)}));
    parser.address.clear();
    parser.text.clear();
}

void QBusMaster::setLinkState(bool up)
{
    if (up == linkUp)
        return;
    clearQueue();
    linkUp = up;
    post(up ? ServerEvent::LinkUp : ServerEvent::LinkDown, {});
}

void QBusMaster::goIdle()
{
    enterState(Idle, config.master ? masterIdleMs : config.acquireMaster);
}

void QBusMaster::enterState(State state, int deadlineMs)
{
    current = state;
    deadlineNs = clock->nanoseconds() + linkMilliseconds(deadlineMs);
}

bool QBusMaster::deadlinePassed() const
{
    return clock->nanoseconds() >= deadlineNs;
}

// A turn waits for a byte at most 5 ms, and never past the deadline, so that
// the master polls again as soon as an exchange allows.
void QBusMaster::limitReadWait()
{
    const std::int64_t leftNs = std::max<std::int64_t>(deadlineNs - clock->nanoseconds(), 0);
    const auto waitMs = std::uint32_t(std::min<std::int64_t>((leftNs + 999'999) / 1'000'000, longestByteWaitMs));
    if (port->settings.readTimeout == waitMs)
        return;
    port->settings.readTimeout = waitMs;
    port->applyTimeouts();
}

void QBusMaster::post(int code, const QString& text) const
{
    if (receiver)
        postEventAcross(receiver, new ServerEvent(code, text));
}

bool QBusMaster::send(const QMixMessage& message)
{
    if (message.address.size() < addressLength || message.text.empty())
        return false;
    const char first = message.address[4];
    const char second = message.address[5];
    if (!(isAsciiDigit(first) && isAsciiDigit(second)) && !isBroadcastNode(busNode(first, second)))
        return false;
    std::string frame = encodeQMixFrame(message, !binaryMode());
    std::lock_guard lock(queueMutex);
    if (queue.size() >= maxQueuedFrames)
        queue.pop_front();
    queue.push_back({nextFrameId++, std::move(frame)});
    return true;
}

void QBusMaster::cancel()
{
    port->cancel();
}

std::size_t QBusMaster::queuedFrames() const
{
    std::lock_guard lock(queueMutex);
    return queue.size();
}

std::optional<QBusMaster::QueuedFrame> QBusMaster::queueHead() const
{
    std::lock_guard lock(queueMutex);
    if (queue.empty())
        return std::nullopt;
    return queue.front();
}

void QBusMaster::dropQueueHead(std::uint64_t id)
{
    std::lock_guard lock(queueMutex);
    if (!queue.empty() && queue.front().id == id)
        queue.pop_front();
}

void QBusMaster::clearQueue()
{
    std::lock_guard lock(queueMutex);
    queue.clear();
}

} // namespace boxserver
