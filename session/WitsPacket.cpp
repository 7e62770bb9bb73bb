/*
 * Formats WITS level 0 packets: buildPacket frames the item lines between "&&" and "!!", and
 * appendLine writes each line by its QVariant type, skipping absent or non-finite numbers.
 */
#include "session/WitsPacket.h"

#include "base/NullValue.h"

#include <fmt/format.h>

#include <cmath>

namespace wits {

namespace {

// "RRII": record and item, two digits each.
void appendCode(fmt::memory_buffer& out, int record, int item)
{
    Q_ASSERT(record >= 0 && record < 100 && item >= 0 && item < 100);
    // Record 7 with item 13 gives "0713".
    const char code[] = {char('0' + record / 10), char('0' + record % 10), char('0' + item / 10), char('0' + item % 10)};
    out.append(code, code + 4);
}

// One item line, or nothing for an absent value.
void appendLine(fmt::memory_buffer& out, int record, int item, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!isSendableNumber(number))
            return;
        appendCode(out, record, item);
        // Two decimals, so 1234.5 is written as "1234.50".
        fmt::format_to(std::back_inserter(out), "{:.2f}\r\n", number);
        return;
    }
    case QMetaType::Int:
        appendCode(out, record, item);
        fmt::format_to(std::back_inserter(out), "{}\r\n", value.toInt());
        return;
    // Any other type, text included, goes through toString; an invalid QVariant gives the code
    // followed by an empty value.
    default: {
        appendCode(out, record, item);
        // CR, LF and NUL would end the line or the packet early at the receiver.
        for (const char c : value.toString().toUtf8()) {
            if (c != '\r' && c != '\n' && c != '\0')
                out.push_back(c);
        }
        out.append(std::string_view("\r\n"));
        return;
    }
    }
}

} // namespace

bool isSendableNumber(double value)
{
    // The absent marker is matched exactly; NaN and the infinities fail isfinite.
    return value != MwdNullValue && std::isfinite(value);
}

QByteArray buildPacket(const WitsItemMap& items, bool appendEol)
{
    const auto header = items.find(3);
    // Without item 3 every line carries record 00; with items {3: 8, 10: 1.5} the value line reads
    // "08101.50".
    const int record = header == items.end() ? 0 : header->second.toInt();
    fmt::memory_buffer packet;
    packet.append(std::string_view("&&\r\n"));
    // The map's ordering writes items in ascending number, so header items 1 to 8 come first.
    for (const auto& [item, value] : items)
        appendLine(packet, record, item, value);
    packet.append(std::string_view("!!\r\n"));
    if (appendEol)
        packet.push_back('\0');
    return QByteArray(packet.data(), qsizetype(packet.size()));
}

} // namespace wits
