#!/usr/bin/env python3
"""Draws the pictures of the report library's windows (the page-settings window's portrait and
landscape pages, the password window's key) as 24-bit bitmaps and prints each as the
"Picture.Data" block of a form description: a length byte and "TBitmap", the bitmap file's size
(4 bytes, least significant first), then the file. Paste a block into its form under
resources/forms/; run it again only to change the pictures."""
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
