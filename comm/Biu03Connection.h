#pragma once

#include "base/ThreadHandOver.h"
#include "comm/BiuDevices.h"
#include "comm/BiuFrame.h"
#include "comm/CounterEvent.h"
#include "comm/LinkClock.h"
#include "comm/QMixContext.h"
#include "comm/RawSampleSink.h"
#include "comm/SerialPort.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The link to the receiver box: a thread that owns the serial line, tunnels
// tool-bus messages through the interface block, polls the depth counter,
// drives the pressure sampler and passes every other frame on as onPacket.
//
// start, stop, toggleMode, devices, setSampleSink and setModeGate belong to
// the GUI thread; queueFrame and send may be called from any thread. Signals
// are emitted in the GUI thread: the link thread hands them over.
class Biu03Connection : public QThread, public QMixDeviceHandler {
    Q_OBJECT
public:
    enum ModeFlag : uint8_t {
        PulseTestMode = 0x01,
        SamplingMode = 0x02,
        SetUpRequested = 0x04,
    };
    static constexpr size_t maxQueuedFrames = 128;

    using PortFactory = std::function<std::unique_ptr<SerialPort>(const SerialPortSettings&)>;
    // Asked before sampling or the pulse test is switched on; false refuses.
    using ModeGate = std::function<bool()>;

    // The clock and the port factory are for tests; by default the steady
    // clock and createSerialPort.
    explicit Biu03Connection(QObject* parent = nullptr, std::shared_ptr<const LinkClock> clock = {},
                             const PortFactory& portFactory = {});
    ~Biu03Connection() override;

    // Opens the port of that name in a new run; the thread must not be running.
    void start(const QString& portName);
    // Ends the run and waits for it. The run first returns the box to its
    // default line speed; blocked I/O is cancelled when that takes longer
    // than one write time-out.
    void stop();

    // Queues a frame for the line; false (dropped) while no run has the port
    // open. Frames still queued when a run ends are dropped with it: what was
    // meant for one connection never goes out at the next. A full queue drops
    // its oldest frame.
    bool queueFrame(std::string frame);
    bool send(const QMixMessage& message) override;

    // False, and nothing sent, while no run has the port open (or for a
    // parameter the display has no code for).
    bool sendDisplayText(std::string_view text);
    bool sendDisplayValue(int parameterId, double value);

    enum class CounterLoad {
        Queued,
        NotConnected, // no run has the port open
        UnitSilent,   // the unit does not answer: nothing would confirm the load
        TooLarge,     // beyond iccCounterLimit()
    };
    // Queues a load of the counter into the depth-logging unit. Every frame
    // that loads the unit, whoever queued it, is followed by the link's
    // counter protocol (counterEvent) once written.
    CounterLoad setIccCounter(uint32_t counter);
    // The largest counter the unit takes, by its version in devices().
    uint32_t iccCounterLimit() const;
    bool setIccInverse(bool inverse);

    // Switches pressure sampling (SamplingMode) or the pulse test
    // (PulseTestMode) on or off; true when the mode is now on. The two
    // exclude each other, and neither runs without the interface block or
    // against the mode gate.
    bool toggleMode(uint8_t mode);
    uint8_t modeFlags() const { return m_modeFlags.load(); }

    // Units that answered the identity request (the bus scan fills it).
    BiuDeviceMap& devices() { return m_devices; }
    const BiuDeviceMap& devices() const { return m_devices; }
    QString portName() const { return m_portName; }
    bool binaryMode() const { return m_binaryMode.load(); }

    // Where live pressure samples go; set while the thread is not running.
    void setSampleSink(RawSampleSink sink);
    void setModeGate(ModeGate gate) { m_modeGate = std::move(gate); }

signals:
    void onPacket(ZezozeMessage msg);
    // Every report of the counter, as it comes.
    void onIccData(uint counter);
    // What the counter protocol made of the reports, the polls and the loads;
    // each answer's events come before its onIccData.
    void counterEvent(CounterEvent event);
    // True with the port name when a run starts; false when it ends, with an
    // empty reason after stop(), or why the port could not be opened or was lost.
    void stateChanged(bool state, QString reason);
    // Sampling or the pulse test may have been switched (GUI thread).
    void modeFlagsChanged();

protected:
    void run() override;

private:
    class Impl;

    void emitState(bool state, const QString& reason);

    BiuDeviceMap m_devices;
    std::atomic<bool> m_binaryMode{false};
    std::unique_ptr<Impl> m_impl;
    std::atomic<uint8_t> m_modeFlags{0};
    ModeGate m_modeGate;
    QString m_portName;
    // Released by a run as it ends and acquired by start(): the port passes
    // from one run's thread to the next through it. (QThread hands over by
    // its own locks, which ThreadSanitizer cannot see.)
    std::atomic<bool> m_runEnded{true};
    ThreadHandOver m_handOver{this};
};
