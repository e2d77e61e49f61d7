"""Measurements of screenshots for the accessibility test (stdlib only, run with python3 -S).

  a11y_measure.py contrast SHOT X Y W H
      the contrast ratio (WCAG's relative luminance) between the box's most common colour (what
      the text stands on) and the colour of its pixels farthest from it in luminance (the text)
  a11y_measure.py extent SHOT_A SHOT_B X Y W H
      the width and height of the bounding box of the pixels that differ between the two shots
      inside the box (a pointer drawn in one and not the other)
"""
import struct
import sys


def read_bmp(path):
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    w, h = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    step = bpp // 8
    row = (w * step + 3) & ~3
    bottom_up = h > 0
    h = abs(h)

    def pixel(x, y):
        r = (h - 1 - y) if bottom_up else y
        i = offset + r * row + x * step
        b, g, red = data[i], data[i + 1], data[i + 2]
        return red, g, b

    return w, h, pixel


def luminance(rgb):
    def lin(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (lin(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(path, x0, y0, w, h):
    _, _, pixel = read_bmp(path)
    counts = {}
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            p = pixel(x, y)
            counts[p] = counts.get(p, 0) + 1
    back = max(counts, key=counts.get)
    lb = luminance(back)
    # The text's colour: the farthest in luminance among colours that cover a few pixels (the
    # glyphs' cores, not a stray blended edge).
    least = max(4, sum(counts.values()) // 2000)
    text = max((c for c, n in counts.items() if n >= least), key=lambda c: abs(luminance(c) - lb))
    lt = luminance(text)
    hi, lo = max(lb, lt), min(lb, lt)
    return (hi + 0.05) / (lo + 0.05), back, text


def extent(path_a, path_b, x0, y0, w, h):
    _, _, a = read_bmp(path_a)
    _, _, b = read_bmp(path_b)
    xs, ys = [], []
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            if a(x, y) != b(x, y):
                xs.append(x)
                ys.append(y)
    if not xs:
        return 0, 0
    return max(xs) - min(xs) + 1, max(ys) - min(ys) + 1


def main():
    what = sys.argv[1]
    if what == "contrast":
        ratio, back, text = contrast(sys.argv[2], *map(int, sys.argv[3:7]))
        print("%.2f back=%d,%d,%d text=%d,%d,%d" % ((ratio,) + back + text))
    elif what == "extent":
        print("%d %d" % extent(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:8])))
    else:
        sys.exit("unknown measurement " + what)


if __name__ == "__main__":
    main()
