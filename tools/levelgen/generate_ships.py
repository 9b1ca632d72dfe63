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


SHIPS = [
    {"name": "Dart", "parts": [
        part("Body", "box", (0, 0.12, -0.05), (0.34, 0.22, 0.8)),
        part("Nose", "cone", (0, 0.12, 0.5), (0.34, 0.45, 0.34), rotation=(90, 0, 0)),
        part("FinL", "box", (-0.38, 0.08, -0.2), (0.5, 0.05, 0.35), rotation=(0, -20, -8)),
        part("FinR", "box", (0.38, 0.08, -0.2), (0.5, 0.05, 0.35), rotation=(0, 20, 8)),
        part("Tail", "box", (0, 0.34, -0.35), (0.05, 0.3, 0.3), rotation=(-20, 0, 0)),
    ], "colors": [("Crimson", "#e8344e"), ("Cobalt", "#3d6bff"), ("Gold", "#f5c542")]},
    {"name": "Saucer", "parts": [
        part("Disc", "saucer", (0, 0.12, 0), (0.95, 0.3, 0.95)),
        part("Dome", "sphere", (0, 0.25, 0), (0.38, 0.26, 0.38)),
        part("Halo", {"shape": "torus", "segments": 24, "tube": 0.12}, (0, 0.1, 0), (0.5, 0.5, 0.5), rotation=(90, 0, 0)),
    ], "colors": [("Mint", "#4df0b0"), ("Violet", "#a05cff"), ("Silver", "#cfd6e0")]},
    {"name": "Twin", "parts": [
        part("PodL", "capsule", (-0.32, 0.14, 0), (0.22, 0.45, 0.22), rotation=(90, 0, 0)),
        part("PodR", "capsule", (0.32, 0.14, 0), (0.22, 0.45, 0.22), rotation=(90, 0, 0)),
        part("Bridge", "box", (0, 0.16, 0.02), (0.5, 0.08, 0.32)),
        part("Cockpit", "sphere", (0, 0.22, 0.18), (0.22, 0.18, 0.3)),
    ], "colors": [("Tangerine", "#ff8a2a"), ("Teal", "#1fc9c9"), ("Rose", "#ff5fa8")]},
    {"name": "Arrowhead", "parts": [
        part("Core", "cylinder", (0, 0.12, 0), (0.26, 0.9, 0.26), rotation=(90, 0, 0)),
        part("WingL", "box", (-0.3, 0.08, -0.12), (0.6, 0.04, 0.5), rotation=(0, -35, 0)),
        part("WingR", "box", (0.3, 0.08, -0.12), (0.6, 0.04, 0.5), rotation=(0, 35, 0)),
        part("Tip", "cone", (0, 0.12, 0.55), (0.26, 0.3, 0.26), rotation=(90, 0, 0)),
        part("Engine", "cylinder", (0, 0.12, -0.48), (0.18, 0.08, 0.18), rotation=(90, 0, 0)),
    ], "colors": [("Lime", "#9cff3a"), ("Azure", "#38b6ff"), ("Obsidian", "#3a3f4f")]},
]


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
    listing = []
    for ship in SHIPS:
        file = f"templates/ships/{ship['name'].lower()}.json"
        node = {"name": ship["name"], "children": ship["parts"]}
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
