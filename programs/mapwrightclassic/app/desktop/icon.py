# Mapwrightclassic's icon, drawn by scripts/draw-icons.py: shapes on a 256 x
# 256 canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect is the script's). Two business object windows
# on warm grey, an arrow from the left one to the right one.
ink = "#2b2420"
SHAPES = [
    ("poly", "#4a3b2f", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#8c7a66", rounded_rect(20, 20, 236, 236, 38)),
    # The source window.
    ("poly", ink, rounded_rect(36, 56, 112, 200, 10)),
    ("poly", "#f3efe8", rounded_rect(42, 76, 106, 194, 6)),
    ("poly", "#3f6fb5", rounded_rect(42, 62, 106, 76, 4)),
    # The destination window.
    ("poly", ink, rounded_rect(144, 56, 220, 200, 10)),
    ("poly", "#f3efe8", rounded_rect(150, 76, 214, 194, 6)),
    ("poly", "#3f6fb5", rounded_rect(150, 62, 214, 76, 4)),
    # The flow between them.
    ("poly", "#2f5fa5", [(100, 124), (140, 124), (140, 132), (100, 132)]),
    ("poly", "#2f5fa5", [(134, 114), (156, 128), (134, 142)]),
]
