/*
 * Keeps one table row per client socket of a UvrTcpServer. The rows are filled from the server's
 * list at construction and then kept in step with its clientAdded and clientRemoved signals by
 * single-row inserts and removals. Each row holds its socket pointer only as a key, which rowIndex
 * matches by a linear search. The address text is fixed when the row is made. The application name
 * is read again once, on the first receivedMessage from each socket, and is announced with
 * dataChanged on column 1 alone.
 */
#include "boxserver/ClientTableModel.h"

#include "comm/UvrTcpServer.h"
#include "comm/UvrTcpSocket.h"

namespace boxserver {

ClientTableModel::ClientTableModel(UvrTcpServer* server, QObject* parent)
    : QAbstractTableModel(parent)
    , server(server)
{
    connect(server, &UvrTcpServer::clientAdded, this, &ClientTableModel::addClient);
    connect(server, &UvrTcpServer::clientRemoved, this, &ClientTableModel::removeClient);
    refill();
}

int ClientTableModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(rows.size());
}

int ClientTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ClientTableModel::data(const QModelIndex& index, int role) const
{
    // The tool tip shows a cell too narrow for its text whole.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() || index.row() >= rows.size())
        return {};
    // Row bounds are checked above. Any column other than 0 shows the application, and columnCount
    // limits the columns to two.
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

ClientTableModel::ClientRow ClientTableModel::rowOf(UvrTcpSocket* socket)
{
    return {socket, QStringLiteral("%1 [%2]").arg(socket->peerAddressText()).arg(socket->peerPort()),
            QString::fromStdString(socket->peerNodeName())};
}

void ClientTableModel::refill()
{
    beginResetModel();
    rows.clear();
    for (UvrTcpSocket* socket : server->clients()) {
        rows.append(rowOf(socket));
        // Sockets already connected when the model is filled get the same one-shot watch as new
        // ones.
        watchFirstControlFrame(socket);
    }
    endResetModel();
}

void ClientTableModel::addClient(UvrTcpSocket* socket)
{
    const int row = int(rows.size());
    beginInsertRows({}, row, row);
    rows.append(rowOf(socket));
    endInsertRows();
    watchFirstControlFrame(socket);
}

void ClientTableModel::removeClient(UvrTcpSocket* socket)
{
    // A socket that was never added, or was already removed, leaves the rows unchanged.
    const qsizetype row = rowIndex(socket);
    if (row < 0)
        return;
    beginRemoveRows({}, int(row), int(row));
    rows.remove(row);
    endRemoveRows();
}

qsizetype ClientTableModel::rowIndex(const UvrTcpSocket* socket) const
{
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].socket == socket)
            return i;
    return -1;
}

// The name comes with the first control frame: one update per socket.
void ClientTableModel::watchFirstControlFrame(UvrTcpSocket* socket)
{
    // The lambda keeps the socket only as a key. updateApplication looks it up again, so a socket
    // removed before its first message changes nothing.
    connect(socket, &UvrTcpSocket::receivedMessage, this, [this, socket] { updateApplication(socket); },
            Qt::SingleShotConnection);
}

void ClientTableModel::updateApplication(UvrTcpSocket* socket)
{
    const qsizetype row = rowIndex(socket);
    if (row < 0)
        return;
    rows[row].application = QString::fromStdString(socket->peerNodeName());
    const QModelIndex cell = index(int(row), 1);
    // Only the application cell is announced, since the address never changes after the row is
    // made.
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

} // namespace boxserver
