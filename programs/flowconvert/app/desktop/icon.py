# Flowconvert's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect is the script's). A small flow on teal turned
# into a page of XML: a start circle and an action box on the left, an arrow,
# and a document with its lines on the right.
ink = "#0f2f2f"
SHAPES = [
    ("poly", "#0f5050", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#1f8a80", rounded_rect(20, 20, 236, 236, 38)),
    # The flow: a start, a transition, an action.
    ("circle", ink, (62, 66), 22),
    ("circle", "#7fd36b", (62, 66), 16),
    ("poly", ink, [(56, 86), (68, 86), (68, 124), (56, 124)]),
    ("poly", ink, rounded_rect(26, 124, 98, 176, 10)),
    ("poly", "#f6f1df", rounded_rect(32, 130, 92, 170, 7)),
    # The conversion.
    ("poly", ink, [(104, 122), (136, 122), (136, 106), (164, 130), (136, 154), (136, 138), (104, 138)]),
    # The document with its lines.
    ("poly", ink, rounded_rect(166, 52, 236, 208, 10)),
    ("poly", "#f6f1df", rounded_rect(172, 58, 230, 202, 7)),
    ("poly", "#1f8a80", [(180, 76), (222, 76), (222, 86), (180, 86)]),
    ("poly", "#1f8a80", [(188, 100), (222, 100), (222, 110), (188, 110)]),
    ("poly", "#1f8a80", [(188, 124), (214, 124), (214, 134), (188, 134)]),
    ("poly", "#1f8a80", [(180, 148), (222, 148), (222, 158), (180, 158)]),
    ("poly", "#1f8a80", [(188, 172), (210, 172), (210, 182), (188, 182)]),
]
