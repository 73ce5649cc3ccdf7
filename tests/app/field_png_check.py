#!/usr/bin/env python3
"""Reads a saved field-state image with an independent PNG decoder and says where the ploughed texels are.

usage: field_png_check.py FILE.png X0 X1 Z0 Z1
Texel (x, z) counts from the image's bottom-left corner (z is the row from the bottom edge). Prints
one JSON line: the image size, the ploughed texels (red, alpha 1) in all, those inside the box
X0 <= x <= X1, Z0 <= z <= Z1, those outside it, ploughed texels off the field mask (alpha 0.5 or
less), and the field texels (alpha above 0.5). Exits 1 when the file is not an 8-bit RGBA PNG.
"""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "render"))
from png_check import decode  # noqa: E402  (the encoder tests' independent reader)


def main():
    path = sys.argv[1]
    x0, x1, z0, z1 = (int(v) for v in sys.argv[2:6])
    try:
        with open(path, "rb") as f:
            width, height, pixels = decode(f.read())
    except Exception as e:  # a damaged file is the finding, not a crash of the checker
        print(json.dumps({"error": str(e)}))
        return 1
    red = inside = off_mask = field = 0
    for row in range(height):
        z = height - 1 - row  # the file's first row is the top edge
        base = row * width * 4
        for x in range(width):
            r, g, b, a = pixels[base + x * 4:base + x * 4 + 4]
            if a > 127:
                field += 1
            if r == 255 and g == 0 and b == 0:
                if a <= 127:
                    off_mask += 1
                    continue
                red += 1
                if x0 <= x <= x1 and z0 <= z <= z1:
                    inside += 1
    print(json.dumps({"width": width, "height": height, "red": red, "inside": inside, "outside": red - inside,
                      "offMask": off_mask, "field": field}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
