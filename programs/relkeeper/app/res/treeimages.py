#!/usr/bin/env python3
"""Writes treeimages.bmp: the tree's image strip (six images 16 x 15, white
is transparent): 0 instance, 1 role and participant, 2 and 3 spare, 4 key
attribute, 5 other attribute. Run again after a change:
    python3 treeimages.py"""
from bmpstrip import write_strip

W, H, N = 16, 15, 6
WHITE = (255, 255, 255)


def image(kind):
    px = [[WHITE] * W for _ in range(H)]

    def box(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = colour

    if kind == 0:  # an instance: a framed sheet
        box(2, 1, 13, 13, (0, 0, 0))
        box(3, 2, 12, 12, (64, 112, 208))
        box(5, 5, 10, 5, WHITE)
        box(5, 8, 10, 8, WHITE)
    elif kind == 1:  # a role or participant: a round mark
        for y in range(H):
            for x in range(W):
                if (x - 7.5) ** 2 + (y - 7) ** 2 <= 30:
                    px[y][x] = (0, 128, 64)
    elif kind == 4:  # a key attribute: a key
        for y in range(H):
            for x in range(W):
                if (x - 4.5) ** 2 + (y - 7) ** 2 <= 9:
                    px[y][x] = (192, 128, 0)
        box(7, 6, 14, 8, (192, 128, 0))
        box(11, 9, 12, 10, (192, 128, 0))
        box(4, 6, 5, 8, WHITE)
    elif kind == 5:  # another attribute: a small square
        box(5, 5, 10, 10, (112, 112, 112))
    else:  # spare
        box(6, 6, 9, 9, (192, 192, 192))
    return px


def main():
    write_strip([image(k) for k in range(N)], "treeimages.bmp")


if __name__ == "__main__":
    main()
