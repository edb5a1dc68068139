#!/usr/bin/env python3
"""Draws the programs' toolbar strips and every program's icon.

    scripts/draw-icons.py              writes the pictures into the tree
    scripts/draw-icons.py --preview D  also writes magnified PNGs of the
                                       toolbar strips into folder D
    scripts/draw-icons.py --programs L the list of programs to draw the icons
                                       of (default build/bin/suite-programs.txt)

The programs are those of the build's list of programs (written by the
configure step, cmake/SuitePrograms.cmake): each line names a program and
its desktop folder, where its icon goes. Every program on the list needs
its drawing, icon.py in its desktop folder (a list of shapes); a program
without one is an error. Without a list (no build yet) the programs are the
folders programs/<name>/app/desktop that hold an icon.py.

The toolbar strips (programs/mapwright/app/res/main.bmp, map.bmp, test.bmp;
programs/flowwright/app/res/standard.bmp, template.bmp, edit.bmp,
arrange.bmp, tools.bmp, symbols.bmp; programs/flowconvert/app/res/standard.bmp,
edit.bmp, symbols.bmp, template.bmp, view.bmp) are 24-bit bitmaps of 16 x 15 pictures
side by side, one per button of the toolbar resource that names the bitmap
in the program's resource script, in its order (separators have none).
Monitor's, Relwright's, Bowright's and Relkeeper's toolbar strips (programs/monitor/app/res/toolbar.bmp,
programs/relwright/app/res/toolbar.bmp, programs/bowright/res/main.bmp,
programs/relkeeper/app/res/toolbar.bmp) are of the same kind; Relkeeper's tree
images (programs/relkeeper/app/res/treeimages.bmp) too, but on white, the
colour its tree takes out.
Flowwright's small images (programs/flowwright/app/res/small.bmp) are
16 x 16, with bright green as the transparent colour. Light gray (192, 192, 192) is the transparent colour the toolbar
takes out, so no picture uses it but for its background.

Monitor's image lists (programs/monitor/model/bitmaps): one 24-bit bitmap
per image name and size (<name>16.bmp and <name>48.bmp), and the two
configuration files BOBMP16.CFG and BOBMP32.CFG that name them ("name,file"
a line). The first pixel of each bitmap is its background colour.

A program's icon (<desktop folder>/<program>.svg and <program>-48.png,
<program>-256.png) is drawn from one list of shapes: written as SVG, and
rasterised here for the PNGs (no imaging library needed).
"""

import argparse
import glob
import math
import os
import struct
import sys
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM_LIST = os.path.join(TOP, "build", "bin", "suite-programs.txt")

# ---- toolbar pictures ---------------------------------------------------------

WIDTH, HEIGHT = 16, 15
TRANSPARENT = (192, 192, 192)

PALETTE = {
    ".": TRANSPARENT,
    "k": (0, 0, 0),
    "g": (128, 128, 128),
    "l": (224, 224, 224),
    "S": (144, 152, 168),
    "w": (255, 255, 255),
    "b": (0, 0, 160),
    "B": (48, 112, 224),
    "c": (168, 208, 248),
    "y": (255, 224, 96),
    "o": (192, 144, 0),
    "O": (255, 128, 0),
    "n": (128, 64, 0),
    "r": (200, 0, 0),
    "G": (0, 128, 0),
    "H": (96, 200, 96),
    "e": (240, 224, 176),
    # Relkeeper's colours.
    "u": (64, 112, 208),
    "v": (0, 128, 64),
    "R": (192, 32, 32),
    "a": (192, 128, 0),
    "A": (232, 192, 96),
    "d": (96, 96, 96),
    "m": (112, 112, 112),
}

# Each picture is a list of layers drawn in order; in a layer, a space keeps
# what the layers below drew.
CIRCLE = [
    "......kkkk......",
    "....kkBBBBkk....",
    "...kBBBBBBBBk...",
    "..kBBBBBBBBBBk..",
    ".kkBBBBBBBBBBkk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kkBBBBBBBBBBkk.",
    "..kBBBBBBBBBBk..",
    "...kBBBBBBBBk...",
    "....kkBBBBkk....",
    "......kkkk......",
]

NEW = [[
    "..kkkkkkk....O..",
    "..kwwwwwkk..OyO.",
    "..kwwwwwkwk..O..",
    "..kwwwwwkkkk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kwwwwwwwwk....",
    "..kkkkkkkkkk....",
    "................",
]]

OPEN = [[
    "................",
    "................",
    ".kkkk...........",
    "kooook..........",
    "koooookkkkkkk...",
    "kooooooooooook..",
    "kooookkkkkkkkkkk",
    "kookyyyyyyyyyyk.",
    "kookyyyyyyyyyk..",
    "kokyyyyyyyyyyk..",
    "kokyyyyyyyyyk...",
    "kkyyyyyyyyyyk...",
    "kkyyyyyyyyyk....",
    "kkkkkkkkkkkk....",
    "................",
]]

SAVE = [[
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kBkwwwwwwwwkBk.",
    ".kBkwwwwwwwwkBk.",
    ".kBkwwwwwwwwkBk.",
    ".kBkwwwwwwwwkBk.",
    ".kBBkkkkkkkkBBk.",
    ".kBBBBBBBBBBBBk.",
    ".kBBkkkkkkkkBBk.",
    ".kBBklllkggkBBk.",
    ".kBBklllkggkBBk.",
    ".kBBklllkggkBBk.",
    ".kBBklllllllBBk.",
    ".kkkkkkkkkkkkkk.",
    "................",
]]

COPY = [[
    "kkkkkkkkk.......",
    "kwwwwwwwk.......",
    "kwbbbbbwk.......",
    "kwwwwwwwk.......",
    "kwbbbbbwk.......",
    "kwwwwwkkkkkkkkkk",
    "kwbbbwkwwwwwwwwk",
    "kwwwwwkwbbbbbbwk",
    "kwbbbwkwwwwwwwwk",
    "kkkkkkkwbbbbbbwk",
    "......kwwwwwwwwk",
    "......kwbbbbbbwk",
    "......kwwwwwwwwk",
    "......kkkkkkkkkk",
    "................",
]]

