#!/usr/bin/env python3
"""Writes the level selection scene "LevelSelection": the ship panel with the ship anchor the chosen
model turns on, the galaxy carousel with the pictures of our three galaxies, and the level grid,
one panel at a time, over a slowly turning space sky. The ships come from the same list as the
play scene's (assets/ships.json), the galaxies' names and skies from the play scene's generator."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "levelgen"))
import style  # noqa: E402
from scenefile import ROOT, Output, button, button_clicks, call, canvas, focus_group, rect, text  # noqa: E402
from generate_play_scene import GALAXY_NAMES, SKIES  # noqa: E402
from generate_ships import ship_lists  # noqa: E402

LEVELS = 10
COLOUR_BUTTONS = 3
SKY_FIELDS = ("topColor", "horizonColor", "bottomColor", "nebulaColor", "nebulaColor2", "starColor")
# The sky behind the ship panel, before a galaxy is chosen: the deep blue of the game's menus.
MENU_SKY = {"topColor": "#060826", "horizonColor": "#1c1a5a", "bottomColor": "#03030c", "nebulaColor": "#3b5bff",
            "nebulaColor2": "#7a4cff", "starColor": "#e6ecff"}


def sky(colours, rotation=0):
    return {k: colours[k] for k in SKY_FIELDS} | {"rotation": rotation}


def full_screen(name, children, active, first):
    """A panel of the screen; keys and a gamepad open it on the first of `first` that shows and
    go back by its Back button."""
    here = f"Canvas/{name}"
    return {"name": name, "layer": "UI", "active": active, "components": [
        rect((0, 0), (1, 1)), focus_group([f"{here}/{f}" for f in first], back=f"{here}/Back")], "children": children}


TITLE_Y = -300  # below the back button in the top left corner


def top(name, value, y, font=style.FONT_TITLE, color=style.TEXT, width=900):
    return text(name, value, (0.5, 1), (0, y), (width, font * 1.6), font=font, color=color)


def at(node, anchor, pos, size):
    """The node placed at `pos` from `anchor` of its parent (the helpers place from the centre)."""
    node["components"][0] = rect(anchor, anchor, pos, size)
    return node


def one_line(label):
    label["components"][1]["wrap"] = False
    return label


def back_button(target, component, method):
    return at(button("Back", "", (0, 0), (150, 150), [call(target, component, method)], color=style.NEUTRAL,
                     sprite="circle", icon="arrowLeft"), (0, 1), (120, -130), (150, 150))


def arrow(name, sprite, pos, size=(170, 170)):
    """An arrow button whose own image is the arrow, so its look can change with its state."""
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), pos, size),
        {"type": "Image", "sprite": sprite, "color": style.CYAN},
        {"type": "Button", "onClick": []}]}


def image(name, anchor, pos, size, sprite=None, color=style.TEXT, **extra):
    return {"name": name, "layer": "UI", "components": [
        rect(anchor, anchor, pos, size), {"type": "Image", "sprite": sprite, "color": color} | extra]}


def ship_panel():
    colours = []
    for i in range(COLOUR_BUTTONS):
        x = (i - (COLOUR_BUTTONS - 1) / 2) * 200
        ring = image("Selected", (0.5, 0.5), (0, 0), (190, 190), sprite="ring", raycastTarget=False)
        check = image("Check", (0.5, 0.5), (0, 0), (70, 70), sprite="check", color="#ffffffee", raycastTarget=False)
        ring["children"] = [check]
        colours.append({"name": f"Colour{i}", "layer": "UI", "components": [
            rect((0.5, 0), (0.5, 0), (x, 560), (150, 150)),
            {"type": "Image", "sprite": "circle", "color": style.NEUTRAL},
            {"type": "Button", "onClick": []}], "children": [ring]})
    return full_screen("ShipPanel", [
        top("Title", "Choose your ship", TITLE_Y),
        back_button("ShipSelection", "ShipSelectionController", "onShipSelectionBackButtonClicked"),
        arrow("Previous", "arrowLeft", (-400, 120)),
        arrow("Next", "arrowRight", (400, 120)),
        text("ShipName", "", (0.5, 0), (0, 780), (800, 120), font=style.FONT_TITLE),
        text("ColourHint", "Colour", (0.5, 0), (0, 680), (600, 70), font=style.FONT_SMALL, color=style.TEXT_DIM,
             bold=False),
    ] + colours + [
        at(button("Select", "Select", (0, 0), style.BUTTON_SIZE, []), (0.5, 0), (0, 250), style.BUTTON_SIZE),
    ], active=True, first=["Select"])


def galaxy_panel():
    picture = {"name": "Picture", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 260), (940, 585)),
        {"type": "Image", "sprite": "sprites/galaxy0.png", "preserveAspect": True, "raycastTarget": False}]}
    frame = image("PictureFrame", (0.5, 0.5), (0, 260), (980, 625), sprite="roundedRect", color="#4df0ff40",
                  raycastTarget=False)
    return full_screen("GalaxyPanel", [
        top("Title", "Choose a galaxy", TITLE_Y),
        back_button("GalaxyCarousel", "GalaxyCarouselController", "OnGalaxySelectionBackButtonClicked"),
        frame, picture, not_reached_mark(),
        arrow("Previous", "arrowLeft", (-430, -150), (150, 150)),
        arrow("Next", "arrowRight", (430, -150), (150, 150)),
        one_line(text("GalaxyName", "", (0.5, 0.5), (0, -150), (680, 120), font=style.FONT_TITLE)),
        text("Crystals", "", (0.5, 0.5), (0, -255), (680, 70), font=style.FONT_SMALL, color=style.CRYSTAL),
        button("Choose", "Fly here", (0, -420), style.BUTTON_SIZE,
               [call("LevelSelection", "LevelSelectionHandler", "OnGalaxyClicked")]),
    ], active=False, first=["Choose"])


def not_reached_mark():
    """Over the picture of a galaxy not reached yet: the picture dimmed, a padlock and a line."""
    return {"name": "NotReached", "layer": "UI", "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 260), (980, 625)),
        {"type": "Image", "sprite": "roundedRect", "color": "#05061ab0", "raycastTarget": False}],
        "children": [image("Lock", (0.5, 0.5), (0, 60), (190, 190), sprite="lock", color=style.GOLD, raycastTarget=False),
                     text("Line", "Not reached yet", (0.5, 0.5), (0, -120), (800, 100), font=style.FONT_BODY,
                          color=style.TEXT)]}


def level_button(j):
    """Level j's button: child 0 its open look (the number, large), child 1 its lock look (a lock
    over the number, dimmed, and a small video badge in the corner: a video opens it), so open and
    locked differ by shape as well as colour."""
    col, row = j % 2, j // 2
    pos = ((col - 0.5) * 440, 360 - row * 250)
    number = str(j + 1)
    open_look = {"name": "Open", "layer": "UI", "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "sprite": "roundedRect", "color": style.PRIMARY, "raycastTarget": False}],
        "children": [{"name": "Number", "layer": "UI", "components": [
            rect((0, 0), (1, 1)), {"type": "Text", "text": number, "fontSize": style.FONT_HUGE, "bold": True}]},
            medal_badge(), crystal_line()]}
    lock_look = {"name": "Locked", "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "sprite": "roundedRect", "color": "#1a2040", "raycastTarget": False}],
        "children": [
            {"name": "Lock", "layer": "UI", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (-55, 0), (110, 110)),
                {"type": "Image", "sprite": "lock", "color": style.GOLD, "raycastTarget": False}]},
            {"name": "Number", "layer": "UI", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (70, 0), (140, 140)),
                {"type": "Text", "text": number, "fontSize": style.FONT_TITLE, "bold": True, "color": style.TEXT_DIM}]},
            video_badge(),
        ]}
    return {"name": f"Level{j + 1}", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), pos, (400, 210)),
        {"type": "Image", "sprite": "roundedRect", "color": "#00000000"},
        {"type": "Button", "onClick": [call("LevelSelection", "LevelSelectionHandler", "OnLevelButtonClicked", intValue=j)]}],
        "children": [open_look, lock_look]}


def video_badge():
    """A small camera on a disc in the lock look's top corner."""
    return {"name": "Video", "layer": "UI", "components": [
        rect((1, 1), (1, 1), (-46, -46), (72, 72)),
        {"type": "Image", "sprite": "circle", "color": style.CYAN, "raycastTarget": False}],
        "children": [image("Camera", (0.5, 0.5), (0, 0), (46, 46), sprite="video", color=style.SCREEN,
                           raycastTarget=False)]}


