/*
 * Converts between QMix tokens, typed values and command text. qmixTokenValue picks a value's type
 * from the token's quote, format and text; parseQMixCommands and addQMixCommand fold tokens into a
 * map where a later entry replaces an earlier one; qmixCommandText writes a map back so that
 * reading it again yields the same types. The visitors compare, convert and print the variant's
 * alternatives, and numbers compare equal within one part in 10^12, an int matching an equal
 * double.
 */
#include "comm/QMixValue.h"

#include "base/AsciiText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool contains(std::string_view text, char c)
{
    return text.find(c) != std::string_view::npos;
}

template <typename T>
std::string shortestText(T number)
{
    // 32 bytes hold the shortest form of any int or double.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string numberText(int number)
{
    return shortestText(number);
}

// A number without '.' reads back as an int, so 1e+05 would come back as 1:
// such a double prints in fixed notation where that reads back the same.
std::string numberText(double number)
{
    std::string text = shortestText(number);
    const bool readsAsInt = text.find('e') != std::string::npos && text.find('.') == std::string::npos;
    const bool wholeInt = number == std::trunc(number) && std::abs(number) <= std::numeric_limits<int>::max();
    // 100000.0 prints shortest as "1e+05" and becomes "100000"; 1e-07 becomes "0.0000001"; a
    // number written with '.' stays as it is.
    if (!readsAsInt || !(wholeInt || std::abs(number) < 1.0))
        return text;
    char buffer[400]; // the longest fixed form of a number below 1
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

template <typename T>
std::string listText(const std::vector<T>& list)
{
    // A blank follows each element and the last one becomes the closing '|': "|1 2 3|"; an empty
    // list is "||".
    std::string text = "|";
    for (const T& element : list) {
        text += numberText(element);
        text += ' ';
    }
    if (list.empty())
        text += '|';
    else
        text.back() = '|';
    return text;
}

QMixValue listValue(const QMixToken& token)
{
    // Eight hexadecimal digits are an unsigned 32-bit value that an int cannot hold;
    // a longer value is a list of such groups.
    const bool doubles = token.format == 'h' ? token.value.size() > 8 : contains(token.value, '.');
    if (doubles)
        return qmixTokenToDoubles(token);
    return qmixTokenToInts(token);
}

QMixValue scalarValue(const QMixToken& token)
{
    const bool hex = token.format == 'h';
    // Decimal text is a double when it holds '.' or the name is exactly "Time", so "Time:5" reads
    // as 5.0.
    const bool isDouble = hex ? token.value.size() >= 8 : contains(token.value, '.') || token.name == "Time";
    if (isDouble)
        return qmixTokenDoubleValue(token);
    return qmixTokenIntValue(token);
}

bool fuzzyEqual(double x, double y)
{
    // The difference times 10^12 must not exceed the smaller magnitude: 1.0 and 1.0+1e-13 are
    // equal, while 0 equals only 0.
    return std::abs(x - y) * 1e12 <= std::min(std::abs(x), std::abs(y));
}

template <typename A, typename B>
bool listsFuzzyEqual(const std::vector<A>& a, const std::vector<B>& b)
{
    // Lists of different lengths are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](A x, B y) { return fuzzyEqual(static_cast<double>(x), static_cast<double>(y)); });
}

struct ValueEquals {
    bool operator()(std::monostate, std::monostate) const { return true; }
    bool operator()(int a, int b) const { return a == b; }
    bool operator()(int a, double b) const { return fuzzyEqual(a, b); }
    bool operator()(double a, int b) const { return fuzzyEqual(a, b); }
    bool operator()(double a, double b) const { return fuzzyEqual(a, b); }
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const std::vector<int>& a, const std::vector<int>& b) const { return a == b; }
    bool operator()(const std::vector<int>& a, const std::vector<double>& b) const { return listsFuzzyEqual(a, b); }
    bool operator()(const std::vector<double>& a, const std::vector<int>& b) const { return listsFuzzyEqual(a, b); }
    bool operator()(const std::vector<double>& a, const std::vector<double>& b) const { return listsFuzzyEqual(a, b); }
    template <typename A, typename B>
    bool operator()(const A&, const B&) const { return false; }
};

struct ValueToDouble {
    double defaultValue;
    double operator()(std::monostate) const { return defaultValue; }
    double operator()(int number) const { return number; }
    double operator()(double number) const { return number; }
    double operator()(const std::string& text) const
    {
        return doublePrefix(text).value_or(defaultValue);
    }
    template <typename T>
    double operator()(const std::vector<T>& list) const { return list.empty() ? 0.0 : static_cast<double>(list.front()); }
};

struct ValueText {
    std::string operator()(std::monostate) const { return {}; }
    std::string operator()(int number) const { return numberText(number); }
    std::string operator()(double number) const { return numberText(number); }
    std::string operator()(const std::string& text) const { return text; }
    template <typename T>
    std::string operator()(const std::vector<T>& list) const { return listText(list); }
};

struct ValueTruth {
    bool operator()(std::monostate) const { return false; }
    bool operator()(int number) const { return number != 0; }
    bool operator()(double number) const { return number != 0.0; }
    bool operator()(const std::string& text) const
    {
        bool ok = false;
        // True only for "on" or "enable"; any other text is false.
        return parseQMixBool(text, ok);
    }
    template <typename T>
    bool operator()(const std::vector<T>& list) const { return !list.empty() && list.front() != 0; }
};

void appendEntry(std::string& out, const std::string& key, const QMixParam& param)
{
    out += key;
    const QMixValue& value = param.value;
    // An empty value writes the key alone: "Ab".
    if (std::holds_alternative<std::monostate>(value))
        return;
    // Lists follow the key with no separator, "Ab|1 2|", which the tokenizer reads back as a value
    // written straight after the name.
    if (std::holds_alternative<std::vector<int>>(value) || std::holds_alternative<std::vector<double>>(value)) {
        out += std::visit(ValueText{}, value);
        return;
    }
    out += param.colon ? ':' : '=';
    if (const auto* text = std::get_if<std::string>(&value)) {
        // Strings have no escapes: a double quote inside would end them early.
        out += '"';
        std::remove_copy(text->begin(), text->end(), std::back_inserter(out), '"');
        out += '"';
        return;
    }
    out += std::visit(ValueText{}, value);
}

} // namespace