LOGON = [[
    "................",
    "................",
    "................",
    "..kkk...........",
    ".kyyyk..........",
    "kyyyyyk.........",
    "kyk.kykkkkkkkkkk",
    "kyk.kyyyyyyyyyyk",
    "kyyyyykkkkyykyyk",
    ".kyyyk...kyykyyk",
    "..kkk....kkkkkkk",
    "................",
    "................",
    "................",
    "................",
]]

REFRESH = [[
    "..........G.....",
    "......GGGGGG....",
    "....GGGGGGGGG...",
    "...GGGG...GG....",
    "..GGG.....G.....",
    "..GG............",
    "..GG............",
    "..GG............",
    "..GG........GG..",
    "..GG........GG..",
    "..GGG......GGG..",
    "...GGGG..GGGG...",
    "....GGGGGGGG....",
    "......GGGG......",
    "................",
]]

OUTPUT = [[
    "................",
    "kkkkkkkkkkkkkkkk",
    "kBBBBBBBBBBBwBwk",
    "kkkkkkkkkkkkkkkk",
    "kllllllllllllllk",
    "kllllllllllllllk",
    "kllllllllllllllk",
    "kkkkkkkkkkkkkkkk",
    "kwwwwwwwwwwwwwwk",
    "kwbbbbbbbwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kwbbbbbwwwwwwwwk",
    "kwwwwwwwwwwwwwwk",
    "kkkkkkkkkkkkkkkk",
    "................",
]]

OPTIONS = [[
    "................",
    "......kkkk......",
    "..kk..kSSk..kk..",
    "..kSkkkSSkkkSk..",
    "...kSSSSSSSSk...",
    ".kkkSSSkkSSSkkk.",
    ".kSSSSk..kSSSSk.",
    ".kSSSSk..kSSSSk.",
    ".kkkSSSkkSSSkkk.",
    "...kSSSSSSSSk...",
    "..kSkkkSSkkkSk..",
    "..kk..kSSk..kk..",
    "......kkkk......",
    "................",
    "................",
]]

HELP = [CIRCLE, [
    "                ",
    "                ",
    "                ",
    "     wwww       ",
    "    ww  ww      ",
    "        ww      ",
    "       ww       ",
    "      ww        ",
    "      ww        ",
    "                ",
    "      ww        ",
    "      ww        ",
    "                ",
    "                ",
    "                ",
]]

ABOUT = [CIRCLE, [
    "                ",
    "                ",
    "                ",
    "       ww       ",
    "       ww       ",
    "                ",
    "      www       ",
    "       ww       ",
    "       ww       ",
    "       ww       ",
    "       ww       ",
    "      wwww      ",
    "                ",
    "                ",
    "                ",
]]

DOCUMENTATION = [[
    "................",
    "................",
    ".kkkkkk..kkkkkk.",
    "kwwwwwwkkwwwwwwk",
    "kwbbbbwkkwbbbbwk",
    "kwwwwwwkkwwwwwwk",
    "kwbbbbwkkwbbbbwk",
    "kwwwwwwkkwwwwwwk",
    "kwbbbbwkkwbbbbwk",
    "kwwwwwwkkwwwwwwk",
    "kwbbbbwkkwbbbbwk",
    "kwwwwwwkkwwwwwwk",
    "kBBBBBBBBBBBBBBk",
    ".kkkkkkkkkkkkkk.",
    "................",
]]

FINDBAR = [[
    "................",
    "...kkkkk........",
    "..kwwccck.......",
    ".kwwccccck......",
    ".kwcccccck......",
    ".kccccccck......",
    ".kccccccck......",
    "..kccccck.......",
    "...kkkkkkk......",
    "........knnk....",
    ".........knnk...",
    "..........knnk..",
    "...........knnk.",
    "............kkk.",
    "................",
]]

BOTABLE = [[
    "................",
    "kkkkkkkkkkkkkkkk",
    "kBBBBkBBBBBkBBBk",
    "kBBBBkBBBBBkBBBk",
    "kkkkkkkkkkkkkkkk",
    "kyyyygwwwwwgwwwk",
    "kyyyygwwwwwgwwwk",
    "kggggggggggggggk",
    "kyyyygwwwwwgwwwk",
    "kyyyygwwwwwgwwwk",
    "kggggggggggggggk",
    "kyyyygwwwwwgwwwk",
    "kyyyygwwwwwgwwwk",
    "kkkkkkkkkkkkkkkk",
    "................",
]]

BOTREE = [[
    "kkkk............",
    "kOOk.bbbbbbbb...",
    "kkkk............",
    ".g..............",
    ".g...kkkk.......",
    ".ggggkBBk.bbbbbb",
    ".g...kkkk.......",
    ".g..............",
    ".g...kkkk.......",
    ".ggggkBBk.bbbbb.",
    ".g...kkkk.......",
    ".g..............",
    ".g...kkkk.......",
    ".ggggkBBk.bbbb..",
    ".....kkkk.......",
]]

DELETEMAPS = [[
    "kkkkkkkkkkkkkkkk",
    "kHHHHkeeeekHHHHk",
    "kHHHHkeeeekHbHHk",
    "kHbHHkeeeekbHHHk",
    "kHHbHkeebbkHHHHk",
    "kHHHbkebeekHHHHk",
    "kHHHHkbeeekHHHHk",
    "kHHHHkeeeekHHHHk",
    "kHHHHkeeeekHHHHk",
    "kHHHHkeeeekHHHHk",
    "kHHHHkeeeekHHHHk",
    "kkkkkkkkkkkkkkkk",
    "................",
    "................",
    "................",
], [
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "                ",
    "        rr    rr",
    "        rrr  rrr",
    "         rrrrrr ",
    "          rrrr  ",
    "          rrrr  ",
    "         rrrrrr ",
    "        rrr  rrr",
    "        rr    rr",
]]

