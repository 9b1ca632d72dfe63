#!/usr/bin/env python3
"""The colours of the play scene and the rule that keeps them apart.

Each galaxy has five key colours: its floor, the glowing rims along the floor's edges, the static
walls, the moving hazards (booms, spinning bars, hammer heads, sliding walls) and the finish. The
ship comes in twelve colours (generate_ships.py). The rule, checked for normal colour vision and
for simulated protanopia, deuteranopia and tritanopia:

- the five key colours of a galaxy differ from one another by at least KEY_DELTA_E (CIEDE2000);
- walls, hazards and the finish stand out from the floor by a luminance contrast of at least
  HAZARD_CONTRAST, so they read even where hues collapse;
- every ship colour stands out from every galaxy's floor by a luminance contrast of at least
  SHIP_FLOOR_CONTRAST and, for normal vision, by a colour difference of at least
  SHIP_FLOOR_DELTA_E: lit and fogged, the floor draws lighter and bluer than its material, so a
  ship of the floor's own hue melts into it even where the luminance figure looks fine (a cobalt
  ship on Azure Drift did);
- every ship colour differs from every galaxy's rims, walls, hazards and finish by at least
  SHIP_DELTA_E for normal vision, so the ship never melts into the track's edges and is never
  mistaken for what kills it or for the goal.

Twelve ship colours cover every hue, so for the simulated deficiencies some ship colour always
comes close to some hazard colour (the report prints how close). There the shapes tell them apart,
as they do everywhere: moving hazards carry dark bands across them, walls a bright cap along their
top, the finish a chequered line under an arch (generate_levels.py), and every ship trails an
exhaust (generate_ships.py).

Run it to print the figures:  python3 tools/levelgen/palette.py
"""

import itertools
import math
import sys

KEY_DELTA_E = 15.0
HAZARD_CONTRAST = 2.5
SHIP_FLOOR_CONTRAST = 2.0
SHIP_FLOOR_DELTA_E = 32.0
SHIP_DELTA_E = 10.0

# Per galaxy: material base colour and emission of each key surface.
GALAXY_COLOURS = [
    {"name": "Azure Drift",
     "floor": ("#1c2c58", "#03081a"), "rim": ("#66e0ff", "#33d6ff"), "wall": ("#ff8080", "#733a3a"),
     "hazard": ("#dfff00", "#647300"), "finish": ("#9f80ff", "#483a73")},
    {"name": "Ember Reach",
     "floor": ("#2a2433", "#07050c"), "rim": ("#ffb347", "#ff8a1f"), "wall": ("#ff7a7a", "#733737"),
     "hazard": ("#bfffbf", "#567356"), "finish": ("#bf9fff", "#564873")},
    {"name": "Void Crown",
     "floor": ("#0e3328", "#02100a"), "rim": ("#7dff9a", "#30ff70"), "wall": ("#ff8080", "#733a3a"),
     "hazard": ("#dfff00", "#647300"), "finish": ("#bf9fff", "#564873")},
]
KEYS = ("floor", "rim", "wall", "hazard", "finish")
PATTERN_DARK = ("#0a0a12", "#000000")
PATTERN_LIGHT = ("#f4f4ff", "#505060")

# How bright a surface looks under a galaxy's light: its colour at a typical angle to the sun plus
# what it gives off. An estimate for comparing colours, not what one pixel will show.
LIGHT_FACTOR = 0.75


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def seen(colour, emission):
    return tuple(min(1.0, c * LIGHT_FACTOR + e) for c, e in zip(hex_rgb(colour), hex_rgb(emission)))


# ---- colour science ---------------------------------------------------------------------------

def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def to_srgb(c):
    c = min(1.0, max(0.0, c))
    return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055


# Full-severity dichromacy in linear RGB (Machado, Oliveira and Fernandes, 2009).
VISIONS = {
    "normal": None,
    "protanopia": ((0.152286, 1.052583, -0.204868), (0.114503, 0.786281, 0.099216), (-0.003882, -0.048116, 1.051998)),
    "deuteranopia": ((0.367322, 0.860646, -0.227968), (0.280085, 0.672501, 0.047413), (-0.011820, 0.042940, 0.968881)),
    "tritanopia": ((1.255528, -0.076749, -0.178779), (-0.078411, 0.930809, 0.147602), (0.004733, 0.691367, 0.303900)),
}


def simulate(rgb, vision):
    """The sRGB colour as seen with the given vision."""
    m = VISIONS[vision]
    if m is None:
        return rgb
    lin = [to_linear(c) for c in rgb]
    return tuple(to_srgb(sum(m[r][k] * lin[k] for k in range(3))) for r in range(3))


