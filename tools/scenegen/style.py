"""The game's one UI style: palette, font sizes and shapes shared by every menu and panel.

Neon on deep space; screens laid out for a phone held upright (1080 x 1920 reference). A label is
at least 4 % of the screen height in reading size, buttons at least 9 % of the width, and colour is
never the only sign of a state (locks and hazards also get an icon or shape).
"""

REFERENCE_RESOLUTION = (1080, 1920)

# Palette.
TEXT = "#ffffff"
TEXT_DIM = "#b8c0e8"
PRIMARY = "#3b5bff"      # the screen's main action
SECONDARY = "#2aa8a8"
ACCENT = "#7a4cff"
NEUTRAL = "#5a6280"
SUCCESS = "#2acb6a"
DANGER = "#ff4a6a"
GOLD = "#ffe14d"
SILVER = "#d8e0f0"
BRONZE = "#e09a5a"
CYAN = "#4df0ff"
CRYSTAL = "#ff8af0"      # the crystals to pick up, on the track and in every count of them
CARD = "#101632e6"       # panel cards over the game
CARD_OPAQUE = "#101632"  # a card over other cards (settings over the pause panel)
SWITCH_OFF = "#2a3358"   # a switch that is off (on: SUCCESS); its word says which, too
BACKDROP = "#00000099"   # dims what is behind a dialog
SCREEN = "#070a1c"       # full-screen menu backgrounds

# Font sizes in reference pixels (1920 high).
FONT_HUGE = 132
FONT_TITLE = 84
FONT_BUTTON = 52
FONT_BODY = 64
FONT_SMALL = 40

# Shapes.
CARD_SIZE = (860, 1000)
BUTTON_SIZE = (560, 140)
