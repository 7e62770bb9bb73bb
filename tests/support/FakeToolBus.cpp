/*
 * Simulates a one-wire tool bus on the far end of a pseudo-terminal, served by a single line
 * thread. Each turn, serve() moves the program's bytes and the test's transmit() bytes into one
 * pending queue under the line lock, then releases one byte once a full byte time has passed for
 * it. Each released byte is echoed to the program (with optional latency) and fed to an
 * ElementReader for its side. Finished elements drive the exchange state machine in
 * onProgramElement(): scripted nodes answer polls, selects, frames and ENQs. Where both locks are
 * held, m_lineMutex is always taken before m_mutex.
 */
#include "tests/support/FakeToolBus.h"

#include "comm/QMixFrame.h"

#include <algorithm>
#include <utility>

namespace testsupport {

namespace {

constexpr char SOH = 0x01;
constexpr char EOT = 0x04;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char LF = 0x0A;
constexpr char CR = 0x0D;

const QByteArray wakeUp1("\x03\x10\x03\x10\x3C\x04", 6);
const QByteArray wakeUp2("\x11\x11\x11+++##qMIX!", 13);

constexpr qint64 bitsPerByte = 10; // start, eight data bits, stop
constexpr int longestFrame = 64 * 1024;

// A poll or select: LF CR d1 d2 '<' or '>' ENQ.
bool couldBeLinkRequest(const QByteArray& bytes)
{
    const char shape[] = {LF, CR, 0, 0, 0, ENQ};
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i == 2 || i == 3)
            continue;
        if (i == 4 ? (bytes[i] != '<' && bytes[i] != '>') : bytes[i] != shape[i])
            return false;
    }
    return bytes.size() <= 6;
}

bool nodeMatches(const QByteArray& id, const QByteArray& pattern)
{
    // '#' matches any character in its position: "2#" matches "28" and "20", and "##" matches
    // every id. Both ids are read at indexes 0 and 1.
    for (int i = 0; i < 2; ++i)
        if (pattern[i] != '#' && pattern[i] != id[i])
            return false;
    return true;
}

} // namespace

QString BusElement::describe() const
{
    switch (kind) {
    case Poll: return QStringLiteral("poll ") + QString::fromLatin1(node);
    case Select: return QStringLiteral("select ") + QString::fromLatin1(node);
    case Frame: return QStringLiteral("frame");
    case Eot: return QStringLiteral("EOT");
    case Enq: return QStringLiteral("ENQ");
    case Ack: return QStringLiteral("ACK");
    case Nak: return QStringLiteral("NAK");
    case WakeUp1: return QStringLiteral("wake-up 1");
    case WakeUp2: return QStringLiteral("wake-up 2");
    case Other: break;
    }
    // The fallback for Other shows the raw bytes: a lone 0x7f reads "other 7f".
    return QStringLiteral("other ") + QString::fromLatin1(bytes.toHex());
}

void FakeToolBus::ElementReader::emitPartial(BusElement::Kind kind, qint64 endUs, bool fromProgram,
                                             std::vector<BusElement>& out)
{
    BusElement element;
    element.kind = kind;
    element.fromProgram = fromProgram;
    element.bytes = partial;
    element.startUs = startUs;
    element.endUs = endUs;
    // The node is taken from bytes 2 and 3 of LF CR d1 d2 '<'/'>' ENQ.
    if (kind == BusElement::Poll || kind == BusElement::Select)
        element.node = partial.mid(2, 2);
    if (kind == BusElement::Frame) {
        element.frame = parser.message();
        // A frame emitted before the parser reached Done, for example one cut at the 64 KiB limit,
        // is reported as incomplete rather than with a stale parser error.
        element.frameError = parser.state == QMixFrameParser::Done ? parser.error : int(QMixFrameIncomplete);
    }
    out.push_back(std::move(element));
    partial.clear();
    inFrame = false;
}

