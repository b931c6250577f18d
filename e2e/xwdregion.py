#!/usr/bin/python3
"""Prints a digest of one rectangle of a window dump made by xwd (read from standard input).

    xwd -silent -id WINDOW | xwdregion.py X Y WIDTH HEIGHT

Two dumps of the same pixels give the same digest, so a scenario can tell whether a control shows
the same picture (the same text) as before without reading the text itself.
"""
import hashlib
import struct
import sys


def main():
    x, y, width, height = (int(a) for a in sys.argv[1:5])
    data = sys.stdin.buffer.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    if version != 7:
        sys.exit("not an X11 window dump")
    image_width, image_height = fields[4], fields[5]
    bits_per_pixel, bytes_per_line = fields[11], fields[12]
    ncolors = fields[19]
    if bits_per_pixel % 8:
        sys.exit("unsupported pixel size %d" % bits_per_pixel)
    if x < 0 or y < 0 or x + width > image_width or y + height > image_height:
        sys.exit("rectangle %d,%d %dx%d outside the %dx%d window"
                 % (x, y, width, height, image_width, image_height))
    pixels = header_size + 12 * ncolors
    step = bits_per_pixel // 8
    digest = hashlib.sha1()
    for row in range(y, y + height):
        start = pixels + row * bytes_per_line + x * step
        digest.update(data[start:start + width * step])
    print(digest.hexdigest())


if __name__ == "__main__":
    main()
