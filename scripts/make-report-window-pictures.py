#!/usr/bin/env python3
"""Draws the pictures of the report library's windows (the page-settings window's portrait and
landscape pages, the password window's key, the print dialog's collated and uncollated copies) as
24-bit bitmaps and prints each as the
"Picture.Data" block of a form description: a length byte and "TBitmap", the bitmap file's size
(4 bytes, least significant first), then the file. Paste a block into its form under
resources/forms/; run it again only to change the pictures. The print dialog's four print-mode
pictures (64 by 32, side by side) are written to resources/bitmaps/QELPRINTMODES.bmp."""
import os
import struct

WHITE, INK, GREY, FACE, GOLD, DARK_GOLD, BLUE = (255, 255, 255), (0, 0, 0), (128, 128, 128), \
    (240, 240, 240), (230, 180, 40), (150, 110, 20), (40, 70, 160)


def canvas(w, h):
    return [[FACE] * w for _ in range(h)]


def box(px, x0, y0, x1, y1, fill, edge=INK):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = edge if x in (x0, x1) or y in (y0, y1) else fill


def page(w, h, pw, ph):
    """A sheet with a folded corner and lines of text."""
    px = canvas(w, h)
    x0, y0 = (w - pw) // 2, (h - ph) // 2
    box(px, x0, y0, x0 + pw - 1, y0 + ph - 1, WHITE)
    for i in range(5):  # the folded corner
        for j in range(5 - i):
            px[y0 + i][x0 + pw - 1 - j] = FACE if j < 4 - i else INK
        px[y0 + 4][x0 + pw - 5 + i] = INK
    for y in range(y0 + 7, y0 + ph - 4, 3):
        for x in range(x0 + 3, x0 + pw - 4):
            px[y][x] = BLUE if (x - x0) % 7 else WHITE
    return px


def key(w, h):
    """A key lying across the picture."""
    px = canvas(w, h)
    cx, cy, r = 10, 16, 7
    for y in range(h):
        for x in range(w):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= r * r:
                px[y][x] = DARK_GOLD if d > (r - 1) ** 2 or d <= 4 else GOLD
    for x in range(cx + r - 1, 29):
        for y in (cy - 1, cy, cy + 1):
            px[y][x] = GOLD if y == cy else DARK_GOLD
    for x, length in ((22, 4), (26, 5)):
        for y in range(cy + 1, cy + 1 + length):
            px[y][x] = DARK_GOLD
            px[y][x + 1] = GOLD
    return px


def sheet(px, x0, y0, w, h, number=None):
    """A small sheet with its number as dots (1, 2 or 3), or lines of text."""
    box(px, x0, y0, x0 + w - 1, y0 + h - 1, WHITE)
    if number:
        for i in range(number):
            box(px, x0 + 3 + 4 * i, y0 + 3, x0 + 5 + 4 * i, y0 + 5, INK)
    else:
        for y in range(y0 + 3, y0 + h - 2, 3):
            for x in range(x0 + 2, x0 + w - 2):
                px[y][x] = BLUE


def copies(collated):
    """Two sets of three sheets, stacked: 1 2 3 and 1 2 3, or 1 1, 2 2 and 3 3."""
    px = canvas(100, 44)
    order = [1, 2, 3, 1, 2, 3] if collated else [1, 1, 2, 2, 3, 3]
    for stack in range(2 if collated else 3):
        size = 3 if collated else 2
        for i in range(size):
            number = order[stack * size + i]
            sheet(px, 4 + stack * (48 if collated else 32) + 6 * (size - 1 - i), 4 + 6 * i, 20, 28, number)
    return px


def print_modes():
    """Default: one page on a sheet; split: a big page over two sheets; join: two pages on one;
    scale: a small page stretched over a sheet."""
    px = canvas(64 * 4, 32)
    sheet(px, 22, 4, 20, 26)                       # default
    box(px, 64 + 8, 2, 64 + 55, 29, WHITE, GREY)   # split: the page, and the two sheets over it
    sheet(px, 64 + 10, 4, 20, 24)
    sheet(px, 64 + 33, 4, 20, 24)
    box(px, 128 + 8, 4, 128 + 55, 29, WHITE)       # join: a turned sheet holding two pages
    sheet(px, 128 + 11, 7, 19, 20)
    sheet(px, 128 + 33, 7, 19, 20)
    box(px, 192 + 18, 3, 192 + 45, 30, WHITE, GREY)  # scale: the sheet, the page grown over it
    sheet(px, 192 + 22, 7, 20, 20)
    return px


def bitmap_file(px):
    h, w = len(px), len(px[0])
    stride = (w * 3 + 3) & ~3
    rows = b"".join(bytes(c for rgb in px[y] for c in (rgb[2], rgb[1], rgb[0])).ljust(stride, b"\0")
                    for y in reversed(range(h)))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header)) + header + rows


def picture_data(px):
    data = bitmap_file(px)
    return bytes([7]) + b"TBitmap" + struct.pack("<I", len(data)) + data


def print_block(name, px, indent):
    hexed = picture_data(px).hex().upper()
    print(f"{name}:")
    print(f"{indent}Picture.Data = {{")
    for i in range(0, len(hexed), 64):
        print(f"{indent}  {hexed[i:i + 64]}" + ("}" if i + 64 >= len(hexed) else ""))


print_block("PortraitImg", page(32, 32, 22, 28), "    ")
print_block("LandscapeImg", page(32, 32, 28, 22), "    ")
print_block("Image1", key(32, 32), "    ")
print_block("CollateImg", copies(True), "    ")
print_block("NonCollateImg", copies(False), "    ")
with open(os.path.join(os.path.dirname(__file__), "..", "resources", "bitmaps", "QELPRINTMODES.bmp"), "wb") as f:
    f.write(bitmap_file(print_modes()))