void FakeToolBus::ElementReader::feed(char byte, qint64 byteStartUs, qint64 byteEndUs, bool fromProgram,
                                      std::vector<BusElement>& out)
{
    // An element's start time is the start of its first byte. emitPartial() empties partial, so
    // the next byte starts a new element.
    if (partial.isEmpty())
        startUs = byteStartUs;
    if (inFrame) {
        partial += byte;
        // A frame ends when the parser reports it finished, or when it grows past longestFrame, so
        // a frame without a proper ending cannot swallow the rest of the line.
        if (parser.feed(static_cast<unsigned char>(byte)) || partial.size() > longestFrame)
            emitPartial(BusElement::Frame, byteEndUs, fromProgram, out);
        return;
    }
    if (!partial.isEmpty()) {
        partial += byte;
        if (partial == wakeUp1)
            return emitPartial(BusElement::WakeUp1, byteEndUs, fromProgram, out);
        if (partial == wakeUp2)
            return emitPartial(BusElement::WakeUp2, byteEndUs, fromProgram, out);
        if (partial.size() == 6 && couldBeLinkRequest(partial))
            return emitPartial(partial[4] == '<' ? BusElement::Poll : BusElement::Select, byteEndUs, fromProgram, out);
        // The bytes are still a prefix of a wake-up or a link request, so they wait for more.
        if (wakeUp1.startsWith(partial) || wakeUp2.startsWith(partial) || couldBeLinkRequest(partial))
            return;
        // Not an element after all: what came before is something else, the byte starts anew.
        partial.chop(1);
        emitPartial(BusElement::Other, byteStartUs, fromProgram, out);
        // The rejected byte gets its own start time, because the bytes before it were just emitted
        // with an end at this byte's start.
        startUs = byteStartUs;
    }
    switch (byte) {
    case SOH:
        inFrame = true;
        partial += byte;
        parser.reset(raw);
        parser.feed(static_cast<unsigned char>(byte));
        return;
    case LF:
    // LF, 0x03 and 0x11 are the first bytes of a link request, wake-up 1 and wake-up 2. They are
    // held until the sequence completes or fails.
    case 0x03:
    case 0x11:
        partial += byte;
        return;
    case EOT: partial += byte; return emitPartial(BusElement::Eot, byteEndUs, fromProgram, out);
    case ENQ: partial += byte; return emitPartial(BusElement::Enq, byteEndUs, fromProgram, out);
    case ACK: partial += byte; return emitPartial(BusElement::Ack, byteEndUs, fromProgram, out);
    case NAK: partial += byte; return emitPartial(BusElement::Nak, byteEndUs, fromProgram, out);
    // Any other byte outside a sequence becomes its own one-byte Other element.
    default: partial += byte; return emitPartial(BusElement::Other, byteEndUs, fromProgram, out);
    }
}

class FakeToolBus::QuietLineClock : public LinkClock {
public:
    explicit QuietLineClock(const FakeToolBus& bus) : m_bus(bus) {}

    // Time freezes from the first reading that finds bytes pending or in the pty. The frozen span
    // is added to m_stood at the first reading after the line is quiet. Example: line busy from
    // 100 to 130 ns, read at 100 and at 140: the second reading returns 140 - 30 = 110.
    int64_t nanoseconds() const override
    {
        std::lock_guard line(m_bus.m_lineMutex);
        const int64_t now = steadyLinkClock()->nanoseconds();
        const bool carrying = !m_bus.m_pending.empty() || m_bus.m_line.bytesInFlight() > 0;
        if (carrying && !m_stoppedAt)
            m_stoppedAt = now;
        if (!carrying && m_stoppedAt) {
            m_stood += now - *m_stoppedAt;
            m_stoppedAt.reset();
        }
        return m_stoppedAt.value_or(now) - m_stood;
    }

private:
    const FakeToolBus& m_bus;
    // Under the bus's line lock.
    mutable std::optional<int64_t> m_stoppedAt;
    mutable int64_t m_stood = 0;
};

FakeToolBus::FakeToolBus() : m_clock(std::make_shared<QuietLineClock>(*this))
{
    // Without a valid pty there is no line thread, and the bus stays inert.
    if (m_line.isValid())
        m_thread = std::thread([this] { serve(); });
}

FakeToolBus::~FakeToolBus()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void FakeToolBus::hangUp()
{
    // The thread is joined before the far end closes, so the line thread never writes to a closed
    // far end.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_line.closeFar();
}

qint64 FakeToolBus::nowUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_start).count();
}

qint64 FakeToolBus::byteTimeUs() const
{
    const uint32_t speed = m_line.portBaudRate();
    // One byte is ten bit times: at 9600 baud it is 10 * 1000000 / 9600 = 1041 µs, and at 115200
    // it is 86 µs. A speed of 0 falls back to 9600, and a very high speed is held at 1 µs.
    return speed > 0 ? std::max<qint64>(1, bitsPerByte * 1'000'000 / speed) : bitsPerByte * 1'000'000 / 9600;
}

void FakeToolBus::serve()
{
    // Each turn puts at most one byte on the line. Late bytes are passed outside the line lock,
    // and the thread sleeps only when no byte was due.
    while (!m_stop) {
        bool sent = false;
        {
            std::lock_guard line(m_lineMutex);
            takeProgramBytes();
            sent = sendNextByte();
        }
        passLateBytes();
        if (!sent)
            waitForWork();
    }
}

