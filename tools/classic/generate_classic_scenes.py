#!/usr/bin/env python3
"""Writes the classic edition's scenes: its menu (the scene "Menu" of the classic build list, with
the row of ships, the sound switch, the rate button and the way back to the current edition), its
level selection "Levelselection" (galaxy panel, level panel, loading, ad and no-content overlays)
and the five small scenes the galaxy pictures are rendered from
(tools/classic/render_galaxy_pictures.py)."""

import copy
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "levelgen"))
import style  # noqa: E402
from scenefile import ROOT, Output, button, call, canvas, focus_group, panel, rect, text  # noqa: E402
from generate_ships import HULL_DROP  # noqa: E402

SHIP_SPACING = 10  # the menu slides ships in from x = +-10
GALAXIES = 5
LEVELS = 10
PICTURE_SIZE = (760, 570)  # reference pixels on screen; the rendered pictures have this shape

# Each classic galaxy: its sky, the surroundings it borrows and the floor and ship it shows.
CLASSIC_GALAXIES = [
    {"name": "Cobalt Gate", "surroundings": 0, "floor": "g0_platform", "edge": "g0_edge",
     "sky": {"topColor": "#06123a", "horizonColor": "#2a4aa0", "bottomColor": "#030614", "nebulaColor": "#3a7aff",
             "nebulaColor2": "#40f0ff", "starColor": "#e0ecff"}, "ambient": "#4a5a90", "fog": "#10204a"},
    {"name": "Amber Drift", "surroundings": 1, "floor": "g1_platform", "edge": "g1_edge",
     "sky": {"topColor": "#1a0804", "horizonColor": "#7a3a10", "bottomColor": "#080302", "nebulaColor": "#ff8a2a",
             "nebulaColor2": "#ffd040", "starColor": "#fff0d8"}, "ambient": "#805a3a", "fog": "#40200c"},
    {"name": "Jade Reef", "surroundings": 2, "floor": "g2_platform", "edge": "g2_edge",
     "sky": {"topColor": "#021410", "horizonColor": "#12604a", "bottomColor": "#020604", "nebulaColor": "#30ffaa",
             "nebulaColor2": "#40c0ff", "starColor": "#e0fff0"}, "ambient": "#3a6a5a", "fog": "#08281e"},
    {"name": "Rose Nebula", "surroundings": 0, "floor": "g1_platform", "edge": "g0_edge",
     "sky": {"topColor": "#1a0418", "horizonColor": "#7a1a5a", "bottomColor": "#07020a", "nebulaColor": "#ff40b0",
             "nebulaColor2": "#8a50ff", "starColor": "#ffe0f4"}, "ambient": "#7a4a70", "fog": "#3a0c30"},
    {"name": "Violet Crown", "surroundings": 2, "floor": "g0_platform", "edge": "g2_edge",
     "sky": {"topColor": "#0c0420", "horizonColor": "#4a1a8a", "bottomColor": "#04020a", "nebulaColor": "#a050ff",
             "nebulaColor2": "#ff5a8a", "starColor": "#f0e0ff"}, "ambient": "#5a4a8a", "fog": "#1c0c40"},
]

MENU_SKY = {"topColor": "#050a26", "horizonColor": "#2a2070", "bottomColor": "#02030c", "nebulaColor": "#5a3cff",
            "nebulaColor2": "#19d3ff", "starColor": "#dfe8ff"}


def at(anchor, pos, size):
    """A rectangle anchored at one point of its parent."""
    return rect(anchor, anchor, pos, size)


def sky_lighting(sky, ambient, fog, rotation=0, bloom=1.0):
    return {"type": "SceneLighting", "ambientColor": ambient, "ambientIntensity": 0.6, "fog": True, "fogColor": fog,
            "fogStart": 30, "fogEnd": 160, "bloomIntensity": bloom, "sky": dict(sky, rotation=rotation)}


# How an unusable carousel arrow looks: its disc and icon faded well back, so it reads as off at a glance.
ARROW_DISABLED = "#6a708a40"


