"""The player's texts: which key of the English strings table (assets/strings/en.json) a text
written into a scene has, so the game can show it in the player's language."""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

with open(os.path.join(ROOT, "assets", "strings", "en.json"), encoding="utf-8") as f:
    ENGLISH = json.load(f)
_KEYS = {}
for _key, _text in ENGLISH.items():
    _KEYS.setdefault(_text, _key)


def key_for(text):
    """The table's key for this English text, or None for a text kept as it is (names, numbers)."""
    return _KEYS.get(text)


def keyed(component):
    """A Text component with its table key added when its text has one."""
    key = key_for(component.get("text", ""))
    if key:
        component["textKey"] = key
    return component