void FakeToolBus::takeProgramBytes()
{
    const QByteArray bytes = m_line.readFar(4096, 0);
    const qint64 now = nowUs();
    for (const char byte : bytes)
        m_pending.push_back({byte, true, now});
    std::lock_guard lock(m_mutex);
    m_programBytes += bytes;
    for (const char byte : std::as_const(m_toTransmit))
        m_pending.push_back({byte, false, now});
    m_toTransmit.clear();
}

// Puts the first waiting byte on the line once its time there is over.
bool FakeToolBus::sendNextByte()
{
    if (m_pending.empty())
        return false;
    const LineByte head = m_pending.front();
    const qint64 byteUs = byteTimeUs();
    // A byte starts when the line is free and the byte is ready, and it leaves only after its end
    // time has passed in real time. Example at 9600 baud: line free at 5000, byte ready at 4000,
    // so it occupies 5000 to 6041 and is popped once now is at least 6041.
    const qint64 startUs = std::max(m_lineFreeUs, head.readyUs);
    const qint64 endUs = startUs + byteUs;
    if (nowUs() < endUs)
        return false;
    m_pending.pop_front();
    m_lineFreeUs = endUs;
    bool echo = true;
    {
        std::lock_guard lock(m_mutex);
        echo = m_echo;
        m_busyUs += byteUs;
        // The raw setting is copied for every byte, so setRawFrames() takes effect from the next
        // frame the parser starts.
        m_programReader.raw = m_rawFrames;
    }
    // The fake's own bytes always reach the program. The program's own bytes come back only as
    // echo.
    if (!head.fromProgram || echo)
        toProgram(head.byte);
    std::vector<BusElement> done;
    (head.fromProgram ? m_programReader : m_busReader).feed(head.byte, startUs, endUs, head.fromProgram, done);
    for (const BusElement& element : done)
        onElement(element);
    return true;
}

void FakeToolBus::toProgram(char byte)
{
    qint64 latencyUs = 0;
    {
        std::lock_guard lock(m_mutex);
        latencyUs = m_latencyUs;
    }
    // Once any byte waits in m_late, later bytes queue behind it even at zero latency, so the
    // program sees bytes in line order after the latency is lowered.
    if (latencyUs == 0 && m_late.empty())
        m_line.writeFar(QByteArray(1, byte));
    else
        m_late.emplace_back(byte, nowUs() + latencyUs);
}

void FakeToolBus::passLateBytes()
{
    QByteArray due;
    const qint64 now = nowUs();
    while (!m_late.empty() && m_late.front().second <= now) {
        due += m_late.front().first;
        m_late.pop_front();
    }
    if (!due.isEmpty())
        m_line.writeFar(due);
}

void FakeToolBus::waitForWork()
{
    // The bytes are taken under the line lock at the next turn.
    if (m_pending.empty()) {
        m_line.waitFar(2);
        return;
    }
    const LineByte& head = m_pending.front();
    const qint64 endUs = std::max(m_lineFreeUs, head.readyUs) + byteTimeUs();
    // Sleeps until the head byte's end time, the moment sendNextByte() will release it.
    std::this_thread::sleep_until(m_start + std::chrono::microseconds(endUs));
}

void FakeToolBus::onElement(const BusElement& element)
{
    std::lock_guard lock(m_mutex);
    m_elements.push_back(element);
    if (element.fromProgram)
        onProgramElement(element);
    else if (element.kind == BusElement::Poll)
        m_pollAsMaster = true;
}

