#!/usr/bin/env python3
"""Builds the library's eight digit bitmaps (2001-2008) as text pixel art.

Large fonts: seven-segment figures whose segments are trapezoids and hexagons meeting on
diagonal seams, face colour with the bevel colour at the segments' pointed ends. Small fonts: one-pixel segments on a grid whose joints take the bevel colour.

    tools/digits_art.py > library/digits_art.cpp         the C++ the build uses
    tools/digits_art.py --preview digits.png              a magnified look at all eight
"""
import struct
import sys
import zlib

# Which segments each glyph lights: a top, b top right, c bottom right, d bottom,
# e bottom left, f top left, g middle.
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg",
    "5": "acdfg", "6": "acdefg", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}

# Palettes: the letter each shade is written with in the C++ rows, and its colour. Shades:
# . background, F face, M middle shade, E bevel edge.
GREEN = {".": (".", "#000000"), "F": ("G", "#00FF00"), "E": ("g", "#008000")}
WHITE = {".": (".", "#000000"), "F": ("W", "#FFFFFF"), "E": ("d", "#808080")}
# Bitmap 2008 (small, size 1, white) shades its segment ends in pale grey.
WHITE_PALE = dict(WHITE, M=("p", "#C8C8C8"))
VARIANTS = {0: GREEN, 1: WHITE}


