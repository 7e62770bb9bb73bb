#pragma once

#include <QJsonValue>
#include <QString>

#include <array>
#include <optional>

namespace tool {

// The Korvet tool's calibration: per channel (in pair id order) a bias taken
// from the raw value and an offset added to the resistivity. Stored in the
// well's "BHC" member "res_korvet" as {"P06H": {"bias": b, "offset": o}, ...}.
struct KorvetCalibration {
    static constexpr size_t Channels = 8;
    std::array<double, Channels> bias{};
    std::array<double, Channels> offset{};

    // Anything missing or not a number is 0.
    static KorvetCalibration fromJson(const QJsonValue& parameters);
    QJsonValue toJson() const;
};

// A ".cal" file: INI text as Qt's settings store writes it, group "zero",
// each channel's bias under the LAS mnemonic of its input. Offsets are not
// part of it. Read without the settings store, which would decode any
// serialized value ("@Variant(...)") an outside file holds.
// Lines end at LF, CR LF, LF CR or a lone CR, and a byte order mark before the first
// is left out.
// A file the operator picks: read by the rule of OperatorFile, of at most MaxCalFileBytes.
enum class CalFileError { None, Unreadable, NoCalibration, UnreadableLine };
struct CalFileBiases {
    std::array<double, KorvetCalibration::Channels> bias{};
    CalFileError error = CalFileError::None;
    QString reason; // Unreadable: why it was not read; UnreadableLine: "Line N: why"
};
// A calibration is a few lines; anything far larger is not one.
inline constexpr qint64 MaxCalFileBytes = qint64(1) << 20;
// A missing key gives that channel 0; a channel's value that is no finite
// number ("+1.25" is one) refuses the file (UnreadableLine), all biases 0.
CalFileBiases readKorvetCalFile(const QString& path);
// Replaces the file.
bool writeKorvetCalFile(const QString& path, const std::array<double, KorvetCalibration::Channels>& bias);

} // namespace tool