void FakeToolBus::onProgramElement(const BusElement& element)
{
    switch (element.kind) {
    case BusElement::Poll: {
        m_receivingNode.clear();
        m_sendingNode.clear();
        Node* node = nodeFor(element.node);
        if (!node || !node->answering)
            break;
        // An unknown or non-answering node stays silent. A node with nothing queued answers EOT.
        if (node->outbox.empty()) {
            sendLine(QByteArray(1, EOT));
            break;
        }
        QByteArray frame = node->outbox.front();
        // The flaw is one-shot. The last character flips between '0' and '1' (anything else
        // becomes '0'), and the frame stays in the outbox for a later poll.
        if (std::exchange(node->flawNext, false))
            frame.back() = frame.back() == '0' ? '1' : '0';
        sendLine(frame + ENQ);
        m_sendingNode = element.node;
        break;
    }
    case BusElement::Select: {
        m_receivingNode.clear();
        m_sendingNode.clear();
        m_receivedFrame.reset();
        m_receivedAccepted = false;
        // A broadcast is taken as received with no answer to the select. Its frame is accepted at
        // once if free of errors, without an ENQ exchange.
        if (element.node.contains('#')) { // a broadcast: nobody answers
            m_receivingNode = element.node;
            break;
        }
        Node* node = nodeFor(element.node);
        if (!node || !node->answering)
            break;
        answer(node->selectAnswer);
        // Only an ACK to the select makes the node take the following frame. NAK, EOT or silence
        // leave no receiving node.
        if (node->selectAnswer == Answer::Ack)
            m_receivingNode = element.node;
        break;
    }
    case BusElement::Frame:
        if (m_receivingNode.isEmpty()) {
            // Only the answer to the foreign master's poll is a frame it takes.
            m_programFramePending = std::exchange(m_pollAsMaster, false);
            break;
        }
        m_receivedFrame = element.frame;
        m_receivedAccepted = m_receivingNode.contains('#') && element.frameError == 0;
        if (element.frameError != 0)
            m_receivedFrame.reset();
        break;
    case BusElement::Enq:
        if (m_programFramePending) {
            m_programFramePending = false;
            answer(m_masterFrameAnswer);
        } else if (!m_receivingNode.isEmpty()) {
            Node* node = nodeFor(m_receivingNode);
            // A node that nodeFor() does not find still gets ACK. A frame counts as accepted only
            // when the answer is ACK.
            const Answer reply = !m_receivedFrame ? Answer::Nak : node ? node->frameAnswer : Answer::Ack;
            answer(reply);
            m_receivedAccepted = m_receivedFrame && reply == Answer::Ack;
        }
        break;
    case BusElement::Ack:
    case BusElement::Nak:
        if (Node* node = m_sendingNode.isEmpty() ? nullptr : nodeFor(std::exchange(m_sendingNode, {}))) {
            // A NAK leaves the frame at the outbox front for the next poll. The ending is
            // one-shot, and an empty ending sends nothing, as for a lost EOT.
            if (element.kind == BusElement::Ack && !node->outbox.empty())
                node->outbox.pop_front();
            sendLine(std::exchange(node->nextEnding, std::nullopt).value_or(QByteArray(1, EOT)));
        }
        break;
    case BusElement::Eot:
        m_pollAsMaster = false;
        deliverReceived();
        break;
    default: break;
    }
}

void FakeToolBus::deliverReceived()
{
    // The exchange state is cleared even when nothing is delivered, so a frame never carries over
    // into the next select.
    const QByteArray target = std::exchange(m_receivingNode, {});
    const std::optional<QMixMessage> frame = std::exchange(m_receivedFrame, std::nullopt);
    if (target.isEmpty() || !frame || !std::exchange(m_receivedAccepted, false))
        return;
    for (auto& [id, node] : m_nodes) {
        if (!nodeMatches(id, target))
            continue;
        node.delivered.push_back(*frame);
        if (!node.tool)
            continue;
        // A tool's replies wait in the outbox and leave one per poll, each until it is
        // acknowledged.
        for (const QMixMessage& reply : node.tool(*frame))
            node.outbox.push_back(QByteArray::fromStdString(encodeQMixFrame(reply, true)));
    }
}

void FakeToolBus::answer(Answer reply)
{
    switch (reply) {
    case Answer::Ack: sendLine(QByteArray(1, ACK)); break;
    case Answer::Nak: sendLine(QByteArray(1, NAK)); break;
    case Answer::Eot: sendLine(QByteArray(1, EOT)); break;
    case Answer::Silence: break;
    }
}

void FakeToolBus::sendLine(const QByteArray& bytes)
{
    const qint64 now = nowUs();
    // The answer queues behind everything already pending, so it follows the echo of the element
    // that caused it.
    for (const char byte : bytes)
        m_pending.push_back({byte, false, now});
}

FakeToolBus::Node* FakeToolBus::nodeFor(const QByteArray& id)
{
    const auto found = m_nodes.find(id);
    if (found != m_nodes.end())
        return &found->second;
    // With answer-every-node on, an unknown id gets a default entry: answering, ACK to select and
    // frame, no tool. That entry stays in m_nodes.
    return m_answerEveryNode ? &m_nodes[id] : nullptr;
}

void FakeToolBus::addNode(const QByteArray& id, Tool tool)
{
    std::lock_guard lock(m_mutex);
    // This setter and the ones below create the node with defaults when it is absent. Such a node
    // then answers polls and selects, unless set otherwise.
    m_nodes[id].tool = std::move(tool);
}

