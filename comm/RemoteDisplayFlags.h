#pragma once

#include <atomic>

// Which survey values the program passes on to the rig-floor remote display.
// The remote display dialog sets them; the main window keeps them in its
// settings and sends nothing for a value whose flag is off.
inline std::atomic<bool> remoteDisplayShowAzimuth{true};
inline std::atomic<bool> remoteDisplayShowInclination{true};
