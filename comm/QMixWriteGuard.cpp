/*
 * Keeps the write-guard number in the user settings and turns it into a CCod entry; a missing,
 * non-numeric or out-of-range stored value falls back to the default.
 */
#include "comm/QMixWriteGuard.h"

#include "base/Settings.h"

#include <fmt/format.h>

namespace {
constexpr QByteArrayView settingKey = "qmix/write_guard";
}

int qmixWriteGuardNumber()
{
    bool ok = false;
    const int number = settingValue(settingKey, defaultQMixWriteGuard).toInt(&ok);
    return ok && number >= 0 && number <= 99 ? number : defaultQMixWriteGuard;
}

void setQMixWriteGuardNumber(int number)
{
    setSettingValue(settingKey, number);
}

std::string qmixWriteGuardEntry(int number)
{
    // The "{:02}" format pads to two digits, so 5 gives "CCod:05" and 47 gives "CCod:47".
    return fmt::format("CCod:{:02}", number);
}

std::string qmixWriteGuardEntry()
{
    return qmixWriteGuardEntry(qmixWriteGuardNumber());
}
