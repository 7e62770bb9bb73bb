/*
 * Lists serial ports by walking the tty class directory under a sysfs root. Each entry whose
 * device link resolves and whose type is not "0" becomes a SerialPortInfo, named after the entry,
 * described by its driver, and filled from the nearest USB ancestor's product, manufacturer,
 * serial and id attributes when there is one. A missing or unreadable attribute yields empty text
 * or 0 instead of a failure. The ports are then sorted so that digit runs in names compare by
 * numeric value.
 */
#include "comm/SerialPortEnumerator.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The first line of a sysfs attribute, without its line break; nothing when absent.
std::optional<std::string> readAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line))
        return std::nullopt;
    // getline already drops the '\n'; this also trims a trailing '\r' or spaces, so "0\r" still
    // compares equal to "0".
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

std::wstring attributeText(const fs::path& file)
{
    return QString::fromUtf8(readAttribute(file).value_or(std::string())).toStdWString();
}

uint16_t hexAttribute(const fs::path& file)
{
    bool ok = false;
    const uint value = QString::fromStdString(readAttribute(file).value_or(std::string())).toUInt(&ok, 16);
    // Text that is not hex, or a value above 0xFFFF, gives 0, the same as an absent attribute.
    return ok && value <= 0xFFFF ? uint16_t(value) : 0;
}

// The USB device above a port's device: the nearest directory with idVendor.
std::optional<fs::path> usbDeviceOf(fs::path device, const fs::path& root)
{
    // The walk stops at the sysfs root, so no directory above it can be taken for the USB device.
    for (; device.has_relative_path() && device != root; device = device.parent_path()) {
        std::error_code error;
        if (fs::exists(device / "idVendor", error))
            return device;
    }
    return std::nullopt;
}

std::wstring driverName(const fs::path& device)
{
    std::error_code error;
    const fs::path driver = fs::read_symlink(device / "driver", error);
    // A device with no driver link gets an empty description.
    return error ? std::wstring() : driver.filename().wstring();
}

std::optional<SerialPortInfo> portOf(const fs::path& ttyEntry, const fs::path& root)
{
    std::error_code error;
    // canonical resolves the device symlink to its real path under root, which the parent walk in
    // usbDeviceOf needs.
    const fs::path device = fs::canonical(ttyEntry / "device", error);
    if (error)
        return std::nullopt; // virtual terminal or pseudo-terminal
    // An absent type file gives nullopt, which is not equal to "0", so such a port is kept.
    if (readAttribute(ttyEntry / "type") == "0")
        return std::nullopt; // a serial-core port with no hardware behind it

    SerialPortInfo info;
    info.portName = ttyEntry.filename().wstring();
    info.description = driverName(device);
    if (const auto usb = usbDeviceOf(device, root)) {
        // An empty or absent product text leaves the driver name as the description.
        if (const std::wstring product = attributeText(*usb / "product"); !product.empty())
            info.description = product;
        info.manufacturer = attributeText(*usb / "manufacturer");
        info.serialNumber = attributeText(*usb / "serial");
        info.vendorId = hexAttribute(*usb / "idVendor");
        info.productId = hexAttribute(*usb / "idProduct");
    }
    return info;
}

// The digit run of text starting at pos, without leading zeros; pos moves past it.
std::wstring_view digitRun(std::wstring_view text, size_t& pos)
{
    const size_t start = pos;
    while (pos < text.size() && std::iswdigit(text[pos]))
        ++pos;
    std::wstring_view run = text.substr(start, pos - start);
    // One zero is kept, so "000" becomes "0" and not an empty run.
    while (run.size() > 1 && run.front() == L'0')
        run.remove_prefix(1);
    return run;
}

// ttyS2 before ttyS10: digit runs compare by value.
bool naturalLess(std::wstring_view a, std::wstring_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::iswdigit(a[i]) && std::iswdigit(b[j])) {
            const std::wstring_view x = digitRun(a, i);
            const std::wstring_view y = digitRun(b, j);
            // With leading zeros gone, a longer run is a larger number: for ttyS2 against ttyS10,
            // run "2" (size 1) sorts before "10" (size 2), with no numeric conversion that could
            // overflow.
            if (x.size() != y.size())
                return x.size() < y.size();
            // Runs of equal length compare digit by digit, which matches their numeric order;
            // equal runs such as "07" and "7" compare equal and the scan goes on.
            if (x != y)
                return x < y;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // When one name runs out, the shorter remainder sorts first: "ttyS" before "ttyS0"; equal
    // remainders give false.
    return a.size() - i < b.size() - j;
}

} // namespace

std::vector<SerialPortInfo> enumerateSerialPorts(const fs::path& sysfsRoot)
{
    std::vector<SerialPortInfo> ports;
    std::error_code error;
    const fs::path root = fs::canonical(sysfsRoot, error);
    // A sysfs root that cannot be resolved gives an empty list.
    if (error)
        return ports;
    // With an error_code, a failed directory open yields an end iterator, so the loop does not run
    // and the list stays empty.
    for (const auto& entry : fs::directory_iterator(root / "class" / "tty", error)) {
        if (auto port = portOf(entry.path(), root))
            ports.push_back(std::move(*port));
    }
    std::sort(ports.begin(), ports.end(),
              [](const SerialPortInfo& a, const SerialPortInfo& b) { return naturalLess(a.portName, b.portName); });
    return ports;
}
