#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>

// The WITS output's own log: every transport step, state change and error,
// with the local time it happened. Holds at most 301 rows: the 302nd drops
// the oldest 150. GUI thread only.
class WitsLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Kind : int { Info = 0, Event = 1, Error = 2 };

    struct Row {
        QString text;
        qint64 msecsSinceEpoch = 0; // shown as local time
        int kind = Info;
    };

    using QAbstractTableModel::QAbstractTableModel;

    void append(int kind, const QString& text);
    const QList<Row>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<Row> m_rows;
};
