# Bowright's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect and arrow are the script's). A definition on
# blue: a sheet of attribute rows, the key row marked, and a contained
# definition's block folded out beside it.
ink = "#102a4c"
SHAPES = [
    ("poly", "#163d73", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#2f6fb8", rounded_rect(20, 20, 236, 236, 38)),
    # The definition's sheet.
    ("poly", ink, rounded_rect(34, 40, 158, 216, 14)),
    ("poly", "#f7f4ea", rounded_rect(40, 46, 152, 210, 10)),
    # Its title band.
    ("poly", "#d9a22a", [(40, 56), (152, 56), (152, 78), (40, 78)]),
    # The attribute rows, the first the key.
    ("circle", "#c0392b", (56, 98), 7),
    ("poly", ink, [(70, 94), (138, 94), (138, 102), (70, 102)]),
    ("poly", ink, [(52, 118), (132, 118), (132, 126), (52, 126)]),
    ("poly", ink, [(52, 142), (138, 142), (138, 150), (52, 150)]),
    ("poly", ink, [(52, 166), (120, 166), (120, 174), (52, 174)]),
    ("poly", ink, [(52, 190), (128, 190), (128, 198), (52, 198)]),
    # The contained definition, opened from its row.
    ("poly", ink, [(138, 142), (170, 142), (170, 150), (138, 150)]),
    ("poly", ink, rounded_rect(164, 104, 228, 188, 12)),
    ("poly", "#e6f0fb", rounded_rect(170, 110, 222, 182, 8)),
    ("poly", "#d9a22a", [(170, 118), (222, 118), (222, 130), (170, 130)]),
    ("poly", ink, [(178, 142), (214, 142), (214, 148), (178, 148)]),
    ("poly", ink, [(178, 158), (206, 158), (206, 164), (178, 164)]),
]
