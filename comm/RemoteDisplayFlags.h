#pragma once

// Which survey values the program passes on to the rig-floor remote display.
// The remote display dialog sets them; the main window keeps them in its
// settings and sends nothing for a value whose flag is off. GUI thread.
inline bool remoteDisplayShowAzimuth = true;
inline bool remoteDisplayShowInclination = true;
