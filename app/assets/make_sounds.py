#!/usr/bin/env python3
"""Writes the three short alert tones the main window plays. Standard library only."""
import math
import struct
import wave

RATE = 22050


def tone(parts):
    """parts: (frequency Hz or 0 for silence, seconds) in order; soft edges against clicks."""
    samples = []
    for frequency, seconds in parts:
        n = int(RATE * seconds)
        fade = min(n // 4, int(RATE * 0.01))
        for i in range(n):
            envelope = min(1.0, i / fade, (n - 1 - i) / fade) if fade else 1.0
            value = math.sin(2 * math.pi * frequency * i / RATE) if frequency else 0.0
            samples.append(int(0.5 * 32767 * envelope * value))
    return samples


def save(name, parts):
    with wave.open(name, 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', s) for s in tone(parts)))


if __name__ == '__main__':
    save('pumps_on.wav', [(660, 0.12), (0, 0.04), (880, 0.18)])    # rising: pumps came on
    save('pumps_off.wav', [(880, 0.12), (0, 0.04), (660, 0.18)])   # falling: pumps went off
    save('synthri.wav', [(990, 0.08), (0, 0.04), (990, 0.08), (0, 0.04), (990, 0.08)])  # three beeps: sync