def icon_button(name, icon, pos, bindings, size=170, color=style.NEUTRAL, icon_name="Icon"):
    """A round button holding one icon; the icon's object is named so code can find it."""
    node = button(name, "", pos, (size, size), bindings, color=color, sprite="circle")
    node["children"] = [{"name": icon_name, "layer": "UI", "components": [
        at((0.5, 0.5), (0, 0), (size * 0.56, size * 0.56)), {"type": "Image", "sprite": icon, "raycastTarget": False}]}]
    return node


def arrow_button(name, icon, pos, bindings, size=170):
    """A carousel arrow, which the menus make unusable at either end of their row."""
    node = icon_button(name, icon, pos, bindings, size=size)
    node["components"][2]["disabledColor"] = ARROW_DISABLED
    return node


def caption(name, value, pos):
    return text(name, value, (0.5, 0.5), pos, (320, 70), font=style.FONT_SMALL, color=style.TEXT_DIM, bold=False)


def loading_overlay(name):
    return panel(name, "Loading...", style.CYAN, [])


# ---- the classic menu ---------------------------------------------------------------------------

def paint(node, material):
    """Every mesh of a ship model in one colour."""
    for comp in node.get("components", []):
        if comp.get("type") == "MeshRenderer":
            comp["material"] = material
    for child in node.get("children", []):
        paint(child, material)


def lifted_ship(ship):
    """The ship's template in its first colour, lifted by its hull's drop so that the bottom of the
    model stands on the origin."""
    with open(os.path.join(ROOT, "assets", ship["template"])) as f:
        node = json.load(f)
    paint(node, ship["colors"][0]["material"])
    node["position"] = [0, HULL_DROP, 0]
    return node


def ship_model(ship, index):
    """The ship standing in the row."""
    node = lifted_ship(ship)
    return {"name": f"Ship{index}", "position": [index * SHIP_SPACING, 0, 0], "rotation": [0, 215, 0],
            "scale": [4.4, 4.4, 4.4], "children": [copy.deepcopy(node)]}


def menu_scene(ships):
    menu = "ClassicMenu"
    # Back to the main menu of the current edition, which led here.
    back_to_current = button("BtnCurrentEdition", "Back", (0, 0), (320, 120),
                             [call(menu, "Menu", "ButtonClick_CurrentEdition")], color=style.NEUTRAL)
    back_to_current["components"][0] = rect((0, 1), (0, 1), (200, -90), (320, 120))
    ui = canvas([
        text("Title", "QUORVEL", (0.5, 1), (0, -230), (1000, 180), font=style.FONT_HUGE, color=style.CYAN),
        text("Edition", "Classic", (0.5, 1), (0, -370), (800, 110), font=style.FONT_TITLE, color=style.GOLD),
        text("Hint", "Choose your ship", (0.5, 0.5), (0, 430), (900, 90), font=style.FONT_BODY, color=style.TEXT_DIM,
             bold=False),
        arrow_button("BtnPrevShip", "arrowLeft", (-400, 40), [call(menu, "Menu", "ButtonClick_Previous")]),
        arrow_button("BtnNextShip", "arrowRight", (400, 40), [call(menu, "Menu", "ButtonClick_Next")]),
        button("BtnShip", "Fly this ship", (0, -430), (660, 170), [call(menu, "Menu", "ButtonClick_Ship")],
               color=style.PRIMARY),
        icon_button("ButtonSound", "soundOn", (-260, -660), [call(menu, "Menu", "ButtonClick_Sound")],
                    color=style.SECONDARY, icon_name="Image"),
        caption("SoundCaption", "Sound", (-260, -790)),
        icon_button("ButtonRate", "star", (260, -660), [call(menu, "Menu", "ButtonClick_RateUs")], color=style.ACCENT),
        caption("RateCaption", "Rate us", (260, -790)),
        back_to_current,
        loading_overlay("Loading"),
    ])
    ui["components"].append(focus_group(["Canvas/BtnShip"]))
    objects = [
        {"template": "templates/audio/MusicManager.json"},
        {"name": "MainSettings", "components": [{"type": "MainSettings"}]},
        {"name": "Sun", "rotation": [40, -35, 0], "components": [{"type": "Light", "color": "#fff4e8", "intensity": 1.2}]},
        # Far back, so that a ship sliding to or from x = +-10 is seen for most of its way.
        {"name": "MainCamera", "position": [0, 3.6, -15], "rotation": [10, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "nearClip": 0.1, "farClip": 400},
                        sky_lighting(MENU_SKY, "#4a4a80", "#141040")]},
    ] + [ship_model(s, i) for i, s in enumerate(ships)] + [
        {"name": menu, "components": [
            {"type": "AudioSource", "clip": "click", "volume": 0.5},
            {"type": "Menu", "BtnNextShip": {"ref": "Canvas/BtnNextShip"}, "BtnPrevShip": {"ref": "Canvas/BtnPrevShip"},
             "popLoading": {"ref": "Canvas/Loading"}, "auClick": {"ref": menu}, "spSoundOn": "soundOn",
             "spSoundOff": "soundOff", "goShips": [{"ref": f"Ship{i}"} for i in range(len(ships))]}]},
        ui,
    ]
    return {"objects": objects}


