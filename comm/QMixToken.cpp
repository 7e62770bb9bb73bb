/*
 * Cuts QMix text into tokens without copying: each token's name and value are views into the text,
 * and the tokenizer's rest view shrinks as next() consumes an item. next() passes over separators
 * and reads a name of at least two characters and an optional '/x' format. The character after
 * that decides between a query, an action, a call, an indexed name or a value. A failure stores a
 * code in error and returns false. The free functions collect tokens, check a reply against a
 * request's queries, and read numbers and lists in decimal or, for format 'h', hexadecimal.
 */
#include "comm/QMixToken.h"

#include "base/AsciiText.h"

#include <cstdint>

namespace {

bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '@';
}

void skipBlanks(std::string_view& text)
{
    const std::size_t n = text.find_first_not_of(' ');
    text.remove_prefix(n == std::string_view::npos ? text.size() : n);
}

// The value of an unquoted item ends at an item separator; ASW texts may hold blanks.
std::size_t unquotedValueLength(std::string_view name, std::string_view text)
{
    // The name is compared with case, so only "ASW" keeps blanks: for "V 1.2;Xy?", ASW's value is
    // "V 1.2" and any other name's is "V".
    const std::string_view stops = name == "ASW" ? std::string_view(";,\n\r") : std::string_view(" ;,\n\r");
    const std::size_t end = text.find_first_of(stops);
    return end == std::string_view::npos ? text.size() : end;
}

} // namespace

bool QMixTokenizer::fail(int code)
{
    error = code;
    return false;
}

bool QMixTokenizer::skipBlanksOrFail()
{
    skipBlanks(rest);
    return !rest.empty() || fail(QMixTextUnexpectedEnd);
}

bool QMixTokenizer::next()
{
    if (rest.empty())
        return false;
    token = QMixToken{};
    // When only separators are left, rest becomes empty here and readName then fails with
    // QMixTextShortName; parseQMixFileText takes that code with an empty rest as a text read to
    // its end.
    const std::size_t start = rest.find_first_not_of(" ;,\n\r");
    rest.remove_prefix(start == std::string_view::npos ? rest.size() : start);
    if (!readName() || !skipBlanksOrFail())
        return false;
    if (rest.front() == '/') {
        rest.remove_prefix(1);
        if (rest.empty())
            return fail(QMixTextFormatAtEnd);
        token.format = lowerAscii(rest.front());
        rest.remove_prefix(1);
        if (!skipBlanksOrFail())
            return false;
    }
    // '?' makes a query, '!' an action and ';' a call without value; '(' a call with arguments,
    // ':' or '=' an assignment that keeps its separator, '[' an indexed name, and anything else a
    // value written straight after the name, as in "Ab|1 2|".
    switch (rest.front()) {
    case '?':
    case '!':
    case ';':
        token.kind = rest.front() == '?' ? QMixToken::Query : rest.front() == '!' ? QMixToken::Action : QMixToken::Call;
        rest.remove_prefix(1);
        return true;
    case '(':
        return readCall();
    case ':':
    case '=':
        token.separator = rest.front();
        rest.remove_prefix(1);
        // "Ab:" last in the text fails with QMixTextUnexpectedEnd, while "Ab:\n" gives an empty
        // value, because the line end stops the unquoted value at once.
        return skipBlanksOrFail() && readValue();
    case '[':
        return readIndexed();
    default:
        return readValue();
    }
}

bool QMixTokenizer::readName()
{
    std::size_t length = 0;
    while (length < rest.size() && isNameChar(rest[length]))
        ++length;
    if (length < 2)
        return fail(QMixTextShortName);
    token.name = rest.substr(0, length);
    rest.remove_prefix(length);
    return true;
}

bool QMixTokenizer::readCall()
{
    token.kind = QMixToken::Call;
    // Record texts carry parentheses of their own: they run to the end of the text.
    if (startsWithIgnoringCase(token.name, "rcd")) {
        // For a name beginning with rcd in any case, the value is everything after '(' except the
        // text's last character, so inner parentheses do not end it; rest is emptied, so this call
        // is the text's last token.
        takeRestButLast(')');
        return true;
    }
    return takeUntil(')', QMixTextUnclosedCall);
}

bool QMixTokenizer::readIndexed()
{
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos)
        return fail(QMixTextUnclosedQuote);
    const std::string_view index = rest.substr(1, close - 1);
    // Without '#' in the index, the name view is stretched up to and including ']', which works
    // because name and rest view the same text: "Ab[3]=5" gives name "Ab[3]" and value "5"; with
    // '#', as in "Ab[#2]=5", the name stays "Ab".
    if (index.find('#') == std::string_view::npos)
        token.name = std::string_view(token.name.data(), static_cast<std::size_t>(rest.data() + close + 1 - token.name.data()));
    rest.remove_prefix(close + 1);
    if (!skipBlanksOrFail())
        return false;
    if (rest.front() == '?') {
        token.kind = QMixToken::Query;
        rest.remove_prefix(1);
        return true;
    }
    if (rest.front() == '=') {
        rest.remove_prefix(1);
        if (!skipBlanksOrFail())
            return false;
    }
    return readValue();
}

bool QMixTokenizer::takeUntil(char closing, int errorCode)
{
    // The search starts after rest[0], the opening character, so that '"' or '|' is not taken as
    // its own closing; there are no escapes, so the first closing character ends the value.
    const std::size_t close = rest.find(closing, 1);
    if (close == std::string_view::npos)
        return fail(errorCode);
    token.value = rest.substr(1, close - 1);
    token.quote = closing;
    rest.remove_prefix(close + 1);
    return true;
}

