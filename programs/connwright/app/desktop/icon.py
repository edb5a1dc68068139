# Connwright's icon, drawn by scripts/draw-icons.py: shapes on a 256 x 256
# canvas, ("poly", colour, points) and ("circle", colour, centre, radius),
# drawn in order (rounded_rect and arrow are the script's). A connector's two
# halves on green: the socket holding the configuration's lines, the plug
# with its prongs and cable.
ink = "#0b3a30"
SHAPES = [
    ("poly", "#0f5a4a", rounded_rect(12, 12, 244, 244, 44)),
    ("poly", "#1f8a6e", rounded_rect(20, 20, 236, 236, 38)),
    # The cable from the plug down to the corner, outlined.
    ("poly", ink, [(176, 150), (196, 150), (196, 214), (176, 214)]),
    ("poly", "#2b2b2b", [(181, 150), (191, 150), (191, 214), (181, 214)]),
    # The socket: a sheet with the configuration's lines and two holes.
    ("poly", ink, rounded_rect(30, 66, 118, 176, 14)),
    ("poly", "#f6f1df", rounded_rect(36, 72, 112, 170, 10)),
    ("poly", ink, [(48, 92), (96, 92), (96, 100), (48, 100)]),
    ("poly", ink, [(48, 114), (86, 114), (86, 122), (48, 122)]),
    ("poly", ink, [(48, 136), (92, 136), (92, 144), (48, 144)]),
    ("poly", ink, [(104, 96), (112, 96), (112, 108), (104, 108)]),
    ("poly", ink, [(104, 130), (112, 130), (112, 142), (104, 142)]),
    # The plug's prongs reaching into the holes, and its body.
    ("poly", ink, [(98, 94), (152, 94), (152, 110), (98, 110)]),
    ("poly", "#d7dde2", [(102, 98), (152, 98), (152, 106), (102, 106)]),
    ("poly", ink, [(98, 128), (152, 128), (152, 144), (98, 144)]),
    ("poly", "#d7dde2", [(102, 132), (152, 132), (152, 140), (102, 140)]),
    ("poly", ink, rounded_rect(140, 74, 232, 162, 16)),
    ("poly", "#f28c28", rounded_rect(146, 80, 226, 156, 12)),
    ("poly", "#c96a12", [(168, 96), (204, 96), (204, 104), (168, 104)]),
    ("poly", "#c96a12", [(168, 114), (204, 114), (204, 122), (168, 122)]),
    ("poly", "#c96a12", [(168, 132), (204, 132), (204, 140), (168, 140)]),
]
