#!/usr/bin/env python3
"""Builds tvx_clock's pixel art: the four month strips (202-205) and icon 1.

A strip holds twelve cells side by side, JAN to DEC, each cell three capital letters in
three equal slots with a one-pixel gap between them: slots of 4 pixels in the 14 x 6 cells
of the small strips, 6 pixels in the 20 x 9 cells of the large ones. The clock cuts its A
and P marks out of the APR cell by those slots, so A and P fill the first two slots there.
Letters are one-pixel strokes; the dim shade rounds corners and softens diagonals.

    tools/month_art.py > clock/month_art.cpp        the C++ the build uses
    tools/month_art.py --preview months.png         a magnified look at the art
"""
import math
import struct
import sys
import zlib

MONTHS = ["JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"]

# Glyph rows, top first: "#" full colour, "+" the dim shade, "." background. A glyph may be
# narrower than its slot; it then sits at the slot's left edge.
SMALL = {  # slots of 4 x 6
    "A": [".##.", "#..#", "#..#", "####", "#..#", "#..#"],
    "B": ["###+", "#..#", "###.", "#..#", "#..#", "###+"],
    "C": ["+##+", "#...", "#...", "#...", "#...", "+##+"],
    "D": ["###+", "#..#", "#..#", "#..#", "#..#", "###+"],
    "E": ["####", "#...", "###.", "#...", "#...", "####"],
    "F": ["####", "#...", "###.", "#...", "#...", "#..."],
    "G": ["+##+", "#...", "#...", "#.##", "#..#", "+##+"],
    "J": ["...#", "...#", "...#", "...#", "#..#", "+##+"],
    "L": ["#...", "#...", "#...", "#...", "#...", "####"],
    "M": ["#..#", "####", "####", "#..#", "#..#", "#..#"],
    "N": ["#..#", "##.#", "##.#", "#.##", "#.##", "#..#"],
    "O": ["+##+", "#..#", "#..#", "#..#", "#..#", "+##+"],
    "P": ["###+", "#..#", "#..#", "###+", "#...", "#..."],
    "R": ["###+", "#..#", "#..#", "###+", "#.+#", "#..#"],
    "S": ["+###", "#...", "+##+", "...#", "...#", "###+"],
    "T": ["###", ".#.", ".#.", ".#.", ".#.", ".#."],
    "U": ["#..#", "#..#", "#..#", "#..#", "#..#", "+##+"],
    "V": ["#..#", "#..#", "#..#", "#..#", "+##+", ".##."],
    "Y": ["#.#", "#.#", "+#+", ".#.", ".#.", ".#."],
}

LARGE = {  # slots of 6 x 9
    "A": ["..##..", ".+##+.", ".#..#.", "+#..#+", "#....#", "######", "#....#", "#....#", "#....#"],
    "B": ["#####+", "#....#", "#....#", "#....#", "#####.", "#....#", "#....#", "#....#", "#####+"],
    "C": ["+####+", "#....#", "#.....", "#.....", "#.....", "#.....", "#.....", "#....#", "+####+"],
    "D": ["####+.", "#...+#", "#....#", "#....#", "#....#", "#....#", "#....#", "#...+#", "####+."],
    "E": ["######", "#.....", "#.....", "#.....", "#####.", "#.....", "#.....", "#.....", "######"],
    "F": ["######", "#.....", "#.....", "#.....", "#####.", "#.....", "#.....", "#.....", "#....."],
    "G": ["+####+", "#....#", "#.....", "#.....", "#..###", "#....#", "#....#", "#....#", "+####+"],
    "J": ["....##", ".....#", ".....#", ".....#", ".....#", ".....#", "#....#", "#....#", "+####+"],
    "L": ["#.....", "#.....", "#.....", "#.....", "#.....", "#.....", "#.....", "#.....", "######"],
    "M": ["#....#", "##..##", "#+##+#", "#.##.#", "#....#", "#....#", "#....#", "#....#", "#....#"],
    "N": ["#....#", "##...#", "#+#..#", "#.#+.#", "#.+#.#", "#..#+#", "#...##", "#....#", "#....#"],
    "O": ["+####+", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "+####+"],
    "P": ["#####+", "#....#", "#....#", "#....#", "#####+", "#.....", "#.....", "#.....", "#....."],
    "R": ["#####+", "#....#", "#....#", "#....#", "#####+", "#..+#.", "#...#+", "#....#", "#....#"],
    "S": ["+####+", "#....#", "#.....", "#.....", "+####+", ".....#", ".....#", "#....#", "+####+"],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "#....#", "+####+"],
    "V": ["#....#", "#....#", "#....#", "#....#", "+#..#+", ".#..#.", ".#..#.", ".+##+.", "..##.."],
    "Y": ["#...#", "#...#", "+#.#+", ".#.#.", ".+#+.", "..#..", "..#..", "..#..", "..#.."],
}

