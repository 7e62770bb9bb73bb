#pragma once

#include <QColor>
#include <QTableView>

#include <vector>

class SessionViewItemModel;
struct VarValue;

// The session's message log: errors and notices stamped with the time of day,
// and the values of each decoded batch as it arrives. Follows the newest row
// unless the operator has scrolled up.
class SessionView : public QTableView {
    Q_OBJECT
public:
    explicit SessionView(QWidget* parent = nullptr);
    ~SessionView() override;

    void addError(const QString& text);
    void addInfo(const QString& text);
    void addText(const QString& text);
    void addErrorText(const QString& text);
    void addMessage(const QString& text, const QColor& color, bool withTime);
    void addDecodedValues(const std::vector<VarValue>& values, unsigned quality, bool complete);

    // Asks for a file name and writes the log as text.
    void saveToFile();
    // Writes the log; false with the reason when the file cannot be written.
    bool writeTo(const QString& fileName, QString* error) const;
    // The log as text: a text line whole, a decoded value as name, value and
    // quality separated by tabs.
    QStringList logLines() const;

    SessionViewItemModel* itemModel() const { return m_model; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool atBottom() const;
    void followIfAt(bool wasAtBottom);

    SessionViewItemModel* m_model;
    bool m_followPending = false;
};
