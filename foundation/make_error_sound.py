#!/usr/bin/env python3
"""Writes error_sound.wav, the program's own error sound (binary resource
IDR_ERROR_SOUND): a short falling two-tone blip, 8-bit mono PCM at 11025 Hz.
Run it again only to change the sound; the .wav is kept in the tree."""
import math
import os
import struct

RATE = 11025
TONES = [(880.0, 0.06), (660.0, 0.08)]  # frequency in Hz, length in seconds


def samples():
    for freq, length in TONES:
        count = int(RATE * length)
        for i in range(count):
            fade = min(1.0, i / 40.0, (count - i) / 80.0)  # no clicks at the edges
            value = math.sin(2 * math.pi * freq * i / RATE) * 0.6 * fade
            yield 128 + int(round(value * 127))


def main():
    data = bytes(samples())
    fmt = struct.pack('<HHIIHH', 1, 1, RATE, RATE, 1, 8)  # PCM, mono, 8-bit
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    body += b'data' + struct.pack('<I', len(data)) + data
    if len(data) % 2:
        body += b'\0'
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'error_sound.wav')
    with open(out, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


if __name__ == '__main__':
    main()
