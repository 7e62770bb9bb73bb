/*
 * Turns an operator's text into a host and port, and picks which of a name's resolved addresses to
 * connect to.
 */
#include "session/WitsAddress.h"

#include <QUrl>

std::optional<WitsAddress> parseWitsAddress(const QString& text, quint16 defaultPort)
{
    const QUrl url = QUrl::fromUserInput(text.trimmed());
    // The port written in the text, or defaultPort when the text names none.
    const int port = url.port(defaultPort);
    if (!url.isValid() || url.host().isEmpty() || port < 1 || port > 65535)
        return std::nullopt;
    return WitsAddress{url.host(), quint16(port)};
}

QHostAddress preferredAddress(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            return address;
    }
    return addresses.value(0);
}
