#!/usr/bin/python3
"""Prints how well text stands out in one rectangle of a window dump made by xwd (standard input).

    xwd -silent -id WINDOW | xwdcontrast.py X Y WIDTH HEIGHT

The rectangle's most frequent colour is taken as the background; printed are the WCAG contrast
ratio of the pixel that differs most from it (the text's own colour wherever a stroke covers a
whole pixel) and the background as RRGGBB. Keep frames and bevels out of the rectangle: they would count as text.
"""
import collections
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from xwd2png import shift_of  # noqa: E402


def luminance(rgb):
    def channel(value):
        c = value / 255.0
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = rgb
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def main():
    x, y, width, height = (int(a) for a in sys.argv[1:5])
    data = sys.stdin.buffer.read()
    f = struct.unpack(">25I", data[:100])
    header_size, version, image_width, image_height = f[0], f[1], f[4], f[5]
    byte_order, bits_per_pixel, bytes_per_line = f[7], f[11], f[12]
    masks, ncolors = (f[14], f[15], f[16]), f[19]
    if version != 7:
        sys.exit("not an X11 window dump")
    if bits_per_pixel not in (24, 32):
        sys.exit("only true-colour dumps are supported, not %d-bit" % bits_per_pixel)
    if x < 0 or y < 0 or x + width > image_width or y + height > image_height:
        sys.exit("rectangle %d,%d %dx%d outside the %dx%d window"
                 % (x, y, width, height, image_width, image_height))
    step = bits_per_pixel // 8
    endian = "little" if byte_order == 0 else "big"
    channels = [shift_of(m) for m in masks]
    base = header_size + 12 * ncolors
    counts = collections.Counter()
    for row in range(y, y + height):
        start = base + row * bytes_per_line
        for col in range(x, x + width):
            p = start + col * step
            v = int.from_bytes(data[p:p + step], endian)
            counts[tuple(((v >> s) & m) * 255 // m for s, m in channels)] += 1
    background = counts.most_common(1)[0][0]
    ratio = max(contrast(colour, background) for colour in counts)
    print("%.2f %02x%02x%02x" % ((ratio,) + background))


if __name__ == "__main__":
    main()
