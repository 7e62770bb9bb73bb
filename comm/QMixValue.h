#pragma once

#include "comm/QMixToken.h"

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A typed value of a QMix text; the alternatives keep this index order.
using QMixValue = std::variant<std::monostate, int, double, std::string, std::vector<int>, std::vector<double>>;

enum QMixValueKind : std::size_t {
    QMixEmpty = 0,
    QMixInt = 1,
    QMixDouble = 2,
    QMixString = 3,
    QMixIntList = 4,
    QMixDoubleList = 5,
};

// One map entry: the value and whether it prints with ':' (true) or '='.
struct QMixParam {
    QMixValue value;
    bool colon = true;
};

// Keys compare byte by byte after ASCII lower-casing.
struct QMixKeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

// A tool configuration: keys ignore case and keep their first spelling.
using QMixValueMap = std::map<std::string, QMixParam, QMixKeyLess>;

QMixParam qmixTokenValue(const QMixToken& token);

QMixValueMap parseQMixCommands(std::string_view text);
// A value or call token into the map as parseQMixCommands takes it: a key
// already there keeps its spelling and takes the value.
void addQMixCommand(QMixValueMap& map, const QMixToken& token);
void qmixAssignToken(QMixValueMap& map, const QMixToken& token);
std::string qmixCommandText(const QMixValueMap& map, std::string_view separator);

std::string formatQMixValue(const QMixValue& value, bool& ok);
const QMixValue& qmixValue(const QMixValueMap& map, std::string_view key);
double qmixValueToDouble(const QMixValue& value, double defaultValue);
bool qmixValueEquals(const QMixValue& a, const QMixValue& b);
bool parseQMixBool(std::string_view text, bool& ok);

// Whether a value means on: a string read by parseQMixBool (an unknown word is
// off), a number not 0, a list by its first element, the empty value off.
bool qmixValueTruth(const QMixValue& value);