CONSOLE = [[
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kllllllllllllk.",
    ".klkkkkkkkkkklk.",
    ".klkHHHHHkkkklk.",
    ".klkkkkkkkkkklk.",
    ".klkHHHkkkkkklk.",
    ".klkkkkkkkkkklk.",
    ".klkHkkkkkkkklk.",
    ".klkkkkkkkkkklk.",
    ".kllllllllllllk.",
    ".kkkkkkkkkkkkkk.",
    "......kggk......",
    "....kkkkkkkk....",
    "................",
]]

FLOWWRIGHT = [[
    "kkkkk...k..kkkkk",
    "kBBBkkkkkkkkGGGk",
    "kBBBk...k..kGGGk",
    "kkkkk......kkkkk",
    "..k..........k..",
    "..k..........k..",
    "..k..........k..",
    "..k........kkkkk",
    "..k.........kkk.",
    "..k...k......k..",
    "..kkkkkkkkkkkkkk",
    "......k.kOOOOOOk",
    "........kOOOOOOk",
    "........kOOOOOOk",
    "........kkkkkkkk",
]]

BOWRIGHT = [[
    ".......kk.......",
    ".....kkyykk.....",
    "...kkyyyyyykk...",
    ".kkyyyyyyyyyykk.",
    ".kOOkkyyyykkook.",
    ".kOOOOkkkkooook.",
    ".kOOOOOkkoooook.",
    ".kOOOOOkkoooook.",
    ".kOOOOOkkoooook.",
    ".kOOOOOkkoooook.",
    ".kOOOOOkkoooook.",
    ".kOOOOOkkoooook.",
    "..kkOOOkkoookk..",
    "....kkOkkokk....",
    "......kkkk......",
]]

# ---- Flowwright's pictures, drawn from shapes -----------------------------------


def canvas(background="."):
    return [[background] * WIDTH for _ in range(HEIGHT)]


def put(g, x, y, c):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        g[y][x] = c


def box(g, x0, y0, x1, y1, border, fill=None):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            edge = x in (x0, x1) or y in (y0, y1)
            if edge or fill:
                put(g, x, y, border if edge else fill)


def disc(g, cx, cy, r, border, fill=None):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot(x - cx, y - cy)
            if d <= r + 0.5:
                put(g, x, y, border if d > r - 0.7 or fill is None and d > r - 1.7 else (fill or "."))


def line(g, x0, y0, x1, y1, c, dashed=False):
    steps = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(steps + 1):
        if dashed and i % 4 == 3:
            continue
        put(g, round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)


def head(g, x, y, direction, c):
    """A filled arrow head with its tip at (x, y), pointing right, left, down, up or down-right."""
    for i in range(4):
        for j in range(-i, i + 1):
            if direction == "r":
                put(g, x - i, y + j, c)
            elif direction == "l":
                put(g, x + i, y + j, c)
            elif direction == "d":
                put(g, x + j, y - i, c)
            elif direction == "u":
                put(g, x + j, y + i, c)
    if direction == "dr":
        for i in range(5):
            line(g, x - i, y, x, y - i, c)


def diamond(g, cx, cy, r, border, fill):
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = abs(x - cx) + abs(y - cy)
            if d <= r:
                put(g, x, y, border if d >= r - 0.5 else fill)


def cross(g, x0, y0, size, c):
    for i in range(size):
        put(g, x0 + i, y0 + i, c)
        put(g, x0 + i + 1, y0 + i, c)
        put(g, x0 + size - i, y0 + i, c)
        put(g, x0 + size - 1 - i, y0 + i, c)


def plus(g, cx, cy, c):
    for i in range(-2, 3):
        put(g, cx + i, cy, c)
        put(g, cx, cy + i, c)


def done(g, *layers):
    return [["".join(row) for row in g]] + list(layers)


def page(lines="", mark=None):
    g = canvas()
    box(g, 2, 0, 11, 13, "k", "w")
    for y in range(3, 12, 2):
        if lines:
            line(g, 4, y, 9, y, lines)
    return g


def fw_open_file():
    g = page("g")
    box(g, 7, 6, 15, 14, "k", "y")
    line(g, 8, 9, 14, 9, "o")
    return done(g)


def fw_close():
    g = page("g")
    cross(g, 7, 7, 7, "r")
    return done(g)


def fw_compile():
    g = canvas()
    for i in range(7):
        line(g, 3, 1 + i, 3, 13 - i, "G")
        line(g, 3 + i, 1 + i, 3 + i, 13 - i, "G")
    line(g, 3, 1, 10, 7, "k")
    line(g, 3, 13, 10, 7, "k")
    line(g, 3, 1, 3, 13, "k")
    return done(g)


def fw_compile_all():
    g = canvas()
    for x0 in (1, 8):
        for i in range(6):
            line(g, x0 + i, 2 + i, x0 + i, 12 - i, "G")
        line(g, x0, 2, x0 + 6, 7, "k")
        line(g, x0, 12, x0 + 6, 7, "k")
        line(g, x0, 2, x0, 12, "k")
    return done(g)


def fw_create_scenario():
    g = page("g")
    disc(g, 11, 10, 3.6, "G", "H")
    plus(g, 11, 10, "w")
    return done(g)


def fw_definitions():
    g = page("b")
    box(g, 4, 2, 9, 4, "B", "B")
    return done(g)


def fw_messages():
    g = canvas()
    box(g, 1, 1, 14, 9, "k", "c")
    line(g, 4, 10, 4, 13, "k")
    line(g, 5, 10, 7, 10, "c")
    line(g, 4, 13, 7, 10, "k")
    line(g, 3, 4, 12, 4, "b")
    line(g, 3, 6, 10, 6, "b")
    return done(g)


