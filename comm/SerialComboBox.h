#pragma once

#include "comm/SerialPortEnumerator.h"

#include <QWidget>

#include <functional>
#include <vector>

class QComboBox;
class QToolButton;

// Picks a serial port from the system's list; each item's data (Qt::UserRole)
// is the port name. A refresh button lists the ports again.
class SerialComboBox : public QWidget {
    Q_OBJECT
public:
    explicit SerialComboBox(QWidget* parent = nullptr);

    QString currentPort() const;
    // The index of the port of that name, in any letter case; -1 when it is not listed.
    int findPort(const QString& name) const;
    // Selects the port of that name, in any letter case; the first port when none matches.
    void setCurrentPort(const QString& name);
    void setShowDescription(bool show);
    // Lists the port of that name even while the system does not (a
    // pseudo-terminal, an adapter unplugged for now), so that a configured
    // port is shown and kept instead of silently replaced.
    void keepPort(const QString& name);

    // Where the ports come from; tests put a fake system here.
    static std::function<std::vector<SerialPortInfo>()> listPorts;

public slots:
    void refresh();

private:
    void addUnlistedPort(const QString& name);

    bool m_showDescription = true;
    QString m_keptPort;
    QComboBox* m_combo;
    QToolButton* m_refreshButton;
};
