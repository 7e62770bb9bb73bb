/*
 * Turns a firmware file's JSON into a FirmwareImage. The header's keys are checked and copied,
 * then the Base64 image text is decoded, deciphered with the given key and handed to
 * parseIntelHex. Every failure goes through fail, which clears the image before setting its error,
 * so a false result leaves no data from a half-read file. loadFirmwareFile only adds a
 * size-limited read before taking the same path.
 */
#include "firmware/FirmwareFile.h"

#include "base/OperatorFile.h"
#include "firmware/FirmwareCipher.h"
#include "firmware/IntelHex.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <optional>

namespace firmware {

namespace {

constexpr uint32_t fastestLine = 4'000'000;

QString invalidFormat()
{
    return QCoreApplication::translate("firmware", "Invalid format");
}

QString wrongFile(const QString& reason)
{
    return QCoreApplication::translate("firmware", "Wrong firmware file: %1").arg(reason);
}

// A whole number within [low, high]; absent gives the default, anything else none.
std::optional<int64_t> wholeNumber(const QJsonObject& object, const char* key, int64_t fallback, int64_t low,
                                   int64_t high)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return fallback;
    // NaN stands in for a value that is not a number, and the isDouble test rejects it along with
    // strings, booleans and null; the trunc test rejects fractions. Example: a baudrate of 115200
    // passes, while 115200.5 or "115200" give none; an absent key gives the default.
    const double number = value.toDouble(std::nan(""));
    if (!value.isDouble() || std::trunc(number) != number || number < double(low) || number > double(high))
        return std::nullopt;
    return int64_t(number);
}

// The header's keys; false when the device or the line speed is no usable value.
bool readHeader(FirmwareImage& image, const QJsonObject& header)
{
    const std::optional<int64_t> device = wholeNumber(header, "device", 0, 0, 0xFFFF);
    const std::optional<int64_t> baudrate = wholeNumber(header, "baudrate", FirmwareImage::defaultBaudrate, 1, fastestLine);
    if (!device || !baudrate)
        return false;
    image.device = uint16_t(*device);
    image.baudrate = uint32_t(*baudrate);
    // Unlike device and baudrate, these keys go unchecked: a missing or mistyped version or target
    // reads as empty text, and link reads as 0.
    image.version = header.value(QLatin1String("version")).toString();
    image.target = header.value(QLatin1String("target")).toString();
    image.link = header.value(QLatin1String("link")).toInt(0);
    return true;
}

bool fail(FirmwareImage& image, const QString& error)
{
    image.clear();
    image.error = error;
    return false;
}

} // namespace

bool loadFirmwareContent(FirmwareImage& image, const QByteArray& content, const QByteArray& key)
{
    image.clear();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(image, parseError.errorString());
    const QJsonValue header = document.object().value(QLatin1String("header"));
    if (!header.isObject() || !readHeader(image, header.toObject()))
        return fail(image, invalidFormat());
    // Any invalid Base64 character fails the decode. A missing "image" key decodes to empty text
    // and is then refused for being shorter than one cipher block.
    const auto decoded = QByteArray::fromBase64Encoding(document.object().value(QLatin1String("image")).toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < FirmwareCipher::blockSize)
        return fail(image, invalidFormat());
    QByteArray hexText;
    switch (FirmwareCipher(key).decipher(decoded.decoded, hexText)) {
    case FirmwareCipher::Result::BadLength: return fail(image, invalidFormat());
    case FirmwareCipher::Result::NoPadding:
        return fail(image, wrongFile(QCoreApplication::translate(
                               "firmware", "the image does not decipher; the key (setting \"firmware/key\") may "
                                           "differ from the one the file was made with")));
    case FirmwareCipher::Result::Ok: break;
    }
    if (!parseIntelHex(image, hexText))
        return fail(image, wrongFile(image.error));
    // Leaves the error empty, so a true result always comes with no error text.
    image.error.clear();
    return true;
}

bool loadFirmwareFile(FirmwareImage& image, const QString& fileName, const QByteArray& key)
{
    QString error;
    const std::optional<QByteArray> content = OperatorFile::read(fileName, MaxFirmwareFileBytes, &error);
    if (!content)
        return fail(image, error);
    return loadFirmwareContent(image, *content, key);
}

} // namespace firmware