def luminance(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """Luminance contrast ratio, 1 (none) to 21 (black on white)."""
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def lab(rgb):
    r, g, b = (to_linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def delta_e(a, b):
    """CIEDE2000 difference of two sRGB colours: about 2 is just noticeable, 10 plainly different."""
    return delta_e_lab(lab(a), lab(b))


def delta_e_lab(first, second):
    l1, a1, b1 = first
    l2, a2, b2 = second
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    cm = (c1 + c2) / 2
    g = 0.5 * (1 - math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7)))
    a1p, a2p = a1 * (1 + g), a2 * (1 + g)
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360
    h2p = math.degrees(math.atan2(b2, a2p)) % 360
    dl, dc = l2 - l1, c2p - c1p
    if c1p * c2p == 0:
        dh = 0.0
    elif abs(h2p - h1p) <= 180:
        dh = h2p - h1p
    else:
        dh = h2p - h1p - 360 if h2p > h1p else h2p - h1p + 360
    dhh = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dh / 2))
    lm, cmp_ = (l1 + l2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        hm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hm = (h1p + h2p) / 2
    else:
        hm = (h1p + h2p + 360) / 2 if h1p + h2p < 360 else (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hm - 30)) + 0.24 * math.cos(math.radians(2 * hm))
         + 0.32 * math.cos(math.radians(3 * hm + 6)) - 0.20 * math.cos(math.radians(4 * hm - 63)))
    sl = 1 + 0.015 * (lm - 50) ** 2 / math.sqrt(20 + (lm - 50) ** 2)
    sc = 1 + 0.045 * cmp_
    sh = 1 + 0.015 * cmp_ * t
    rt = (-2 * math.sqrt(cmp_ ** 7 / (cmp_ ** 7 + 25 ** 7))
          * math.sin(math.radians(60 * math.exp(-(((hm - 275) / 25) ** 2)))))
    return math.sqrt((dl / sl) ** 2 + (dc / sc) ** 2 + (dhh / sh) ** 2 + rt * (dc / sc) * (dhh / sh))


# ---- the rule ---------------------------------------------------------------------------------

def figures(ship_colours, galaxies=None):
    """Every compared pair as (galaxy, what, other, vision, measure, value, least allowed).

    `ship_colours` maps a ship colour's name to its sRGB hex; `galaxies` are records like those of
    GALAXY_COLOURS, which they default to."""
    rows = []
    for galaxy in galaxies or GALAXY_COLOURS:
        key = {k: seen(*galaxy[k]) for k in KEYS}
        ships = {n: hex_rgb(h) for n, h in ship_colours.items()}
        for vision in VISIONS:
            v = {k: simulate(c, vision) for k, c in key.items()}
            for a, b in itertools.combinations(KEYS, 2):
                rows.append((galaxy["name"], a, b, vision, "dE", delta_e(v[a], v[b]), KEY_DELTA_E))
            for k in ("wall", "hazard", "finish"):
                rows.append((galaxy["name"], k, "floor", vision, "contrast", contrast(v[k], v["floor"]), HAZARD_CONTRAST))
            for name, rgb in ships.items():
                s = simulate(rgb, vision)
                rows.append((galaxy["name"], f"ship {name}", "floor", vision, "contrast",
                             contrast(s, v["floor"]), SHIP_FLOOR_CONTRAST))
                if vision == "normal":
                    rows.append((galaxy["name"], f"ship {name}", "floor", vision, "dE", delta_e(s, v["floor"]),
                                 SHIP_FLOOR_DELTA_E))
                for k in ("rim", "wall", "hazard", "finish"):
                    least = SHIP_DELTA_E if vision == "normal" else 0.0
                    rows.append((galaxy["name"], f"ship {name}", k, vision, "dE", delta_e(s, v[k]), least))
    return rows


def problems(ship_colours, galaxies=None):
    return [r for r in figures(ship_colours, galaxies) if r[5] < r[6]]


def check(ship_colours):
    """Raises SystemExit naming every pair that breaks the rule."""
    bad = problems(ship_colours)
    if bad:
        lines = [f"  {g}: {a} vs {b}, {vision}: {m} {value:.1f} < {least}" for g, a, b, vision, m, value, least in bad]
        raise SystemExit("the palette breaks its rule:\n" + "\n".join(lines))


def materials():
    """The galaxies' key surfaces as material library entries."""
    out = {}
    for g, galaxy in enumerate(GALAXY_COLOURS):
        for key, name, glow in (("floor", "platform", None), ("rim", "edge", 1.5), ("wall", "wall", 1.2),
                                ("hazard", "hazard", 1.2), ("finish", "finish", 1.4)):
            colour, emission = galaxy[key]
            entry = {"color": colour, "emission": emission}
            if glow is not None:
                entry["glow"] = glow
            out[f"g{g}_{name}"] = entry
    # The two tones of the patterns: bands across hazards, caps on walls, the finish's chequers.
    out["pattern_dark"] = {"color": PATTERN_DARK[0], "emission": PATTERN_DARK[1]}
    out["pattern_light"] = {"color": PATTERN_LIGHT[0], "emission": PATTERN_LIGHT[1], "glow": 0.3}
    # The crystals to pick up: bright magenta, apart from every galaxy's rims and hazards.
    out["crystal"] = {"color": "#ff8af0", "emission": "#ff4ae0", "glow": 1.8}
    # The ghost of the best run: a see-through, softly glowing copy of the ship.
    out["ghost"] = {"color": "#c8f6ff80", "emission": "#3aa8d0"}
    return out


def report(ship_colours):
    """The weakest figure of each kind per galaxy and vision, as text."""
    worst = {}
    for g, a, b, vision, m, value, least in figures(ship_colours):
        kind = ("ship" if a.startswith("ship") else "key") + f" {m} " + ("floor" if b == "floor" else "others")
        k = (g, vision, kind)
        if k not in worst or value < worst[k][0]:
            worst[k] = (value, f"{a} vs {b}", least)
    lines = []
    for (g, vision, kind), (value, pair, least) in sorted(worst.items()):
        lines.append(f"{g:12} {vision:13} {kind:22} weakest {value:5.1f} (least {least}) {pair}")
    return "\n".join(lines)


if __name__ == "__main__":
    import json
    import os
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "ships.json")) as f:
        ships = json.load(f)["ships"]
    colours = {f"{s['name']} {c['name']}": c["swatch"] for s in ships for c in s["colors"]}
    print(report(colours))
    bad = problems(colours)
    print(f"{len(bad)} pairs break the rule" if bad else "every pair keeps the rule")
    sys.exit(1 if bad else 0)
