#!/usr/bin/env python3
"""Writes the play scene "Gameplay2.0": the ship's carrier, the chase camera, the three galaxies
with their surroundings and ten level roots each (both built when first shown), the result
panels, the pause panel and the level label. The levels themselves are written by
generate_levels.py.

The tutorial scene is built from the same pieces (`flight_objects`, `galaxy_object`, `ui_canvas`)."""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
from scenefile import ROOT, Output, button, button_clicks, call, canvas, focus_group, panel, rect, style, text  # noqa: E402
from generate_ships import ship_lists  # noqa: E402
from settings_panel import open_button, settings_objects  # noqa: E402

SKIES = [
    {"topColor": "#0b0a2e", "horizonColor": "#3a2a7a", "bottomColor": "#05040f", "nebulaColor": "#5a3cff",
     "nebulaColor2": "#19d3ff", "starColor": "#dfe8ff", "fog": "#1a1447", "ambient": "#4a4a80", "light": "#dfe6ff"},
    {"topColor": "#12040a", "horizonColor": "#4a1a10", "bottomColor": "#060203", "nebulaColor": "#c0401a",
     "nebulaColor2": "#a06a20", "starColor": "#fff0d8", "fog": "#3a140c", "ambient": "#80503a", "light": "#ffe0c0"},
    {"topColor": "#020c0a", "horizonColor": "#0f4a3a", "bottomColor": "#020404", "nebulaColor": "#30ff9a",
     "nebulaColor2": "#c040ff", "starColor": "#e0fff0", "fog": "#082820", "ambient": "#3a6a5a", "light": "#e0fff0"},
]
sys.path.insert(0, os.path.dirname(__file__))
from palette import GALAXY_COLOURS  # noqa: E402
GALAXY_NAMES = [g["name"] for g in GALAXY_COLOURS]


