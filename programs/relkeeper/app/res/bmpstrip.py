"""Writes a strip of images as one 24-bit BMP beside this script: the
images side by side, each a list of rows of (r, g, b), all of the same
size. toolbar.py and treeimages.py draw theirs with it."""
import os
import struct


def write_strip(images, file_name):
    height, width = len(images[0]), len(images[0][0])
    strip_width = width * len(images)
    row_bytes = (strip_width * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(height)):  # bottom-up
        row = bytearray()
        for image in images:
            for x in range(width):
                r, g, b = image[y][x]
                row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, strip_width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), file_name)
    with open(out, "wb") as f:
        f.write(header + info + data)
