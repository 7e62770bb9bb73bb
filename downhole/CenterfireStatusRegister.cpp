/*
 * Turns a hexadecimal status register text into tool-tip HTML and a fault flag. The text is parsed
 * as one base-16 number, each set bit found in the table adds its escaped description as a line
 * inside a pre block, and any such line marks a fault shown in red. Text that does not parse gives
 * the bad-input paragraph and no fault.
 */
#include "downhole/CenterfireStatusRegister.h"

#include <fmt/format.h>

#include <array>

namespace tool {

namespace {

struct StatusBit {
    unsigned mask;
    const char* description;
};

// Masks ascend one bit at a time, and this order is the order of the lines in the tool tip.
constexpr std::array<StatusBit, 14> kStatusBits{{
    {0x0001, "ReLR - Lower Receiver (RX 1) Fault"},
    {0x0002, "ReUR - Upper Receiver (RX 2) Fault"},
    {0x0004, "RLSX - Lower Short Transmitter (TRX 3) Fault"},
    {0x0008, "RLLX - Lower Long Transmitter (TRX 1) Fault"},
    {0x0010, "RUSX - Upper Short Transmitter (TRX 4) Fault"},
    {0x0020, "RULX - Upper Long Transmitter (TRX 2) Fault"},
    // Shown as written: '<' and '>' are escaped for the rich text.
    {0x0040, "ReBV - Low Battery Warning (Battery Voltage <16 Vdc)"},
    {0x0080, "ReBC - Battery Current Limit is exceeded (>0.6 A)"},
    {0x0100, "ReDP - At least one of the three DSP power supply voltages not within spec"},
    {0x0200, "ReAQ - No measurement data was recorded during two measurement periods"},
    {0x0400, "ReMW - Less than 10 hours recording time remain"},
    {0x0800, "ReMF - Recorder Memory (Flash) errors (since last power on)"},
    {0x1000, "ReSF - A Processor fault occurred"},
    {0x2000, "ReDF - Failed to initialize"},
}};

} // namespace

StatusRegisterHelp centerfireStatusHelp(const QString& text)
{
    StatusRegisterHelp help;
    std::string html = "<html><body><p><b>ReSR</b> - Resistivity Status Register";
    bool ok = false;
    // "0041" gives 0x41, so the 0x0001 and 0x0040 rows match; empty or non-hex text leaves ok
    // false.
    const unsigned value = text.toUInt(&ok, 16);
    if (!ok) {
        html += "<p>Bad input</p>";
    } else {
        std::string described;
        for (const StatusBit& bit : kStatusBits) {
            if (value & bit.mask)
                described += QString::fromLatin1(bit.description).toHtmlEscaped().toStdString() + '\n';
        }
        // Only bits in the table count: "8000" matches no row and reads as no faults, shown as
        // $8000.
        help.fault = !described.empty();
        if (help.fault)
            html += fmt::format("<p><font color=\"#FF0000\">${:04X} - Fault or warning has occurred</font></p><pre>{}</pre>",
                                value, described);
        else
            html += fmt::format("<p>${:04X} - No faults or warnings</p>", value);
    }
    help.html = QString::fromStdString(html + "</body></html>");
    return help;
}

} // namespace tool