def ui_canvas(label_text="Level 1", cleared_panel=None, extra=(), hud=True, records=True):
    """The play scene's UI; a scene of its own may give its own cleared panel and more widgets,
    and leave out the galaxy name and the progress bar (`hud`) and the run's lines on the
    cleared panels (`records`: a scene without a timed level run)."""
    pause_buttons = [
        button("Resume", "Resume", (0, 250), (560, 130), [call("PauseMenu", "PauseMenu", "TogglePauseMenu")]),
        button("Restart", "Restart", (0, 100), (560, 130), [call("PauseMenu", "PauseMenu", "RestartLevel")], color="#2aa8a8"),
        button("LevelSelect", "Levels", (0, -50), (560, 130), [call("PauseMenu", "PauseMenu", "OnLevelSelectionButtonClicked")], color="#7a4cff"),
        button("Home", "Home", (0, -200), (560, 130), [call("PauseMenu", "PauseMenu", "OnHomeButtonClicked")], color="#5a6280"),
    ]
    slider = {"name": "Sensitivity", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, -385), (620, 60)),
        {"type": "Image", "sprite": "pill", "color": "#2a3358"},
        {"type": "Slider", "minValue": 0.2, "maxValue": 3.0, "value": 1.0,
         "fillRect": {"ref": "Sensitivity/Fill"}, "handleRect": {"ref": "Sensitivity/Handle"},
         "onValueChanged": [call("PauseMenu", "PauseMenu", "UpdateSensitivity")]}],
        "children": [
            {"name": "Fill", "layer": "UI", "components": [rect((0, 0), (0.5, 1)), {"type": "Image", "sprite": "pill", "color": "#4df0ff", "raycastTarget": False}]},
            {"name": "Handle", "layer": "UI", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (84, 84)), {"type": "Image", "sprite": "circle", "color": "#ffffff"}]},
        ]}
    slider_label = text("SensitivityLabel", "Tilt sensitivity", (0.5, 0.5), (0, -305), (620, 60), font=40, bold=False)
    pause_buttons.append(open_button("Settings", (0, -350), (560, 130)))
    pause = panel("PausePanel", "Paused", "#ffffff", pause_buttons, extra=[slider_label, slider], first="Resume",
                  back="Resume")
    # The card grows downwards for the settings button, under the slider.
    slider_label["components"][0]["anchoredPosition"] = [0, -450]
    slider["components"][0]["anchoredPosition"] = [0, -530]
    pause["children"][0]["components"][0] = rect((0.5, 0.5), (0.5, 0.5), (0, 0), (style.CARD_SIZE[0], 1160))
    pause["children"][0]["children"][0]["components"][0]["anchoredPosition"] = [0, -120]
    settings_panel, _ = settings_objects()
    # With the HUD, the failure panel says how much of the track was flown, under its title.
    share = [text("Share", "", (0.5, 0.5), (0, 225), (800, 80), font=56, color=style.TEXT_DIM, bold=False)] if hud else []
    failed = panel("LevelFailedPanel", "Level Failed", "#ff5a7a", [
        button("Retry", "Retry", (0, 90), (560, 140), [call("GalaxyManager", "GalaxyManager", "RestartLevel")], color="#ff4a6a"),
        button("Levels", "Levels", (0, -90), (560, 140), [call("PauseMenu", "PauseMenu", "OnLevelSelectionButtonClicked")], color="#7a4cff"),
        button("Home", "Home", (0, -270), (560, 140), [call("PauseMenu", "PauseMenu", "OnHomeButtonClicked")], color="#5a6280"),
    ], extra=share, first="Retry", back="Levels")
    # Below the run's lines (see with_run_summary).
    rows = (-50, -215, -380) if records else (120, -60, -240)
    summary = with_run_summary if records else (lambda node: node)
    cleared = summary(panel("LevelClearedPanel", "Level Cleared!", "#7dffb0", [
        button("Next", "Next Level", (0, rows[0]), (560, 140), [call("GalaxyManager", "GalaxyManager", "LoadNextLevel")], color="#2acb6a"),
        button("Retry", "Retry", (0, rows[1]), (560, 140), [call("GalaxyManager", "GalaxyManager", "RestartLevel")], color="#2aa8a8"),
        button("Levels", "Levels", (0, rows[2]), (560, 140), [call("PauseMenu", "PauseMenu", "OnLevelSelectionButtonClicked")], color="#7a4cff"),
    ], first="Next", back="Levels"))
    if cleared_panel:
        cleared = cleared_panel
    galaxy = summary(panel("GalaxyClearedPanel", "Galaxy Cleared!", "#ffe14d", [
        button("Levels", "Levels", (0, rows[0]), (560, 140), [call("PauseMenu", "PauseMenu", "OnLevelSelectionButtonClicked")], color="#7a4cff"),
        button("Retry", "Replay", (0, rows[1]), (560, 140), [call("GalaxyManager", "GalaxyManager", "RestartLevel")], color="#2aa8a8"),
        button("Home", "Home", (0, rows[2]), (560, 140), [call("PauseMenu", "PauseMenu", "OnHomeButtonClicked")], color="#5a6280"),
    ], first="Levels", back="Levels"))
    for node, hold in ((failed, FAILED_PANEL_HOLD), (cleared, CLEARED_PANEL_HOLD), (galaxy, CLEARED_PANEL_HOLD)):
        entrance(node, hold)
    label = text("LevelLabel", label_text, (0.5, 1), (0, -175), (600, 100), font=72)
    galaxy_name = text("GalaxyName", GALAXY_NAMES[0], (0.5, 1), (0, -95), (700, 80), font=56,
                       color=style.TEXT_DIM, bold=False)
    pause_button = button("PauseButton", "", (0, 0), (140, 140), [call("PauseMenu", "PauseMenu", "TogglePauseMenu")],
                          color="#ffffff30", sprite="circle", icon="pause")
    pause_button["components"][0] = rect((1, 1), (1, 1), (-110, -110), (140, 140))
    # In flight Escape (B) pauses; arrows, Enter and space stay the ship's.
    pause_button["components"].append(focus_group(back="Canvas/PauseButton", move=False))
    top = [galaxy_name, label, progress_bar(), crystal_counter()] if hud else [label]
    # The crash's flash, under the panels; the count after a resume, over the game.
    flash = {"name": "CrashFlash", "layer": "UI", "active": False, "components": [
        rect((0, 0), (1, 1)), {"type": "Image", "sprite": "white", "color": "#fff2e6", "raycastTarget": False}]}
    countdown = text("ResumeCountdown", "3", (0.5, 0.5), (0, 120), (400, 300), font=240, color=style.TEXT)
    countdown["active"] = False
    return canvas(top + list(extra) + [flash, pause_button, failed, cleared, galaxy, pause, countdown, settings_panel])


MEDAL_COLOURS = [style.BRONZE, style.SILVER, style.GOLD]


def with_run_summary(node):
    """A cleared panel that also shows the run's time, the level's best and the medal earned,
    filled in by the level run when the level is cleared."""
    card = node["children"][0]
    path = f"Canvas/{node['name']}/Card"
    lines = [("RunTime", 258, style.TEXT), ("BestTime", 194, style.TEXT_DIM), ("Crystals", 130, style.CRYSTAL),
             ("Medal", 66, style.GOLD)]
    card["children"] += [text(name, "", (0.5, 0.5), (0, y), (800, 64), font=style.FONT_BODY - 8, color=colour,
                              bold=name != "BestTime") for name, y, colour in lines]
    node["components"].append({"type": "RunSummary", "runTimeText": {"ref": f"{path}/RunTime"},
                               "bestTimeText": {"ref": f"{path}/BestTime"}, "medalText": {"ref": f"{path}/Medal"},
                               "crystalsText": {"ref": f"{path}/Crystals"}, "medalColors": MEDAL_COLOURS})
    return node


