/*
 * Keeps the tool terminal's log rows and presents them as a three-column table of time, header and
 * message. The constructor connects the hub's received, transmitted and error signals to the add
 * methods, which all go through append to trim and time-stamp rows. Received texts pass through
 * qmixTerminalText first; sent texts are shown as they are.
 */
#include "comm/QMixTerminalModel.h"

#include "base/Theme.h"
#include "comm/QMixContext.h"

#include <algorithm>

namespace {

constexpr qsizetype dumpWidth = 32;

bool isPrintable(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Bytes 0x20 to 0x7F count as printable; any other byte turns the whole text into a dump.
    return byte >= 0x20 && byte <= 0x7F;
}

QColor themed(QRgb dark, QRgb light)
{
    // The theme is read on each call, so new rows get the current colours while stored rows keep
    // theirs.
    return QColor(isDarkTheme().dark ? dark : light);
}

} // namespace

QByteArray qmixTerminalText(std::string_view text)
{
    if (std::all_of(text.begin(), text.end(), isPrintable))
        return QByteArray(text.data(), qsizetype(text.size()));
    QByteArray dump(dumpWidth, '.');
    // Example: the text 'A', 0x01, 'B' gives 'A.B' plus 29 more dots, then ' [3 bytes]'; bytes
    // past the 32nd count only in the length.
    for (qsizetype i = 0; i < std::min(dumpWidth, qsizetype(text.size())); ++i)
        if (isPrintable(text[size_t(i)]))
            dump[i] = text[size_t(i)];
    return dump + " [" + QByteArray::number(qsizetype(text.size())) + " bytes]";
}

QMixTerminalModel::QMixTerminalModel(QObject* parent) : QAbstractTableModel(parent)
{
    QMixContext* hub = QMixContext::instance();
    // Without a hub the model connects to nothing and stays empty.
    if (!hub)
        return;
    connect(hub, &QMixContext::received, this, &QMixTerminalModel::addReceived);
    connect(hub, &QMixContext::transmitted, this, &QMixTerminalModel::addSent);
    connect(hub, &QMixContext::error, this, &QMixTerminalModel::addError);
}

QColor QMixTerminalModel::sentColor()
{
    return themed(0x66BB6A, 0x2E7D32);
}

QColor QMixTerminalModel::receivedColor()
{
    return themed(0x42A5F5, 0x1976D2);
}

QColor QMixTerminalModel::errorColor()
{
    return themed(0xEF5350, 0xC62828);
}

int QMixTerminalModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: valid parents have no children.
    return parent.isValid() ? 0 : int(rows.size());
}

int QMixTerminalModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant QMixTerminalModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return {};
    const Row& row = rows[index.row()];
    if (role == Qt::ForegroundRole)
        return row.color;
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case 0: return row.time.toString(QStringLiteral("hh:mm:ss"));
    case 1: return row.header;
    case 2: return row.message;
    default: return {};
    }
}

QVariant QMixTerminalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0: return tr("Time");
    case 1: return tr("Header");
    case 2: return tr("Message");
    default: return {};
    }
}

void QMixTerminalModel::clear()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

void QMixTerminalModel::addReceived(const QMixMessage& message)
{
    append(QByteArray::fromStdString(message.address), qmixTerminalText(message.text), receivedColor());
}

void QMixTerminalModel::addSent(const QMixMessage& message)
{
    append(QByteArray::fromStdString(message.address), QByteArray::fromStdString(message.text), sentColor());
}

void QMixTerminalModel::addError(const QString& text)
{
    append("ERROR", text.toLocal8Bit(), errorColor());
}

void QMixTerminalModel::append(QByteArray header, QByteArray message, QColor color)
{
    // Example: at 300 rows the oldest 150 go, and the new row makes 151.
    if (rows.size() >= maxRows) {
        beginRemoveRows({}, 0, rowsDropped - 1);
        rows.remove(0, rowsDropped);
        endRemoveRows();
    }
    const int row = int(rows.size());
    beginInsertRows({}, row, row);
    // The time stamp is the time of appending.
    rows.append({QDateTime::currentDateTime(), std::move(header), std::move(message), color});
    endInsertRows();
}