# ---- the classic level selection ----------------------------------------------------------------

def galaxy_picture(g):
    name = CLASSIC_GALAXIES[g]["name"]
    lock = {"name": "glock", "layer": "UI", "active": g != 0, "components": [
        at((1, 1), (-70, -70), (110, 110)), {"type": "Image", "sprite": "circle", "color": "#000000b0",
                                            "raycastTarget": False}],
        "children": [{"name": "Icon", "layer": "UI", "components": [
            at((0.5, 0.5), (0, 2), (62, 62)), {"type": "Image", "sprite": "lock", "color": style.GOLD,
                                              "raycastTarget": False}]}]}
    label = {"name": "Name", "layer": "UI", "components": [
        rect((0, 0), (1, 0), (0, 50), (0, 100)), {"type": "Image", "color": "#00000080", "raycastTarget": False}],
        "children": [text("Text", name, (0.5, 0.5), (0, 0), (700, 90), font=style.FONT_BUTTON)]}
    return {"name": f"Galaxy{g}", "layer": "UI", "components": [
        at((0.5, 0.5), (0, 300), PICTURE_SIZE),
        {"type": "Image", "sprite": f"textures/classic/galaxy{g}.png", "raycastTarget": False}],
        "children": [label, lock]}


def page_marker(g):
    return {"name": f"Page{g}", "layer": "UI", "components": [
        at((0.5, 0.5), ((g - (GALAXIES - 1) / 2) * 80, -90), (44, 44)),
        {"type": "Image", "sprite": "circle", "color": "#ffffff" if g == 0 else "#5a6280", "raycastTarget": False}]}


def level_button(level, controller):
    col, row = level % 2, level // 2
    pos = (-215 + col * 430, 450 - row * 215)
    number = str(level + 1)
    unlock = {"name": "unlock", "layer": "UI", "active": level == 0, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "sprite": "roundedRect", "color": style.ACCENT, "raycastTarget": False}],
        "children": [text("Number", number, (0.5, 0.5), (0, 0), (300, 140), font=style.FONT_TITLE)]}
    lock = {"name": "lock", "layer": "UI", "active": level != 0, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "sprite": "roundedRect", "color": "#262c48", "raycastTarget": False}],
        "children": [
            text("Number", number, (0.5, 0.5), (-60, 0), (150, 120), font=style.FONT_BODY, color=style.TEXT_DIM),
            {"name": "Icon", "layer": "UI", "components": [
                at((0.5, 0.5), (60, 0), (80, 80)), {"type": "Image", "sprite": "lock", "color": style.GOLD,
                                                   "raycastTarget": False}]}]}
    return {"name": f"Level{level}", "layer": "UI", "components": [
        at((0.5, 0.5), pos, (390, 180)), {"type": "Image", "sprite": "roundedRect", "color": "#00000000"},
        {"type": "Button", "onClick": [call(controller, "LevelSelection", "ButtonClick_Level", intValue=level)]}],
        "children": [unlock, lock]}