def run_objects():
    """The play scene's own: the timed, recorded run of the level and the ghost of its best run."""
    return [
        {"name": "LevelRun", "components": [{"type": "LevelRun", "gameplayManager": {"ref": "GameplayManager"}}]},
        {"name": "Ghost", "components": [{"type": "GhostShip", "gameplayManager": {"ref": "GameplayManager"},
                                          "levelRun": {"ref": "LevelRun"}, "ghostMaterial": "ghost"}]},
    ]


# Real seconds a result panel waits, unseen, after it is shown: the finish's bursts (1.6 s) or
# the explosion (1.2 s, of which half a second has passed when the failure panel is shown).
CLEARED_PANEL_HOLD = 1.1
FAILED_PANEL_HOLD = 0.3
PROGRESS_WIDTH = 600


def entrance(node, hold):
    """A result panel that comes in once what earned it has been seen."""
    node["components"].append({"type": "PanelEntrance", "hold": hold, "duration": 0.35, "rise": 160,
                               "card": {"ref": f"Canvas/{node['name']}/Card"}})
    return node


def progress_bar():
    """A slim bar under the level label that fills from the level's start to its finish."""
    fill = {"name": "Fill", "layer": "UI", "components": [
        rect((0, 0), (0, 1), (0, 0), (PROGRESS_WIDTH, 0), pivot=(0, 0.5)),
        {"type": "Image", "sprite": "pill", "color": style.CYAN, "raycastTarget": False}]}
    return {"name": "Progress", "layer": "UI", "components": [
        rect((0.5, 1), (0.5, 1), (0, -245), (PROGRESS_WIDTH, 16)),
        {"type": "Image", "sprite": "pill", "color": "#ffffff30", "raycastTarget": False}], "children": [fill]}


def crystal_counter():
    """The crystals picked up of the level's, at the header's left: a gem and "2/5"."""
    gem = {"name": "Gem", "layer": "UI", "components": [
        rect((0, 0.5), (0, 0.5), (40, 0), (64, 80)),
        {"type": "Image", "sprite": "crystal", "color": style.CRYSTAL, "raycastTarget": False}]}
    count = text("Count", "0/0", (0, 0.5), (150, 0), (160, 80), font=56, color=style.CRYSTAL)
    return {"name": "Crystals", "layer": "UI", "components": [rect((0, 1), (0, 1), (60, -110), (240, 90), pivot=(0, 0.5))],
            "children": [gem, count]}


def galaxy_object(g, shown=None):
    """A galaxy's light and sky, and its surroundings, built when the galaxy is first shown: at
    load when `shown` (by default the first galaxy). A scene whose galaxy manager shows the chosen
    galaxy at start shows none at load, so that no galaxy is built only to be hidden again."""
    sky = SKIES[g]
    return {"name": f"Galaxy{g}", "active": g == 0 if shown is None else shown,
            "components": [{"type": "SceneLighting", "ambientColor": sky["ambient"], "ambientIntensity": 0.55,
                            "fog": True, "fogColor": sky["fog"], "fogStart": 25, "fogEnd": 140,
                            "bloomIntensity": 1.0,
                            "sky": {k: sky[k] for k in ("topColor", "horizonColor", "bottomColor", "nebulaColor",
                                                         "nebulaColor2", "starColor")} | {"rotation": 30 * g}}],
            "children": [{"name": "Surroundings", "template": f"templates/galaxies/g{g}_surroundings.json",
                          "deferred": True}]}


def level_objects():
    """The thirty level roots, none shown; each is built from its file when the galaxy manager
    first shows it, so the levels not played cost nothing."""
    return [{"name": f"G{g}L{l}", "template": f"levels/g{g}_l{l}.json", "active": False, "deferred": True}
            for g in range(3) for l in range(10)]


