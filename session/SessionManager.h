#pragma once

#include <QObject>

#include <memory>

class AbstractLogger;
class Biu03Connection;
class DecoderClock;
class PressureDecoder;
class QBusNetwork;

// The live side of the main program: the receiver-box link, the bus network
// and the pressure decoder, sharing one logger. One per process, created by
// the first opening of a project file. GUI thread only.
class SessionManager : public QObject {
    Q_OBJECT
public:
    // The decoder clock is for tests; by default the decoder's monotonic clock.
    explicit SessionManager(std::shared_ptr<AbstractLogger> logger, QObject* parent = nullptr,
                            std::shared_ptr<const DecoderClock> decoderClock = {});
    ~SessionManager() override;

    static void create(std::shared_ptr<AbstractLogger> logger);
    static void destroy();
    // Null until create().
    static SessionManager* instance();

    Biu03Connection* biuConnection() const { return m_link.get(); }
    QBusNetwork* qbusNetwork() const { return m_bus.get(); }
    PressureDecoder* pressureDecoder() const { return m_decoder.get(); }

    // Another project file has been opened: the decoder rereads its per-well settings.
    void reloadSettings();

private:
    void applyStoredBusSettings();

    std::shared_ptr<AbstractLogger> m_logger;
    std::unique_ptr<Biu03Connection> m_link;
    std::unique_ptr<QBusNetwork> m_bus;
    std::unique_ptr<PressureDecoder> m_decoder;
};
