#pragma once

#include "comm/QMixMessage.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QDateTime>
#include <QList>

#include <string_view>

// The tool terminal's log: every message the hub sends or receives and every
// transport error, one coloured, time-stamped row each. It follows the hub
// by itself from its construction on; the oldest half goes once 300 rows are held.
class QMixTerminalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int maxRows = 300;
    static constexpr int rowsDropped = 150;

    explicit QMixTerminalModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void clear();

    // Row colours on the process's theme.
    static QColor sentColor();
    static QColor receivedColor();
    static QColor errorColor();

    void addReceived(const QMixMessage& message);
    void addSent(const QMixMessage& message);
    void addError(const QString& text);

private:
    struct Row {
        QDateTime time;
        QByteArray header;
        QByteArray message;
        QColor color;
    };

    void append(QByteArray header, QByteArray message, QColor color);

    QList<Row> rows;
};

// A received text as the log shows it: unchanged when empty or all printable,
// else its first 32 bytes with dots for the others and padding, then its length.
QByteArray qmixTerminalText(std::string_view text);
