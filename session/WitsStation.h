#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// One receiving station of WITS packets on a connected descriptor, the
// server's or the TCP client's. A receiver that only listens may close its
// own sending side at once (a netcat with nothing to say does) and still read
// all we send; Qt's sockets take that end for the end of the connection, so a
// station is served here on the descriptor itself. Its end of sending is told,
// and the station is kept until a packet to it fails. What it sends is read
// and dropped. Bytes go to the connection as they are written, never in a
// wait: what it does not take yet is kept for it.
class WitsStation : public QObject {
    Q_OBJECT
public:
    // Takes the descriptor, which it closes when deleted.
    WitsStation(qintptr descriptor, QObject* parent);
    ~WitsStation() override;

    // The peer's address as the operator knows it (a.b.c.d for IPv4 on a dual-stack socket).
    const QString& address() const { return m_address; }
    // Bytes written but not yet taken by the connection.
    qint64 bytesToWrite() const { return m_unsent.size(); }
    // Bytes the station sent that are still unread.
    qint64 bytesAvailable() const;
    // The station will send nothing more: it closed its side, or the whole connection.
    bool finishedSending() const { return m_finishedSending; }

    // Queues the bytes and passes on what the connection takes now; false when
    // the connection has failed (failed() was emitted).
    bool write(const QByteArray& bytes);
    // Closes at once; nothing more is sent.
    void abort();

signals:
    void finished();
    // The connection failed or was reset; why, and how many bytes it had not taken.
    void failed(const QString& reason);

private:
    void readAndDrop();
    void sendUnsent();
    void fail(int error);

    int m_fd = -1;
    QString m_address;
    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_writer = nullptr;
    QByteArray m_unsent;
    qint64 m_unlogged = 0;   // the bytes of the write under way, at the end of m_unsent
    bool m_finishedSending = false;
};