def body_text(name, value, pos):
    return text(name, value, (0.5, 0.5), pos, (760, 220), font=style.FONT_BODY, color=style.TEXT_DIM, bold=False)


def level_selection_scene():
    ls = "LevelSelectionController"
    galaxy_panel = {"name": "GalaxyPanel", "layer": "UI", "components": [
        rect((0, 0), (1, 1)), focus_group(["Canvas/GalaxyPanel/BtnSelect"], back="Canvas/GalaxyPanel/BtnBack")],
        "children": [
        text("Heading", "Choose a galaxy", (0.5, 1), (0, -200), (1000, 120), font=style.FONT_TITLE, color=style.CYAN),
    ] + [galaxy_picture(g) for g in range(GALAXIES)] + [
        arrow_button("BtnPrevGalaxy", "arrowLeft", (-460, 300), [call(ls, "LevelSelection", "ButtonClick_PreviousGalaxy")],
                     size=140),
        arrow_button("BtnNextGalaxy", "arrowRight", (460, 300), [call(ls, "LevelSelection", "ButtonClick_NextGalaxy")],
                     size=140),
        text("GalaxyName", "Galaxy 1", (0.5, 0.5), (0, -220), (900, 150), font=style.FONT_HUGE),
    ] + [page_marker(g) for g in range(GALAXIES)] + [
        button("BtnSelect", "Open galaxy", (0, -450), (660, 170), [call(ls, "LevelSelection", "ButtonClick_GalaxySeletion")]),
        button("BtnBack", "Back", (0, -650), (420, 130), [call(ls, "LevelSelection", "ButtonClick_GalaxySeletionBack")],
               color=style.NEUTRAL),
    ]}
    # The first open level first; in a galaxy with none open, level 1.
    first_level = [f"Canvas/LevelPanel/Level{l}/unlock" for l in range(LEVELS)] + ["Canvas/LevelPanel/Level0"]
    level_panel = {"name": "LevelPanel", "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)), focus_group(first_level, back="Canvas/LevelPanel/BtnBack")], "children": [
        text("GalaxyName", "Galaxy 1", (0.5, 1), (0, -220), (900, 150), font=style.FONT_HUGE, color=style.CYAN),
    ] + [level_button(l, ls) for l in range(LEVELS)] + [
        button("BtnBack", "Back", (0, -650), (420, 130), [call(ls, "LevelSelection", "ButtonClick_LevelSeletionBack")],
               color=style.NEUTRAL),
    ]}
    ad_message = panel("AdMessage", "Level locked", style.GOLD, [
        button("BtnWatch", "Watch video", (0, -120), (600, 150), [call(ls, "LevelSelection", "ButtonClick_VideoAdDone")],
               color=style.SUCCESS),
        button("BtnBack", "Back", (0, -320), (420, 130), [call(ls, "LevelSelection", "ButtonClick_VideoAdBack")],
               color=style.NEUTRAL),
    ], first="BtnWatch", back="BtnBack", extra=[body_text("Body", "Watch a short video to open this level.", (0, 140))])
    no_content = panel("NoContent", "No video right now", style.DANGER, [
        button("BtnBack", "Back", (0, -250), (420, 130), [call(ls, "LevelSelection", "ButtonClick_NoContentsBack")],
               color=style.NEUTRAL),
    ], first="BtnBack", back="BtnBack",
        extra=[body_text("Body", "Clear the level before it to open this one.", (0, 100))])
    ui = canvas([galaxy_panel, level_panel, ad_message, no_content, loading_overlay("Loading")])
    objects = [
        {"template": "templates/audio/MusicManager.json"},
        {"name": "MainCamera", "components": [
            {"type": "Camera", "fieldOfView": 60, "nearClip": 0.1, "farClip": 400},
            sky_lighting(MENU_SKY, "#4a4a80", "#141040", rotation=60)]},
        {"name": ls, "components": [
            {"type": "AudioSource", "clip": "click", "volume": 0.5},
            {"type": "LevelSelection", "BtnNextGalaxy": {"ref": "Canvas/GalaxyPanel/BtnNextGalaxy"},
             "BtnPrevGalaxy": {"ref": "Canvas/GalaxyPanel/BtnPrevGalaxy"},
             "galaxys": [{"ref": f"Canvas/GalaxyPanel/Galaxy{g}"} for g in range(GALAXIES)],
             "galaxysPage": [{"ref": f"Canvas/GalaxyPanel/Page{g}"} for g in range(GALAXIES)],
             "levels": [{"ref": f"Canvas/LevelPanel/Level{l}"} for l in range(LEVELS)],
             "goGalaxySelection": {"ref": "Canvas/GalaxyPanel"}, "goLevelSelection": {"ref": "Canvas/LevelPanel"},
             "goLoading": {"ref": "Canvas/Loading"}, "goAdMessage": {"ref": "Canvas/AdMessage"},
             "goNoContent": {"ref": "Canvas/NoContent"}, "auClick": {"ref": ls},
             "txtGalaxyName": {"ref": "Canvas/GalaxyPanel/GalaxyName"},
             "txtGalaxyName2": {"ref": "Canvas/LevelPanel/GalaxyName"},
             "colorGrey": "#5a6280", "colorWhite": "#ffffff"}]},
        ui,
    ]
    return {"objects": objects}