def fw_windows(mark):
    g = canvas()
    for x0, y0 in ((0, 0), (3, 3), (6, 6)):
        box(g, x0, y0, x0 + 9, y0 + 7, "k", "w")
        line(g, x0 + 1, y0 + 1, x0 + 8, y0 + 1, "B")
    if mark == "close":
        cross(g, 8, 9, 5, "r")
    return done(g)


def fw_cut():
    g = canvas()
    line(g, 4, 0, 9, 8, "k")
    line(g, 11, 0, 6, 8, "k")
    disc(g, 4, 11, 2.6, "k")
    disc(g, 11, 11, 2.6, "k")
    return done(g)


def fw_paste():
    g = canvas()
    box(g, 1, 1, 11, 13, "k", "o")
    box(g, 4, 0, 8, 2, "k", "S")
    box(g, 6, 5, 14, 14, "k", "w")
    for y in (7, 9, 11):
        line(g, 8, y, 12, y, "g")
    return done(g)


def fw_delete():
    g = canvas()
    cross(g, 2, 2, 10, "r")
    return done(g)


def fw_undo(direction):
    g = canvas()
    xs = range(3, 13)
    for x in xs:
        y = round(9 - 5 * math.sin((x - 3) / 9 * math.pi))
        put(g, x if direction == "l" else 15 - x, y, "B")
        put(g, x if direction == "l" else 15 - x, y + 1, "B")
    if direction == "l":
        head(g, 1, 10, "l", "B")
    else:
        head(g, 14, 10, "r", "B")
    return done(g)


def fw_select_all():
    g = canvas()
    for x in range(1, 15):
        if x % 2:
            put(g, x, 1, "k")
            put(g, x, 13, "k")
    for y in range(1, 14):
        if y % 2:
            put(g, 1, y, "k")
            put(g, 14, y, "k")
    box(g, 4, 4, 7, 7, "b", "c")
    box(g, 8, 8, 11, 10, "b", "c")
    return done(g)


def fw_group(split):
    g = canvas()
    if not split:
        box(g, 0, 0, 15, 14, "g")
    box(g, 2, 2, 7, 6, "k", "c")
    box(g, 8, 8, 13, 12, "k", "y")
    line(g, 7, 6, 8, 8, "k")
    if split:
        cross(g, 10, 1, 4, "r")
    return done(g)


def fw_front():
    g = canvas()
    box(g, 1, 1, 9, 8, "g", "l")
    box(g, 5, 5, 14, 13, "k", "B")
    return done(g)


def fw_grid_tool():
    g = canvas()
    box(g, 1, 1, 14, 13, "k", "w")
    for y in (4, 7, 10):
        line(g, 2, y, 13, y, "g")
    line(g, 7, 2, 7, 12, "g")
    box(g, 1, 1, 14, 3, "k", "G")
    return done(g)


def fw_relation_tool():
    g = canvas()
    box(g, 0, 1, 6, 6, "k", "y")
    box(g, 9, 8, 15, 13, "k", "c")
    line(g, 6, 4, 12, 4, "k")
    line(g, 12, 4, 12, 8, "k")
    return done(g)


def fw_symbol(kind):
    g = canvas()
    if kind == "start":
        disc(g, 7.5, 7, 6, "k", "H")
    elif kind in ("success", "failure"):
        disc(g, 7.5, 7, 6.5, "k", "w")
        disc(g, 7.5, 7, 3.5, "k", "G" if kind == "success" else "r")
    elif kind == "action":
        box(g, 1, 3, 14, 11, "k", "c")
        line(g, 4, 7, 11, 7, "b")
    elif kind == "decision":
        diamond(g, 7, 7, 7, "k", "y")
    elif kind in ("split", "join"):
        box(g, 6, 1, 8, 13, "k", "k")
        for y in (3, 7, 11):
            if kind == "split":
                line(g, 9, y, 14, y, "k")
                head(g, 15, y, "r", "k")
            else:
                line(g, 0, y, 4, y, "k")
                head(g, 5, y, "r", "k")
    elif kind == "break":
        disc(g, 7.5, 7, 6.5, "k", "r")
        line(g, 4, 7, 11, 7, "w")
        line(g, 4, 6, 11, 6, "w")
    elif kind == "subdiagram":
        box(g, 1, 2, 14, 12, "k", "w")
        box(g, 5, 5, 10, 9, "b", "w")
        plus(g, 7, 7, "b")
    elif kind == "iterator":
        box(g, 1, 2, 14, 12, "k", "w")
        disc(g, 7.5, 7, 3.5, "G")
        put(g, 7, 3, ".")
        head(g, 9, 4, "r", "G")
    elif kind == "servicecall":
        box(g, 5, 3, 15, 11, "k", "O")
        line(g, 0, 7, 4, 7, "b")
        head(g, 4, 7, "r", "b")
    return done(g)


def fw_link(colour, ortho, dashed):
    g = canvas()
    if ortho:
        line(g, 1, 2, 8, 2, colour, dashed)
        line(g, 8, 2, 8, 12, colour, dashed)
        line(g, 8, 12, 12, 12, colour, dashed)
        head(g, 14, 12, "r", colour)
    else:
        line(g, 1, 1, 12, 12, colour, dashed)
        line(g, 2, 1, 13, 12, colour, dashed)
        head(g, 14, 13, "dr", colour)
    return done(g)


def fw_service_call_tool():
    g = canvas()
    line(g, 0, 7, 6, 7, "b", True)
    head(g, 6, 7, "r", "b")
    box(g, 7, 3, 15, 11, "k", "O")
    return done(g)


MAPWRIGHT = "programs/mapwright/app/res/"
FLOWWRIGHT_RES = "programs/flowwright/app/res/"
MONITOR_RES = "programs/monitor/app/res/"


def mon_disconnect():
    g = [list(row) for row in LOGON[0]]
    cross(g, 9, 1, 6, "r")
    return done(g)


def mon_system_view():
    g = canvas()
    box(g, 0, 1, 15, 13, "k", "w")
    for cy, colour in ((4, "G"), (7, "y"), (10, "r")):
        disc(g, 3, cy, 1, colour, colour)
        line(g, 6, cy, 13, cy, "g")
    return done(g)


