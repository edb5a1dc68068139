# Flowwright's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect and arrow are the script's). A small flow on
# blue: a start circle, a decision diamond and two end boxes joined by lines.
ink = "#10243f"
SHAPES = [
    ("poly", "#163a6b", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#2a62b0", rounded_rect(20, 20, 236, 236, 38)),
    # The transitions.
    ("poly", ink, [(122, 62), (134, 62), (134, 104), (122, 104)]),
    ("poly", ink, [(70, 126), (186, 126), (186, 138), (70, 138)]),
    ("poly", ink, [(64, 126), (76, 126), (76, 170), (64, 170)]),
    ("poly", ink, [(180, 126), (192, 126), (192, 170), (180, 170)]),
    # The start.
    ("circle", ink, (128, 54), 22),
    ("circle", "#7fd36b", (128, 54), 16),
    # The decision.
    ("poly", ink, [(128, 96), (166, 132), (128, 168), (90, 132)]),
    ("poly", "#f6d04d", [(128, 104), (158, 132), (128, 160), (98, 132)]),
    # The ends.
    ("poly", ink, rounded_rect(36, 166, 104, 214, 10)),
    ("poly", "#f6f1df", rounded_rect(42, 172, 98, 208, 7)),
    ("poly", ink, rounded_rect(152, 166, 220, 214, 10)),
    ("poly", "#f6f1df", rounded_rect(158, 172, 214, 208, 7)),
]
