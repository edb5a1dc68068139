# Monitor's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect is the script's). A screen on slate with
# three state lights and a rising line of counts.
ink = "#12202e"
SHAPES = [
    ("poly", "#1d3347", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#36607f", rounded_rect(20, 20, 236, 236, 38)),
    # The screen.
    ("poly", ink, rounded_rect(36, 44, 220, 172, 14)),
    ("poly", "#e9f1f6", rounded_rect(44, 52, 212, 164, 9)),
    # The counts.
    ("poly", "#36607f", [(56, 140), (96, 112), (128, 124), (176, 72), (200, 84), (200, 96), (180, 90),
                          (130, 140), (96, 128), (62, 150)]),
    # The stand.
    ("poly", ink, [(112, 172), (144, 172), (150, 196), (106, 196)]),
    ("poly", ink, rounded_rect(80, 194, 176, 208, 6)),
    # The lights.
    ("circle", ink, (196, 196), 22),
    ("circle", "#4fd06a", (196, 196), 16),
    ("circle", ink, (60, 196), 22),
    ("circle", "#e05a4a", (60, 196), 16),
]
