#pragma once

// The tool bus behind a programming box, on the far end of a pseudo-terminal:
// the box's one-wire line. Every byte the program writes is put on the line at
// the line speed (the speed the program set, ptyLineSpeed) and comes back as
// its echo; the nodes hear it and answer on the same line, one byte time after
// another. The fake plays scripted nodes for a program that is bus master, or
// a foreign master that the test drives for a program that is a slave. A node
// keeps a frame it sends until it hears ACK for it, as a real one does, and
// sends it again at a later poll; on cue its frame meets noise on the line or
// its EOT is lost or garbled. Every element on the line is recorded with its
// time, and the line can be hung up.

#include "comm/LinkClock.h"
#include "comm/QMixFrame.h"
#include "comm/QMixMessage.h"
#include "tests/support/PtyPair.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace testsupport {

// One element on the line.
struct BusElement {
    enum Kind { Poll, Select, Frame, Eot, Enq, Ack, Nak, WakeUp1, WakeUp2, Other };

    Kind kind = Other;
    bool fromProgram = false;   // written by the program under test, else by the fake
    QByteArray bytes;
    QByteArray node;            // Poll and Select: the two node characters
    QMixMessage frame;          // Frame: address and text as parsed
    int frameError = 0;         // Frame: the parser's error code
    qint64 startUs = 0;         // its first byte went on the line
    qint64 endUs = 0;           // its last byte left the line

    // "poll 28", "select 2#", "frame", "EOT", "ENQ", "ACK", "NAK", "wake-up 1", "wake-up 2", "other 7f"
    QString describe() const;
};

class FakeToolBus {
public:
    // What a node answers to a request it took; its answers go out at its next poll.
    using Tool = std::function<std::vector<QMixMessage>(const QMixMessage& request)>;
    enum class Answer { Ack, Nak, Eot, Silence };

    FakeToolBus();
    ~FakeToolBus();
    FakeToolBus(const FakeToolBus&) = delete;
    FakeToolBus& operator=(const FakeToolBus&) = delete;

    bool isValid() const { return m_line.isValid(); }
    QString portPath() const { return m_line.portPath(); }

    // Nodes, for a program that is master. A node answers its polls and selects.
    void addNode(const QByteArray& id, Tool tool = {});
    void setNodeAnswering(const QByteArray& id, bool answering);
    // Every polled or selected node answers, as an added node without a tool.
    void setAnswerEveryNode(bool on);
    // The answer to a select (default ACK) and to the ENQ after a frame (default ACK).
    void setSelectAnswer(const QByteArray& id, Answer answer);
    void setFrameAnswer(const QByteArray& id, Answer answer);
    // Sent, followed by ENQ, at the node's next poll, and at every poll after
    // until the program answers it with ACK.
    void queueFrame(const QByteArray& id, const QMixMessage& message);
    void queueRawFrame(const QByteArray& id, const QByteArray& bytes);
    // The node's next frame reaches the line with its last check digit changed.
    void flawNextFrame(const QByteArray& id);
    // After the program's answer to its next frame the node sends these bytes
    // instead of EOT: none for an EOT lost on the line, another byte for one garbled.
    void endNextFrameWith(const QByteArray& id, const QByteArray& ending);
    // The frames the node took: acknowledged and ended by EOT (or broadcast).
    std::vector<QMixMessage> delivered(const QByteArray& id) const;

    // A foreign master, for a program that is slave: the bytes go on the line
    // in turn. A frame the program sends and ends with ENQ gets this answer
    // (default ACK).
    void transmit(const QByteArray& bytes);
    void setMasterFrameAnswer(Answer answer);
    static QByteArray pollBytes(const QByteArray& node);
    static QByteArray selectBytes(const QByteArray& node);

