#include "session/WitsPacket.h"

#include "app/shared/NullValue.h"

#include <fmt/format.h>

#include <cmath>

namespace wits {

std::optional<QByteArray> itemText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (number == MwdNullValue || !std::isfinite(number))
            return std::nullopt;
        return QByteArray::fromStdString(fmt::format("{:.2f}", number));
    }
    case QMetaType::Int:
        return QByteArray::number(value.toInt());
    default: {
        // CR, LF and NUL would end the line or the packet early at the receiver.
        QByteArray text = value.toString().toUtf8();
        text.removeIf([](char c) { return c == '\r' || c == '\n' || c == '\0'; });
        return text;
    }
    }
}

QByteArray buildPacket(const WitsItemMap& items, bool appendEol)
{
    const auto header = items.find(3);
    const int record = header == items.end() ? 0 : header->second.toInt();
    std::string packet = "&&\r\n";
    for (const auto& [item, value] : items) {
        if (const std::optional<QByteArray> text = itemText(value))
            packet += fmt::format("{:02d}{:02d}{}\r\n", record, item, std::string_view(text->constData(), size_t(text->size())));
    }
    packet += "!!\r\n";
    if (appendEol)
        packet.push_back('\0');
    return QByteArray(packet.data(), qsizetype(packet.size()));
}

} // namespace wits
