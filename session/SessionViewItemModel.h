#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <vector>

struct VarValue;

// The rows of the session log: text lines and the values of decoded batches.
// A batch still being collected keeps one block of rows, rewritten in place
// while its length stays the same.
class SessionViewItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int maxRows = 5000;
    static constexpr int trimRows = 2500;

    explicit SessionViewItemModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Appends one text row; past maxRows the oldest trimRows rows go at once.
    void appendText(const QString& text, const QColor& color);
    void setDecodedValues(const std::vector<VarValue>& values, unsigned quality, bool complete);

    const QFont& decodedFont() const { return m_font; }

private:
    enum Kind { Decoded = 0, Text = 1 };
    struct Row {
        int kind = Text;
        QString text;
        QString value;
        int quality = 0;
        QColor color;
    };

    void trimFront(int count);
    bool hasPending() const { return m_pendingFirst != m_pendingLast; }
    void clearPending() { m_pendingFirst = m_pendingLast = 0; }

    QFont m_font;
    int m_pendingFirst = 0;
    int m_pendingLast = 0;
    QColor m_nameColor = Qt::green;
    QColor m_qualityColor = Qt::lightGray;
    QList<Row> m_rows;
};
