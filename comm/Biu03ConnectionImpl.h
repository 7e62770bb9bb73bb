#pragma once

#include "comm/Biu03Connection.h"
#include "comm/BiuFrameParser.h"
#include "comm/DepthCounterProtocol.h"
#include "comm/PsbSampler.h"
#include "comm/QMixFrame.h"
#include "comm/SerialPort.h"

#include <deque>
#include <mutex>
#include <optional>

// The protocol state of a link run; everything but the queue, the requested
// load, portOpen and counterSilent (under queueMutex) belongs to the link
// thread.
class Biu03Connection::Impl {
public:
    Impl(Biu03Connection* owner, std::shared_ptr<const LinkClock> clock, std::unique_ptr<SerialPort> linePort);

    bool queueFrame(std::string frame);
    // Refused while the port is closed or the unit does not answer.
    CounterLoad queueLoad(std::string frame);

    bool openPort(const QString& portName);
    QString portError() const;
    void beginRun();
    void pass();
    void endRun();
    void dropToolBus();
    // The line went away during the run: it ends, and the queue refuses frames until a new open.
    bool lineLost() const { return m_port->lineLost(); }

    void setSampleSink(RawSampleSink sink) { m_sampler.setSampleSink(std::move(sink)); }
    // From another thread: ends a blocked read or write at once, and every later wait of this run.
    void cancelPortIo() { m_port->cancel(); }

private:
    void readStep();
    void writeStep(bool active);
    bool writeFrame(const void* data, size_t size);
    std::optional<std::string> takeQueuedFrame();
    void setPortOpen(bool open);
    void takeRequestedLoad();
    bool writeWaitingLoad();
    void checkCounterSilence();
    void emitCounterEvent(const CounterEvent& event);
    void dispatch(const ZezozeMessage& frame);
    void dispatchTunnel(const ZezozeMessage& frame);
    bool dispatchCounter(const ZezozeMessage& frame);
    int64_t now() const { return m_clock->nanoseconds(); }

    Biu03Connection* m_owner;
    std::shared_ptr<const LinkClock> m_clock;
    std::unique_ptr<SerialPort> m_port;
    DepthCounterProtocol m_counter;
    std::string m_loadFrame; // the load the counter protocol holds back
    BiuFrameParser m_parser;
    int64_t m_lastByteAt = 0; // when the line last brought a byte
    QMixFrameParser m_qmixParser;
    std::mutex m_queueMutex;
    std::deque<std::string> m_queue;
    // The operator's latest load, on its way to the link thread.
    std::optional<std::string> m_requestedLoad;
    bool m_portOpen = false; // a run has the port open: frames may be queued
    bool m_counterSilent = false; // loads are refused: nothing would confirm them
    bool m_qmixLinkUp = false;
    PsbSampler m_sampler;
    bool m_awaitingReply = false;
};