def mon_statistics():
    g = canvas()
    line(g, 1, 13, 14, 13, "k")
    line(g, 1, 1, 1, 13, "k")
    for x, top, colour in ((3, 8, "B"), (6, 4, "G"), (9, 6, "O"), (12, 2, "b")):
        box(g, x, top, x + 1, 12, colour, colour)
    return done(g)


def mon_open_collaboration():
    g = page("g")
    disc(g, 11, 10, 3, "k", "H")
    return done(g)


def mon_open_connector():
    g = page("g")
    box(g, 8, 7, 13, 11, "k", "S")
    line(g, 14, 9, 15, 9, "k")
    line(g, 9, 12, 9, 14, "k")
    line(g, 12, 12, 12, 14, "k")
    return done(g)


BOWRIGHT_RES = "programs/bowright/res/"


def br_browser():
    # A window with the business objects' bar at its left: a small tree.
    g = canvas()
    box(g, 0, 1, 15, 13, "k", "w")
    line(g, 1, 2, 14, 2, "B")
    line(g, 6, 3, 6, 12, "k")
    for y in (4, 7, 10):
        box(g, 2, y, 3, y + 1, "k", "O")
    line(g, 1, 5, 1, 11, "g")
    for y in (8, 11):
        put(g, 1, y, "g")
    for y in (5, 8, 11):
        line(g, 8, y, 13, y, "g")
    return done(g)


def br_log_viewer():
    # A log's page of lines under a magnifying glass.
    g = page("g")
    disc(g, 10, 8, 3, "k", "c")
    line(g, 12, 11, 14, 13, "n")
    line(g, 13, 11, 15, 13, "n")
    return done(g)


def br_connector():
    # A connector's plug on its cable.
    g = canvas()
    box(g, 3, 3, 10, 12, "k", "S")
    for y in (5, 6, 9, 10):
        line(g, 11, y, 14, y, "k")
    line(g, 0, 7, 2, 7, "k")
    line(g, 0, 8, 2, 8, "k")
    line(g, 5, 5, 5, 10, "w")
    return done(g)


RELWRIGHT_RES = "programs/relwright/app/res/"
FLOWCONVERT_RES = "programs/flowconvert/app/res/"


def rw_add_role():
    # A relationship's line with a new role at its end.
    g = canvas()
    box(g, 0, 5, 4, 9, "k", "o")
    line(g, 5, 7, 9, 7, "B")
    disc(g, 12, 7, 2.6, "k", "c")
    plus(g, 12, 2, "G")
    return done(g)


RELKEEPER_RES = "programs/relkeeper/app/res/"


def fill(g, x0, y0, x1, y1, c):
    box(g, x0, y0, x1, y1, c, c)


def spot(g, cx, cy, r2, c):
    """Every pixel whose squared distance from (cx, cy) is r2 at the most."""
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r2:
                put(g, x, y, c)


def rk_sheet(g, x0, y0, x1, y1):
    box(g, x0, y0, x1, y1, "k", "w")


def rk_plus(g, cx, cy, c):
    fill(g, cx - 3, cy - 1, cx + 3, cy + 1, c)
    fill(g, cx - 1, cy - 3, cx + 1, cy + 3, c)


def rk_key(g, hole):
    spot(g, 4.5, 7, 9, "a")
    fill(g, 7, 6, 14, 8, "a")
    fill(g, 11, 9, 12, 10, "a")
    fill(g, 4, 6, 5, 8, hole)


def rk_lens(g):
    spot(g, 6, 6, 16, "k")
    spot(g, 6, 6, 8, "w")
    for i in range(4):
        fill(g, 9 + i, 9 + i, 10 + i, 10 + i, "k")


def rk_tool(kind):
    """Relkeeper's tool bar, in the order of its TOOLBAR resource."""
    g = canvas()
    if kind == "log on":  # a key
        rk_key(g, ".")
    elif kind == "open":  # a folder
        fill(g, 1, 4, 6, 5, "a")
        fill(g, 1, 5, 14, 12, "a")
        fill(g, 2, 7, 13, 11, "A")
    elif kind == "retrieve":  # an arrow into a tray
        fill(g, 7, 1, 8, 8, "u")
        for i in range(4):
            fill(g, 4 + i, 6 + i, 11 - i, 6 + i, "u")
        fill(g, 2, 11, 13, 13, "k")
    elif kind == "save all":  # a disk
        fill(g, 2, 1, 13, 13, "u")
        fill(g, 4, 2, 11, 6, "w")
        fill(g, 5, 9, 10, 13, "k")
    elif kind == "new instance":  # a sheet with a plus
        rk_sheet(g, 1, 1, 10, 13)
        rk_plus(g, 11, 10, "v")
    elif kind == "new participant":  # a round mark with a plus
        spot(g, 6, 6, 20, "v")
        rk_plus(g, 11, 10, "u")
    elif kind == "delete":  # a cross
        for i in range(10):
            fill(g, 3 + i, 2 + i, 4 + i, 3 + i, "R")
            fill(g, 12 - i, 2 + i, 13 - i, 3 + i, "R")
    elif kind == "deactivate":  # a round mark crossed out
        spot(g, 7.5, 7, 30, "v")
        for i in range(12):
            fill(g, 2 + i, 1 + i, 3 + i, 2 + i, "R")
    elif kind == "copy":  # two sheets
        rk_sheet(g, 1, 1, 9, 10)
        rk_sheet(g, 6, 4, 14, 13)
    elif kind == "paste":  # a board with a sheet
        fill(g, 1, 2, 10, 13, "a")
        fill(g, 4, 1, 7, 3, "k")
        rk_sheet(g, 6, 6, 14, 14)
    elif kind in ("find by value", "find by id"):  # a lens (over a number sign)
        rk_lens(g)
        if kind == "find by id":
            fill(g, 4, 4, 4, 8, "u")
            fill(g, 7, 4, 7, 8, "u")
            fill(g, 3, 5, 8, 5, "u")
            fill(g, 3, 7, 8, 7, "u")
    elif kind == "print":  # a printer
        rk_sheet(g, 4, 1, 11, 6)
        fill(g, 1, 6, 14, 11, "d")
        rk_sheet(g, 4, 10, 11, 14)
    return done(g)


