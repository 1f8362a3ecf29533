#!/usr/bin/env python3
"""Makes the picture fixtures of the class library's tests with an encoder of its own
(python3-pil) and the toolbar resource image with struct, so that the readers are checked
against bytes they did not write. Run from this folder; the outputs are committed."""
import struct
from PIL import Image

# A 5 x 6 colour picture: red top-left pixel, blue bottom-right, the rest green.
colour = Image.new("RGB", (5, 6), (0, 255, 0))
colour.putpixel((0, 0), (255, 0, 0))
colour.putpixel((4, 5), (0, 0, 255))
colour.save("colour-5x6.bmp")

# A 16 x 8 JPEG: the left half red, the right half green (wide areas survive the encoding).
halves = Image.new("RGB", (16, 8), (0, 255, 0))
for x in range(8):
    for y in range(8):
        halves.putpixel((x, y), (255, 0, 0))
halves.save("halves-16x8.jpg", quality=95)

# A 7 x 3 monochrome picture: the left column white, the rest black.
mono = Image.new("1", (7, 3), 0)
for y in range(3):
    mono.putpixel((0, y), 1)
mono.save("mono-7x3.bmp")

# Toolbar resource: version 1, 16 x 15 images, items 100, separator, 101.
ids = [100, 0, 101]
with open("toolbar-100-0-101.bin", "wb") as out:
    out.write(struct.pack("<4H", 1, 16, 15, len(ids)) + struct.pack("<%dH" % len(ids), *ids))

# The strip of that toolbar: two 16 x 15 images, the first red, the second blue.
strip = Image.new("RGB", (32, 15), (255, 0, 0))
for x in range(16, 32):
    for y in range(15):
        strip.putpixel((x, y), (0, 0, 255))
strip.save("toolbar-strip-32x15.bmp")

# A 64 x 16 strip for an image list made from one whole bitmap.
Image.new("RGB", (64, 16), (10, 20, 30)).save("strip-64x16.bmp")
