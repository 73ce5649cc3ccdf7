#!/usr/bin/env python3
"""An independent PNG reader (standard library only) for the encoder tests.

usage: png_check.py FILE.png WIDTH HEIGHT EXPECTED.rgba
EXPECTED.rgba holds the expected 8-bit RGBA pixels, top row first. Exits 0 when the PNG decodes to
exactly those pixels, 1 (with a reason) otherwise.
"""
import struct
import sys
import zlib


def decode(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG signature")
    pos, idat, ihdr = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            raise ValueError("bad CRC in chunk %r" % kind)
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = ihdr
    if depth != 8 or colour != 6 or interlace != 0:
        raise ValueError("expected 8-bit RGBA, not interlaced; got depth %d colour %d" % (depth, colour))
    raw = zlib.decompress(idat)
    stride, bpp = width * 4, 4
    out, prev = bytearray(), bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
            elif f != 0:
                raise ValueError("unknown filter %d" % f)
        out += line
        prev = line
    return width, height, bytes(out)


def main():
    path, w, h, expected = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    with open(path, "rb") as f:
        width, height, pixels = decode(f.read())
    if (width, height) != (w, h):
        print("size %dx%d, expected %dx%d" % (width, height, w, h))
        return 1
    with open(expected, "rb") as f:
        want = f.read()
    if pixels != want:
        first = next(i for i in range(len(want)) if pixels[i] != want[i])
        print("pixels differ from byte %d (pixel %d)" % (first, first // 4))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
