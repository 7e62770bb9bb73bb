#pragma once

#include "boxserver/QBusNodeTable.h"
#include "boxserver/QBusSettings.h"
#include "comm/LinkClock.h"
#include "comm/QMixFrame.h"
#include "comm/SerialPort.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

class QObject;
class QString;

namespace boxserver {

// The programming box's side of the tool bus: it finds and opens the box,
// runs the bus's half-duplex link protocol byte by byte as master (polling
// the nodes) or as slave node "01", and carries QMix frames both ways.
// The line hears itself: every write is followed by reading back its echo.
// Results leave as events posted to the receiver (ServerEvent, QMixMessageEvent).
//
// One worker thread calls step() and owns the port, the parser, the node
// table and the state; send(), cancel(), setBinaryMode() and the readers
// marked so may be called from any thread.
class QBusMaster {
public:
    enum State : int { Idle = 0, RxPacket = 1, WaitTxAck = 2, WaitRxEnd = 3, WaitPollAnswer = 4 };

    static constexpr std::size_t maxQueuedFrames = 32;
    static constexpr std::uint32_t lineBaudRate = 9600;

    // A null port means the system's serial port; a null clock the steady clock.
    QBusMaster(QObject* receiver, const QBusSettings& settings, std::unique_ptr<SerialPort> port = nullptr,
               std::shared_ptr<const LinkClock> clock = nullptr);
    ~QBusMaster();
    QBusMaster(const QBusMaster&) = delete;
    QBusMaster& operator=(const QBusMaster&) = delete;

    // One turn; the milliseconds to sleep before the next (0: none).
    int step();

    // Any thread. Queues a message for the bus; false for an address shorter
    // than 12 characters, an empty text, or a destination number that is
    // neither two digits nor a broadcast. A full queue drops its oldest frame.
    bool send(const QMixMessage& message);
    // Any thread: ends a waiting read or write at once.
    void cancel();
    // Any thread: the vr_binmode switch. On, frames go out without DLE
    // stuffing and received texts are read raw.
    void setBinaryMode(bool on) { binary.store(on); }
    bool binaryMode() const { return binary.load(); }
    std::uint32_t baudRate() const { return lineBaudRate; }
    // Any thread.
    std::size_t queuedFrames() const;

    const QBusSettings& settings() const { return config; }
    State state() const { return current; }
    const QBusNodeTable& nodeTable() const { return nodes; }

private:
    struct QueuedFrame {
        std::uint64_t id = 0;
        std::string bytes;
    };

    int openOrSearch();
    std::string findBox() const;
    bool openPort(const std::string& name);
    int closeLostLine();
    QString portProblem() const;

    void writeBytes(std::string_view bytes);
    bool isOwedEcho(std::uint8_t byte);
    void handleByte(std::uint8_t byte);
    void handleSlaveByte(std::uint8_t byte);
    void handleTxAnswer(std::uint8_t byte);
    void handleReceivedEnd(std::uint8_t byte);
    bool startsLinkRequest(std::uint8_t byte);
    void endReception();
    void handlePollAnswer(std::uint8_t byte);
    void onDeadline();
    void pollOrTransmit();
    void writeLinkRequest(BusNode node, char direction);
    void transmitHead(const QueuedFrame& head);
    void startReceiving();
    void deliverReceived();
    void setLinkState(bool up);

    void goIdle();
    void enterState(State state, int deadlineMs);
    bool deadlinePassed() const;
    void limitReadWait();
    void post(int code, const QString& text) const;

    std::optional<QueuedFrame> queueHead() const;
    // Removes the head only while it is the frame of that id: a frame that
    // newer ones pushed out of a full queue takes no other with it.
    void dropQueueHead(std::uint64_t id);
    void clearQueue();

    QObject* receiver;
    const QBusSettings config;
    std::unique_ptr<SerialPort> port;
    std::shared_ptr<const LinkClock> clock;

    mutable std::mutex queueMutex;
    std::deque<QueuedFrame> queue;     // under queueMutex
    std::uint64_t nextFrameId = 1;     // under queueMutex
    std::atomic<bool> binary{false};

    State current = Idle;
    std::int64_t deadlineNs = 0;
    QMixFrameParser parser;
    QBusNodeTable nodes;
    std::string echoOwed;              // written bytes whose echo has not come yet
    std::uint32_t slaveWindow = 0;
    bool linkUp = false;
    bool broadcastReceived = false;
    bool receivedAcknowledged = false; // the frame being received was answered with ACK
    BusNode currentNode = busNode("20");
    char direction = '<';
    std::uint64_t inFlightId = 0;      // the frame last selected or written
};

} // namespace boxserver
