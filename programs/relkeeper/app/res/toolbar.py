#!/usr/bin/env python3
"""Writes toolbar.bmp: the main frame's tool bar images (thirteen 16 x 15,
light grey is transparent), in the order of the TOOLBAR resource: log on,
open relationship, retrieve, save all, new instance, new participant,
delete, deactivate, copy, paste, find by value, find by id, print. Run again
after a change:
    python3 toolbar.py"""
from bmpstrip import write_strip

W, H = 16, 15
GREY = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
BLUE = (64, 112, 208)
GREEN = (0, 128, 64)
RED = (192, 32, 32)
GOLD = (192, 128, 0)


def image(kind):
    px = [[GREY] * W for _ in range(H)]

    def box(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(H - 1, y1) + 1):
            for x in range(max(0, x0), min(W - 1, x1) + 1):
                px[y][x] = colour

    def sheet(x0, y0, x1, y1):
        box(x0, y0, x1, y1, BLACK)
        box(x0 + 1, y0 + 1, x1 - 1, y1 - 1, WHITE)

    def disc(cx, cy, r2, colour):
        for y in range(H):
            for x in range(W):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r2:
                    px[y][x] = colour

    def plus(cx, cy, colour):
        box(cx - 3, cy - 1, cx + 3, cy + 1, colour)
        box(cx - 1, cy - 3, cx + 1, cy + 3, colour)

    def lens():
        disc(6, 6, 16, BLACK)
        disc(6, 6, 8, WHITE)
        for i in range(4):
            box(9 + i, 9 + i, 10 + i, 10 + i, BLACK)

    if kind == 0:  # log on: a key
        disc(4.5, 7, 9, GOLD)
        box(7, 6, 14, 8, GOLD)
        box(11, 9, 12, 10, GOLD)
        box(4, 6, 5, 8, GREY)
    elif kind == 1:  # open relationship: a folder
        box(1, 4, 6, 5, GOLD)
        box(1, 5, 14, 12, GOLD)
        box(2, 7, 13, 11, (232, 192, 96))
    elif kind == 2:  # retrieve: an arrow into a tray
        box(7, 1, 8, 8, BLUE)
        for i in range(4):
            box(4 + i, 6 + i, 11 - i, 6 + i, BLUE)
        box(2, 11, 13, 13, BLACK)
    elif kind == 3:  # save all: a disk
        box(2, 1, 13, 13, BLUE)
        box(4, 2, 11, 6, WHITE)
        box(5, 9, 10, 13, BLACK)
    elif kind == 4:  # new instance: a sheet with a plus
        sheet(1, 1, 10, 13)
        plus(11, 10, GREEN)
    elif kind == 5:  # new participant: a round mark with a plus
        disc(6, 6, 20, GREEN)
        plus(11, 10, BLUE)
    elif kind == 6:  # delete: a cross
        for i in range(10):
            box(3 + i, 2 + i, 4 + i, 3 + i, RED)
            box(12 - i, 2 + i, 13 - i, 3 + i, RED)
    elif kind == 7:  # deactivate: a round mark crossed out
        disc(7.5, 7, 30, GREEN)
        for i in range(12):
            box(2 + i, 1 + i, 3 + i, 2 + i, RED)
    elif kind == 8:  # copy: two sheets
        sheet(1, 1, 9, 10)
        sheet(6, 4, 14, 13)
    elif kind == 9:  # paste: a board with a sheet
        box(1, 2, 10, 13, GOLD)
        box(4, 1, 7, 3, BLACK)
        sheet(6, 6, 14, 14)
    elif kind == 10:  # find by value: a lens
        lens()
    elif kind == 11:  # find by id: a lens over a number sign
        lens()
        box(4, 4, 4, 8, BLUE)
        box(7, 4, 7, 8, BLUE)
        box(3, 5, 8, 5, BLUE)
        box(3, 7, 8, 7, BLUE)
    else:  # print: a printer
        sheet(4, 1, 11, 6)
        box(1, 6, 14, 11, (96, 96, 96))
        sheet(4, 10, 11, 14)
    return px


def main():
    write_strip([image(k) for k in range(13)], "toolbar.bmp")


if __name__ == "__main__":
    main()
