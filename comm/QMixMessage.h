#pragma once

#include <QMetaType>

#include <string>
#include <string_view>

class QDebug;

// One tool-bus message: a node address and a text of any bytes.
// The address is normally 12 characters (destination type 4 + number 2,
// source type 4 + number 2), optionally followed by a 2-character suffix.
struct QMixMessage {
    std::string address;
    std::string text;

    friend bool operator==(const QMixMessage&, const QMixMessage&) = default;
};

Q_DECLARE_METATYPE(QMixMessage)

QDebug operator<<(QDebug debug, const QMixMessage& message);

// Node identities are 6 characters: '_' in the 4 type positions and '#' in
// the 2 number positions match anything, on either side.
bool qmixIdMatches(std::string_view idA, std::string_view idB);
bool qmixDestinationMatches(std::string_view address, std::string_view id);
bool qmixSourceMatches(std::string_view address, std::string_view id);

// True for a message from and to node number 01: a command for the
// transport itself rather than for the bus.
bool isLocalQMixMessage(const QMixMessage& message);
