# Eventwatch's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect is the script's). A list of events on slate
# blue, one of them failed, with the arrow that sends it again.
ink = "#141b2e"
SHAPES = [
    ("poly", "#1d2a4a", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#3b5b9a", rounded_rect(20, 20, 236, 236, 38)),
    # The list.
    ("poly", ink, rounded_rect(40, 44, 176, 212, 12)),
    ("poly", "#eef1f7", rounded_rect(48, 52, 168, 204, 8)),
    ("poly", "#9aa8c4", rounded_rect(60, 68, 156, 82, 4)),
    ("poly", "#d9503f", rounded_rect(60, 100, 156, 122, 5)),
    ("poly", "#9aa8c4", rounded_rect(60, 140, 156, 154, 4)),
    ("poly", "#9aa8c4", rounded_rect(60, 172, 156, 186, 4)),
    # The arrow round to the failed row.
    ("circle", ink, (186, 112), 40),
    ("circle", "#f6c945", (186, 112), 32),
    ("circle", "#3b5b9a", (186, 112), 18),
    ("poly", "#3b5b9a", [(186, 112), (230, 70), (230, 112)]),
    ("poly", ink, [(200, 64), (238, 64), (219, 96)]),
    ("poly", "#f6c945", [(206, 68), (232, 68), (219, 90)]),
]
