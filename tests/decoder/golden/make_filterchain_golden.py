#!/usr/bin/env python3
"""Writes filterchain_pulse.txt: the decoder input chain's outputs for a 4 mA
baseline followed by a 0.5 mA, 50-sample pulse, with the default settings and
in experimental mode.

Standard library only. The designs are computed here from their textbook
definitions (the high pass from its closed form, the Bessel function from its
series), not from the product code, so the test checks one against the other.
"""
import math
import os

FS = 50.0
PW = 1.0
BASELINE = 4.0
PULSE = 0.5
SAMPLES_BEFORE = 1100
PULSE_SAMPLES = 50
SAMPLES_AFTER = 650


class DcBlocker:
    def __init__(self, feedback):
        self.feedback = feedback
        self.x1 = 0.0
        self.y1 = 0.0

    def process(self, x):
        y = self.feedback * self.y1 + (x - self.x1)
        self.x1, self.y1 = x, y
        return y


class Fir:
    """Newest sample meets taps[0]; history starts at zero."""

    def __init__(self, taps):
        self.taps = taps
        self.history = [0.0] * len(taps)

    def process(self, x):
        self.history.insert(0, x)
        self.history.pop()
        return sum(h * v for h, v in zip(self.taps, self.history))


def lowpass_taps(cutoff, fs, n=1023):
    omega = cutoff * (2.0 * math.pi / fs)
    taps = []
    for j in range(n):
        t = j - n / 2.0 + 1e-16
        w = (0.42 - 0.5 * math.cos(2.0 * math.pi * (j + 0.5) / n)
             + 0.08 * math.cos(4.0 * math.pi * (j + 0.5) / n))
        taps.append(math.sin(t * omega) / t * w)
    total = sum(taps)
    return [t / total for t in taps]


def matched_taps(width, mu, fs):
    m = int(width * fs)
    if m % 2 == 0:
        m += 1
    taps = []
    x = -1.0
    for _ in range(m):
        taps.append(math.exp(-x * x / (2.0 * mu * mu)) / (math.sqrt(2.0 * math.pi) * mu))
        x += 2.0 / m
    gain = 3.133 / sum(taps)
    return [t * gain for t in taps]


def butterworth_highpass(normalised_cutoff):
    """Order-2 Butterworth high pass by the bilinear transform, closed form."""
    k = math.tan(math.pi * normalised_cutoff / 2.0)
    d = 1.0 + math.sqrt(2.0) * k + k * k
    b0 = 1.0 / d
    return (b0, -2.0 * b0, b0), (1.0, 2.0 * (k * k - 1.0) / d, (1.0 - math.sqrt(2.0) * k + k * k) / d)


def bessel_i0(x):
    total, term, k = 1.0, 1.0, 0
    while term > 1e-18 * total:
        k += 1
        term *= (x / (2.0 * k)) ** 2
        total += term
    return total


def kaiser_lowpass(normalised_cutoff, n=256, beta=14.0):
    middle = (n - 1) / 2.0
    taps = []
    for j in range(n):
        r = 2.0 * j / (n - 1) - 1.0
        t = normalised_cutoff * (j - middle)
        s = 1.0 if abs(t) <= 1e-12 else math.sin(math.pi * t) / (math.pi * t)
        taps.append(normalised_cutoff * s * bessel_i0(beta * math.sqrt(1.0 - r * r)) / bessel_i0(beta))
    total = sum(taps)
    return [t / total for t in taps]


class DefaultChain:
    def __init__(self):
        self.stages = [DcBlocker(0.97), Fir(lowpass_taps(1.0 / PW, FS)), Fir(matched_taps(2.0 * PW, 0.15, FS))]

    def process(self, x):
        for stage in self.stages:
            x = stage.process(x)
        return x


class ExperimentalChain:
    def __init__(self):
        nyquist = FS / 2.0
        self.b, self.a = butterworth_highpass(0.15 / PW / nyquist)
        self.w1 = self.w2 = 0.0
        self.fir = Fir(kaiser_lowpass(1.0 / PW / nyquist))

    def process(self, x):
        b, a = self.b, self.a
        w = x - a[1] * self.w1 - a[2] * self.w2
        y = b[0] * w + b[1] * self.w1 + b[2] * self.w2
        self.w2, self.w1 = self.w1, w
        return self.fir.process(y) * 3.133


def main():
    signal = ([BASELINE] * SAMPLES_BEFORE + [BASELINE + PULSE] * PULSE_SAMPLES
              + [BASELINE] * SAMPLES_AFTER)
    default, experimental = DefaultChain(), ExperimentalChain()
    level = 4.0
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "filterchain_pulse.txt")
    with open(out, "w") as f:
        f.write("# input default experimental level\n")
        for x in signal:
            level = x * (1.0 - 0.995) + level * 0.995
            f.write(f"{x!r} {default.process(x)!r} {experimental.process(x)!r} {level!r}\n")


if __name__ == "__main__":
    main()
