/*
 * Reads the firmware utility's user settings through settingValue, each with a default, and checks
 * them: the key must be exactly 16 printable ASCII characters and the erase guard a whole number
 * from 0 to 65535. settingsRefusal turns the first failing check into a translated message naming
 * that setting, so a caller can refuse before any burn starts.
 */
#include "firmware/FirmwareSettings.h"

#include "base/Settings.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>

namespace firmware {

namespace {

// Placeholder until the rig's key is set; files made with another key are refused.
constexpr char placeholderKey[] = "Orrimex-KEY-0001";
constexpr uint16_t defaultEraseGuard = 0xA55A;
constexpr qsizetype keyLength = 16;

} // namespace

std::optional<QByteArray> firmwareKey()
{
    const QString text = settingValue(firmwareKeySetting, QString::fromLatin1(placeholderKey)).toString();
    // Only 0x20 to 0x7E passes, so toLatin1 gives one byte per character and the result is exactly
    // 16 bytes; one non-ASCII letter makes the key none.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    if (text.size() != keyLength || !plain)
        return std::nullopt;
    return text.toLatin1();
}

QString languageCode()
{
    return settingValue(languageSetting, QLocale::system().name()).toString();
}

std::optional<uint16_t> eraseGuard()
{
    bool ok = false;
    const int value = settingValue(eraseGuardSetting, int(defaultEraseGuard)).toInt(&ok);
    // Text that is no number fails toInt; -1 or 70000 are refused here rather than cut down by the
    // uint16_t cast.
    if (!ok || value < 0 || value > 0xFFFF)
        return std::nullopt;
    return uint16_t(value);
}

QString settingsRefusal()
{
    if (!firmwareKey())
        return QCoreApplication::translate("firmware", "The setting \"%1\" must be 16 characters").arg(QLatin1String(firmwareKeySetting));
    if (!eraseGuard())
        return QCoreApplication::translate("firmware", "The setting \"%1\" must be a number from 0 to 65535")
            .arg(QLatin1String(eraseGuardSetting));
    return {};
}

} // namespace firmware