# (id, font, slot width, cell height, palette): the letters' colour and the dim shade.
GREEN = {".": (".", "#000000"), "#": ("G", "#00FF00"), "+": ("g", "#008000")}
WHITE = {".": (".", "#000000"), "#": ("W", "#FFFFFF"), "+": ("d", "#808080")}
STRIPS = [
    (202, "small", SMALL, 4, 6, GREEN),
    (203, "large", LARGE, 6, 9, GREEN),
    (204, "small monochrome", SMALL, 4, 6, WHITE),
    (205, "large monochrome", LARGE, 6, 9, WHITE),
]


def cell(font, slot, height, name):
    """One month: its three letters in slots of `slot` pixels with one-pixel gaps."""
    rows = [""] * height
    for i, letter in enumerate(name):
        glyph = font[letter]
        assert len(glyph) == height, letter
        for y in range(height):
            assert len(glyph[y]) <= slot, letter
            rows[y] += glyph[y].ljust(slot, ".") + ("." if i < 2 else "")
    return rows


def strip(font, slot, height):
    cells = [cell(font, slot, height, m) for m in MONTHS]
    return ["".join(c[y] for c in cells) for y in range(height)]


# Icon 1: a round clock face in the clock's own colours (green hands and ticks on black,
# a bevelled grey rim), at ten past ten, on the dialogs' pale grey.
ICON_SIZE = 32
ICON_PALETTE = {
    ".": "#CCCCCC",  # outside the rim: the dialog background
    "k": "#000000",  # face and the rim's outline
    "L": "#FFFFFF",  # rim, lit upper left
    "l": "#CCCCCC",  # rim, pale
    "d": "#808080",  # rim, shaded lower right
    "G": "#00FF00",  # hands and major ticks
    "g": "#008000",  # minor ticks, hand edges
    "W": "#FFFFFF",  # hub
}


def icon():
    n, c = ICON_SIZE, (ICON_SIZE - 1) / 2
    outer, rim = 15.6, 13.0  # radius of the outline's outer edge, of the face
    grid = [["."] * n for _ in range(n)]
    for y in range(n):
        for x in range(n):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > outer:
                continue
            if r > outer - 1.1:
                grid[y][x] = "k"
            elif r > rim:
                # Light falls from the upper left (y grows downwards here).
                facing = (-dx - dy) / max(r, 1e-6)
                grid[y][x] = "L" if facing > 0.45 else "d" if facing < -0.45 else "l"
            else:
                grid[y][x] = "k"

    def put(x, y, shade):
        xi, yi = int(round(x)), int(round(y))
        if grid[yi][xi] in "kgG" and not (grid[yi][xi] == "G" and shade == "g"):
            grid[yi][xi] = shade

    for hour in range(12):
        a = math.radians(hour * 30)
        major = hour % 3 == 0
        for t in ([11.6, 10.6, 9.6] if major else [11.4]):
            put(c + t * math.sin(a), c - t * math.cos(a), "G" if major else "g")

    def hand(angle_deg, length, width_steps):
        a = math.radians(angle_deg)
        sx, sy = math.sin(a), -math.cos(a)
        steps = int(length * 4)
        for i in range(steps + 1):
            t = i / 4
            put(c + t * sx, c + t * sy, "G")
        if width_steps:
            # A second, dimmer line beside the first gives the hour hand its weight.
            ox, oy = -sy * 0.7, sx * 0.7
            for i in range(1, int(length * 3)):
                t = i / 4
                put(c + t * sx + ox, c + t * sy + oy, "g")

    hand(10 * 30 + 10 * 0.5, 6.5, True)   # hour hand at ten past ten
    hand(10 * 6, 10.0, False)              # minute hand
    for x, y in ((15, 15), (16, 15), (15, 16), (16, 16)):
        grid[y][x] = "W"
    return ["".join(r) for r in grid]


