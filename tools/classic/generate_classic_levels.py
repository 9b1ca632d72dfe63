#!/usr/bin/env python3
"""Writes the classic play scene "Gameplay" and its fifty levels (five galaxies of ten), and adds
the classic floor and star materials to assets/materials.json.

Deterministic: the same code writes the same files. Every level is checked against the classic
ship's reach before it is written: each gap can be jumped at the galaxy's speed, each step up is
lower than a jump, and each wall leaves a lane the ship can steer into in time from the line it
flies on the floor before. Stars lie along that line; difficulty rises through each galaxy.

Coordinates: the ship starts at x = 0, z = 0 on a floor whose top is at y = 0 and flies along +z.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "levelgen"))
import palette  # noqa: E402
import style  # noqa: E402
from scenefile import ROOT, Output, button, call, canvas, dumps, focus_group, panel, rect, text  # noqa: E402
from generate_classic_scenes import CLASSIC_GALAXIES, lifted_ship, sky_lighting  # noqa: E402
from generate_levels import floor_rims  # noqa: E402

GALAXIES, LEVELS = 5, 10
LEVEL_DIR = "assets/levels/classic"

# The classic ship, as the play scene moves it.
JUMP_SPEED = 8.0
GRAVITY = 20.0
SIDE_SPEED = 5.0  # sideways at a full tilt or key press, whatever the forward speed
SHIP_WIDTH = 0.8
SHIP_BOX = {"center": [0, 0.25, 0], "size": [SHIP_WIDTH, 0.5, 1.0]}


def forward_speed(galaxy, level):
    """The forward speed the play scene gives each galaxy and level."""
    early = level < 5
    return [3.0 if early else 3.5, 4.0 if early else 4.5, 5.0, 5.5, 6.0][galaxy]


PLATFORM_THICKNESS = 0.5
WALL_HEIGHT = 1.9  # higher than the ship's jump: walls are steered round, never jumped
STAR_HEIGHT = 0.55

# The floors the play scene paints levels with: the game's own palette floors. The controller gives
# every floor of a level the same one of them, chosen by galaxy and level, so a level looks the
# same on every attempt.
FLOOR_MATERIALS = [f"g{g}_platform" for g in range(len(palette.GALAXY_COLOURS))]
# Walls glow in a colour that stands out against their galaxy's sky.
WALL_MATERIALS = ["g0_wall", "g2_wall", "g0_wall", "classic_wall_gold", "classic_wall_gold"]
GOLD_WALL = ("classic_wall_gold", {"color": "#ffb020", "emission": "#a05a00", "glow": 1.2})
STAR_MATERIAL = ("classic_star", {"color": "#fff3a0", "emission": "#ffd23a", "glow": 2.4})


def floor_keys(galaxy, floor):
    """A classic galaxy's key colours on one of the floors, as the palette rule takes them: its rims,
    walls and finish, with the stars where the current galaxies have their moving hazards."""
    library = dict(palette.materials(), **dict([GOLD_WALL, STAR_MATERIAL]))
    look = CLASSIC_GALAXIES[galaxy]

    def colours(name):
        return library[name]["color"], library[name]["emission"]

    return {"name": f"{look['name']} on {floor}", "floor": colours(floor), "rim": colours(look["edge"]),
            "wall": colours(WALL_MATERIALS[galaxy]), "hazard": colours(STAR_MATERIAL[0]),
            "finish": colours(f"g{look['surroundings']}_finish")}


def floor_problems(ships):
    """The pairs of the palette rule a floor takes part in that some classic level breaks, with the
    ships in the colour the classic scenes show them in."""
    ship_colours = {ship["name"]: ship["colors"][0]["swatch"] for ship in ships}
    galaxies = [floor_keys(g, floor) for g in range(GALAXIES) for floor in FLOOR_MATERIALS]
    return [row for row in palette.problems(ship_colours, galaxies) if "floor" in row[1:3]]


def r3(v):
    return [round(float(x), 3) for x in v]


def airtime_to(height):
    """Seconds from take-off until the falling ship passes `height` above its take-off floor."""
    disc = JUMP_SPEED * JUMP_SPEED - 2 * GRAVITY * height
    return None if disc < 0 else (JUMP_SPEED + math.sqrt(disc)) / GRAVITY


class Difficulty:
    """How hard one level is: t runs from 0 at a galaxy's first level to 1 at its last, and the
    galaxies add their speed and a little more of everything on top."""

    def __init__(self, galaxy, level):
        self.galaxy, self.level = galaxy, level
        self.t = level / (LEVELS - 1)
        self.all = (galaxy + self.t) / GALAXIES  # 0 .. 1 over the whole edition
        self.speed = forward_speed(galaxy, level)
        self.reach = self.speed * airtime_to(0.0)
        # Levels last about twenty to thirty seconds of flight.
        self.length = self.speed * (20 + 8 * self.t)
        self.gap_chance = 0.15 + 0.45 * self.t + 0.1 * self.all
        self.max_gap = self.reach * (0.28 + 0.2 * self.t)
        self.step_chance = 0.0 if self.level == 0 else 0.1 + 0.25 * self.t
        self.wall_chance = 0.3 + 0.5 * self.t
        self.min_width = 3.6 - 1.2 * self.t - 0.2 * galaxy
        self.max_shift = 0.5 + 1.5 * self.t


def make_segments(d, rng):
    segments = [{"x": 0.0, "top": 0.0, "z0": -4.0, "z1": 14.0, "width": 4.0, "wall": None}]
    while segments[-1]["z1"] < d.length:
        prev = segments[-1]
        gap = rng.uniform(0.6, max(0.7, d.max_gap)) if rng.random() < d.gap_chance else 0.0
        top = prev["top"]
        if rng.random() < d.step_chance:
            top += rng.uniform(0.2, 0.3 + 0.4 * d.t) if gap == 0 or rng.random() < 0.5 else -rng.uniform(0.3, 1.0)
        width = rng.uniform(d.min_width, max(d.min_width + 0.3, 4.4 - 0.8 * d.t))
        # Neighbouring floors overlap sideways by at least 1.4 units, so a straight line leads on.
        limit = (prev["width"] + width) / 2 - 1.4
        x = prev["x"] + max(-limit, min(limit, rng.uniform(-d.max_shift, d.max_shift)))
        x = max(-4.0, min(4.0, x))
        length = rng.uniform(8.0 - 2.0 * d.t, 14.0 - 3.0 * d.t)
        segments.append({"x": x, "top": top, "z0": prev["z1"] + gap, "z1": prev["z1"] + gap + length,
                         "width": width, "wall": None})
    last = segments[-1]
    segments.append({"x": last["x"], "top": last["top"], "z0": last["z1"], "z1": last["z1"] + 10.0, "width": 4.5,
                     "wall": None, "finish": True})
    return segments


def lane_range(seg):
    half = seg["width"] / 2 - SHIP_WIDTH / 2 - 0.3
    return seg["x"] - half, seg["x"] + half


def steer_distance(d, dx):
    """Forward distance the ship flies while it steers `dx` across, with a margin for reaction."""
    return abs(dx) / SIDE_SPEED * d.speed * 1.6 + 1.2


def plan_line(d, segments, rng):
    """Walls, and the line through them the ship flies: one lane per floor (x), which the ship
    takes from `steer_from` on. A floor keeps the line it came with unless its wall is in the
    way; a wall stands where the ship has had room to steer into the free lane."""
    line_x = 0.0
    walled = 0
    for i, seg in enumerate(segments):
        lo, hi = lane_range(seg)
        seg["line"] = max(lo, min(hi, line_x))
        seg["steer_from"] = seg["z0"]
        if i == 0 or seg.get("finish") or seg["width"] < 2.6:
            line_x = seg["line"]
            continue
        if rng.random() >= d.wall_chance and not (walled == 0 and i == len(segments) - 2):
            line_x = seg["line"]
            continue
        side = rng.choice([-1, 1])
        lane = rng.uniform(1.5, 1.9)  # the open lane beside the wall
        wall_width = seg["width"] - lane
        wall_x = seg["x"] + side * (seg["width"] - wall_width) / 2
        free_x = seg["x"] - side * (seg["width"] / 2 - lane / 2)
        wall_z = seg["z0"] + steer_distance(d, free_x - seg["line"]) + rng.uniform(0.5, 2.0)
        if wall_z > seg["z1"] - 1.5:
            line_x = seg["line"]
            continue
        seg["wall"] = {"x": wall_x, "z": wall_z, "width": wall_width, "depth": rng.uniform(0.5, 0.9)}
        seg["line"] = free_x
        walled += 1
        line_x = free_x
    return walled


def check_reach(d, segments):
    """What the level asks of the ship, against what it can do; None when every part is in reach."""
    for a, b in zip(segments, segments[1:]):
        gap, rise = b["z0"] - a["z1"], b["top"] - a["top"]
        if rise > 0.8:
            return f"a step of {rise:.2f} at z {b['z0']:.1f} is too high"
        t = airtime_to(max(rise, 0.0))
        if gap > 0 and (t is None or gap > 0.6 * d.speed * t):
            return f"a gap of {gap:.2f} at z {a['z1']:.1f} is out of reach at speed {d.speed}"
        if min(a["x"] + a["width"] / 2, b["x"] + b["width"] / 2) - max(a["x"] - a["width"] / 2,
                                                                       b["x"] - b["width"] / 2) < 1.4:
            return f"the floors at z {b['z0']:.1f} barely overlap"
    for a, b in zip(segments, segments[1:]):
        w = b["wall"]
        if w and w["z"] - w["depth"] / 2 - b["z0"] < steer_distance(d, b["line"] - a["line"]) - 0.01:
            return f"the wall at z {w['z']:.1f} leaves too little room to steer round"
    return None


def star_nodes(d, segments, rng):
    """Stars along the line: on each floor at its lane, every couple of units, kept clear of the
    stretch where the ship steers across and of the gaps, each bobbing and turning on its own beat."""
    stars = []
    for seg in segments[1:-1]:
        z = seg["z0"] + (2.0 if seg["wall"] is None else steer_distance(d, 2.0))
        while z < seg["z1"] - 1.0:
            if seg["wall"] is None or abs(z - seg["wall"]["z"]) > 0.3:
                y = seg["top"] + STAR_HEIGHT
                n = len(stars)
                stars.append({"name": f"Star{n}", "tag": "Star", "position": r3([seg["line"], y, z]),
                              "scale": [0.42, 0.42, 0.42], "components": [
                                  {"type": "SphereCollider", "isTrigger": True, "radius": 0.6},
                                  {"type": "MeshRenderer", "mesh": {"shape": "sphere", "segments": 4},
                                   "material": STAR_MATERIAL[0]},
                                  {"type": "objectShake", "speed": 0.9, "moveDirection": "y",
                                   "moveTo": round(y + 0.22, 3), "delay": round(rng.uniform(0, 0.9), 3)},
                                  {"type": "objectShake", "speed": 1.4, "moveDirection": "y", "moveTo": 90,
                                   "delay": 0, "objectType": "rotate"}]})
            z += 2.4
    return stars


def box(name, position, size, material, tag=""):
    node = {"name": name, "position": r3(position), "scale": r3(size),
            "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "material": material}]}
    if tag:
        node["tag"] = tag
    return node


def finish_nodes(seg, look):
    z = seg["z0"] + 4.0
    gate = {"name": "FinishGate", "position": r3([seg["x"], seg["top"] + 1.6, z]),
            "scale": r3([seg["width"] * 0.55, seg["width"] * 0.55, 1.0]),
            "components": [{"type": "MeshRenderer", "mesh": {"shape": "torus", "segments": 32},
                            "material": f"g{look['surroundings']}_finish"},
                           {"type": "objectShake", "speed": 1.6, "moveDirection": "z", "moveTo": 12,
                            "delay": 0, "objectType": "rotate"}]}
    trigger = {"name": "Finish", "tag": "finish", "position": r3([seg["x"], seg["top"] + 1.4, z]),
               "components": [{"type": "BoxCollider", "isTrigger": True, "size": r3([seg["width"], 2.8, 1.2])}]}
    return [gate, trigger]


def level_node(galaxy, level):
    d = Difficulty(galaxy, level)
    look = CLASSIC_GALAXIES[galaxy]
    rng = random.Random(5000 + galaxy * 100 + level)
    for attempt in range(200):
        segments = make_segments(d, rng)
        walls = plan_line(d, segments, rng)
        problem = check_reach(d, segments)
        if problem is None and walls >= 1 + level // 3:
            break
    else:
        raise SystemExit(f"classic galaxy {galaxy} level {level}: {problem or 'too few walls'}")
    children, floors = [], []
    for i, seg in enumerate(segments):
        length = seg["z1"] - seg["z0"]
        centre = [seg["x"], seg["top"] - PLATFORM_THICKNESS / 2, seg["z0"] + length / 2]
        children.append(box(f"Floor{i}", centre, [seg["width"], PLATFORM_THICKNESS, length], look["floor"], tag="floor"))
        floors.append({"ref": f"Floor{i}"})
        children += floor_rims(i, seg, look["edge"])
        wall = seg["wall"]
        if wall:
            children.append(box(f"Wall{i}", [wall["x"], seg["top"] + WALL_HEIGHT / 2, wall["z"]],
                                [wall["width"], WALL_HEIGHT, wall["depth"]], WALL_MATERIALS[galaxy], tag="wall"))
        if seg.get("finish"):
            children += finish_nodes(seg, look)
    children += star_nodes(d, segments, random.Random(9000 + galaxy * 100 + level))
    return {"name": f"level{level}", "components": [{"type": "FloorBase", "floors": floors}, {"type": "FloorMove"}],
            "children": children}


# ---- the scene ----------------------------------------------------------------------------------

CONTROLLER = "scriptObject"


def ship_objects(ships):
    """One flying object per ship, all named "Player" and all switched off: the controller switches
    on the chosen one, which the camera and the forward motion then find by that name."""
    nodes = []
    for i, ship in enumerate(ships):
        model = lifted_ship(ship)  # standing on the ship's origin, it fills the ship's collider
        nodes.append({"name": "Player", "id": f"Ship{i}", "active": False, "position": [0, 0.02, 0], "components": [
            {"type": "RigidBody", "mass": 1, "freezeRotation": {"x": True, "y": True, "z": True}},
            {"type": "BoxCollider", **SHIP_BOX},
            {"type": "PlaneMove"},
            {"type": "Player", "explosion": "templates/effects/explosion.json", "auExplosion": {"ref": f"{CONTROLLER}/ExplosionSound"}},
            {"type": "StarCollector", "player": {"ref": f"Ship{i}"}},
            {"type": "ContactRelay", "receiver": {"ref": CONTROLLER}}], "children": [model]})
    return nodes


def slid_panel(name, title, colour, buttons, first, back):
    """A result panel waiting above the screen; the controller slides it down into place."""
    node = panel(name, title, colour, buttons, first=first, back=back)
    node["components"][0]["anchoredPosition"] = [0, 1920]
    return node


def play_button(name, label, y, operation, colour):
    return button(name, label, (0, y), style.BUTTON_SIZE, [call(CONTROLLER, "GamePlay", "PlayButtonClickSound"),
                                                             call(CONTROLLER, "GamePlay", operation)], color=colour)


def ui_canvas():
    pause_button = button("PauseButton", "", (0, 0), (150, 150), [call(CONTROLLER, "GamePlay", "PlayButtonClickSound"),
                                                                   call(CONTROLLER, "GamePlay", "ButtonClick_Pause")],
                          color="#ffffff30", sprite="circle", icon="pause")
    pause_button["components"][0] = rect((1, 1), (1, 1), (-120, -120), (150, 150))
    # In flight Escape (B) pauses; arrows and space stay the ship's.
    playtime = {"name": "Playtime", "layer": "UI", "components": [
        rect((0, 0), (1, 1)), focus_group(back="Canvas/Playtime/PauseButton", move=False)], "children": [pause_button]}
    slider = {"name": "Steering", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, -410), (620, 60)),
        {"type": "Image", "sprite": "pill", "color": "#2a3358"},
        {"type": "Slider", "minValue": 2, "maxValue": 10, "value": 5,
         "fillRect": {"ref": "Steering/Fill"}, "handleRect": {"ref": "Steering/Handle"}}],
        "children": [
            {"name": "Fill", "layer": "UI", "components": [rect((0, 0), (0.5, 1)),
                                                          {"type": "Image", "sprite": "pill", "color": style.CYAN,
                                                           "raycastTarget": False}]},
            {"name": "Handle", "layer": "UI", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (84, 84)),
                                                            {"type": "Image", "sprite": "circle", "color": "#ffffff"}]}]}
    slider_label = text("SteeringLabel", "Steering speed", (0.5, 0.5), (0, -320), (620, 70), font=style.FONT_SMALL,
                        bold=False)
    pause = panel("Pause", "Paused", style.TEXT, [
        play_button("Resume", "Resume", 290, "ButtonClick_PauseResume", style.PRIMARY),
        play_button("Restart", "Restart", 130, "ButtonClick_Restart", style.SECONDARY),
        play_button("Levels", "Levels", -30, "ButtonClick_Levels", style.ACCENT),
        play_button("Home", "Home", -190, "ButtonClick_Home", style.NEUTRAL),
    ], extra=[slider_label, slider], first="Resume", back="Resume")
    # A taller card than the style's, so the title, four buttons and the slider each keep clear.
    pause["children"][0]["components"][0]["sizeDelta"] = [style.CARD_SIZE[0], 1120]
    pause["children"][0]["children"][0]["components"][0]["anchoredPosition"] = [0, -120]
    cleared = slid_panel("LevelCleared", "Level Cleared!", style.SUCCESS, [
        play_button("Next", "Next Level", 120, "ButtonClick_NextLevel", style.SUCCESS),
        play_button("Replay", "Replay", -60, "ButtonClick_Restart", style.SECONDARY),
        play_button("Levels", "Levels", -240, "ButtonClick_Levels", style.ACCENT),
    ], first="Next", back="Levels")
    galaxy = slid_panel("GalaxyCleared", "Galaxy Cleared!", style.GOLD, [
        play_button("Levels", "Levels", 120, "ButtonClick_Levels", style.PRIMARY),
        play_button("Replay", "Replay", -60, "ButtonClick_Restart", style.SECONDARY),
        play_button("Home", "Home", -240, "ButtonClick_Home", style.NEUTRAL),
    ], first="Levels", back="Levels")
    failed = slid_panel("LevelFailed", "Level Failed", style.DANGER, [
        play_button("Retry", "Retry", 120, "ButtonClick_Restart", style.DANGER),
        play_button("Levels", "Levels", -60, "ButtonClick_Levels", style.ACCENT),
        play_button("Home", "Home", -240, "ButtonClick_Home", style.NEUTRAL),
    ], first="Retry", back="Levels")
    loading = panel("Loading", "Loading...", style.CYAN, [])
    return canvas([playtime, pause, cleared, galaxy, failed, loading])


def background(g):
    look = CLASSIC_GALAXIES[g]
    return {"name": f"Background{g}", "active": False,
            "components": [sky_lighting(look["sky"], look["ambient"], look["fog"], rotation=72 * g)],
            "children": [{"name": "Surroundings", "template": f"templates/galaxies/g{look['surroundings']}_surroundings.json"}]}


def sound(name, clip, volume=1.0):
    return {"name": name, "components": [{"type": "AudioSource", "clip": clip, "volume": volume}]}


def play_scene(ships):
    controller = {"name": CONTROLLER, "components": [
        {"type": "GamePlay", "Ships": [{"ref": f"Ship{i}"} for i in range(len(ships))],
         "galaxy": [{"ref": f"Galaxy{g}"} for g in range(GALAXIES)], "jump": JUMP_SPEED, "moveSpeed": SIDE_SPEED,
         "sensitivitySlider": {"ref": "Canvas/Pause/Card/Steering"},
         "clrmaterial": FLOOR_MATERIALS,
         "bg": [{"ref": f"Background{g}"} for g in range(GALAXIES)],
         "popPlaytime": {"ref": "Canvas/Playtime"}, "popPause": {"ref": "Canvas/Pause"},
         "popLc": {"ref": "Canvas/LevelCleared"}, "popLf": {"ref": "Canvas/LevelFailed"},
         "popGc": {"ref": "Canvas/GalaxyCleared"}, "popLoading": {"ref": "Canvas/Loading"},
         "auLevelComp": {"ref": f"{CONTROLLER}/LevelCompleteSound"}, "auClick": {"ref": f"{CONTROLLER}/ClickSound"},
         "auJump": {"ref": f"{CONTROLLER}/JumpSound"}, "aulevelfailed": {"ref": f"{CONTROLLER}/LevelFailedSound"}},
        {"type": "WallCrashEnd", "gamePlay": {"ref": CONTROLLER}}],
        "children": [sound("LevelCompleteSound", "levelComplete"), sound("ClickSound", "click", 0.5), sound("JumpSound", "jump", 0.8),
                     sound("LevelFailedSound", "levelFailed"), sound("ExplosionSound", "explosion")]}
    galaxies = [{"name": f"Galaxy{g}", "children": [
        {"name": f"level{l}", "template": f"levels/classic/g{g}_l{l}.json", "active": False} for l in range(LEVELS)]}
        for g in range(GALAXIES)]
    objects = [
        {"template": "templates/audio/MusicManager.json"},
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "color": "#fff4e8", "intensity": 1.1}]},
        # The rig flies level along the track at the ship's speed; the camera on it looks down.
        {"name": "CameraRig", "components": [{"type": "CamaraFollow"}], "children": [
            {"name": "MainCamera", "position": [0, 3.4, -6.8], "rotation": [16, 0, 0], "components": [
                {"type": "Camera", "fieldOfView": 62, "nearClip": 0.1, "farClip": 400}]}]},
        controller,
    ] + ship_objects(ships) + [background(g) for g in range(GALAXIES)] + galaxies + [ui_canvas()]
    return {"objects": objects}


def add_materials(out):
    path = os.path.join(ROOT, "assets", "materials.json")
    with open(path) as f:
        materials = json.load(f)
    for name, material in (STAR_MATERIAL, GOLD_WALL):
        materials[name] = material
    out.write_text(path, dumps(materials))


def main():
    out = Output.from_args()
    with open(os.path.join(ROOT, "assets", "ships.json")) as f:
        ships = json.load(f)["ships"]
    broken = floor_problems(ships)
    if broken:
        raise SystemExit("classic floors break the palette rule:\n" + "\n".join(
            f"  {g}: {a} vs {b}, {vision}: {m} {value:.1f} < {least}" for g, a, b, vision, m, value, least in broken))
    add_materials(out)
    for g in range(GALAXIES):
        for l in range(LEVELS):
            out.write(f"{LEVEL_DIR}/g{g}_l{l}.json", level_node(g, l))
    out.write("assets/scenes/classic/Gameplay.json", play_scene(ships))
    return out.finish("run tools/classic/generate_classic_levels.py")


if __name__ == "__main__":
    sys.exit(main())
