// Firmware files with the test key. The first byte chooses: even, the rest is
// the whole file; odd, the rest is Intel HEX text that the target enciphers
// and wraps in a header itself, so that the reader behind the cipher is
// reached too. A refused file leaves an empty image and a reason; an
// accepted one that may be burnt fits the device's 64 KiB.
#include "FuzzCheck.h"

#include "firmware/FirmwareCipher.h"
#include "firmware/FirmwareFile.h"
#include "firmware/FirmwareImage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

namespace {

const QByteArray testKey("TestKey-ab12CD34");

QByteArray wrap(const QByteArray& hexText)
{
    QByteArray padded = hexText + char(0x80);
    padded += QByteArray((16 - padded.size() % 16) % 16, '\0');
    const auto enciphered = firmware::FirmwareCipher(testKey).encipherBlocks(padded);
    const QJsonObject header{{"device", 768}, {"version", "1"}, {"target", "fuzz"}, {"link", 1}};
    const QJsonObject file{{"header", header}, {"image", QString::fromLatin1(enciphered.value_or(QByteArray()).toBase64())}};
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    silenceQtMessages();
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QByteArray content = data[0] % 2 == 0 ? rest : wrap(rest);
    firmware::FirmwareImage image;
    if (!firmware::loadFirmwareContent(image, content, testKey)) {
        fuzzRequire(image.lines.empty() && !image.error.isEmpty());
        return 0;
    }
    fuzzRequire(image.error.isEmpty() && image.baudrate > 0);
    if (firmware::burnRefusal(image).isEmpty()) {
        image.blocks.reset(0);
        while (image.blocks.next(512))
            fuzzRequire(image.blocks.address() + image.blocks.bytes().size() <= firmware::deviceMemorySize);
    }
    return 0;
}