    // Off: the line does not hear itself (default on).
    void setEcho(bool on);
    // Every byte the line carries, echo and answers alike, reaches the program
    // this long after it left the line, in order, as through an adapter on a
    // loaded machine; the quiet-line clock runs meanwhile.
    void setReceiveLatency(int ms);
    // Frames of the program read raw (its binary mode).
    void setRawFrames(bool on);
    // The far end goes away for good, as a pulled adapter.
    void hangUp();

    std::vector<BusElement> elements() const;
    std::vector<BusElement> programElements() const;
    // Every element described, "pc: " before the program's and "bus: " before the fake's.
    QStringList trace() const;
    // The nodes the program polled, in order.
    QList<QByteArray> polledNodes() const;
    QByteArray programBytes() const;
    void clear();
    // The time the line has carried bytes, µs.
    qint64 busyUs() const;
    qint64 nowUs() const;
    // A clock for the program's timing rules that stands still while bytes are
    // on their way over the line, in either direction, and so while a node owes
    // its answer: however long a loaded machine keeps this thread or the
    // program's from running, a time-out passes only while the line is quiet.
    std::shared_ptr<const LinkClock> quietLineClock() const { return m_clock; }

private:
    class QuietLineClock;

    struct Node {
        bool answering = true;
        Answer selectAnswer = Answer::Ack;
        Answer frameAnswer = Answer::Ack;
        Tool tool;
        std::deque<QByteArray> outbox;   // the front leaves when the program acknowledges it
        std::vector<QMixMessage> delivered;
        bool flawNext = false;
        std::optional<QByteArray> nextEnding;
    };

    // Reads one side's bytes into elements.
    struct ElementReader {
        bool raw = false;
        QByteArray partial;
        qint64 startUs = 0;
        bool inFrame = false;
        QMixFrameParser parser;
        void feed(char byte, qint64 startUs, qint64 endUs, bool fromProgram, std::vector<BusElement>& out);

    private:
        void emitPartial(BusElement::Kind kind, qint64 endUs, bool fromProgram, std::vector<BusElement>& out);
    };

    struct LineByte {
        char byte;
        bool fromProgram;
        qint64 readyUs;
    };

    void serve();
    void takeProgramBytes();
    bool sendNextByte();
    void toProgram(char byte);
    void passLateBytes();
    void waitForWork();
    qint64 byteTimeUs() const;
    void onElement(const BusElement& element);
    void onProgramElement(const BusElement& element);
    void answer(Answer answer);
    void sendLine(const QByteArray& bytes);
    Node* nodeFor(const QByteArray& id);
    void deliverReceived();

    PtyPair m_line;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    std::shared_ptr<const LinkClock> m_clock;

    // Held by the line thread while bytes are in its hands, out of the pty and not
    // yet in m_pending or the other way; m_pending changes only under it.
    mutable std::mutex m_lineMutex;

    // Line thread only.
    std::deque<std::pair<char, qint64>> m_late; // bytes for the program and when they reach it, µs
    std::deque<LineByte> m_pending;
    qint64 m_lineFreeUs = 0;
    ElementReader m_programReader;
    ElementReader m_busReader;

    mutable std::mutex m_mutex;   // everything below
    std::map<QByteArray, Node> m_nodes;
    bool m_answerEveryNode = false;
    bool m_echo = true;
    qint64 m_latencyUs = 0;
    bool m_rawFrames = false;
    Answer m_masterFrameAnswer = Answer::Ack;
    QByteArray m_toTransmit;
    std::vector<BusElement> m_elements;
    QByteArray m_programBytes;
    qint64 m_busyUs = 0;
    // The exchange in progress.
    QByteArray m_receivingNode;          // selected (or broadcast) and taking a frame
    std::optional<QMixMessage> m_receivedFrame;
    bool m_receivedAccepted = false;
    QByteArray m_sendingNode;            // sent a frame and waits for ACK or NAK
    bool m_pollAsMaster = false;         // the foreign master polled; the program may answer with a frame
    bool m_programFramePending = false;  // slave program sent a frame, its ENQ comes next
};

} // namespace testsupport