def crystal_line():
    """The best run's crystals of the level's in the open look's lower left corner, across from the
    medal: a gem and "2/5"."""
    return {"name": "Crystals", "layer": "UI",
            "components": [rect((0, 0), (0, 0), (16, 14), (140, 50), pivot=(0, 0))],
            "children": [{"name": "Gem", "layer": "UI", "components": [
                rect((0, 0.5), (0, 0.5), (16, 0), (30, 40)),
                {"type": "Image", "sprite": "crystal", "color": style.CRYSTAL, "raycastTarget": False}]},
                {"name": "Count", "layer": "UI", "components": [
                    rect((0, 0), (1, 1), (18, 0), (-36, 0)),
                    {"type": "Text", "text": "", "fontSize": 40, "bold": True, "color": style.CRYSTAL}]}]}


def crystal_totals():
    """Each level's crystals, galaxy after galaxy, counted in the level files."""
    totals = []
    for g in range(3):
        for l in range(LEVELS):
            with open(os.path.join(ROOT, "assets", "levels", f"g{g}_l{l}.json")) as f:
                level = json.load(f)
            totals.append(sum(1 for c in level.get("children", []) if any(
                k.get("type") == "Crystal" for k in c.get("components", []))))
    return totals


def medal_badge():
    """The best run's medal in the open look's corner, filled in by GridMedals: a disc in the
    medal's colour with its initial, hidden until the level has a medal."""
    return {"name": "Medal", "layer": "UI", "active": False, "components": [
        rect((1, 1), (1, 1), (-52, -52), (84, 84)),
        {"type": "Image", "sprite": "circle", "color": style.GOLD, "raycastTarget": False}],
        "children": [{"name": "Initial", "layer": "UI", "components": [
            rect((0, 0), (1, 1)), {"type": "Text", "text": "", "fontSize": 56, "bold": True, "color": style.SCREEN}]}]}


