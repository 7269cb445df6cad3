#!/usr/bin/env python3
"""Draws one size of the Kestrune icon as a PNG, for the Linux desktops.

The pixels are the ones kestrune.ico is made of (kestrune-icon.txt, read by
make-icon.py), in the same 16 colours, with the transparent ones transparent.
A size that is not drawn in the text art is the largest drawn image that
divides it, each pixel made a square block: 48 is the 16 image three times
over, 256 the 32 image eight times, so the icon stays as sharp as its art.

usage: scripts/make-icon-png.py <icon.txt> <size> <output.png>
"""

import importlib.util
import struct
import sys
import zlib
from pathlib import Path

# make-icon.py holds the art's reader and its colours; its name is no
# module name, so it is loaded from its path.
_spec = importlib.util.spec_from_file_location(
    "make_icon", Path(__file__).resolve().parent / "make-icon.py")
make_icon = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(make_icon)

TRANSPARENT = (0, 0, 0, 0)


def rgba(character):
    index = make_icon.COLOURS[character]
    if index is None:
        return TRANSPARENT
    return make_icon.PALETTE[index] + (255,)


def scaled(images, size):
    """The rows of RGBA pixels of the icon at size, from the best drawn image."""
    drawn = sorted((s for s in images if size % s == 0), reverse=True)
    if not drawn:
        sys.exit(f"no image in the art divides {size}: drawn are {sorted(images)}")
    factor = size // drawn[0]
    rows = []
    for line in images[drawn[0]]:
        row = [pixel for c in line for pixel in [rgba(c)] * factor]
        rows.extend([row] * factor)
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(rows):
    """An 8-bit RGBA PNG, no ancillary chunks: the same bytes on every build."""
    height, width = len(rows), len(rows[0])
    # Each scanline: filter type 0 (none), then its pixels.
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    source, size, output = Path(argv[1]), int(argv[2]), Path(argv[3])
    images = make_icon.read_images(source)
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(png(scaled(images, size)))


if __name__ == "__main__":
    main(sys.argv)
