"""The settings panel, the same on the main menu and over the pause panel: a full-screen dialog
whose rows each name a choice and show its state in words on the button that changes it."""

import style
from scenefile import button, call, focus_group, full_bleed, rect, text

PANEL = "Canvas/SettingsPanel"
CARD_SIZE = (1000, 1560)
# The card's columns, from its centre: names from LEFT, switches up to RIGHT.
LEFT, RIGHT = -460, 450
SWITCH_WIDTH = 390
LANGUAGE_WIDTH = 580  # "Português (Brasil)" on one line


def _row(name, label_text, y, operation, width=SWITCH_WIDTH):
    """A choice's name on the left and, on the right, the button that changes it (showing the
    choice's state in the settings panel's on and off colours)."""
    label_width = RIGHT - width - 30 - LEFT
    label = text(name + "Label", label_text, (0.5, 0.5), (LEFT + label_width / 2, y), (label_width, 110),
                 font=style.FONT_SMALL + 4, bold=False)
    label["components"][1]["alignment"] = "Left"
    switch = button(name, "On", (RIGHT - width / 2, y), (width, 120), [call("SettingsPanel", "SettingsPanel", operation)],
                    color=style.SECONDARY, font=style.FONT_SMALL + 4)
    return [label, switch]


def settings_objects():
    """The panel (for the canvas) and the object that runs it (for the scene's roots)."""
    slider = {"name": "TiltSensitivity", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 150), (700, 60)),
        {"type": "Image", "sprite": "pill", "color": "#2a3358"},
        {"type": "Slider", "minValue": 0.2, "maxValue": 3.0, "value": 1.0,
         "fillRect": {"ref": f"{PANEL}/Card/TiltSensitivity/Fill"},
         "handleRect": {"ref": f"{PANEL}/Card/TiltSensitivity/Handle"},
         "onValueChanged": [call("SettingsPanel", "SettingsPanel", "UpdateSensitivity")]}],
        "children": [
            {"name": "Fill", "layer": "UI", "components": [
                rect((0, 0), (0.5, 1)), {"type": "Image", "sprite": "pill", "color": style.CYAN, "raycastTarget": False}]},
            {"name": "Handle", "layer": "UI", "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 0), (84, 84)), {"type": "Image", "sprite": "circle", "color": style.TEXT}]},
        ]}
    hint = text("CalibrationHint", "Hold your phone as you play, then switch this on", (0.5, 0.5), (0, -110), (860, 90),
                font=style.FONT_SMALL - 6, color=style.TEXT_DIM, bold=False)
    rows = (_row("Music", "Music", 510, "ToggleMusic") + _row("Effects", "Sound effects", 370, "ToggleEffects")
            + [text("SensitivityLabel", "Tilt sensitivity", (0.5, 0.5), (0, 240), (800, 80), font=style.FONT_SMALL + 4,
                    bold=False), slider]
            + _row("Calibration", "Tilt calibration", 10, "ToggleCalibration") + [hint]
            + _row("Graphics", "Smooth edges", -230, "ToggleGraphics")
            + _row("Resolution", "3D resolution", -370, "NextResolution")
            + _row("Language", "Language", -510, "NextLanguage", width=LANGUAGE_WIDTH))
    for choice in (rows[-3], rows[-1]):  # a choice among several, not a switch
        choice["components"][1]["color"] = style.NEUTRAL
    done = button("Done", "Done", (0, -665), style.BUTTON_SIZE, [call("SettingsPanel", "SettingsPanel", "Close")],
                  color=style.PRIMARY)
    card = {"name": "Card", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0), CARD_SIZE),
        {"type": "Image", "sprite": "roundedRect", "color": style.CARD_OPAQUE}],
        "children": [text("Title", "Settings", (0.5, 1), (0, -110), (800, 130), font=style.FONT_TITLE, color=style.CYAN)]
        + rows + [done]}
    panel = {"name": "SettingsPanel", "layer": "UI", "active": False, "components": [
        full_bleed(), {"type": "Panel", "color": "#000000cc", "raycastTarget": True},
        focus_group([f"{PANEL}/Card/Done"], back=f"{PANEL}/Card/Done")], "children": [card]}
    value = lambda row: {"ref": f"{PANEL}/Card/{row}/Label"}  # noqa: E731
    runner = {"name": "SettingsPanel", "components": [
        {"type": "SettingsPanel", "panel": {"ref": PANEL}, "sensitivitySlider": {"ref": f"{PANEL}/Card/TiltSensitivity"},
         "musicValue": value("Music"), "effectsValue": value("Effects"), "calibrationValue": value("Calibration"),
         "graphicsValue": value("Graphics"), "resolutionValue": value("Resolution"), "languageValue": value("Language"), "buttonClick": "click",
         "onColor": style.SUCCESS, "offColor": style.SWITCH_OFF, "onTextColor": style.TEXT,
         "offTextColor": style.TEXT_DIM}]}
    return panel, runner


def open_button(name, pos, size, color=style.NEUTRAL, font=style.FONT_BUTTON):
    """A button that opens the panel."""
    return button(name, "Settings", pos, size, [call("SettingsPanel", "SettingsPanel", "Open")], color=color, font=font)
