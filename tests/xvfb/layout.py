"""Where the layout rules put things on a full screen of W x H, worked out from the sizes of the
generated pictures the way the game does it (single-precision scales, integer division, nearest
with halves to even), for the real-window tests to point at and to look at.

As a module (lib.sh's `layout_py` puts this folder on PYTHONPATH):

    from layout import Layout
    L = Layout(assets, W, H)          # or Layout.from_argv(): ASSETS W H from sys.argv
    L.start_y, L.level_button(1), ...

As a program: `python3 layout.py ASSETS W H main-menu-points` prints MAIN_BEIGE and
MAIN_BEIGE_LOW for lib.sh's main_menu_points.
"""
import struct
import sys


def f32(v):
    """v rounded to single precision, as the game's float arithmetic holds it."""
    return struct.unpack("f", struct.pack("f", v))[0]


def png_size(path):
    """(width, height) of a PNG from its header."""
    with open(path, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


# Level buttons on the map: their top-left corners on a 3840 x 3072 design of the map, whose
# bottom sits on the screen's bottom edge.
LEVEL_SPOTS = [(31, 301), (296, 411), (990, 869), (866, 1588), (1027, 1705), (1758, 1879),
               (2167, 1210), (2344, 1089), (2697, 578), (2874, 500), (3463, 881), (3434, 1606)]


DESIGNED = {"1.50": "3x2", "1.33": "4x3", "1.25": "5x4", "1.77": "16x9", "1.78": "16x9",
            "1.60": "16x10"}
NARROW = [("5x4", 5, 4), ("4x3", 4, 3), ("3x2", 3, 2), ("16x10", 16, 10)]


def play_area(W, H):
    """(x, y, w, h, shape) of the part of a W x H screen the game is laid out in: the screen
    itself for a designed shape and between 16:10 and 16:9 (laid out as 16:9); else the largest
    centred area of 16:9 (wider screens), 5:4 (portrait) or the nearest designed shape."""
    own = DESIGNED.get("%.2f" % (W / H)) if H else None
    if own or W <= 0 or H <= 0:
        return 0, 0, W, H, own or "16x9"
    if W * 9 > H * 16:
        shape = ("16x9", 16, 9)
    elif W * 10 >= H * 16:
        return 0, 0, W, H, "16x9"
    elif H > W:
        shape = NARROW[0]
    else:
        shape = min(NARROW, key=lambda s: abs(W / H - s[1] / s[2]))
    name, across, down = shape
    if W * down <= H * across:
        w, h = W, W * down // across
    else:
        w, h = H * across // down, H
    return (W - w) // 2, (H - h) // 2, w, h, name


# The board of each shape: the tile size before it is made even, and the board's centre, on the
# area's w x h.
BOARDS = {
    "3x2": lambda w, h: ((h * 721 // 960) // 6, w // 2, h * 498 // 960),
    "4x3": lambda w, h: ((h * 1197 // 1536) // 7, w // 2, h * 794 // 1536),
    "5x4": lambda w, h: (round((h * 1625 // 2048) / 7.5), w // 2, h * 1057 // 2048),
    "16x9": lambda w, h: (round((h * 1526 // 2160) / 5.5), w // 2, h * 1135 // 2160),
    "16x10": lambda w, h: (round((h * 1177 // 1600) / 5.5), w // 2, h * 833 // 1600),
}


class Layout:
    """The main menu's panel and buttons, the level map's buttons and the tiles of a board at
    W x H, in screen pixels: the rules work on the play area and its origin is added."""

    def __init__(self, assets, W, H):
        self.assets, self.W, self.H = assets, W, H
        self.ax, self.ay, self.aw, self.ah, self.shape = play_area(W, H)
        screen_w, screen_h = W, H
        W, H = self.aw, self.ah
        mw, mh = self.size("mainmenu.png")
        bw, bh = self.size("button.png")
        lw, lh = self.size("logo.png")
        # The main menu: its panel is half the screen high, centred in the left half below the
        # logo; its buttons are the panel's width / 1.8 wide.
        self.mpw = f32(H / 2.0 * mw / mh)
        self.scale = f32(self.mpw / f32(1.8))
        self.button_w, self.button_h = round(self.scale), round(self.scale * bh / bw)
        self.logo_h = round(W / 100.0 * 25 * lh / lw)
        self.cx = self.ax + W // 4
        self.cy = self.ay + (H - self.logo_h) // 2 + self.logo_h
        self.panel_h = H // 2
        self.panel_x = self.cx - round(self.mpw) // 2
        self.panel_y = self.cy - self.panel_h // 2
        # The top of the panel's left margin; START's middle.
        self.margin = self.panel_x + round(self.mpw) * 8 // 100
        self.start_y = self.panel_y + self.panel_h * 200 // 1162 + self.button_h // 2
        # The level map's buttons.
        self.level_w = W * 160 // 3840
        self.level_h = self.level_w * 136 // 160
        self.design = f32(W * 3072 / 3840)
        self.W, self.H = screen_w, screen_h

    @classmethod
    def from_argv(cls, argv=None):
        """From ASSETS W H, the first three arguments."""
        argv = sys.argv if argv is None else argv
        return cls(argv[1], int(argv[2]), int(argv[3]))

    def size(self, name):
        """(width, height) of a generated picture."""
        return png_size(f"{self.assets}/{name}")

    def level_button(self, k):
        """(left, top, right, bottom) of level k's button (1..12) on the level map."""
        x, y = LEVEL_SPOTS[k - 1]
        left = self.ax + self.aw * x // 3840
        top = self.ay + round(self.ah - self.design * y / 3072)
        return left, top, left + self.level_w, top + self.level_h

    def map_point(self, x, y):
        """A point of the level map's picture (levelselect.png's own pixels) on the screen, as
        "X Y": the picture is drawn at the area's width, resting on its bottom edge."""
        pw, ph = self.size("levelselect.png")
        return f"{self.ax + x * self.aw // pw} {self.ay + self.ah - (ph - y) * self.aw // pw}"

    def tiles(self, columns, rows):
        """(left, top, size) of every tile of a columns x rows board, column by column."""
        tile, cx, cy = BOARDS[self.shape](self.aw, self.ah)
        tile -= tile % 2
        gap = tile // 10
        ox = self.ax + cx - (tile * columns + gap * columns - 1) // 2
        oy = self.ay + cy - (tile * rows + gap * rows - 1) // 2
        return [(ox + c * (tile + gap), oy + r * (tile + gap), tile)
                for c in range(columns) for r in range(rows)]

    def main_menu_points(self):
        """Shell assignments of two points on the main menu's beige panel: the top of its left
        margin and near its bottom."""
        return (f'MAIN_BEIGE="{self.margin} {self.cy}"\n'
                f'MAIN_BEIGE_LOW="{self.margin} {self.panel_y + self.panel_h * 9 // 10}"')


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[4] != "main-menu-points":
        sys.exit("usage: layout.py ASSETS W H main-menu-points")
    print(Layout.from_argv().main_menu_points())
