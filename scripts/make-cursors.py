#!/usr/bin/env python3
"""Draws the controls' screen cursors (resources/cursors/*.cur: the look-and-feel controls' QV_*,
the data grid's selection arrows *CURWUB and the report viewer's qel*): 32 x 32, black with a white
outline on a transparent ground, written as monochrome cursor files. Run it again after changing a
picture here; the files are committed."""
import math
import os
import struct

SIZE = 32
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'resources', 'cursors')


class Picture:
    def __init__(self):
        self.ink = set()

    def dot(self, x, y):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.ink.add((x, y))

    def box(self, x0, y0, x1, y1, filled=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if filled or x in (x0, x1) or y in (y0, y1):
                    self.dot(x, y)

    def line(self, x0, y0, x1, y1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps))

    def pointer(self, x, y):
        # The arrow pointer with its tip at (x, y).
        for row in range(13):
            for col in range(row // 2 + 1 if row < 10 else 13 - row):
                self.dot(x + col, y + row)
        self.line(x + 3, y + 10, x + 6, y + 16)
        self.line(x + 4, y + 10, x + 7, y + 16)

    def triangle(self, cx, cy, direction, size=4):
        # A filled arrow head pointing up, down, left or right, its tip at (cx, cy).
        for i in range(size + 1):
            for j in range(-i, i + 1):
                dx, dy = {'up': (j, i), 'down': (j, -i), 'left': (i, j), 'right': (-i, j)}[direction]
                self.dot(cx + dx, cy + dy)

    def ring(self, cx, cy, r):
        for a in range(0, 360, 3):
            self.dot(round(cx + r * math.cos(math.radians(a))), round(cy + r * math.sin(math.radians(a))))


def scroll_arrows(directions, dot=True):
    p = Picture()
    c = 15
    if dot:
        p.box(c - 1, c - 1, c + 1, c + 1, filled=True)
    tips = {'up': (c, c - 10), 'down': (c, c + 10), 'left': (c - 10, c), 'right': (c + 10, c)}
    for d in directions:
        p.triangle(*tips[d], d)
    return p, (c, c)


def sizing(vertical):
    p = Picture()
    c = 15
    if vertical:
        p.box(c - 8, c - 1, c + 8, c, filled=True)
        p.triangle(c, c - 9, 'up')
        p.triangle(c, c + 10, 'down')
        p.line(c, c - 5, c, c + 6)
    else:
        p.box(c - 1, c - 8, c, c + 8, filled=True)
        p.triangle(c - 9, c, 'left')
        p.triangle(c + 10, c, 'right')
        p.line(c - 5, c, c + 6, c)
    return p, (c, c)


def drag(extra):
    p = Picture()
    p.pointer(0, 0)
    p.box(8, 18, 18, 26)
    if extra == 'copy':
        p.line(20, 22, 26, 22)
        p.line(23, 19, 23, 25)
    elif extra == 'multi':
        p.box(11, 21, 21, 29)
        p.box(14, 24, 24, 31)
    elif extra == 'remove':
        p.line(19, 19, 26, 26)
        p.line(26, 19, 19, 26)
    return p, (0, 0)


def selection_arrow(direction):
    # The data grid's cursor over a title's lower edge (down: selects the column) or over the
    # indicator (right, or left in a right-to-left grid: selects the row); the tip is the hot spot.
    p = Picture()
    c = 15
    if direction == 'down':
        p.box(c - 1, c - 12, c + 1, c + 3, filled=True)
        p.triangle(c, c + 10, 'down', 6)
        return p, (c, c + 10)
    sign = 1 if direction == 'right' else -1
    x0, x1 = sorted((c - 12 * sign, c + 3 * sign))
    p.box(x0, c - 1, x1, c + 1, filled=True)
    p.triangle(c + 10 * sign, c, direction, 6)
    return p, (c + 10 * sign, c)


def no_drop():
    p = Picture()
    p.ring(15, 15, 9)
    p.ring(15, 15, 8)
    p.line(9, 9, 21, 21)
    p.line(10, 9, 22, 21)
    return p, (15, 15)


def hand():
    # A hand pointing up with its forefinger, the tip the hot spot.
    p = Picture()
    p.box(9, 2, 11, 14, filled=True)
    for x0 in (12, 15, 18):
        p.box(x0, 10, x0 + 2, 16, filled=True)
    p.box(6, 13, 8, 19, filled=True)
    p.box(8, 15, 20, 26, filled=True)
    p.box(10, 26, 18, 28, filled=True)
    return p, (10, 2)


def zoom():
    # A magnifying glass with a plus, the glass's centre the hot spot.
    p = Picture()
    p.ring(11, 11, 8)
    p.ring(11, 11, 7)
    p.line(7, 11, 15, 11)
    p.line(11, 7, 11, 15)
    for d in range(3):
        p.line(17 + d, 16, 27 + d, 26)
    return p, (11, 11)


def format_brush():
    # A paint brush, bristles down: copying a format onto an object.
    p = Picture()
    p.box(12, 2, 16, 14, filled=True)
    p.box(8, 14, 20, 17, filled=True)
    p.box(8, 18, 20, 24)
    for x in range(10, 20, 2):
        p.line(x, 19, x, 28)
    return p, (14, 29)


CURSORS = {
    'QV_DRAGCOPYCURSOR': drag('copy'),
    'QV_FULLSCROLLCURSOR': scroll_arrows(['up', 'down', 'left', 'right']),
    'QV_HORSCROLLCURSOR': scroll_arrows(['left', 'right']),
    'QV_VERSCROLLCURSOR': scroll_arrows(['up', 'down']),
    'QV_UPSCROLLCURSOR': scroll_arrows(['up']),
    'QV_RIGHTSCROLLCURSOR': scroll_arrows(['right']),
    'QV_DOWNSCROLLCURSOR': scroll_arrows(['down']),
    'QV_LEFTSCROLLCURSOR': scroll_arrows(['left']),
    'QV_REMOVECURSOR': drag('remove'),
    'QV_VERTSIZECURSOR': sizing(True),
    'QV_HORZSIZECURSOR': sizing(False),
    'QV_MULTIDRAGCURSOR': drag('multi'),
    'QV_NODROPCURSOR': no_drop(),
    'QV_DRAGCURSOR': drag(None),
    'DOWNCURWUB': selection_arrow('down'),
    'RIGHTCURWUB': selection_arrow('right'),
    'LEFTCURWUB': selection_arrow('left'),
    'qelHAND': hand(),
    'qelZOOM': zoom(),
    'qelFORMAT': format_brush(),
}


def cursor_file(picture, hotspot):
    ink = picture.ink
    outline = {(x + dx, y + dy) for (x, y) in ink for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - ink
    rows_xor, rows_and = [], []
    for y in reversed(range(SIZE)):  # bottom-up
        xor_bits = and_bits = 0
        for x in range(SIZE):
            bit = 1 << (31 - x)
            if (x, y) in outline:
                xor_bits |= bit  # white
            elif (x, y) not in ink:
                and_bits |= bit  # transparent
        rows_xor.append(struct.pack('>I', xor_bits))
        rows_and.append(struct.pack('>I', and_bits))
    image = (struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 1, 0, 0, 0, 0, 2, 2) +
             struct.pack('<II', 0x00000000, 0x00FFFFFF) + b''.join(rows_xor) + b''.join(rows_and))
    header = struct.pack('<HHH', 0, 2, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, hotspot[0], hotspot[1], len(image), 6 + 16)
    return header + entry + image


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    for name, (picture, hotspot) in CURSORS.items():
        with open(os.path.join(OUT, name + '.cur'), 'wb') as f:
            f.write(cursor_file(picture, hotspot))
