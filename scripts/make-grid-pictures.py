#!/usr/bin/env python3
"""Draws the data grid's glyph bitmaps (resources/bitmaps/DB*WUB*.bmp, DROPDOWNWUB.bmp): the
indicator's row marks, 8 x 12, on white (teal for the outlined arrow), and the sort markers and the
drop-down sign, 10 x 9, on fuchsia (white for the sign). The transparent colour of each is the one
the grid unit masks it with. Run it again after changing a picture here; the files are committed."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'resources', 'bitmaps')

BLACK, WHITE = (0, 0, 0), (255, 255, 255)
TEAL, FUCHSIA = (0, 128, 128), (255, 0, 255)
GREY = (128, 128, 128)


class Picture:
    def __init__(self, width, height, ground):
        self.width, self.height = width, height
        self.pixels = [[ground] * width for _ in range(height)]

    def dot(self, x, y, colour=BLACK):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def row(self, y, x0, x1, colour=BLACK):
        for x in range(x0, x1 + 1):
            self.dot(x, y, colour)

    def bmp(self):
        stride = (self.width * 3 + 3) & ~3
        rows = b''
        for y in reversed(range(self.height)):  # bottom-up
            line = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in self.pixels[y])
            rows += line + b'\0' * (stride - len(line))
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
        return struct.pack('<2sIHHI', b'BM', 14 + len(info) + len(rows), 0, 0, 14 + len(info)) + info + rows


def arrow(ground=WHITE, outlined=False):
    # The current row's mark: a triangle pointing right, rows 2..10, its point at x 5.
    p = Picture(8, 12, ground)
    for i in range(9):
        reach = i if i <= 4 else 8 - i
        if outlined:
            p.row(2 + i, 1, 1 + reach, WHITE)
            p.dot(1, 2 + i)
            p.dot(1 + reach, 2 + i)
        else:
            p.row(2 + i, 1, 1 + reach)
    if outlined:
        p.row(2, 1, 1)
        p.row(10, 1, 1)
    return p


def pencil():
    # The row being edited: an I-beam.
    p = Picture(8, 12, WHITE)
    p.row(2, 1, 3)
    p.row(2, 5, 7)
    p.row(10, 1, 3)
    p.row(10, 5, 7)
    for y in range(3, 10):
        p.dot(4, y)
    return p


def asterisk():
    # The row being inserted.
    p = Picture(8, 12, WHITE)
    for y in range(3, 10):
        p.dot(4, y)
    for i in range(-3, 4):
        p.dot(4 + i, 6)
        if abs(i) <= 2:
            p.dot(4 + i, 6 + i)
            p.dot(4 + i, 6 - i)
    return p


def multi_dot():
    # A selected row: a round dot.
    p = Picture(8, 12, WHITE)
    for y, (x0, x1) in zip(range(4, 9), [(3, 5), (2, 6), (2, 6), (2, 6), (3, 5)]):
        p.row(y, x0, x1)
    return p


def multi_arrow():
    # The current row, also selected: the arrow with a dot in front of it.
    p = arrow()
    for y in range(4, 9):
        for x in range(0, 8):
            p.dot(x, y, WHITE)
    for i in range(9):
        reach = i if i <= 4 else 8 - i
        p.row(2 + i, 3, 3 + min(reach, 4))
    p.row(5, 0, 1)
    p.row(6, 0, 1)
    p.row(7, 0, 1)
    return p


def sort_marker(up, ground=FUCHSIA, ink=GREY):
    # A triangle five rows high, pointing down (or up), centred in 10 x 9.
    p = Picture(10, 9, ground)
    for i in range(5):
        y = 2 + (i if up else 4 - i)
        p.row(y, 5 - i, 4 + i, ink)
    return p


PICTURES = {
    'DBGARROWWUB': arrow(),
    'DBEDITWUB': pencil(),
    'DBINSERTWUB': asterisk(),
    'DBMULTIDOTWUB': multi_dot(),
    'DBMULTIARROWWUB': multi_arrow(),
    'DBGARROWWUBW': arrow(TEAL, outlined=True),
    'DBSMDOWNWUB': sort_marker(False),
    'DBSMUPWUB': sort_marker(True),
    'DROPDOWNWUB': sort_marker(False, WHITE, BLACK),
    'DBSMDOWNWUB_1': sort_marker(False, ink=WHITE),
    'DBSMUPWUB_1': sort_marker(True, ink=WHITE),
}

if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    for name, picture in PICTURES.items():
        with open(os.path.join(OUT, name + '.bmp'), 'wb') as f:
            f.write(picture.bmp())