def rk_tree_image(kind):
    """Relkeeper's tree images, on white (the colour the tree takes out)."""
    g = canvas("w")
    if kind == "instance":  # a framed sheet
        fill(g, 2, 1, 13, 13, "k")
        fill(g, 3, 2, 12, 12, "u")
        fill(g, 5, 5, 10, 5, "w")
        fill(g, 5, 8, 10, 8, "w")
    elif kind == "participant":  # a role or participant: a round mark
        spot(g, 7.5, 7, 30, "v")
    elif kind == "key":  # a key attribute
        rk_key(g, "w")
    elif kind == "attribute":  # another attribute: a small square
        fill(g, 5, 5, 10, 10, "m")
    else:  # spare
        fill(g, 6, 6, 9, 9, ".")
    return done(g)


# One strip per toolbar, its pictures in the order of the toolbar's buttons
# (each program's resource script lists them).
STRIPS = {
    MAPWRIGHT + "main.bmp": [NEW, OPEN, SAVE, COPY, LOGON, REFRESH, OUTPUT, OPTIONS, HELP, ABOUT, DOCUMENTATION],
    MAPWRIGHT + "map.bmp": [FINDBAR, BOTABLE, BOTREE, DELETEMAPS],
    MAPWRIGHT + "test.bmp": [CONSOLE, FLOWWRIGHT, BOWRIGHT],
    FLOWWRIGHT_RES + "standard.bmp": [NEW, OPEN, fw_open_file(), SAVE, fw_close(), fw_compile(), fw_compile_all(),
                                      OPTIONS, HELP, ABOUT],
    FLOWWRIGHT_RES + "template.bmp": [fw_create_scenario(), fw_definitions(), fw_messages(), fw_windows("open"),
                                      fw_windows("close")],
    FLOWWRIGHT_RES + "edit.bmp": [fw_cut(), COPY, fw_paste(), fw_delete(), fw_undo("l"), fw_undo("r")],
    FLOWWRIGHT_RES + "arrange.bmp": [fw_select_all(), fw_group(False), fw_group(True), fw_front(), REFRESH],
    FLOWWRIGHT_RES + "tools.bmp": [FLOWWRIGHT, BOWRIGHT, fw_grid_tool(), fw_relation_tool()],
    # New, Open, the business objects' bar, Close All, Delete, About; the
    # log viewer, the connector editor and the configuration tool.
    BOWRIGHT_RES + "main.bmp": [NEW, OPEN, br_browser(), fw_windows("close"), fw_delete(), ABOUT, br_log_viewer(),
                                br_connector(), OPTIONS],
    RELWRIGHT_RES + "toolbar.bmp": [NEW, SAVE, rw_add_role(), fw_delete(), COPY, fw_paste(), BOTREE, REFRESH,
                                    LOGON, HELP, ABOUT],
    MONITOR_RES + "toolbar.bmp": [LOGON, mon_disconnect(), mon_system_view(), mon_statistics(),
                                  mon_open_collaboration(), mon_open_connector(), HELP, ABOUT],
    # Flowconvert's five bars: standard, edit, symbols, template, view.
    FLOWCONVERT_RES + "standard.bmp": [NEW, OPEN, SAVE, fw_compile(), HELP, ABOUT],
    FLOWCONVERT_RES + "edit.bmp": [fw_cut(), COPY, fw_paste(), fw_delete(), fw_undo("l")],
    FLOWCONVERT_RES + "symbols.bmp": [fw_symbol(kind) for kind in ("start", "success", "failure", "action",
                                                                   "subdiagram", "iterator")] +
    [fw_service_call_tool(), fw_link("k", False, False), fw_link("k", True, False), fw_link("b", False, True),
     fw_link("b", True, True)],
    FLOWCONVERT_RES + "template.bmp": [fw_definitions(), fw_messages(), fw_windows("open"), fw_windows("close"), SAVE],
    FLOWCONVERT_RES + "view.bmp": [BOTREE, OUTPUT, FINDBAR],
    RELKEEPER_RES + "toolbar.bmp": [rk_tool(kind) for kind in (
        "log on", "open", "retrieve", "save all", "new instance", "new participant", "delete", "deactivate", "copy",
        "paste", "find by value", "find by id", "print")],
    # The tree's images: 0 instance, 1 role and participant, 2 and 3 spare,
    # 4 key attribute, 5 other attribute.
    RELKEEPER_RES + "treeimages.bmp": [rk_tree_image(kind) for kind in (
        "instance", "participant", "spare", "spare", "key", "attribute")],
    FLOWWRIGHT_RES + "symbols.bmp": [fw_symbol(kind) for kind in ("start", "success", "failure", "action",
                                                                  "decision", "split", "join", "break",
                                                                  "subdiagram", "iterator")] +
    [fw_service_call_tool(), fw_link("k", False, False), fw_link("k", True, False), fw_link("b", False, True),
     fw_link("b", True, True)],
}


# Flowwright's small images (bitmap 214): 16 x 16 pictures, bright green
# (0, 255, 0) the transparent colour: a project, a template, a scenario.
SMALL_TRANSPARENT = (0, 255, 0)


