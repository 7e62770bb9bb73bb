/*
 * Splits a recorder reply of the form "name/C:value|data|" into a RecorderReply.
 * parseRecorderReply takes the name before the first '/' and the command letter after it. It then
 * reads an optional value through readValue, and decodes what lies between the next '|' and the
 * last '|' through payloadBytes.
 */
#include "memutil/RecorderReply.h"

#include "base/AsciiText.h"

#include <algorithm>

namespace memutil {

namespace {

QByteArray payloadBytes(std::string_view payload)
{
    // "$0A1B" gives the two bytes 0x0A and 0x1B.
    if (payload.starts_with('$')) {
        const std::string_view digits = payload.substr(1);
        // If any character after '$' is not a hex digit, those characters are kept as raw bytes.
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return hexDigitValue(c) >= 0; }))
            return QByteArray(digits.data(), qsizetype(digits.size()));
        QByteArray bytes;
        bytes.reserve(qsizetype(digits.size() / 2));
        // An odd digit count drops the last digit: "$ABC" gives the single byte 0xAB.
        for (std::size_t i = 0; i + 1 < digits.size(); i += 2)
            bytes.append(char(hexDigitValue(digits[i]) << 4 | hexDigitValue(digits[i + 1])));
        return bytes;
    }
    if (payload.starts_with('%'))
        payload.remove_prefix(1);
    return QByteArray(payload.data(), qsizetype(payload.size()));
}

// The value after "C:": a quoted text, or what stands before the first bar.
// Returns where the search for the payload goes on.
std::string_view readValue(std::string_view afterColon, std::string& value)
{
    std::string_view text = trimmedAsciiStart(afterColon);
    if (text.starts_with('"')) {
        text.remove_prefix(1);
        value = std::string(trimmedAscii(text.substr(0, text.find('"'))));
        // Returns the text from just after the opening quote.
        return text;
    }
    if (const std::size_t bar = text.find('|'); bar != std::string_view::npos)
        value = std::string(text.substr(0, bar));
    return text;
}

} // namespace

bool parseRecorderReply(std::string_view text, RecorderReply& reply)
{
    reply.clear();
    text = trimmedAsciiStart(text);
    const std::size_t slash = text.find('/');
    // At least one character must follow '/' to serve as the command letter.
    if (slash == std::string_view::npos || text.size() - slash < 2)
        return false;
    reply.name = std::string(trimmedAscii(text.substr(0, slash)));
    reply.command = text[slash + 1];
    std::string_view rest = text.substr(slash + 2);
    // A ':' among the data bytes is no value separator.
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos && colon < rest.find('|'))
        rest = readValue(rest.substr(1), reply.value);
    const std::size_t open = rest.find('|');
    // A reply with no bar, or with nothing after it, is still valid, just without data.
    if (open == std::string_view::npos || rest.size() - open < 2)
        return true;
    rest.remove_prefix(open + 1);
    const std::size_t close = rest.rfind('|');
    // Without a closing bar, the data stays empty.
    if (close != std::string_view::npos)
        reply.data = payloadBytes(rest.substr(0, close));
    return true;
}

} // namespace memutil
