#include "boxserver/ClientTableModel.h"

#include "comm/UvrTcpServer.h"
#include "comm/UvrTcpSocket.h"

namespace boxserver {

ClientTableModel::ClientTableModel(UvrTcpServer* server, QObject* parent)
    : QAbstractTableModel(parent)
    , server(server)
{
    connect(server, &UvrTcpServer::clientsChanged, this, &ClientTableModel::refill);
    refill();
}

int ClientTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows.size());
}

int ClientTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ClientTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rows.size())
        return {};
    const ClientRow& row = rows[index.row()];
    return index.column() == 0 ? row.address : row.application;
}

QVariant ClientTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == 0)
        return tr("Address");
    if (section == 1)
        return tr("Application");
    return {};
}

void ClientTableModel::refill()
{
    beginResetModel();
    rows.clear();
    for (UvrTcpSocket* socket : server->clients()) {
        rows.append({socket->socketDescriptor(),
                     QStringLiteral("%1 [%2]").arg(socket->peerAddressText()).arg(socket->peerPort()),
                     QString::fromStdString(socket->peerNodeName())});
        watchFirstControlFrame(socket);
    }
    endResetModel();
}

// The name comes with the first control frame: one update per socket.
void ClientTableModel::watchFirstControlFrame(UvrTcpSocket* socket)
{
    static constexpr char watchedProperty[] = "boxserverNameWatched";
    if (socket->property(watchedProperty).toBool())
        return;
    socket->setProperty(watchedProperty, true);
    connect(socket, &UvrTcpSocket::receivedMessage, this, [this, socket] { updateApplication(socket); },
            Qt::SingleShotConnection);
}

void ClientTableModel::updateApplication(UvrTcpSocket* socket)
{
    const qintptr descriptor = socket->socketDescriptor();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].descriptor != descriptor)
            continue;
        rows[i].application = QString::fromStdString(socket->peerNodeName());
        const QModelIndex cell = index(int(i), 1);
        emit dataChanged(cell, cell, {Qt::DisplayRole});
        return;
    }
}

} // namespace boxserver
