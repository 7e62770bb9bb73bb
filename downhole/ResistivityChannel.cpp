/*
 * Fills one VarDesc for a resistivity channel from its code, where bits 0xF00 mark an attenuation,
 * 0x0F0 the short spacing and 0x00F the low frequency. Optional names supply the channel text and
 * LAS mnemonics; otherwise the text is composed from spacing and frequency. Colour and WITS code
 * come from a table keyed by the code's low byte.
 */
#include "downhole/ResistivityChannel.h"

#include "downhole/VarDescription.h"

#include <QColor>

#include <algorithm>

namespace {

struct ChannelLook {
    uint32_t lowByte;
    uint32_t color;
    int32_t wits;
};

constexpr ChannelLook kLooks[] = {
    {0x00, 0xFFFF00FF, 820}, {0x10, 0xFFFF0000, 815}, {0x01, 0xFF55AA00, 819},
    {0x11, 0xFF5500FF, 816}, {0x21, 0xFF5500FF, 0},   {0x20, 0xFFFF0000, 0},
};

bool lowFrequency(uint32_t code) { return (code & 0x00F) != 0; }
bool shortSpacing(uint32_t code) { return (code & 0x0F0) != 0; }
bool attenuation(uint32_t code) { return (code & 0xF00) != 0; }

} // namespace

void resistivityChannelDesc(uint32_t code, VarDesc& out, std::string_view name, bool output,
                            const ResistivityNames* names)
{
    // Reset first, so no field of an earlier description survives.
    out = VarDesc();
    out.name = name;
    std::string channel;
    if (names) {
        // An empty text from names still falls back to the composed text below.
        channel = names->text;
        const auto it = std::find_if(names->las_names.begin(), names->las_names.end(),
                                     [&](const auto& pair) { return pair.first == name; });
        if (it != names->las_names.end())
            out.las_name = it->second;
    }
    if (channel.empty())
        channel = vardesc::composed(shortSpacing(code) ? vardesc::ShortSpacing : vardesc::LongSpacing,
                                    lowFrequency(code) ? "400KHz" : "2MHz");
    // A name absent from las_names, or no names at all, keeps the variable name as its LAS
    // mnemonic.
    if (out.las_name.empty())
        out.las_name = out.name;

    if (output) {
        out.decimals = 2;
        out.las_unit = "OHMM";
        out.desc = vardesc::composed(attenuation(code) ? vardesc::ResistivityAttenuation : vardesc::ResistivityPhase,
                                     channel);
    } else {
        out.decimals = 4;
        out.las_unit = attenuation(code) ? "ATT" : "DEG";
        out.desc = vardesc::composed(attenuation(code) ? vardesc::Attenuation : vardesc::PhaseDifference, channel);
    }

    // Example: code 0x110 matches 0x10 and takes its colour, but as an attenuation ends with WITS
    // 0; code 0x010 as an output keeps 815.
    const auto look = std::find_if(std::begin(kLooks), std::end(kLooks),
                                   [&](const ChannelLook& l) { return l.lowByte == (code & 0xFF); });
    if (look == std::end(kLooks))
        return; // no colour, no WITS code
    out.color = look->color;
    out.wits = look->wits;
    // Only the resistivity of a phase channel goes out over WITS; measured channels are drawn paler.
    if (!output) {
        // The lighter factor of 150 brightens the colour by half.
        out.color = QColor::fromRgba(look->color).lighter(150).rgb();
        out.wits = 0;
    }
    if (attenuation(code))
        out.wits = 0;
}
