/*
 * A widget that pairs a combo box with a refresh button for choosing a serial port. Each item
 * shows either the bare name or "name (description)" with an icon, while its data is always the
 * bare name, which currentPort, findPort and setCurrentPort match against. refresh rebuilds the
 * items from the static listPorts source, then adds back the kept port and the previously chosen
 * port if the system no longer lists them, and selects the chosen one again. setShowDescription
 * and keepPort both rebuild through refresh.
 */
#include "comm/SerialComboBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The icon is picked from the displayed text by case-insensitive substring, "usb" before
// "bluetooth"; any other text gets the card icon.
QString iconFor(const QString& text)
{
    if (text.contains(QLatin1String("usb"), Qt::CaseInsensitive))
        return QStringLiteral(":icons/dev_usb.png");
    if (text.contains(QLatin1String("bluetooth"), Qt::CaseInsensitive))
        return QStringLiteral(":icons/dev_bluetooth.png");
    return QStringLiteral(":icons/dev_card.png");
}

} // namespace

// Shared by every instance; a replacement takes effect at each box's next refresh.
std::function<std::vector<SerialPortInfo>()> SerialComboBox::listPorts = [] { return enumerateSerialPorts(); };

SerialComboBox::SerialComboBox(QWidget* parent)
    : QWidget(parent)
    , m_combo(new QComboBox(this))
    , m_refreshButton(new QToolButton(this))
{
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_refreshButton->setIcon(QIcon(QStringLiteral(":icons/refresh.png")));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_combo, 1);
    layout->addWidget(m_refreshButton);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    connect(m_refreshButton, &QToolButton::clicked, this, &SerialComboBox::refresh);
    refresh();
}

QString SerialComboBox::currentPort() const
{
    return m_combo->currentData(Qt::UserRole).toString();
}

int SerialComboBox::findPort(const QString& name) const
{
    // With string data, Qt::MatchFixedString compares without regard to letter case.
    return m_combo->findData(name, Qt::UserRole, Qt::MatchFixedString);
}

void SerialComboBox::setCurrentPort(const QString& name)
{
    m_combo->setCurrentIndex(std::max(0, findPort(name)));
}

void SerialComboBox::setShowDescription(bool show)
{
    if (show == m_showDescription)
        return;
    m_showDescription = show;
    refresh();
}

void SerialComboBox::keepPort(const QString& name)
{
    m_keptPort = name;
    refresh();
}

// Listing again never changes the choice: a chosen port the system no longer
// lists stays chosen, shown as not found, as the kept port is.
void SerialComboBox::refresh()
{
    // Read before clear(), which drops the items and with them the selection.
    const QString chosen = currentPort();
    m_combo->clear();
    for (const SerialPortInfo& port : listPorts()) {
        const QString name = QString::fromStdWString(port.portName);
        const QString described = QStringLiteral("%1 (%2)").arg(name, QString::fromStdWString(port.description));
        m_combo->addItem(QIcon(iconFor(described)), m_showDescription ? described : name, name);
    }
    addUnlistedPort(m_keptPort);
    // When the kept and the chosen port are the same, the second call finds it listed and adds
    // nothing.
    addUnlistedPort(chosen);
    if (!chosen.isEmpty())
        setCurrentPort(chosen);
}

void SerialComboBox::addUnlistedPort(const QString& name)
{
    // Only a name missing from the list is added; with descriptions on, its text carries "(not
    // found)".
    if (!name.isEmpty() && findPort(name) < 0)
        m_combo->addItem(QIcon(iconFor(name)), m_showDescription ? tr("%1 (not found)").arg(name) : name, name);
}
