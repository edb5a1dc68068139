# Mapwright's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect and arrow are the script's). A folded map of
# three panels, a source point and a bold arrow to the destination: what the
# program does, mapping one side onto another.
SHAPES = [
    ("poly", "#1d4a86", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#2f6bbd", rounded_rect(20, 20, 236, 236, 38)),
    # The map: an outline, then its three panels, the middle one in shade.
    ("poly", "#10294d", [(34, 62), (96, 42), (160, 60), (222, 42), (222, 198), (160, 216), (96, 198),
                         (34, 216)]),
    ("poly", "#f6eed2", [(40, 67), (96, 50), (96, 191), (40, 208)]),
    ("poly", "#d3e2b0", [(96, 50), (160, 67), (160, 208), (96, 191)]),
    ("poly", "#f6eed2", [(160, 67), (216, 50), (216, 191), (160, 208)]),
    # A river across the panels.
    ("poly", "#8fbde8", [(40, 110), (70, 100), (96, 108), (128, 128), (160, 120), (190, 104), (216, 98),
                         (216, 110), (190, 116), (160, 132), (128, 140), (96, 120), (70, 112), (40, 122)]),
    # Source point.
    ("circle", "#10294d", (70, 162), 19),
    ("circle", "#ffffff", (70, 162), 13),
    ("circle", "#e8590c", (70, 162), 8),
    # The arrow from it to the destination, outlined.
    ("poly", "#10294d", arrow((78, 156), (206, 82), 12, 33, 56)),
    ("poly", "#f28c28", arrow((84, 152), (196, 88), 6, 24, 42)),
]
