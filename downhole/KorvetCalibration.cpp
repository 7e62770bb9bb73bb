/*
 * Moves Korvet calibration between the well's JSON and ".cal" files. JSON holds a bias and an
 * offset per channel, keyed by each channel's input name and stored at its pair id. The file
 * reader walks INI lines, keeps only keys under the "zero" group, and fills biases by the
 * channels' LAS mnemonics. Writing produces one "[zero]" section with only the biases.
 */
#include "downhole/KorvetCalibration.h"

#include "base/AsciiText.h"
#include "base/OperatorFile.h"
#include "base/ShownText.h"
#include "base/TextLines.h"
#include "base/WholeFileWrite.h"
#include "downhole/BhcNumber.h"
#include "downhole/ResKorvetTool.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLocale>

namespace tool {

namespace {

const QByteArray kGroup = QByteArrayLiteral("zero");

QLatin1String latin1(std::string_view text)
{
    // A view over the same bytes, for use as a JSON key without building a QString.
    return QLatin1String(text.data(), qsizetype(text.size()));
}

QByteArray keyOf(const KorvetChannel& channel)
{
    // E.g. "zero/PH06H", the form that keys are compared in after their section is applied.
    return kGroup + '/' + QByteArray(channel.las.data(), qsizetype(channel.las.size()));
}

// A value as the settings store writes a number (maybe quoted); none when it is no finite number.
std::optional<double> calNumber(QByteArray text)
{
    // "\"1.5\"" becomes "1.5"; a lone quote or unquoted text is passed on as it is.
    if (text.size() >= 2 && text.startsWith('"') && text.endsWith('"'))
        text = text.mid(1, text.size() - 2).trimmed();
    return signedDoubleText(std::string_view(text.constData(), size_t(text.size())));
}

} // namespace

KorvetCalibration KorvetCalibration::fromJson(const QJsonValue& parameters)
{
    KorvetCalibration calibration;
    const QJsonObject object = parameters.toObject();
    for (const KorvetChannel& channel : korvetChannels()) {
        const QJsonObject member = object.value(latin1(channel.pair.input)).toObject();
        // Channels are stored by pair id, not by list order, so both arrays line up with the
        // correction ids.
        const auto id = size_t(channel.pair.id);
        calibration.bias[id] = bhcNumber(member, QLatin1String("bias"), 0.0);
        calibration.offset[id] = bhcNumber(member, QLatin1String("offset"), 0.0);
    }
    return calibration;
}

QJsonValue KorvetCalibration::toJson() const
{
    QJsonObject object;
    for (const KorvetChannel& channel : korvetChannels()) {
        const auto id = size_t(channel.pair.id);
        object.insert(latin1(channel.pair.input),
                      QJsonObject{{QStringLiteral("bias"), bias[id]}, {QStringLiteral("offset"), offset[id]}});
    }
    return object;
}

CalFileBiases readKorvetCalFile(const QString& path)
{
    CalFileBiases result;
    // The size cap and the reason text come from OperatorFile; a failed read leaves all biases 0.
    const std::optional<QByteArray> read = OperatorFile::read(path, MaxCalFileBytes, &result.reason);
    if (!read) {
        result.error = CalFileError::Unreadable;
        return result;
    }
    const QByteArray& text = *read;
    bool hasGroup = false;
    QByteArray section;
    forEachNumberedTextLine(QByteArrayView(text), [&](qsizetype number, QByteArrayView read) {
        const QByteArray line = read.toByteArray().trimmed();
        // Blank lines and lines starting with ';' or '#' are comments.
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            return true;
        if (line.startsWith('[')) {
            section = line.mid(1, line.indexOf(']') - 1).trimmed();
            return true;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            return true;
        const QByteArray key = line.left(equals).trimmed();
        // Keys of the general section may name their group themselves ("zero/PH06H").
        const QByteArray fullKey = section.isEmpty() || section == "General" ? key : section + '/' + key;
        // Under "[zero]" the key "PH06H" becomes "zero/PH06H"; under "[General]" the key must
        // already carry the prefix, and keys of other groups are skipped.
        if (!fullKey.startsWith(kGroup + '/'))
            return true;
        // Set for any key of the group, even one that names no known channel.
        hasGroup = true;
        // A key matching no channel is ignored; a channel listed twice keeps the later value.
        for (const KorvetChannel& channel : korvetChannels()) {
            if (fullKey != keyOf(channel))
                continue;
            const QByteArray value = line.mid(equals + 1).trimmed();
            const std::optional<double> bias = calNumber(value);
            // A bias that would silently become 0 changes every reading of the channel.
            if (!bias) {
                result.error = CalFileError::UnreadableLine;
                result.reason = textLineError(
                    number, QCoreApplication::translate("KorvetCalibration", "\"%1\" is no number for %2")
                                .arg(lineExcerpt(QByteArrayView(value)), QString::fromLatin1(key)));
                // Stops at the first bad value, after recording the line and the excerpt of that
                // value.
                return false;
            }
            result.bias[size_t(channel.pair.id)] = *bias;
        }
        return true;
    });
    // A refused file returns all biases 0 rather than a half-read set; a file without any "zero"
    // key is NoCalibration.
    if (result.error == CalFileError::UnreadableLine)
        result.bias = {};
    else if (!hasGroup)
        result.error = CalFileError::NoCalibration;
    return result;
}

bool writeKorvetCalFile(const QString& path, const std::array<double, KorvetCalibration::Channels>& bias)
{
    // Written in channel list order as "MNEMONIC=bias"; FloatingPointShortest prints the shortest
    // text that reads back as the same double, e.g. 0.1 as "0.1".
    QByteArray text = '[' + kGroup + "]\n";
    for (const KorvetChannel& channel : korvetChannels()) {
        text += QByteArray(channel.las.data(), qsizetype(channel.las.size())) + '=';
        text += QByteArray::number(bias[size_t(channel.pair.id)], 'g', QLocale::FloatingPointShortest) + '\n';
    }
    return writeWholeFile(path, text);
}

} // namespace tool
