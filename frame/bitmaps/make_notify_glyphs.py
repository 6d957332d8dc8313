#!/usr/bin/env python3
# Draws the notify list's online glyphs (bitmap resource 32) as a 24-bit BMP:
# magenta (the transparent key colour) everywhere but the glyphs. Cells, by
# row height: above 24 pixels x 37 y 0 6x16; above 12 x 22 y 2 4x12; else
# x 6 y 2 4x9. The same cells 48 pixels further right (green) serve entries
# whose address does not fail their mask; the left ones (amber) those whose
# address does.
import struct

W, H = 96, 16
KEY = (255, 0, 255)
pixels = [[KEY] * W for _ in range(H)]

def cell(x, y, w, h, colour):
    for yy in range(y, y + h):
        for xx in range(x, x + w):
            # a rounded bar: the corners stay transparent
            corner = (yy in (y, y + h - 1)) and (xx in (x, x + w - 1))
            if not corner:
                pixels[yy][xx] = colour

for offset, colour in ((0, (255, 176, 0)), (48, (0, 200, 0))):
    cell(37 + offset, 0, 6, 16, colour)
    cell(22 + offset, 2, 4, 12, colour)
    cell(6 + offset, 2, 4, 9, colour)

row = (W * 3 + 3) & ~3
data = bytearray()
for y in range(H - 1, -1, -1):
    line = bytearray()
    for r, g, b in pixels[y]:
        line += bytes((b, g, r))
    line += b"\0" * (row - W * 3)
    data += line
header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
with open("notify_glyphs.bmp", "wb") as f:
    f.write(header + info + data)
