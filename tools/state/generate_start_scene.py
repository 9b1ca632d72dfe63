#!/usr/bin/env python3
"""Writes the start scene "Start" (the splash clip, then the first-run routing) and the templates
of the managers that live across scene loads: music, sound effects and ads. Every scene that needs
them places these templates; the first copy made is kept, later ones step aside."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "scenegen"))
from scenefile import Output  # noqa: E402

MUSIC = "templates/audio/MusicManager.json"
SFX = "templates/audio/SFXManager.json"
ADS = "templates/monetisation/AdsManager.json"


def music_manager():
    return {"name": "MusicManager", "components": [
        {"type": "MusicManager", "bgMusicSource": {"ref": "BgMusic"}, "buttonClickSource": {"ref": "ButtonSound"}}],
        "children": [
            {"name": "BgMusic", "components": [{"type": "AudioSource", "clip": "music", "loop": True, "volume": 0.6}]},
            {"name": "ButtonSound", "components": [{"type": "AudioSource", "clip": "click"}]}]}


def sfx_manager():
    return {"name": "SFXManager", "components": [{"type": "AudioSource"}, {"type": "SFXManager"}]}


def ads_manager():
    return {"name": "AdsManager", "components": [{"type": "AdsManager"}]}


def start_scene():
    return {"objects": [
        {"template": MUSIC},
        {"template": SFX},
        {"template": ADS},
        {"name": "Analytics", "components": [{"type": "AnalyticsManager"}]},
        {"name": "Splash", "components": [
            {"type": "VideoPlayer", "clip": "video/splash.mp4", "playOnStart": True},
            {"type": "SplashScreen", "VPSplash": {"ref": "Splash"}}]},
    ]}


def main():
    out = Output.from_args()
    out.write(os.path.join("assets", MUSIC), music_manager())
    out.write(os.path.join("assets", SFX), sfx_manager())
    out.write(os.path.join("assets", ADS), ads_manager())
    out.write("assets/scenes/Start.json", start_scene())
    return out.finish("run tools/state/generate_start_scene.py")


if __name__ == "__main__":
    sys.exit(main())
