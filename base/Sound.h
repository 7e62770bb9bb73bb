#pragma once

#include <QString>

// Starts playing a WAV file and returns at once. Uses the first sound player
// found on the PATH (PulseAudio, PipeWire, then ALSA); without one, or when
// the file cannot be played, nothing happens and nothing is reported.
void playSoundFile(const QString& path);