def large_glyph(width, height, figure, thickness, char, dots):
    """One large glyph as rows of palette letters. The figure takes columns 0..figure-1;
    the columns after it are the gap to the next glyph. Outer segments are trapezoids
    (their outer row or column longest), the middle one a hexagon, so that neighbouring
    segments meet along one-pixel diagonal seams. The outermost pixels at each segment's
    ends are the bevel; everything else is face."""
    if char == ":":
        return colon(width, figure, height, dots)
    rows = [["."] * width for _ in range(height)]
    t, last_col, last_row = thickness, figure - 1, height - 1
    mid_first, mid_last = (height // 2 - t // 2, height // 2 + t // 2) if t % 2 else (height // 2 - 1, height // 2)
    lit = SEGMENTS[char]

    def run(cells, bevel):
        for i, (x, y) in enumerate(cells):
            rows[y][x] = "E" if bevel and i in (0, len(cells) - 1) else "F"

    for k in range(t):
        across = [(x, k) for x in range(1 + k, last_col - k)]
        if "a" in lit:
            run(across, k == 0)
        if "d" in lit:
            run([(x, last_row - y) for x, y in across], k == 0)
        upper = [(k, y) for y in range(1 + k, mid_first + 1 - k)]
        lower = [(k, y) for y in range(mid_last + k, last_row - k)]
        for segment, cells in (("f", upper), ("e", lower)):
            if segment in lit:
                run(cells, k == 0)
        for segment, cells in (("b", upper), ("c", lower)):
            if segment in lit:
                run([(last_col - x, y) for x, y in cells], k == 0)
    if "g" in lit:
        if t % 2:
            centre = height // 2
            for j in range(-(t // 2), t // 2 + 1):
                run([(x, centre + j) for x in range(1 + abs(j), last_col - abs(j))], j == 0)
        else:
            for y in (mid_first, mid_last):
                run([(x, y) for x in range(t, last_col - t + 1)], False)
    return ["".join(r) for r in rows]


def colon(width, figure, height, size):
    """Two squares centred on the figure, a quarter of the height above and below its
    middle; squares larger than 2 pixels have bevelled corners."""
    rows = [["."] * width for _ in range(height)]
    x0 = (figure - size + 1) // 2
    top = int(height / 4 - size / 2 + 0.5)
    for y0 in (top, height - top - size):
        for dy in range(size):
            for dx in range(size):
                corner = dy in (0, size - 1) and dx in (0, size - 1)
                rows[y0 + dy][x0 + dx] = "E" if corner and size > 2 else "F"
    return ["".join(r) for r in rows]


def small_glyph(width, height, middle, char):
    """One small glyph: one-pixel segments on the outer columns and on rows 0, middle and
    height - 1; a joint pixel is drawn in the bevel colour when a lit segment reaches it,
    and a segment's end pixels take the middle shade when the segment is long enough."""
    grid = [["."] * width for _ in range(height)]
    lit = SEGMENTS[char]
    bottom, right = height - 1, width - 1
    spans = {
        "a": [(x, 0) for x in range(1, right)],
        "g": [(x, middle) for x in range(1, right)],
        "d": [(x, bottom) for x in range(1, right)],
        "f": [(0, y) for y in range(1, middle)],
        "b": [(right, y) for y in range(1, middle)],
        "e": [(0, y) for y in range(middle + 1, bottom)],
        "c": [(right, y) for y in range(middle + 1, bottom)],
    }
    joints = {
        (0, 0): "af", (right, 0): "ab", (0, middle): "fge", (right, middle): "bgc",
        (0, bottom): "ed", (right, bottom): "cd",
    }
    for segment in lit:
        span = spans[segment]
        for i, (x, y) in enumerate(span):
            end = len(span) >= 3 and i in (0, len(span) - 1)
            grid[y][x] = "M" if end else "F"
    for (x, y), touching in joints.items():
        if any(s in lit for s in touching):
            grid[y][x] = "E"
    return ["".join(r) for r in grid]


# (id, kind, glyph width, glyph height, variant, builder arguments); the advance from one
# glyph to the next is the glyph width for the large fonts, 7 and 10 for the small ones.
FONTS = [
    (2001, "large", 8, 14, 0, dict(figure=7, thickness=2, dots=2)),
    (2002, "large", 8, 14, 1, dict(figure=7, thickness=2, dots=2)),
    (2003, "large", 12, 21, 0, dict(figure=11, thickness=3, dots=3)),
    (2004, "large", 12, 21, 1, dict(figure=11, thickness=3, dots=3)),
    (2005, "small", 5, 6, 0, dict(middle=2)),
    (2006, "small", 5, 6, 1, dict(middle=2)),
    (2007, "small", 7, 9, 0, dict(middle=4)),
    (2008, "small", 7, 9, 1, dict(middle=4)),
]


def build(font):
    ident, kind, width, height, variant, args = font
    chars = "0123456789:" if kind == "large" else "0123456789"
    glyphs = []
    for char in chars:
        if kind == "large":
            glyphs.append(large_glyph(width, height, char=char, **args))
        else:
            glyphs.append(small_glyph(width, height, args["middle"], char))
    rows = ["".join(g[y] for g in glyphs) for y in range(height)]
    palette = WHITE_PALE if ident == 2008 else VARIANTS[variant]
    # Without a middle shade, its pixels are face pixels.
    if "M" not in palette:
        rows = [r.replace("M", "F") for r in rows]
    return ident, rows, palette


def describe(ident):
    _, kind, width, height, variant, _ = next(f for f in FONTS if f[0] == ident)
    return f"{ident}: {kind} digits, glyphs {width} x {height}, variant {variant}"


def cpp(built):
    out = [
        "// The eight digit bitmaps of the library's resources (ids 2001-2008): glyphs \"0\"-\"9\"",
        "// (and \":\" for the large fonts) side by side, rows top first, one character per pixel.",
        "// Generated by tools/digits_art.py, which holds the segment geometry; edit that and rerun.",
        "#include \"library/digits_art.h\"",
        "",
        "namespace tvx::library {",
        "namespace {",
        "",
    ]
    table = []
    for ident, rows, palette in built:
        used = sorted(set("".join(rows)), key=".MFE".index)
        legend = " ".join(f"{palette[c][0]}={palette[c][1]}" for c in used)
        out.append(f"// {describe(ident)}; bitmap {len(rows[0])} x {len(rows)}")
        out.append(f"constexpr const char* rows_{ident}[] = {{")
        for r in rows:
            out.append(f"    \"{''.join(palette[c][0] for c in r)}\",")
        out.append("};")
        out.append("")
        table.append(f"    {{{ident}, \"{legend}\", rows_{ident}, {len(rows)}}},")
    out += ["}  // namespace", "", "const tvx::gpi::BitmapResource digit_bitmaps[digit_bitmap_count] = {"]
    out += table
    out += ["};", "", "}  // namespace tvx::library", ""]
    return "\n".join(out)


ADVANCE = {2001: 8, 2002: 8, 2003: 12, 2004: 12, 2005: 7, 2006: 7, 2007: 10, 2008: 10}


def spaced(ident, rows):
    """The bitmap's glyphs laid out as the drawing functions place them."""
    glyph = {2005: 5, 2006: 5, 2007: 7, 2008: 7}.get(ident, ADVANCE[ident])
    count = len(rows[0]) // glyph
    gap = "." * (ADVANCE[ident] - glyph)
    return [gap.join(r[i * glyph:(i + 1) * glyph] for i in range(count)) for r in rows]


def preview(built, path, scale=6):
    """All eight fonts as drawn, stacked and magnified, with a grey line between them."""
    built = [(ident, spaced(ident, rows), palette) for ident, rows, palette in built]
    width = max(len(rows[0]) for _, rows, _ in built) * scale
    lines = []
    for _, rows, palette in built:
        for r in rows:
            line = b""
            for c in r:
                line += bytes.fromhex(palette[c][1][1:]) * scale
            line += b"\x30\x30\x30" * (width - len(r) * scale)
            lines += [line] * scale
        lines += [b"\x30\x30\x30" * width] * 4
    raw = b"".join(b"\x00" + line for line in lines)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(lines), 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    built = [build(font) for font in FONTS]
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(built, sys.argv[2])
    else:
        sys.stdout.write(cpp(built))


if __name__ == "__main__":
    main()