# ---- the scenes the galaxy pictures are rendered from -----------------------------------------

def picture_scene(g, ships):
    galaxy = CLASSIC_GALAXIES[g]
    floors = []
    for i, (x, z, w) in enumerate([(0, 4, 2.4), (0.6, 9, 2.0), (-1.2, 14, 1.8), (1.5, 19, 1.6), (-0.5, 25, 2.2)]):
        floors.append({"name": f"Floor{i}", "position": [x, 0, z], "scale": [w, 0.3, 3.2],
                       "components": [{"type": "MeshRenderer", "mesh": "box", "material": galaxy["floor"]}]})
        for side in (-1, 1):
            floors.append({"name": f"Edge{i}{'L' if side < 0 else 'R'}", "position": [x + side * w / 2, 0.17, z],
                           "scale": [0.08, 0.06, 3.2],
                           "components": [{"type": "MeshRenderer", "mesh": "box", "material": galaxy["edge"]}]})
    ship = ship_model(ships[g % len(ships)], 0)
    ship.update({"position": [0, 0.3, 4.6], "rotation": [0, 20, 0], "scale": [1.1, 1.1, 1.1]})
    return {"objects": [
        {"name": "Sun", "rotation": [45, -30, 0], "components": [{"type": "Light", "color": "#fff4e8", "intensity": 1.1}]},
        {"name": "Camera", "position": [0, 2.2, -0.5], "rotation": [12, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 55, "nearClip": 0.1, "farClip": 400},
            sky_lighting(galaxy["sky"], galaxy["ambient"], galaxy["fog"], rotation=72 * g, bloom=0.5)]},
        {"name": "Surroundings", "template": f"templates/galaxies/g{galaxy['surroundings']}_surroundings.json"},
        ship,
    ] + floors}


def main():
    out = Output.from_args()
    with open(os.path.join(ROOT, "assets", "ships.json")) as f:
        ships = json.load(f)["ships"]
    out.write("assets/scenes/classic/Menu.json", menu_scene(ships))
    out.write("assets/scenes/classic/Levelselection.json", level_selection_scene())
    for g in range(GALAXIES):
        out.write(f"assets/scenes/classic/GalaxyPicture{g}.json", picture_scene(g, ships))
    return out.finish("run tools/classic/generate_classic_scenes.py")


if __name__ == "__main__":
    sys.exit(main())
