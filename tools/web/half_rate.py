#!/usr/bin/python3
"""Writes a 16-bit PCM WAV at half its sample rate: a [1, 2, 1] / 4 low-pass, then every second frame.

  half_rate.py IN.wav OUT.wav

The web build packs its background music this way (22050 Hz mono tracks to 11025 Hz): half the download for
the longest files, at the cost of the music's top octave. Sound effects stay as they are.
"""
import sys
import wave
from array import array


def main():
    source, target = sys.argv[1], sys.argv[2]
    with wave.open(source, "rb") as w:
        channels, width, rate = w.getnchannels(), w.getsampwidth(), w.getframerate()
        if width != 2:
            sys.exit(f"{source}: only 16-bit PCM")
        samples = array("h", w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        samples.byteswap()
    out = array("h")
    frames = len(samples) // channels
    for frame in range(0, frames, 2):
        for c in range(channels):
            at = lambda f: samples[min(max(f, 0), frames - 1) * channels + c]  # noqa: E731
            out.append((at(frame - 1) + 2 * at(frame) + at(frame + 1)) // 4)
    if sys.byteorder == "big":
        out.byteswap()
    with wave.open(target, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate // 2)
        w.writeframes(out.tobytes())


if __name__ == "__main__":
    main()
