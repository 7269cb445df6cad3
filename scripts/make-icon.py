#!/usr/bin/env python3
"""Builds kestrune.ico from the text art in kestrune-icon.txt.

Each image becomes a 4-bit (16-colour) bitmap with a 1-bit AND mask, the
icon format every Windows version and Wine load without conversion.

usage: scripts/make-icon.py [icon.txt [icon.ico]]
"""

import struct
import sys
from pathlib import Path

RESOURCES = Path(__file__).resolve().parent.parent / "src/platform/win32/resources"
DEFAULT_SOURCE = RESOURCES / "kestrune-icon.txt"
DEFAULT_OUTPUT = RESOURCES / "kestrune.ico"

# The standard Windows 16-colour palette, as (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Text art character -> palette index; None marks a transparent pixel.
COLOURS = {".": None, "K": 0, "D": 8, "G": 7, "W": 15}

BITMAPINFOHEADER_SIZE = 40
ICONDIR_SIZE = 6
ICONDIRENTRY_SIZE = 16


def read_images(source):
    """Returns {size: rows} for every 'size N' block in the text art."""
    images = {}
    size = None
    for number, line in enumerate(source.read_text(encoding="ascii").splitlines(), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("size "):
            size = int(line.split()[1])
            images[size] = []
            continue
        if size is None:
            sys.exit(f"{source}:{number}: pixels before any 'size N' line")
        unknown = set(line) - COLOURS.keys()
        if unknown or len(line) != size:
            sys.exit(f"{source}:{number}: expected {size} of {''.join(COLOURS)}")
        images[size].append(line)
    for size, rows in images.items():
        if len(rows) != size:
            sys.exit(f"{source}: image {size} has {len(rows)} rows, expected {size}")
    return images


def padded_to_dword(row_bytes):
    return row_bytes + bytes(-len(row_bytes) % 4)


def colour_rows(rows):
    """4 bits per pixel, two pixels per byte; transparent pixels are black."""
    for row in rows:
        indices = [0 if COLOURS[c] is None else COLOURS[c] for c in row]
        indices += [0] * (len(indices) % 2)
        packed = bytes((hi << 4) | lo for hi, lo in zip(indices[0::2], indices[1::2]))
        yield padded_to_dword(packed)


def mask_rows(rows):
    """1 bit per pixel, set where the screen shows through."""
    for row in rows:
        bits = [1 if COLOURS[c] is None else 0 for c in row]
        packed = bytes(
            int("".join(map(str, bits[i:i + 8])).ljust(8, "0"), 2)
            for i in range(0, len(bits), 8)
        )
        yield padded_to_dword(packed)


def bitmap(rows):
    """A DIB as stored inside an .ico: header, palette, colour bits, mask bits."""
    size = len(rows)
    bottom_up = rows[::-1]
    colours = b"".join(colour_rows(bottom_up))
    mask = b"".join(mask_rows(bottom_up))
    header = struct.pack(
        "<IiiHHIIiiII",
        BITMAPINFOHEADER_SIZE, size, size * 2,  # height counts colour + mask
        1, 4, 0, len(colours) + len(mask), 0, 0, len(PALETTE), 0,
    )
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + colours + mask


def icon_file(images):
    sizes = sorted(images, reverse=True)
    bitmaps = [bitmap(images[size]) for size in sizes]
    directory = struct.pack("<HHH", 0, 1, len(bitmaps))
    offset = ICONDIR_SIZE + ICONDIRENTRY_SIZE * len(bitmaps)
    for size, data in zip(sizes, bitmaps):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return directory + b"".join(bitmaps)


def main(argv):
    source = Path(argv[1]) if len(argv) > 1 else DEFAULT_SOURCE
    output = Path(argv[2]) if len(argv) > 2 else DEFAULT_OUTPUT
    images = read_images(source)
    if not images:
        sys.exit(f"{source}: no 'size N' images")
    output.write_bytes(icon_file(images))
    print(f"{output}: {', '.join(f'{s}x{s}' for s in sorted(images, reverse=True))}")


if __name__ == "__main__":
    main(sys.argv)
