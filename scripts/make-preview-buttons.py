#!/usr/bin/env python3
"""Draws the report preview's 25 tool-bar pictures (16 x 16 each, in one 400 x 16 strip) and writes
resources/data/PreviewButtons.gz: a 24-bit bitmap file packed as one gzip member whose
modification-time field holds the zlib checksum of the bitmap (most significant byte first), the
form the report library's gzip reader unpacks. Run it again only to change the pictures."""
import struct
import sys
import zlib

W, H, N = 16, 16, 25
BACK = (255, 0, 255)  # the transparent colour: every cell's bottom-left pixel
INK, GREY, WHITE, BLUE, YELLOW, RED, GREEN = (0, 0, 0), (128, 128, 128), (255, 255, 255), \
    (0, 0, 160), (240, 200, 40), (200, 0, 0), (0, 128, 0)

pixels = [[BACK] * (W * N) for _ in range(H)]


def put(cell, x, y, colour):
    if 0 <= x < W and 0 <= y < H - 1:  # the bottom row stays transparent
        pixels[y][cell * W + x] = colour


def box(cell, x0, y0, x1, y1, fill=None, edge=INK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            border = x in (x0, x1) or y in (y0, y1)
            if border and edge:
                put(cell, x, y, edge)
            elif not border and fill:
                put(cell, x, y, fill)


def line(cell, x0, y0, x1, y1, colour=INK):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        put(cell, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)


def page(cell, fill=WHITE):
    box(cell, 3, 1, 12, 14, fill)


def triangle(cell, x, right):
    for i in range(5):
        for y in range(7 - i, 8 + i):
            put(cell, x + (4 - i if right else i), y, INK)


def lens(cell, sign=None):
    box(cell, 2, 2, 9, 9, WHITE)
    line(cell, 9, 9, 13, 13)
    line(cell, 10, 9, 14, 13)
    if sign:
        line(cell, 4, 5, 7, 5, BLUE)
        if sign == '+':
            line(cell, 5, 4, 5, 7, BLUE)
            line(cell, 6, 4, 6, 7, BLUE)


def draw():
    box(0, 1, 5, 14, 13, YELLOW); box(0, 1, 3, 6, 5, YELLOW)                    # open
    box(1, 1, 1, 14, 14, BLUE); box(1, 4, 2, 11, 6, WHITE); box(1, 4, 10, 11, 14, GREY)  # save
    box(2, 4, 1, 11, 6, WHITE); box(2, 1, 6, 14, 11, GREY); box(2, 4, 10, 11, 14, WHITE)  # print
    page(3); line(3, 7, 8, 14, 8, GREEN); line(3, 12, 6, 14, 8, GREEN); line(3, 12, 10, 14, 8, GREEN)  # export
    lens(4)                                                                      # find
    for x, y in ((1, 1), (8, 1), (1, 8), (8, 8)):                                 # thumbnails
        box(5, x, y, x + 5, y + 5, WHITE)
    page(6)
    page(7); line(7, 1, 1, 1, 14, BLUE); line(7, 1, 1, 14, 1, BLUE)              # page settings
    line(8, 3, 3, 3, 12); triangle(8, 5, False)                                  # first
    triangle(9, 5, False)                                                        # prior
    triangle(10, 6, True)                                                        # next
    triangle(11, 5, True); line(11, 12, 3, 12, 12)                               # last
    line(12, 2, 2, 2, 13); [line(12, 2, y, 6, y) for y in (4, 8, 12)]            # outline
    [box(12, 7, y - 1, 13, y + 1, WHITE) for y in (4, 8, 12)]
    box(13, 3, 3, 12, 12, WHITE); line(13, 5, 7, 10, 7)                          # collapse
    box(14, 3, 3, 12, 12, WHITE); line(14, 5, 7, 10, 7); line(14, 7, 5, 7, 10)  # expand
    lens(15, '+')                                                                # zoom in
    lens(16, '-')                                                                # zoom out
    for cell in range(17, 21):
        page(cell)
    line(21, 3, 12, 12, 3); line(21, 4, 12, 13, 3, YELLOW); line(21, 3, 13, 5, 13)  # edit
    box(22, 1, 2, 14, 13, WHITE, BLUE)                                           # full screen
    box(23, 1, 3, 14, 12, WHITE); line(23, 1, 3, 8, 8); line(23, 14, 3, 8, 8)   # e-mail
    page(24); box(24, 3, 9, 12, 13, RED, RED)                                    # PDF


def bitmap_file():
    row = W * N * 3
    data = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up rows, blue green red
        for (r, g, b) in pixels[y]:
            data += bytes((b, g, r))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, W * N, H, 1, 24, 0, row * H, 2835, 2835, 0, 0)
    return header + info + bytes(data)


def packed(data):
    deflate = zlib.compressobj(9, zlib.DEFLATED, -15)
    body = deflate.compress(data) + deflate.flush()
    checksum = struct.pack('>I', zlib.adler32(data))
    head = b'\x1f\x8b\x08\x08' + checksum + b'\x02\x00' + b'1\x00'
    return head + body + struct.pack('<II', zlib.crc32(data), len(data))


draw()
image = bitmap_file()
assert len(image) == 19254
open(sys.argv[1] if len(sys.argv) > 1 else 'resources/data/PreviewButtons.gz', 'wb').write(packed(image))
