#pragma once

#include <cstdint>
#include <string>

// 2024-03-05T07:08:09.1234567Z: the UTC time of 100-ns ticks since
// 1970-01-01 00:00:00 UTC, with all seven decimals of the second.
std::string utcTimestamp(int64_t ticks100ns);

// The computer's wall clock in those ticks.
int64_t utcTicksNow();