def small_image(kind):
    g = [["."] * 16 for _ in range(16)]
    def fill(x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                g[y][x] = "k" if edge else c
    if kind == "project":
        fill(0, 3, 6, 6, "o")
        fill(0, 5, 15, 14, "y")
    elif kind == "template":
        fill(2, 0, 13, 15, "w")
        fill(4, 3, 8, 6, "c")
        fill(7, 9, 11, 12, "H")
        g[7][6] = g[8][7] = "k"
    else:
        fill(1, 2, 14, 13, "c")
        for x in range(4, 12):
            g[7][x] = "b"
    return [[SMALL_TRANSPARENT if ch == "." else PALETTE[ch] for ch in row] for row in g]


def small_strip():
    pictures = [small_image(kind) for kind in ("project", "template", "scenario")]
    return [sum((picture[y] for picture in pictures), []) for y in range(16)]


def render_picture(layers, name):
    pixels = [[TRANSPARENT] * WIDTH for _ in range(HEIGHT)]
    for layer in layers:
        if len(layer) != HEIGHT or any(len(row) != WIDTH for row in layer):
            sys.exit("%s: a layer is not %d x %d" % (name, WIDTH, HEIGHT))
        for y, row in enumerate(layer):
            for x, ch in enumerate(row):
                if ch == " ":
                    continue
                if ch not in PALETTE:
                    sys.exit("%s: no colour for %r" % (name, ch))
                pixels[y][x] = PALETTE[ch]
    return pixels


def render_strip(pictures, name):
    rows = [[] for _ in range(HEIGHT)]
    for i, layers in enumerate(pictures):
        picture = render_picture(layers, "%s picture %d" % (name, i))
        for y in range(HEIGHT):
            rows[y].extend(picture[y])
    return rows


def write_bmp(path, rows):
    """A bottom-up 24-bit BMP with a BITMAPINFOHEADER, as the toolbars read."""
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    body = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        body += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    write_if_changed(path, header + info + bytes(body))


# ---- PNG ----------------------------------------------------------------------


def png_bytes(width, height, rgba_rows):
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)
        for px in row:
            raw += bytes(px)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    with open(path, "wb") as f:
        f.write(data)
    print("wrote", os.path.relpath(path, TOP))


def write_preview(folder, name, rows, scale=8):
    """The strip magnified on the toolbar's face, with the transparent colour shown as such."""
    face = (239, 239, 239)
    out = []
    for row in rows:
        line = []
        for px in row:
            px = face if px == TRANSPARENT else px
            line.extend([px + (255,)] * scale)
        out.extend([line] * scale)
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(png_bytes(len(out[0]), len(out), out))


# ---- the programs' icons ------------------------------------------------------

# Each program's drawing is its desktop folder's icon.py: a list SHAPES of
# shapes on a 256 x 256 canvas, ("poly", colour, points) and ("circle",
# colour, centre, radius), drawn in order; it may use rounded_rect and arrow.


def rounded_rect(x0, y0, x1, y1, r, steps=12):
    pts = []
    for cx, cy, a0 in ((x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)):
        for i in range(steps + 1):
            a = math.radians(a0 + 90.0 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def arrow(tail, tip, shaft, head, head_length):
    (x0, y0), (x1, y1) = tail, tip
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    nx, ny = -uy, ux
    bx, by = x1 - ux * head_length, y1 - uy * head_length

    def at(px, py, side):
        return (px + nx * side, py + ny * side)

    return [at(x0, y0, shaft), at(bx, by, shaft), at(bx, by, head), (x1, y1), at(bx, by, -head),
            at(bx, by, -shaft), at(x0, y0, -shaft)]


def icon_shapes(desktop):
    """The SHAPES of the program's drawing, desktop/icon.py."""
    path = os.path.join(desktop, "icon.py")
    namespace = {"rounded_rect": rounded_rect, "arrow": arrow, "math": math}
    with open(path, encoding="utf-8") as f:
        exec(compile(f.read(), path, "exec"), namespace)
    return namespace["SHAPES"]


def icon_svg(shapes, title):
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
           "  <title>%s</title>" % title]
    for shape in shapes:
        if shape[0] == "poly":
            pts = " ".join("%.2f,%.2f" % p for p in shape[2])
            out.append('  <polygon fill="%s" points="%s"/>' % (shape[1], pts))
        else:
            (cx, cy), r = shape[2], shape[3]
            out.append('  <circle fill="%s" cx="%g" cy="%g" r="%g"/>' % (shape[1], cx, cy, r))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def circle_points(centre, r, steps=96):
    cx, cy = centre
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def coverage(points, size, scale, sub=8):
    """The fraction of each pixel the polygon covers (even-odd), by sub-rows and exact spans."""
    cover = [[0.0] * size for _ in range(size)]
    pts = [(x * scale, y * scale) for x, y in points]
    edges = list(zip(pts, pts[1:] + pts[:1]))
    for row in range(size * sub):
        y = (row + 0.5) / sub
        xs = []
        for (xa, ya), (xb, yb) in edges:
            if (ya <= y < yb) or (yb <= y < ya):
                xs.append(xa + (y - ya) * (xb - xa) / (yb - ya))
        xs.sort()
        line = cover[row // sub]
        for i in range(0, len(xs) - 1, 2):
            a, b = max(0.0, xs[i]), min(float(size), xs[i + 1])
            if b <= a:
                continue
            ia, ib = int(a), int(b)
            if ia == ib:
                line[ia] += (b - a) / sub
                continue
            line[ia] += (ia + 1 - a) / sub
            for x in range(ia + 1, ib):
                line[x] += 1.0 / sub
            if ib < size:
                line[ib] += (b - ib) / sub
    return cover


def icon_png(shapes, size):
    scale = size / 256.0
    canvas = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]  # premultiplied
    for shape in shapes:
        colour = tuple(int(shape[1][i:i + 2], 16) / 255.0 for i in (1, 3, 5))
        points = shape[2] if shape[0] == "poly" else circle_points(shape[2], shape[3])
        cover = coverage(points, size, scale)
        for y in range(size):
            row = canvas[y]
            for x, a in enumerate(cover[y]):
                if a <= 0.0:
                    continue
                a = min(a, 1.0)
                r, g, b, al = row[x]
                row[x] = (colour[0] * a + r * (1 - a), colour[1] * a + g * (1 - a), colour[2] * a + b * (1 - a),
                          a + al * (1 - a))
    rows = []
    for row in canvas:
        out = []
        for r, g, b, a in row:
            if a <= 0.0:
                out.append((0, 0, 0, 0))
            else:
                out.append(tuple(min(255, int(round(c / a * 255))) for c in (r, g, b)) + (int(round(a * 255)),))
        rows.append(out)
    return png_bytes(size, size, rows)


