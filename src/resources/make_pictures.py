#!/usr/bin/env python3
"""Writes the button bitmaps (24-bit BMP) and the program icon (ICO) from pictures.txt.

pictures.txt holds a palette (one character per colour) and one ASCII-art grid per picture. Run it
from any folder; it writes next to itself: bmp/<id>_<name>.bmp and sextant.ico. Standard library only.
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def parse(path):
    palette, pictures = {}, []
    block, current = None, None
    with open(path, encoding="ascii") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if block is None:
                if not line.strip() or line.startswith("#"):
                    continue
                words = line.split()
                if words[0] == "palette":
                    block = "palette"
                elif words[0] in ("picture", "icon"):
                    block = words[0]
                    current = {"kind": words[0], "id": int(words[1]), "name": words[2], "rows": [],
                               "line": number}
                else:
                    sys.exit(f"{path}:{number}: unexpected '{line}'")
            elif line.strip() == "end":
                if block != "palette":
                    pictures.append(current)
                block = None
            elif block == "palette":
                char, rgb = line.split()[:2]
                palette[char] = tuple(int(rgb[i:i + 2], 16) for i in (0, 2, 4))
            else:
                current["rows"].append(line)
    for p in pictures:
        widths = {len(r) for r in p["rows"]}
        if len(widths) != 1:
            for i, r in enumerate(p["rows"]):
                print(f"{path}:{p['line'] + 1 + i}: width {len(r)}", file=sys.stderr)
            sys.exit(f"{path}:{p['line']}: picture {p['id']} has rows of different widths")
        for r in p["rows"]:
            for c in r:
                if c not in palette:
                    sys.exit(f"{path}:{p['line']}: picture {p['id']} uses '{c}', not in the palette")
    return palette, pictures


def bmp(rows, palette):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for c in row:
            r, g, b = palette[c]
            line += bytes((b, g, r))
        pixels += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return head + info + pixels


def halve(rows, transparent):
    """A picture at half size: each 2 x 2 block becomes its most frequent colour."""
    out = []
    for y in range(0, len(rows), 2):
        line = ""
        for x in range(0, len(rows[0]), 2):
            block = [rows[y][x], rows[y][x + 1], rows[y + 1][x], rows[y + 1][x + 1]]
            opaque = [c for c in block if c != transparent]
            if len(opaque) < 2:
                line += transparent
            else:
                line += max(opaque, key=opaque.count)
        out.append(line)
    return out


def icon_image(rows, palette, transparent):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    mask_stride = ((width + 31) // 32) * 4
    colour, mask = bytearray(), bytearray()
    for row in reversed(rows):
        line = bytearray()
        bits = bytearray(mask_stride)
        for x, c in enumerate(row):
            r, g, b = (0, 0, 0) if c == transparent else palette[c]
            line += bytes((b, g, r))
            if c == transparent:
                bits[x // 8] |= 0x80 >> (x % 8)
        colour += line + bytes(stride - len(line))
        mask += bits
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 24, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return info + colour + mask


def ico(rows, palette, transparent="."):
    images = [rows, halve(rows, transparent)]
    data = [icon_image(r, palette, transparent) for r in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for r, d in zip(images, data):
        out += struct.pack("<BBBBHHII", len(r[0]) % 256, len(r) % 256, 0, 0, 1, 24, len(d), offset)
        offset += len(d)
    return out + b"".join(data)


def main():
    palette, pictures = parse(os.path.join(HERE, "pictures.txt"))
    os.makedirs(os.path.join(HERE, "bmp"), exist_ok=True)
    for p in pictures:
        if p["kind"] == "picture":
            path = os.path.join(HERE, "bmp", f"{p['id']}_{p['name']}.bmp")
            data = bmp(p["rows"], palette)
        else:
            path = os.path.join(HERE, f"{p['name']}.ico")
            data = ico(p["rows"], palette)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
