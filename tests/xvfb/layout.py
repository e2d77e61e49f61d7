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


class Layout:
    """The main menu's panel and buttons and the level map's buttons at W x H."""

    def __init__(self, assets, W, H):
        self.assets, self.W, self.H = assets, W, H
        mw, mh = self.size("mainmenu.png")
        bw, bh = self.size("button.png")
        lw, lh = self.size("logo.png")
        # The main menu: its panel is half the screen high, centred in the left half below the
        # logo; its buttons are the panel's width / 1.8 wide.
        self.mpw = f32(H / 2.0 * mw / mh)
        self.scale = f32(self.mpw / f32(1.8))
        self.button_w, self.button_h = round(self.scale), round(self.scale * bh / bw)
        self.logo_h = round(W / 100.0 * 25 * lh / lw)
        self.cx, self.cy = W // 4, (H - self.logo_h) // 2 + self.logo_h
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
        left, top = self.W * x // 3840, round(self.H - self.design * y / 3072)
        return left, top, left + self.level_w, top + self.level_h

    def main_menu_points(self):
        """Shell assignments of two points on the main menu's beige panel: the top of its left
        margin and near its bottom."""
        return (f'MAIN_BEIGE="{self.margin} {self.cy}"\n'
                f'MAIN_BEIGE_LOW="{self.margin} {self.panel_y + self.panel_h * 9 // 10}"')


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[4] != "main-menu-points":
        sys.exit("usage: layout.py ASSETS W H main-menu-points")
    print(Layout.from_argv().main_menu_points())
