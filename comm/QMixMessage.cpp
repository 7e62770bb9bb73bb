/*
 * Compares tool-bus node identities with wildcards and prints messages to Qt debug output. The
 * destination and source checks cut the first or second 6-character half out of an address of at
 * least 12 characters and hand it to the identity comparison, where '_' or '#' on either side
 * matches any character.
 */
#include "comm/QMixMessage.h"

#include <QDebug>

namespace {

constexpr std::size_t kIdLength = 6;
constexpr std::size_t kAddressLength = 12;

bool qmixCharMatches(char a, char b, char wildcard)
{
    return a == b || a == wildcard || b == wildcard;
}

} // namespace

QDebug operator<<(QDebug debug, const QMixMessage& message)
{
    QDebugStateSaver saver(debug);
    debug.nospace().noquote() << "QMixMessage(\"" << QString::fromLocal8Bit(message.address) << "\", \""
                              << QString::fromLocal8Bit(message.text) << "\")";
    return debug;
}

bool qmixIdMatches(std::string_view idA, std::string_view idB)
{
    // A short identity would be read past its end; it matches nothing.
    if (idA.size() < kIdLength || idB.size() < kIdLength)
        return false;
    // Only the first 6 characters are compared, so longer identities match on that prefix; for
    // example '____0#' matches 'Scan01', but '____2#' does not.
    for (std::size_t i = 0; i < 4; ++i)
        if (!qmixCharMatches(idA[i], idB[i], '_'))
            return false;
    for (std::size_t i = 4; i < kIdLength; ++i)
        if (!qmixCharMatches(idA[i], idB[i], '#'))
            return false;
    return true;
}

bool qmixDestinationMatches(std::string_view address, std::string_view id)
{
    return address.size() >= kAddressLength && qmixIdMatches(address.substr(0, kIdLength), id);
}

bool qmixSourceMatches(std::string_view address, std::string_view id)
{
    return address.size() >= kAddressLength && qmixIdMatches(address.substr(kIdLength, kIdLength), id);
}

bool isLocalQMixMessage(const QMixMessage& message)
{
    const std::string_view address = message.address;
    return address.size() >= kAddressLength && address.substr(4, 2) == "01" && address.substr(10, 2) == "01";
}