bool QMixKeyLess::operator()(std::string_view a, std::string_view b) const
{
    // Keys differing only in case order as equal, so a map keeps them as one entry.
    return lessIgnoringCase(a, b);
}

QMixParam qmixTokenValue(const QMixToken& token)
{
    switch (token.quote) {
    case '|':
    case ']':
        // colon is always true here; addQMixCommand takes the token's own separator instead, so
        // "Ab=1" is written back with '='.
        return {listValue(token), true};
    case '"':
    case '\'':
    case ')':
        return {std::string(token.value), true};
    default:
        return {scalarValue(token), true};
    }
}

QMixValueMap parseQMixCommands(std::string_view text)
{
    QMixValueMap map;
    for (const QMixToken& token : tokenizeQMixText(text).tokens)
        addQMixCommand(map, token);
    return map;
}

void addQMixCommand(QMixValueMap& map, const QMixToken& token)
{
    if (token.kind != QMixToken::Value && token.kind != QMixToken::Call)
        return;
    auto entry = map.find(token.name);
    if (entry == map.end())
        entry = map.emplace(std::string(token.name), QMixParam{}).first;
    entry->second.value = qmixTokenValue(token).value;
    entry->second.colon = token.separator == ':';
}

void qmixAssignToken(QMixValueMap& map, const QMixToken& token)
{
    auto entry = map.find(token.name);
    if (entry == map.end())
        map.emplace(std::string(token.name), qmixTokenValue(token));
    else
        entry->second = qmixTokenValue(token);
}

std::string qmixCommandText(const QMixValueMap& map, std::string_view separator)
{
    std::string text;
    for (const auto& [key, param] : map) {
        appendEntry(text, key, param);
        // The separator follows every entry, the last too: "A:1;B:2;".
        text += separator;
    }
    return text;
}

std::string formatQMixValue(const QMixValue& value, bool& ok)
{
    ok = !std::holds_alternative<std::monostate>(value);
    return std::visit(ValueText{}, value);
}

const QMixValue& qmixValue(const QMixValueMap& map, std::string_view key)
{
    // A missing key gets this static empty value, which outlives any map.
    static const QMixValue empty;
    const auto entry = map.find(key);
    return entry == map.end() ? empty : entry->second.value;
}

double qmixValueToDouble(const QMixValue& value, double defaultValue)
{
    return std::visit(ValueToDouble{defaultValue}, value);
}

bool qmixValueEquals(const QMixValue& a, const QMixValue& b)
{
    return std::visit(ValueEquals{}, a, b);
}

bool parseQMixBool(std::string_view text, bool& ok)
{
    ok = true;
    // Case is ignored; a text outside the four words sets ok to false and returns false.
    if (equalsIgnoringCase(text, "on") || equalsIgnoringCase(text, "enable"))
        return true;
    if (equalsIgnoringCase(text, "off") || equalsIgnoringCase(text, "disable"))
        return false;
    ok = false;
    return false;
}

bool qmixValueTruth(const QMixValue& value)
{
    return std::visit(ValueTruth{}, value);
}