def read_programs(path):
    """(program, title, desktop folder) of each line of the list of programs."""
    programs = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            programs.append((fields[0], fields[1], fields[3]))
    return programs


# ---- Monitor's image lists ---------------------------------------------------------

MONITOR_BITMAPS = os.path.join(TOP, "programs", "monitor", "model", "bitmaps")
MONITOR_BACKGROUND = (192, 192, 192)
# Image name, shape and colour of every picture the Monitor looks up.
MONITOR_IMAGES = [
    ("System", "box", (40, 80, 160)),
    ("ServerConnected", "box", (40, 150, 60)),
    ("ServerDisconnected", "box", (120, 120, 120)),
    ("FolderClose", "folder", (220, 180, 60)),
    ("collab", "ring", (60, 90, 200)),
    ("CollaborationEnabled", "ring", (40, 170, 60)),
    ("CollaborationDisabled", "ring", (200, 50, 40)),
    ("CollaborationSuspended", "ring", (220, 190, 30)),
    ("collabWeirdState", "ring", (150, 60, 160)),
    ("Connector", "plug", (30, 120, 140)),
    ("MercatorMap", "diamond", (170, 90, 30)),
    ("ZTMap", "diamond", (50, 110, 180)),
    ("relationship", "link", (100, 60, 140)),
    ("UnknownObj", "box", (90, 90, 90)),
    ("Unknown", "box", (60, 60, 60)),
    ("Monitor", "box", (20, 60, 110)),
    ("LightGreen", "dot", (30, 200, 60)),
    ("LightYellow", "dot", (240, 210, 30)),
    ("LightRed", "dot", (220, 40, 30)),
    ("LightNone", "dot", (140, 140, 140)),
]


def monitor_picture(shape, colour, size):
    """Rows of (r, g, b): the shape in colour on the background, edged in black."""
    rows = [[MONITOR_BACKGROUND] * size for _ in range(size)]
    c = (size - 1) / 2.0
    r = size * 0.42

    def inside(x, y):
        dx, dy = x - c, y - c
        if shape == "dot":
            return dx * dx + dy * dy <= (r * 0.8) ** 2
        if shape == "ring":
            d = dx * dx + dy * dy
            return (r * 0.45) ** 2 <= d <= r * r
        if shape == "diamond":
            return abs(dx) + abs(dy) <= r
        if shape == "folder":
            return -r <= dx <= r and (-r * 0.6 <= dy <= r * 0.7 or (-r * 0.85 <= dy and dx <= 0))
        if shape == "plug":
            return (-r * 0.5 <= dx <= r * 0.5 and -r * 0.2 <= dy <= r) or \
                   (abs(abs(dx) - r * 0.3) <= r * 0.12 and -r <= dy < -r * 0.2)
        if shape == "link":
            d1 = (dx + r * 0.4) ** 2 + dy * dy
            d2 = (dx - r * 0.4) ** 2 + dy * dy
            ring = lambda d: (r * 0.3) ** 2 <= d <= (r * 0.6) ** 2
            return ring(d1) or ring(d2)
        return abs(dx) <= r and abs(dy) <= r

    for y in range(size):
        for x in range(size):
            if inside(x, y):
                edge = not all(inside(x + ox, y + oy) for ox, oy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                rows[y][x] = (0, 0, 0) if edge else colour
    return rows


def write_monitor_images():
    os.makedirs(MONITOR_BITMAPS, exist_ok=True)
    for size, cfg in ((16, "BOBMP16.CFG"), (48, "BOBMP32.CFG")):
        lines = []
        for name, shape, colour in MONITOR_IMAGES:
            file_name = "%s%d.bmp" % (name.lower(), size)
            write_bmp(os.path.join(MONITOR_BITMAPS, file_name), monitor_picture(shape, colour, size))
            lines.append("%s,%s\r\n" % (name, file_name))
        write_if_changed(os.path.join(MONITOR_BITMAPS, cfg), "".join(lines).encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", metavar="FOLDER", help="also write magnified toolbar strips there")
    parser.add_argument("--programs", metavar="LIST", default=PROGRAM_LIST, help="the build's list of programs")
    args = parser.parse_args()
    if os.path.exists(args.programs):
        programs = read_programs(args.programs)
    else:
        programs = [(os.path.basename(os.path.dirname(os.path.dirname(os.path.dirname(path)))),
                     None, os.path.dirname(path))
                    for path in sorted(glob.glob(os.path.join(TOP, "programs", "*", "app", "desktop", "icon.py")))]
    missing = [name for name, _, desktop in programs if not os.path.exists(os.path.join(desktop, "icon.py"))]
    if missing:
        sys.exit("draw-icons.py: no icon is drawn for %s (its desktop folder needs icon.py)" % ", ".join(missing))
    for name, pictures in STRIPS.items():
        rows = render_strip(pictures, name)
        write_bmp(os.path.join(TOP, name), rows)
        if args.preview:
            os.makedirs(args.preview, exist_ok=True)
            write_preview(args.preview, name.replace("/", "-"), rows)
    write_bmp(os.path.join(TOP, FLOWWRIGHT_RES, "small.bmp"), small_strip())
    write_monitor_images()
    for name, title, desktop in programs:
        shapes = icon_shapes(desktop)
        title = title or name.capitalize()
        write_if_changed(os.path.join(desktop, name + ".svg"), icon_svg(shapes, title).encode())
        for size in (48, 256):
            write_if_changed(os.path.join(desktop, "%s-%d.png" % (name, size)), icon_png(shapes, size))


if __name__ == "__main__":
    main()