void FakeToolBus::setNodeAnswering(const QByteArray& id, bool answering)
{
    std::lock_guard lock(m_mutex);
    m_nodes[id].answering = answering;
}

void FakeToolBus::setAnswerEveryNode(bool on)
{
    std::lock_guard lock(m_mutex);
    m_answerEveryNode = on;
}

void FakeToolBus::setSelectAnswer(const QByteArray& id, Answer reply)
{
    std::lock_guard lock(m_mutex);
    m_nodes[id].selectAnswer = reply;
}

void FakeToolBus::setFrameAnswer(const QByteArray& id, Answer reply)
{
    std::lock_guard lock(m_mutex);
    m_nodes[id].frameAnswer = reply;
}

void FakeToolBus::queueFrame(const QByteArray& id, const QMixMessage& message)
{
    queueRawFrame(id, QByteArray::fromStdString(encodeQMixFrame(message, true)));
}

void FakeToolBus::queueRawFrame(const QByteArray& id, const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    m_nodes[id].outbox.push_back(bytes);
}

void FakeToolBus::flawNextFrame(const QByteArray& id)
{
    std::lock_guard lock(m_mutex);
    m_nodes[id].flawNext = true;
}

void FakeToolBus::endNextFrameWith(const QByteArray& id, const QByteArray& ending)
{
    std::lock_guard lock(m_mutex);
    m_nodes[id].nextEnding = ending;
}

std::vector<QMixMessage> FakeToolBus::delivered(const QByteArray& id) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? std::vector<QMixMessage>{} : found->second.delivered;
}

// Bytes cross between the test's thread and the bus thread as copies, not as
// shared data: the count of shared data also changes inside Qt, where
// ThreadSanitizer cannot see it and reports its release as a race.
void FakeToolBus::transmit(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    m_toTransmit.append(bytes.constData(), bytes.size());
}

void FakeToolBus::setMasterFrameAnswer(Answer reply)
{
    std::lock_guard lock(m_mutex);
    m_masterFrameAnswer = reply;
}

QByteArray FakeToolBus::pollBytes(const QByteArray& node)
{
    // For node "28" the bytes are LF CR '2' '8' '<' ENQ. Only the first two characters are used.
    return QByteArray(1, LF) + CR + node.left(2) + '<' + ENQ;
}

QByteArray FakeToolBus::selectBytes(const QByteArray& node)
{
    return QByteArray(1, LF) + CR + node.left(2) + '>' + ENQ;
}

void FakeToolBus::setEcho(bool on)
{
    std::lock_guard lock(m_mutex);
    m_echo = on;
}

void FakeToolBus::setReceiveLatency(int ms)
{
    std::lock_guard lock(m_mutex);
    m_latencyUs = qint64(ms) * 1000;
}

void FakeToolBus::setRawFrames(bool on)
{
    std::lock_guard lock(m_mutex);
    m_rawFrames = on;
}

std::vector<BusElement> FakeToolBus::elements() const
{
    std::lock_guard lock(m_mutex);
    return m_elements;
}

std::vector<BusElement> FakeToolBus::programElements() const
{
    std::vector<BusElement> found;
    // The elements are copied once under the lock, and filtering runs on the copy.
    for (const BusElement& element : elements())
        if (element.fromProgram)
            found.push_back(element);
    return found;
}

QStringList FakeToolBus::trace() const
{
    QStringList lines;
    for (const BusElement& element : elements())
        lines << (element.fromProgram ? QStringLiteral("pc: ") : QStringLiteral("bus: ")) + element.describe();
    return lines;
}

QList<QByteArray> FakeToolBus::polledNodes() const
{
    QList<QByteArray> nodes;
    for (const BusElement& element : elements())
        if (element.fromProgram && element.kind == BusElement::Poll)
            nodes << element.node;
    return nodes;
}

QByteArray FakeToolBus::programBytes() const
{
    std::lock_guard lock(m_mutex);
    return QByteArray(m_programBytes.constData(), m_programBytes.size()); // a copy, as in transmit()
}

void FakeToolBus::clear()
{
    std::lock_guard lock(m_mutex);
    // Nodes, outboxes, queued bytes and any exchange in progress are left as they are.
    m_elements.clear();
    m_programBytes.clear();
    m_busyUs = 0;
}

qint64 FakeToolBus::busyUs() const
{
    std::lock_guard lock(m_mutex);
    // The sum of byte times for every byte released on the line, both sides, since the last
    // clear().
    return m_busyUs;
}

} // namespace testsupport
