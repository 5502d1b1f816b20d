"""Writers for the image files the resource scripts name: .bmp (1, 4 and 24 bits per pixel),
.ico (32-bit images with their masks) and .png, from rows of palette indices or RGBA tuples.
Standard library only, so the images can be rebuilt anywhere."""

import struct
import zlib


def bmp_bytes(rows, bits, palette):
    """A .bmp of rows (top row first) of palette indices; palette is a list of (r, g, b)."""
    height = len(rows)
    width = len(rows[0])
    stride = ((width * bits + 31) // 32) * 4
    pixels = bytearray()
    for row in reversed(rows):  # a .bmp stores the bottom row first
        assert len(row) == width
        line = bytearray(stride)
        for x, v in enumerate(row):
            if bits == 1:
                line[x >> 3] |= (v & 1) << (7 - (x & 7))
            elif bits == 4:
                line[x >> 1] |= (v & 15) << (0 if x & 1 else 4)
            elif bits == 8:
                line[x] = v
            else:
                raise ValueError(bits)
        pixels += line
    colors = len(palette)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835,
                       colors, 0)
    offset = 14 + len(info) + len(table)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    return head + info + table + bytes(pixels)


def png_bytes(rgba_rows):
    """A .png of rows of (r, g, b, a)."""
    height = len(rgba_rows)
    width = len(rgba_rows[0])
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def icon_dib(rgba_rows):
    """One icon image: a 32-bit DIB of doubled height, then the one-bit AND mask."""
    size = len(rgba_rows)
    info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, 0, 0, 0, 0, 0)
    color = bytearray()
    for row in reversed(rgba_rows):
        for (r, g, b, a) in row:
            color += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rgba_rows):
        line = bytearray(mask_stride)
        for x, p in enumerate(row):
            if p[3] == 0:
                line[x >> 3] |= 1 << (7 - (x & 7))
        mask += line
    return info + bytes(color) + bytes(mask)


def ico_bytes(images):
    """An .ico of square RGBA images (each a list of rows), smallest first. Images of 256 pixels
    are stored as PNG, as is usual; the others as DIBs."""
    entries = []
    for rows in images:
        size = len(rows)
        data = png_bytes(rows) if size >= 256 else icon_dib(rows)
        entries.append((size, data))
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        side = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in entries:
        out += data
    return bytes(out)
