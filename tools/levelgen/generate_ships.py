#!/usr/bin/env python3
"""Writes the ship templates and their colour variants: four models built from our own shapes,
each with three colours. The play scene and the ship selection share the list in this order."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
from scenefile import ROOT, Output, dumps  # noqa: E402
LIST_PATH = os.path.join(ROOT, "assets", "ships.json")


def part(name, mesh, position, scale, rotation=(0, 0, 0), material="ship_hull"):
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material}]}


# Every ship fits the carrier's collider, a box 0.8 wide, 0.5 high and 1.0 long whose bottom is
# the carrier's origin: what the player sees touch a wall is what the physics tests. The play
# scene places a ship's root 0.5 above the carrier (the ground probe starts there), so the parts
# hang in a "Hull" 0.5 below the root, drawn in the collider's own frame: x within +-0.4, y
# within 0 to 0.5, z within +-0.5, nose towards +z.
HULL_DROP = 0.5

SHIPS = [
    {"name": "Dart", "parts": [
        part("Body", "box", (0, 0.22, -0.02), (0.3, 0.2, 0.62)),
        part("Nose", "cone", (0, 0.22, 0.31), (0.3, 0.34, 0.2), rotation=(90, 0, 0)),
        part("FinL", "box", (-0.19, 0.18, -0.12), (0.3, 0.04, 0.34), rotation=(0, -18, 0)),
        part("FinR", "box", (0.19, 0.18, -0.12), (0.3, 0.04, 0.34), rotation=(0, 18, 0)),
        part("Tail", "box", (0, 0.35, -0.26), (0.04, 0.2, 0.22), rotation=(-20, 0, 0)),
    ], "colors": [("Crimson", "#e8344e"), ("Cobalt", "#8aa6ff"), ("Gold", "#f5c542")]},
    {"name": "Saucer", "parts": [
        part("Disc", "saucer", (0, 0.2, 0.01), (0.78, 0.5, 0.86)),
        part("Dome", "sphere", (0, 0.3, 0), (0.32, 0.22, 0.32)),
        part("Halo", {"shape": "torus", "segments": 24, "tube": 0.12}, (0, 0.2, 0.01), (0.74, 0.5, 0.8)),
    ], "colors": [("Mint", "#4df0b0"), ("Violet", "#a05cff"), ("Silver", "#cfd6e0")]},
    {"name": "Twin", "parts": [
        part("PodL", "capsule", (-0.29, 0.2, 0), (0.2, 0.46, 0.2), rotation=(90, 0, 0)),
        part("PodR", "capsule", (0.29, 0.2, 0), (0.2, 0.46, 0.2), rotation=(90, 0, 0)),
        part("Bridge", "box", (0, 0.22, 0.02), (0.4, 0.06, 0.26)),
        part("Cockpit", "sphere", (0, 0.28, 0.14), (0.2, 0.16, 0.26)),
    ], "colors": [("Tangerine", "#ff8a2a"), ("Teal", "#1fc9c9"), ("Rose", "#ff5fa8")]},
    {"name": "Arrowhead", "parts": [
        part("Core", "cylinder", (0, 0.2, -0.04), (0.22, 0.36, 0.22), rotation=(90, 0, 0)),
        part("WingL", "box", (-0.16, 0.16, -0.1), (0.34, 0.04, 0.3), rotation=(0, -35, 0)),
        part("WingR", "box", (0.16, 0.16, -0.1), (0.34, 0.04, 0.3), rotation=(0, 35, 0)),
        part("Tip", "cone", (0, 0.2, 0.39), (0.22, 0.2, 0.22), rotation=(90, 0, 0)),
        part("Engine", "cylinder", (0, 0.2, -0.42), (0.16, 0.04, 0.16), rotation=(90, 0, 0)),
    ], "colors": [("Lime", "#9cff3a"), ("Azure", "#38b6ff"), ("Slate", "#8a94ad")]},
]

# A short trail of sparks behind every ship, whatever its colour: the one moving thing on the
# track that is the player's.
EXHAUST = {"name": "Exhaust", "position": [0, 0.2, -0.48], "rotation": [0, 180, 0],
           "components": [{"type": "ParticleSystem", "emissionRate": 40, "burstCount": 0, "lifetime": 0.35,
                           "speed": 1.2, "size": 0.12, "spread": 12, "glow": 1.2,
                           "colorOverLife": ["#ffffff", "#7fe8ff", "#3a6aff00"], "sizeOverLife": [1, 0.2]}]}


def ship_lists():
    """The ship templates and their colour records as both scenes' ship fields hold them, read from
    the written list, so the play scene and the ship selection cannot disagree on an index."""
    with open(LIST_PATH) as f:
        ships = json.load(f)["ships"]
    templates = [s["template"] for s in ships]
    colours = [{"colorMaterials": [c["material"] for c in s["colors"]],
                "previewColors": [c["swatch"] for c in s["colors"]]} for s in ships]
    return templates, colours


def main():
    out = Output.from_args()
    materials_path = os.path.join(ROOT, "assets", "materials.json")
    with open(materials_path) as f:
        materials = json.load(f)
    # Colour variants are written afresh: a renamed one leaves no stale entry behind.
    for ship in SHIPS:
        for key in [k for k in materials if k.startswith(f"ship_{ship['name'].lower()}_")]:
            del materials[key]
    listing = []
    for ship in SHIPS:
        file = f"templates/ships/{ship['name'].lower()}.json"
        node = {"name": ship["name"], "children": [
            {"name": "Hull", "position": [0, -HULL_DROP, 0], "children": ship["parts"] + [EXHAUST]}]}
        out.write(os.path.join(ROOT, "assets", file), node)
        colors = []
        for colour_name, hex_colour in ship["colors"]:
            material = f"ship_{ship['name'].lower()}_{colour_name.lower()}"
            r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
            glow = "#%02x%02x%02x" % (r // 5, g // 5, b // 5)
            materials[material] = {"color": hex_colour, "emission": glow}
            colors.append({"name": colour_name, "material": material, "swatch": hex_colour})
        listing.append({"name": ship["name"], "template": file, "colors": colors})
    out.write_text(materials_path, dumps(materials))
    out.write_text(LIST_PATH, dumps({"ships": listing}))
    return out.finish("run tools/levelgen/generate_ships.py")


if __name__ == "__main__":
    sys.exit(main())
