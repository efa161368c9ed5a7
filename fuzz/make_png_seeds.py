#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_png_image: small PNG files of every colour
type and bit depth the reader converts, interlaced or not, with the chunks
that change the conversion (palette transparency, gamma). Run from the
repository's root: python3 fuzz/make_png_seeds.py"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "png_image")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, colour_type, depth, rows, interlace=0, extra=b""):
    """`rows` are the filtered scanlines' raw bytes (without the filter byte),
    or, when interlaced, the bytes of every pass's scanlines in order."""
    header = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


os.makedirs(OUT, exist_ok=True)
write("rgba8-2x2.png", png(2, 2, 6, 8, [bytes([255, 0, 0, 255, 0, 255, 0, 128]),
                                        bytes([0, 0, 255, 0, 255, 255, 255, 255])]))
write("rgb8-3x1.png", png(3, 1, 2, 8, [bytes([10, 20, 30, 40, 50, 60, 70, 80, 90])]))
write("gray8-gamma-2x2.png", png(2, 2, 0, 8, [b"\x00\x80", b"\xc0\xff"],
                                  extra=chunk(b"gAMA", struct.pack(">I", 45455))))
write("gray1-9x2.png", png(9, 2, 0, 1, [b"\xaa\x80", b"\x55\x00"]))
write("gray-alpha16-1x2.png", png(1, 2, 4, 16, [b"\x12\x34\xff\xff", b"\xab\xcd\x80\x00"]))
write("rgb16-1x1.png", png(1, 1, 2, 16, [b"\x00\x01\x80\x00\xff\xff"]))
write("palette4-trns-4x1.png", png(4, 1, 3, 4, [b"\x01\x23"],
                                    extra=chunk(b"PLTE", bytes([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])) +
                                    chunk(b"tRNS", b"\x00\x80")))
# Adam7 on a 3 by 3 grey image: passes 2 and 3 are empty; 1, 4 and 5 have
# one row, 6 two rows of one pixel, 7 one row of three.
write("gray8-interlaced-3x3.png", png(3, 3, 0, 8, [b"\x10", b"\x20", b"\x30\x40", b"\x50", b"\x60",
                                                    b"\x70\x80\x90"], interlace=1))
