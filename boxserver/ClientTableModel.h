#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class UvrTcpServer;
class UvrTcpSocket;

namespace boxserver {

// The clients of the bus server: address and port, and the node name the
// client gives in its first control frame. Each client that comes or goes is
// one row inserted or removed, so that a crowd of connections costs no more
// than each of its rows.
class ClientTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ClientTableModel(UvrTcpServer* server, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The server's clients, in its order.
    void refill();

private:
    struct ClientRow {
        const UvrTcpSocket* socket = nullptr;
        QString address;
        QString application;
    };

    static ClientRow rowOf(UvrTcpSocket* socket);
    void addClient(UvrTcpSocket* socket);
    void removeClient(UvrTcpSocket* socket);
    qsizetype rowIndex(const UvrTcpSocket* socket) const;

    void watchFirstControlFrame(UvrTcpSocket* socket);
    void updateApplication(UvrTcpSocket* socket);

    UvrTcpServer* server;
    QList<ClientRow> rows;
};

} // namespace boxserver