def level_panel():
    background = image("Background", (0.5, 0.5), (0, -140), (980, 1240), sprite="roundedRect", color=style.CARD,
                       raycastTarget=False)
    return full_screen("LevelPanel", [
        background,
        top("GalaxyName", GALAXY_NAMES[0], TITLE_Y),
        top("Hint", "Choose a level", TITLE_Y - 110, font=style.FONT_SMALL, color=style.TEXT_DIM),
        back_button("LevelSelection", "LevelSelectionHandler", "OnBackButtonClicked"),
        video_hint(),
    ] + [level_button(j) for j in range(LEVELS)], active=False,
        # The first open level; in a galaxy with none open, level 1.
        first=[f"Level{j + 1}/Open" for j in range(LEVELS)] + ["Level1"])


def video_hint():
    """Under the grid while the galaxy has a locked level: the badge and a line saying what it means."""
    line = text("Line", VIDEO_HINT, (0.5, 0.5), (40, 0), (860, 130), font=48, color=style.TEXT_DIM,
                bold=False)
    badge = video_badge()
    badge["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (-440, 0), (72, 72))
    return {"name": "VideoHint", "layer": "UI", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, -850), (980, 130))],
            "children": [badge, line]}


VIDEO_HINT = "A video unlocks a locked level"


def main():
    out = Output.from_args()
    ship_templates, ship_colours = ship_lists()
    ui = canvas([ship_panel(), galaxy_panel(), level_panel()])
    galaxies = [{"galaxyName": GALAXY_NAMES[g], "galaxySprite": f"sprites/galaxy{g}.png",
                 "skyboxMaterial": sky(SKIES[g], 30 * g)} for g in range(3)]
    objects = [
        {"template": "templates/audio/MusicManager.json"},
        {"template": "templates/audio/SFXManager.json"},
        {"template": "templates/monetisation/AdsManager.json"},
        button_clicks(),
        {"name": "MenuSky", "components": [{"type": "SceneLighting", "sky": sky(MENU_SKY), "ambientFromSky": True,
                                             "bloomIntensity": 1.0}]},
        {"name": "Sun", "rotation": [35, -40, 0], "components": [{"type": "Light", "color": "#fff4e8", "intensity": 1.2}]},
        {"name": "MenuCamera", "position": [0, 1.5, -4.4], "rotation": [14, 0, 0], "components": [
            {"type": "Camera", "fieldOfView": 50, "nearClip": 0.1, "farClip": 200}]},
        {"name": "ShipAnchor", "position": [0, 0.55, 0], "rotation": [0, 210, 0], "scale": [0.95, 0.95, 0.95]},
        {"name": "ShipSelection", "components": [
            {"type": "ShipSelectionController", "shipTemplates": ship_templates, "shipsColorData": ship_colours,
             "previousButton": {"ref": "Canvas/ShipPanel/Previous"}, "nextButton": {"ref": "Canvas/ShipPanel/Next"},
             "selectButton": {"ref": "Canvas/ShipPanel/Select"}, "shipNameText": {"ref": "Canvas/ShipPanel/ShipName"},
             "galaxySelectionPanel": {"ref": "Canvas/GalaxyPanel"}, "shipSelectionPanel": {"ref": "Canvas/ShipPanel"},
             "colorButtons": [{"ref": f"Canvas/ShipPanel/Colour{i}"} for i in range(COLOUR_BUTTONS)],
             "colorSelectedMarks": [{"ref": f"Canvas/ShipPanel/Colour{i}/Selected"} for i in range(COLOUR_BUTTONS)],
             "shipAnchor": {"ref": "ShipAnchor"}, "buttonClick": "click"}]},
        {"name": "GalaxyCarousel", "components": [
            {"type": "GalaxyCarouselController", "galaxyImage": {"ref": "Canvas/GalaxyPanel/Picture"},
             "previousButton": {"ref": "Canvas/GalaxyPanel/Previous"}, "nextButton": {"ref": "Canvas/GalaxyPanel/Next"},
             "galaxyNameText": {"ref": "Canvas/GalaxyPanel/GalaxyName"},
             "galaxySelectionPanel": {"ref": "Canvas/GalaxyPanel"}, "shipSelectionPanel": {"ref": "Canvas/ShipPanel"},
             "levelSelectionPanel": {"ref": "Canvas/LevelPanel"}, "galaxyData": galaxies,
             "previousButtonNormalSprite": "arrowLeft", "previousButtonDisabledSprite": "arrowLeftOutline",
             "nextButtonNormalSprite": "arrowRight", "nextButtonDisabledSprite": "arrowRightOutline",
             "shipAnchor": {"ref": "ShipAnchor"}, "notReachedMark": {"ref": "Canvas/GalaxyPanel/NotReached"}}]},
        {"name": "LevelSelection", "components": [
            {"type": "LevelSelectionHandler", "galaxySelectionPanel": {"ref": "Canvas/GalaxyPanel"},
             "levelSelectionPanel": {"ref": "Canvas/LevelPanel"}, "shipSelectionPanel": {"ref": "Canvas/ShipPanel"},
             "shipAnchor": {"ref": "ShipAnchor"}, "galaxyCarousel": {"ref": "GalaxyCarousel"},
             "levelSelectionBackground": {"ref": "Canvas/LevelPanel/Background"},
             "currentGalaxyNameText": {"ref": "Canvas/LevelPanel/GalaxyName"},
             "levelButtons": [{"ref": f"Canvas/LevelPanel/Level{j + 1}"} for j in range(LEVELS)],
             "videoUnlockHint": {"ref": "Canvas/LevelPanel/VideoHint"}},
            {"type": "GridMedals", "badges": [{"ref": f"Canvas/LevelPanel/Level{j + 1}/Open/Medal"} for j in range(LEVELS)],
             "medalColors": [style.BRONZE, style.SILVER, style.GOLD],
             "crystalTexts": [{"ref": f"Canvas/LevelPanel/Level{j + 1}/Open/Crystals/Count"} for j in range(LEVELS)],
             "crystalTotals": crystal_totals()},
            {"type": "GalaxyCrystals", "carousel": {"ref": "GalaxyCarousel"}, "gridMedals": {"ref": "LevelSelection"},
             "totalText": {"ref": "Canvas/GalaxyPanel/Crystals"}}]},
        ui,
    ]
    out.write("assets/scenes/LevelSelection.json", {"objects": objects})
    return out.finish("run tools/menus/generate_level_selection_scene.py")


if __name__ == "__main__":
    sys.exit(main())