void QMixTokenizer::takeRestButLast(char quote)
{
    const std::string_view after = rest.substr(1);
    // Drops the opening character and the last character of the whole text, whatever it is:
    // "(a(b)c)" gives "a(b)c"; a rest of one character gives an empty value.
    token.value = after.substr(0, after.empty() ? 0 : after.size() - 1);
    token.quote = quote;
    rest = {};
}

bool QMixTokenizer::readValue()
{
    token.kind = QMixToken::Value;
    const char first = rest.front();
    if (first == '"' || first == '\'') {
        if (!takeUntil(first, QMixTextUnclosedQuote))
            return false;
    } else if (first == '|') {
        // A register dump: everything up to the last character, taken as it is.
        if (token.name == "RCCD") {
            takeRestButLast('|');
            return true;
        }
        if (!takeUntil('|', QMixTextUnclosedQuote))
            return false;
    } else if (first == '[') {
        if (!takeUntil(']', QMixTextUnclosedQuote))
            return false;
    } else {
        const std::size_t length = unquotedValueLength(token.name, rest);
        token.value = rest.substr(0, length);
        rest.remove_prefix(length);
    }
    // A leading '$' marks hexadecimal as "/h" does and is cut off, also inside quotes: "$1F" gives
    // value "1F" with format 'h'.
    if (!token.value.empty() && token.value.front() == '$') {
        token.format = 'h';
        token.value.remove_prefix(1);
    }
    return true;
}

QMixTokenList tokenizeQMixText(std::string_view text)
{
    QMixTokenList list;
    QMixTokenizer tokenizer(text);
    while (tokenizer.next())
        list.tokens.push_back(tokenizer.token);
    list.error = tokenizer.error;
    return list;
}

const QMixToken* findQMixToken(const QMixTokenList& list, std::string_view name)
{
    // Only values and calls answer a name, so an echoed "Ab?" does not; the first match wins.
    for (const QMixToken& token : list.tokens)
        if ((token.kind == QMixToken::Value || token.kind == QMixToken::Call) && equalsIgnoringCase(token.name, name))
            return &token;
    return nullptr;
}

std::vector<std::string_view> queriedQMixNames(std::string_view text)
{
    std::vector<std::string_view> names;
    QMixTokenizer tokenizer(text);
    while (tokenizer.next())
        if (tokenizer.token.kind == QMixToken::Query)
            names.push_back(tokenizer.token.name);
    return names;
}

bool qmixReplyComplete(const QMixTokenList& reply, std::string_view requestText)
{
    for (std::string_view name : queriedQMixNames(requestText))
        if (!findQMixToken(reply, name))
            return false;
    return true;
}

bool qmixTokenToInt(const QMixToken& token, std::string_view text, int& out)
{
    const std::optional<std::int32_t> value = integerPrefix<std::int32_t>(text, token.format == 'h' ? 16 : 10);
    if (!value)
        return false;
    out = *value;
    return true;
}

bool qmixTokenToDouble(const QMixToken& token, std::string_view text, double& out)
{
    if (token.format == 'h') {
        // Hexadecimal is read as unsigned 32-bit, so "FFFFFFFF" gives 4294967295, which an int
        // cannot hold.
        const std::optional<std::uint32_t> value = integerPrefix<std::uint32_t>(text, 16);
        if (!value)
            return false;
        out = *value;
        return true;
    }
    skipBlanks(text);
    const std::optional<double> value = doublePrefix(text);
    if (!value)
        return false;
    out = *value;
    return true;
}

int qmixTokenIntValue(const QMixToken& token)
{
    int value = 0;
    qmixTokenToInt(token, token.value, value);
    return value;
}

double qmixTokenDoubleValue(const QMixToken& token)
{
    double value = 0.0;
    qmixTokenToDouble(token, token.value, value);
    return value;
}

std::vector<std::string_view> splitQMixList(const QMixToken& token)
{
    std::vector<std::string_view> elements;
    std::string_view value = token.value;
    if (token.format == 'h') {
        // Hexadecimal lists have no delimiter: the digits are cut into groups of 4 when the value
        // is under 8 long, else 8, the last possibly shorter: "0000000100000002" gives two groups,
        // "0001000" gives "0001" and "000".
        const std::size_t chunk = value.size() < 8 ? 4 : 8;
        for (; !value.empty(); value.remove_prefix(std::min(chunk, value.size())))
            elements.push_back(value.substr(0, chunk));
        return elements;
    }
    // '[...]' lists split at commas and '|...|' lists at blanks; empty pieces are dropped, so "1
    // 2" gives "1" and "2".
    const char delimiter = token.quote == ']' ? ',' : ' ';
    while (!value.empty()) {
        const std::size_t end = value.find(delimiter);
        const std::string_view piece = value.substr(0, end);
        if (!piece.empty())
            elements.push_back(piece);
        value.remove_prefix(end == std::string_view::npos ? value.size() : end + 1);
    }
    return elements;
}

namespace {

template <typename T, typename Reader>
std::vector<T> readQMixList(const QMixToken& token, Reader reader)
{
    const std::vector<std::string_view> elements = splitQMixList(token);
    std::vector<T> list;
    list.reserve(elements.size());
    for (std::string_view element : elements) {
        // A reader leaves number untouched when an element does not read, so that element is 0.
        T number{};
        reader(token, element, number);
        list.push_back(number);
    }
    return list;
}

} // namespace

std::vector<int> qmixTokenToInts(const QMixToken& token)
{
    return readQMixList<int>(token, qmixTokenToInt);
}

std::vector<double> qmixTokenToDoubles(const QMixToken& token)
{
    return readQMixList<double>(token, qmixTokenToDouble);
}