def flight_objects(galaxies, level_label="Canvas/LevelLabel", hud=True):
    """What every scene the ship flies in holds: the sound players, the light, the chase camera,
    the ship's carrier and the gameplay, galaxy and pause managers, and with `hud` the galaxy name
    and progress bar's keeper. `galaxies` are the galaxy manager's records; the canvas is the
    scene's own (see ui_canvas)."""
    ship_templates, ship_colours = ship_lists()
    with open(os.path.join(ROOT, "assets", "ship_reach.json")) as f:
        first_speed = json.load(f)["galaxySpeeds"][0]  # the galaxy manager sets each galaxy's own
    hud_objects = [{"name": "PlayHud", "components": [
        {"type": "PlayHud", "galaxyManager": {"ref": "GalaxyManager"}, "carrier": {"ref": "ShipCarrier"},
         "galaxyLabel": {"ref": "Canvas/GalaxyName"}, "progressBar": {"ref": "Canvas/Progress"},
         "progressFill": {"ref": "Canvas/Progress/Fill"}, "crystalCounter": {"ref": "Canvas/Crystals"},
         "crystalText": {"ref": "Canvas/Crystals/Count"},
         "shareText": {"ref": "Canvas/LevelFailedPanel/Card/Share"}}]}] if hud else []
    return [
        {"template": "templates/audio/MusicManager.json"},
        {"template": "templates/audio/SFXManager.json"},
        {"template": "templates/monetisation/AdsManager.json"},
        button_clicks(),
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "color": "#fff4e8", "intensity": 1.1}]},
        {"name": "MainCamera", "position": [0, 2.6, -5.5], "components": [
            {"type": "Camera", "fieldOfView": 62, "nearClip": 0.1, "farClip": 400},
            {"type": "ChaseCamera", "target": {"ref": "ShipCarrier"}},
            {"type": "ClearSightline", "target": {"ref": "ShipCarrier"}}]},
        {"name": "ShipCarrier", "tag": "Player", "layer": "Player", "position": [0, 0.02, 0], "components": [
            {"type": "RigidBody", "mass": 1, "freezeRotation": {"x": True, "y": True, "z": True}},
            {"type": "BoxCollider", "center": [0, 0.25, 0], "size": [0.8, 0.5, 1.0]},
            {"type": "PlayerMovement", "player": {"ref": "ShipCarrier"}, "moveSpeed": first_speed,
             "floorLayer": ["Floor"], "wallLayer": ["Wall"], "gameplayManager": {"ref": "GameplayManager"},
             "jumpSoundClip": "jump", "landSoundClip": "land"}]},
        {"name": "GameplayManager", "components": [
            {"type": "AudioSource", "clip": "explosion"},
            {"type": "GameplayManager", "planeObject": {"ref": "ShipCarrier"},
             "shipTemplates": ship_templates, "shipsColorData": ship_colours,
             "levelFailedPopup": {"ref": "Canvas/LevelFailedPanel"},
             "levelClearedPopup": {"ref": "Canvas/LevelClearedPanel"},
             "galaxyClearedPopup": {"ref": "Canvas/GalaxyClearedPanel"},
             "finishLayer": ["Finish"], "playerMovement": {"ref": "ShipCarrier"},
             "explosion": "templates/effects/explosion.json", "auExplosion": {"ref": "GameplayManager"}}]},
        {"name": "GalaxyManager", "components": [
            {"type": "GalaxyManager", "levelDisplayText": {"ref": level_label} if level_label else None,
             "galaxies": galaxies}]},
    ] + hud_objects + [
        {"name": "PauseMenu", "components": [
            {"type": "PauseMenu", "pauseMenu": {"ref": "Canvas/PausePanel"},
             "sensitivitySlider": {"ref": "Canvas/PausePanel/Card/Sensitivity"}, "buttonClick": "click",
             "resumeCountdown": {"ref": "Canvas/ResumeCountdown"}}]},
        {"name": "CrashFeedback", "components": [
            {"type": "CrashFeedback", "gameplayManager": {"ref": "GameplayManager"},
             "chaseCamera": {"ref": "MainCamera"}, "flash": {"ref": "Canvas/CrashFlash"}}]},
        settings_objects()[1],
    ]


def main():
    out = Output.from_args()
    levels = level_objects()
    galaxies = [{"galaxyName": GALAXY_NAMES[g], "galaxyEnvironment": {"ref": f"Galaxy{g}"},
                 "levels": [{"ref": f"G{g}L{l}"} for l in range(10)]} for g in range(3)]
    objects = flight_objects(galaxies) + run_objects() + [galaxy_object(g, shown=False) for g in range(3)] + levels + [ui_canvas()]
    out.write("assets/scenes/Gameplay2.0.json", {"objects": objects})
    effect = {"name": "Explosion", "components": [], "children": [
        {"name": "Fire", "components": [{"type": "ParticleSystem", "playOnAwake": True, "burstCount": 90, "emissionRate": 0,
                                         "lifetime": 1.2, "speed": 6, "size": 0.35, "looping": False,
                                         "colorOverLife": ["#fff4a0", "#ff7a20", "#ff202000"]}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "playOnAwake": True, "burstCount": 40, "emissionRate": 0,
                                           "lifetime": 0.8, "speed": 11, "size": 0.12, "looping": False,
                                           "colorOverLife": ["#ffffff", "#4df0ff", "#4df0ff00"]}]}]}
    out.write("assets/templates/effects/explosion.json", effect)
    return out.finish("run tools/levelgen/generate_play_scene.py")


if __name__ == "__main__":
    sys.exit(main())
