#pragma once

#include "comm/QMixValue.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

// What the keys of a QMix text file may hold. A file the operator picks is read
// stricter than a tool's reply: a value is taken only when it reads whole as what
// its key holds, so that nothing written there is taken as something else.
struct QMixFileRules {
    // The kind a key holds (QMixInt, QMixDouble, QMixString, QMixIntList or
    // QMixDoubleList); none for a key the reader does not know, whose value is
    // taken in the kind its text shows (as a tool's reply is) and must read whole
    // as that. Null: no key is known.
    std::function<std::optional<QMixValueKind>(std::string_view key)> kindOf;
    // Beyond its kind, what a key may hold: none when the value fits, else the
    // operator's words for what it may hold ("a whole number from 15 to 120").
    // Null: any value of its kind.
    using Range = std::function<std::optional<QString>(std::string_view key, const QMixValue& value)>;
    Range range;
};

// The operator's words for a kind: "a whole number", "a number", "a text", ...
QString qmixKindText(QMixValueKind kind);

// The entries of a QMix text read from a file (a tool configuration, a sensor
// coefficient model), a line at a time through the one text reader: lines end
// at LF, CR LF, LF CR or a lone CR, a byte order mark before the first is left
// out, and an entry met again replaces the earlier one as in one text. Every
// value reads whole, in the kind its text shows (as parseQMixCommands reads it, so
// that a text the file holds, sent on as it is, means what was read), and that kind
// is the one its key holds (a whole number is a number too): a number with more
// after it ("1.5x", "2.0.5", "0x10", "--1", "+1"), a NUL byte, a word without
// quotes for a text, a value outside the rules' range, or a key that begins with
// no letter ("1,25" reads as the entries 1 and "25") refuses the file. The first
// line that does not read so refuses the file:
// none, with "Line N: why" in *error when given, naming the key and what it may
// hold, and quoting at most the start of the line or value.
std::optional<QMixValueMap> parseQMixFileText(QByteArrayView bytes, QString* error = nullptr,
                                              const QMixFileRules& rules = {});
