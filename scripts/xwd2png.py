#!/usr/bin/python3
"""Turns an X window dump (xwd, read from standard input) into a PNG file, optionally cropped.

    xwd -silent -root | xwd2png.py OUT.png [X Y WIDTH HEIGHT]

Only the standard library is used, so taking screenshots needs nothing beyond xwd.
"""
import struct
import sys
import zlib


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift, mask


def main():
    out = sys.argv[1]
    data = sys.stdin.buffer.read()
    f = struct.unpack(">25I", data[:100])
    header_size, width, height = f[0], f[4], f[5]
    byte_order, bits_per_pixel, bytes_per_line = f[7], f[11], f[12]
    red_mask, green_mask, blue_mask, ncolors = f[14], f[15], f[16], f[19]
    if bits_per_pixel not in (24, 32):
        sys.exit("only true-colour dumps are supported, not %d-bit" % bits_per_pixel)
    x, y, w, h = 0, 0, width, height
    if len(sys.argv) == 6:
        x, y, w, h = (int(a) for a in sys.argv[2:6])
        # Keep the crop on the screen.
        w = min(w, width - max(x, 0)) + min(x, 0)
        h = min(h, height - max(y, 0)) + min(y, 0)
        x, y = max(x, 0), max(y, 0)
    step = bits_per_pixel // 8
    endian = "little" if byte_order == 0 else "big"
    channels = [shift_of(m) for m in (red_mask, green_mask, blue_mask)]
    base = header_size + 12 * ncolors
    rows = bytearray()
    for row in range(y, y + h):
        rows.append(0)
        start = base + row * bytes_per_line
        for col in range(x, x + w):
            p = start + col * step
            v = int.from_bytes(data[p:p + step], endian)
            for shift, mask in channels:
                rows.append(((v >> shift) & mask) * 255 // mask)

    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(out, "wb") as fh:
        fh.write(png)


if __name__ == "__main__":
    main()
