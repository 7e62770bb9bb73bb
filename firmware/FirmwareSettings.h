#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace firmware {

// The key the firmware files are enciphered with: the user setting
// "firmware/key", 16 characters. Never shown or logged.
inline constexpr const char* firmwareKeySetting = "firmware/key";
// The guard word the bootloader wants before it erases: "bootloader/erase_guard", 0 to 65535.
inline constexpr const char* eraseGuardSetting = "bootloader/erase_guard";

// The language of the window: the user setting "language" ("en", "ru"), as
// velmora and tamrisk store it; the system's language when it is not set.
inline constexpr const char* languageSetting = "language";
QString languageCode();

// The key's 16 bytes; none when the setting is not 16 plain characters.
std::optional<QByteArray> firmwareKey();
std::optional<uint16_t> eraseGuard();

// What is wrong with the settings, for the operator; empty when both are usable.
QString settingsRefusal();

} // namespace firmware