def palette_text(palette, rows):
    used = sorted(set("".join(rows)), key=lambda ch: list(palette).index(ch))
    return " ".join(f"{palette[ch][0]}={palette[ch][1]}" for ch in used)


def cpp():
    out = [
        "// tvx_clock's bitmaps as text pixel art, rows top first, one character per pixel: the",
        "// month strips 202-205 (twelve cells JAN..DEC) and icon 1 (a clock face).",
        "// Generated by tools/month_art.py, which holds the letter shapes; edit that and rerun.",
        "#include \"clock/month_art.h\"",
        "",
        "namespace tvx::clk {",
        "namespace {",
        "",
    ]
    table = []
    for ident, what, font, slot, height, palette in STRIPS:
        rows = strip(font, slot, height)
        out.append(f"// {ident}: {what} month strip, cells {3 * slot + 2} x {height}; bitmap {len(rows[0])} x {height}")
        out.append(f"constexpr const char* rows_{ident}[] = {{")
        out += [f"    \"{''.join(palette[ch][0] for ch in r)}\"," for r in rows]
        out += ["};", ""]
        table.append(f"    {{{ident}, \"{palette_text(palette, rows)}\", rows_{ident}, {height}}},")
    rows = icon()
    out.append(f"// Icon 1: {ICON_SIZE} x {ICON_SIZE}")
    out.append("constexpr const char* rows_icon[] = {")
    out += [f"    \"{r}\"," for r in rows]
    out += ["};", ""]
    icon_palette = " ".join(f"{ch}={ICON_PALETTE[ch]}" for ch in ICON_PALETTE if any(ch in r for r in rows))
    out += ["}  // namespace", "", "const tvx::gpi::BitmapResource month_strips[month_strip_count] = {"]
    out += table
    out += ["};", "", f"const tvx::gpi::BitmapResource icon_art = {{1, \"{icon_palette}\", rows_icon, {ICON_SIZE}}};",
            "", "}  // namespace tvx::clk", ""]
    return "\n".join(out)


def png(path, lines, width):
    raw = b"".join(b"\x00" + line for line in lines)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(lines), 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def preview(path, scale=6):
    """The four strips and the icon, magnified, with a grey line between them."""
    pictures = [([palette[ch][1] for ch in r] for r in strip(font, slot, height))
                for _, _, font, slot, height, palette in STRIPS]
    pictures = [list(map(list, p)) for p in pictures]
    pictures.append([[ICON_PALETTE[ch] for ch in r] for r in icon()])
    width = max(len(p[0]) for p in pictures) * scale
    grey = b"\x30\x30\x30"
    lines = []
    for picture in pictures:
        for r in picture:
            line = b"".join(bytes.fromhex(colour[1:]) * scale for colour in r)
            lines += [line + grey * (width - len(r) * scale)] * scale
        lines += [grey * width] * 4
    png(path, lines, width)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview(sys.argv[2])
    else:
        sys.stdout.write(cpp())


if __name__ == "__main__":
    main()
