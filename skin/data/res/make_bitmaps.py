#!/usr/bin/env python3
"""Writes the engine's built-in bitmaps: the TRACK and TRACKVERT grooves (16 colours) and the
RURURIZIZID system-menu glyphs (two colours). Run it from this folder to redo them."""
import struct

S, G, W, K = 's', 'g', 'w', 'k'
# The 16-colour palette of the grooves: the standard VGA order, of which we use four entries.
VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
INDEX = {S: 8, G: 7, W: 15, K: 0}


def bmp(rows, bits, palette):
    """rows: top-down lists of palette indices."""
    height, width = len(rows), len(rows[0])
    stride = ((width * bits + 31) // 32) * 4
    data = b''
    for row in reversed(rows):  # bottom-up
        acc, nbits, line = 0, 0, bytearray()
        for index in row:
            acc = (acc << bits) | index
            nbits += bits
            if nbits == 8:
                line.append(acc)
                acc, nbits = 0, 0
        if nbits:
            line.append(acc << (8 - nbits))
        data += bytes(line) + b'\0' * (stride - len(line))
    table = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(data), 2835, 2835,
                       len(palette), 0)
    return header + info + table + data


def grooves():
    track = ['s s g g g g g g g g g g g g w w', 's s w w w w w w w w w w w w w w',
             'g s w w w w w w w w w w w w w w', 's s w w w w w w w w w w w w w w']
    vert = ['s s g s', 's s s s'] + ['g w w w'] * 12 + ['w w w w'] * 2
    as_rows = lambda text: [[INDEX[p] for p in line.split()] for line in text]
    return as_rows(track), as_rows(vert)


def glyphs():
    """Four 16 x 16 cells, black (1) on white (0): restore, maximize, minimize, close."""
    cells = [[[0] * 16 for _ in range(16)] for _ in range(4)]

    def frame(cell, x1, y1, x2, y2, top=2):
        for x in range(x1, x2 + 1):
            for y in range(y1, y1 + top):
                cell[y][x] = 1
            cell[y2][x] = 1
        for y in range(y1, y2 + 1):
            cell[y][x1] = 1
            cell[y][x2] = 1

    restore, maximize, minimize, close = cells
    frame(restore, 6, 2, 13, 8)
    for y in range(6, 14):  # the front window hides the back one where they overlap
        for x in range(3, 11):
            restore[y][x] = 0
    frame(restore, 3, 6, 10, 13)
    frame(maximize, 2, 2, 13, 13)
    for y in (7, 8):
        for x in range(4, 12):
            minimize[y][x] = 1
    for i in range(3, 13):
        for dx in (0, 1):
            if i + dx <= 12:
                close[i][i + dx] = 1
                close[i][15 - i - dx] = 1
    return [sum((cells[c][y] for c in range(4)), []) for y in range(16)]


def main():
    track, vert = grooves()
    with open('Track.bmp', 'wb') as f:
        f.write(bmp(track, 4, VGA))
    with open('TrackVert.bmp', 'wb') as f:
        f.write(bmp(vert, 4, VGA))
    with open('MenuGlyphs.bmp', 'wb') as f:
        f.write(bmp(glyphs(), 1, [(255, 255, 255), (0, 0, 0)]))


if __name__ == '__main__':
    main()
