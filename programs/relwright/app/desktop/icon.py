# Relwright's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect is the script's). Two roles on green joined
# through a relationship node.
ink = "#10301f"
SHAPES = [
    ("poly", "#17502f", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#2f8a55", rounded_rect(20, 20, 236, 236, 38)),
    # The links.
    ("poly", ink, [(74, 98), (86, 90), (134, 134), (122, 142)]),
    ("poly", ink, [(170, 98), (182, 106), (134, 142), (122, 134)]),
    ("poly", ink, [(122, 138), (134, 138), (134, 196), (122, 196)]),
    # The roles.
    ("poly", ink, rounded_rect(32, 48, 112, 104, 10)),
    ("poly", "#f6f1df", rounded_rect(38, 54, 106, 98, 7)),
    ("poly", ink, rounded_rect(144, 48, 224, 104, 10)),
    ("poly", "#f6f1df", rounded_rect(150, 54, 218, 98, 7)),
    # The relationship.
    ("circle", ink, (128, 138), 24),
    ("circle", "#f6d04d", (128, 138), 18),
    # The key below.
    ("circle", ink, (128, 206), 18),
    ("circle", "#7fd36b", (128, 206), 12),
]
