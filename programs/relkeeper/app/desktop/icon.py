# Relkeeper's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect is the script's). Two participants held
# together by an instance, on teal.
ink = "#10282a"
SHAPES = [
    ("poly", "#163a3d", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#2f7f86", rounded_rect(20, 20, 236, 236, 38)),
    # The instance and its two links.
    ("poly", ink, rounded_rect(100, 40, 156, 96, 12)),
    ("poly", "#f6c945", rounded_rect(108, 48, 148, 88, 8)),
    ("poly", ink, [(122, 92), (134, 92), (84, 168), (72, 160)]),
    ("poly", ink, [(122, 92), (134, 92), (184, 160), (172, 168)]),
    # The participants.
    ("circle", ink, (76, 176), 40),
    ("circle", "#eef1f7", (76, 176), 32),
    ("circle", ink, (180, 176), 40),
    ("circle", "#eef1f7", (180, 176), 32),
    ("poly", "#2f7f86", rounded_rect(60, 170, 92, 182, 4)),
    ("poly", "#d9503f", rounded_rect(164, 170, 196, 182, 4)),
]
