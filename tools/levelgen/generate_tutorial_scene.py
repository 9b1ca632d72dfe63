#!/usr/bin/env python3
"""Writes the tutorial scene "Tutorial": a short, gentle track in the first galaxy's skies with
three prompt zones, flown with the play scene's own ship, camera, managers and panels.

The track, along +z from the ship's start at z = 0:
  - a long first platform; the first zone tells the player the ship flies on its own;
  - a short gap at its end; the second zone, just before it, teaches the jump;
  - a wide platform that bends to the right; the third zone, well before the bend, teaches
    steering. A player answers it by holding a steering key or a tilt a moment longer than the
    answer needs, to either side: the platform is wide enough for that, and the bend overlaps it
    enough that such a steer in either direction still leads onto it;
  - the finish platform with its gate.

Each zone is short: time runs at 15 % while its prompt is up, so a zone of depth d keeps the
prompt up for about (d + ship length) / (0.15 x speed) seconds unless it is answered. The jump
zone lies where a jump taken at any moment inside it clears the gap.
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
import style  # noqa: E402
from generate_levels import GALAXIES, beacons, finish_node, floor_nodes, r3  # noqa: E402
from generate_play_scene import flight_objects, galaxy_object, ui_canvas  # noqa: E402
from scenefile import Output, button, call, full_bleed, panel, rect, text  # noqa: E402

GAP_EDGE = 14.0  # where the first platform ends
GAP = 0.6
BEND_Z = 30.0    # where the track steps to the right
BEND_X = 1.0

SEGMENTS = [
    {"x": 0.0, "top": 0.0, "z0": -3.0, "z1": GAP_EDGE, "width": 4.0},
    {"x": 0.0, "top": 0.0, "z0": GAP_EDGE + GAP, "z1": BEND_Z, "width": 7.0},
    {"x": BEND_X, "top": 0.0, "z0": BEND_Z, "z1": 42.0, "width": 6.4},
    {"x": BEND_X, "top": 0.0, "z0": 42.0, "z1": 50.0, "width": 6.4},
]

# (near face, depth) of each zone along z.
ZONES = [(4.0, 0.8), (GAP_EDGE - 0.8, 0.6), (22.0, 0.8)]

PROMPTS = [
    {"name": "FlyPrompt", "title": "Stay on track", "hint": "Your ship flies by itself. Reach the gate!",
     "icons": ["arrowUp"], "colour": style.CYAN},
    {"name": "JumpPrompt", "title": "Tap to jump", "hint": "Tap the screen\nor press Space",
     "icons": ["ring", "arrowUp"], "colour": style.GOLD, "tap": True},
    {"name": "TiltPrompt", "title": "Tilt to steer", "hint": "Tilt your phone\nor hold \u2190 \u2192",
     "icons": ["arrowLeft", "arrowRight"], "colour": style.SUCCESS},
]
# A prompt is read at a glance: its title sits between the style's title and huge sizes, its
# hint stays above the smallest reading size (4 % of the screen height).
PROMPT_TITLE = 104
PROMPT_HINT = 80


def zone(i, near, depth):
    return {"name": f"PromptZone{i}", "tag": "Tutorial", "position": r3([0, 1.0, near + depth / 2]),
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [12, 3, depth]}]}


# The prompt card sits low on the screen, under the ship and beside it, never over it: the
# chase camera shows the ship a little below the middle (its lowest point about 28 % of the
# screen height from the bottom), so the card keeps below 25 %, and the track ahead stays in view.
CARD_SIZE = (1000, 460)
CARD_Y = 260  # the card's centre above the bottom edge


def prompt(i, p):
    """One prompt: a card with a picture and large text under the ship. The jump prompt also takes
    a tap anywhere as its answer."""
    icons = []
    for n, sprite in enumerate(p["icons"]):
        x = (n - (len(p["icons"]) - 1) / 2) * 120
        icons.append({"name": f"Icon{n}", "layer": "UI", "components": [
            rect((0.5, 1), (0.5, 1), (x, -65), (90, 90)),
            {"type": "Image", "sprite": sprite, "color": p["colour"], "raycastTarget": False}]})
    card = {"name": "Card", "layer": "UI", "components": [
        rect((0.5, 0), (0.5, 0), (0, CARD_Y), CARD_SIZE),
        {"type": "Image", "sprite": "roundedRect", "color": style.CARD, "raycastTarget": False}],
        "children": icons + [
            text("Title", p["title"], (0.5, 1), (0, -180), (960, 120), font=PROMPT_TITLE, color=p["colour"]),
            text("Hint", p["hint"], (0.5, 1), (0, -345), (940, 200), font=PROMPT_HINT, color=style.TEXT, bold=False)]}
    components = [full_bleed()]
    if p.get("tap"):
        components += [{"type": "Image", "sprite": "white", "color": "#00000000"},
                       {"type": "Button", "onClick": [call("ShipCarrier", "TutorialManager", "OnJumpTutorialComplete")]}]
    return {"name": p["name"], "layer": "UI", "active": False, "components": components, "children": [card]}


def cleared_panel():
    """The tutorial's own cleared panel: its main button leads on to the main menu."""
    return panel("LevelClearedPanel", "Well flown!", "#7dffb0", [
        button("Menu", "Main Menu", (0, -70), style.BUTTON_SIZE, [call("PauseMenu", "PauseMenu", "OnHomeButtonClicked")],
               color=style.SUCCESS),
        button("Replay", "Play Again", (0, -260), style.BUTTON_SIZE,
               [call("GalaxyManager", "GalaxyManager", "RestartLevel")], color=style.SECONDARY),
    ], first="Menu", back="Menu", extra=[text("Done", "Tutorial complete", (0.5, 1), (0, -260), (800, 110), font=style.FONT_TITLE,
                   color=style.TEXT, bold=False),
              {"name": "Check", "layer": "UI", "components": [
                  rect((0.5, 0.5), (0.5, 0.5), (0, 110), (150, 150)),
                  {"type": "Image", "sprite": "check", "color": style.SUCCESS, "raycastTarget": False}]}])


def main():
    out = Output.from_args()
    objects = flight_objects(galaxies=[], level_label=None)
    carrier = next(o for o in objects if o.get("name") == "ShipCarrier")
    carrier["components"].append({"type": "TutorialManager",
                                  "tutorialPanels": [{"ref": f"Canvas/{p['name']}"} for p in PROMPTS]})
    look = GALAXIES[0]
    track = []
    for i, seg in enumerate(SEGMENTS):
        track += floor_nodes(i, seg, look)
    track.append(finish_node(SEGMENTS[-1], look, random.Random(1)))
    track += beacons(SEGMENTS[-1], look)
    track += [zone(i, near, depth) for i, (near, depth) in enumerate(ZONES)]
    objects += [galaxy_object(0), {"name": "Track", "children": track},
                ui_canvas(label_text="Tutorial", cleared_panel=cleared_panel(), records=False,
                          extra=[prompt(i, p) for i, p in enumerate(PROMPTS)])]
    out.write("assets/scenes/Tutorial.json", {"objects": objects})
    return out.finish("run tools/levelgen/generate_tutorial_scene.py")


if __name__ == "__main__":
    sys.exit(main())
