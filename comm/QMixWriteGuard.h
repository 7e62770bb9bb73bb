#pragma once

#include <string>
#include <string_view>

// Tools take writes of protected parameters only while the key CCod holds
// their write-guard number; every guarded write is followed by CCod:0. The
// number is the user setting "qmix/write_guard" (two decimal digits), so that
// a rig can match its tools; every writer of the suite reads it here.

inline constexpr int defaultQMixWriteGuard = 47;

// The configured number; the default when the setting is absent or not 0 ... 99.
int qmixWriteGuardNumber();
void setQMixWriteGuardNumber(int number);

// "CCod:47": the entry that opens the guard (with the configured number).
std::string qmixWriteGuardEntry(int number);
std::string qmixWriteGuardEntry();

// The entry that closes it again.
inline constexpr std::string_view qmixWriteGuardClose = "CCod:0";
