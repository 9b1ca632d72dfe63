"""What every generator of ours uses to write scene, template and level files.

- `Output` writes files (or, with --check, compares them with what is committed) and checks each
  node it writes against the engine's own description of its types (`quorvel --describe-types`),
  so a misspelt component, field or bound operation fails here, before a scene ever loads.
- The UI helpers (rect, text, button, panel, call) build widgets in the game's one style, whose
  palette, sizes and shapes live in `style.py`.

A generator:

    out = Output.from_args()          # --check, --binary PATH
    out.write("assets/scenes/Menu.json", {"objects": [...]})
    sys.exit(out.finish("run tools/menus/generate_menu_scene.py"))
"""

import json
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

sys.path.insert(0, os.path.dirname(__file__))
import style  # noqa: E402  (the palette and sizes every screen shares)
from strings import keyed  # noqa: E402  (texts the player reads, in the player's language)


# ---- the engine's types ---------------------------------------------------------------------

def find_binary(explicit=None):
    for candidate in (explicit, os.environ.get("QUORVEL_BINARY"), os.path.join(ROOT, "build", "quorvel")):
        if candidate and os.path.exists(candidate):
            return candidate
    return None


_SCHEMAS = {}


def load_schema(binary):
    """The engine's description of every type, or None when no binary is built yet."""
    if binary not in _SCHEMAS:
        out = subprocess.run([binary, "--describe-types"], capture_output=True, text=True, check=True)
        _SCHEMAS[binary] = json.loads(out.stdout)
    return _SCHEMAS[binary]


class SchemaError(Exception):
    pass


# Object keys the loader reads itself, around the components.
OBJECT_KEYS = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
               "template", "overrides", "deferred"}
# What a deferred node (built from its template on first activation) may hold besides its template.
DEFERRED_KEYS = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale", "template", "deferred"}


class Checker:
    def __init__(self, schema):
        self.schema = schema

    def check_file(self, path, node):
        where = os.path.relpath(path, ROOT)
        if "objects" in node:
            for obj in node["objects"]:
                self.check_object(where, obj)
        else:
            self.check_object(where, node)

    def check_object(self, where, obj):
        name = obj.get("name", obj.get("template", "?"))
        here = f"{where}: object '{name}'"
        for key in obj:
            if key not in OBJECT_KEYS:
                raise SchemaError(f"{here}: unknown object key '{key}'")
        if obj.get("deferred"):
            extra = sorted(set(obj) - DEFERRED_KEYS)
            if "template" not in obj or extra:
                raise SchemaError(f"{here}: a deferred object names its template and holds only its own keys "
                                  f"(not {', '.join(extra) or 'without a template'})")
        for comp in obj.get("components", []):
            self.check_component(here, comp)
        for child in obj.get("children", []):
            self.check_object(where, child)

    def check_component(self, here, comp):
        kind = comp.get("type")
        info = self.schema["components"].get(kind)
        if info is None:
            raise SchemaError(f"{here}: unknown component type '{kind}'")
        for field, value in comp.items():
            if field in ("type", "enabled"):
                continue
            if field not in info["fields"]:
                raise SchemaError(f"{here}: field '{field}': unknown field of {kind}")
            self.check_value(f"{here}: field '{field}'", info["fields"][field]["kind"], value)

    def check_value(self, here, kind, value):
        if value is None:
            return
        if isinstance(kind, dict) and "list" in kind:
            if not isinstance(value, list):
                raise SchemaError(f"{here}: expected a list")
            for i, v in enumerate(value):
                self.check_value(f"{here}[{i}]", kind["list"], v)
        elif isinstance(kind, dict) and "record" in kind:
            record = self.schema["records"].get(kind["record"])
            if record is None or not isinstance(value, dict):
                raise SchemaError(f"{here}: expected an object with the fields of {kind['record']}")
            for field, v in value.items():
                if field not in record["fields"]:
                    raise SchemaError(f"{here}.{field}: unknown field of {kind['record']}")
                self.check_value(f"{here}.{field}", record["fields"][field]["kind"], v)
            if kind["record"] == "MethodBinding":
                self.check_binding(here, value)
        elif kind == "bool" and not isinstance(value, bool):
            raise SchemaError(f"{here}: expected true or false")
        elif kind in ("int",) and (isinstance(value, bool) or not isinstance(value, int)):
            raise SchemaError(f"{here}: expected an integer")
        elif kind == "float" and (isinstance(value, bool) or not isinstance(value, (int, float))):
            raise SchemaError(f"{here}: expected a number")
        elif kind == "string" and not isinstance(value, str):
            raise SchemaError(f"{here}: expected a string")

    def check_binding(self, here, binding):
        component, method = binding.get("component", ""), binding.get("method", "")
        if component == "SceneObject":
            if method != "SetActive":
                raise SchemaError(f"{here}: a SceneObject's only operation is SetActive")
            return
        info = self.schema["components"].get(component)
        if info is None:
            raise SchemaError(f"{here}: binding names unknown component '{component}'")
        if method not in info["operations"]:
            raise SchemaError(f"{here}: {component} has no operation named '{method}'")


# ---- writing --------------------------------------------------------------------------------

def dumps(node):
    return json.dumps(node, indent=1) + "\n"


class Output:
    """Writes generated files, or with `check` only compares them with the committed ones."""

    def __init__(self, check=False, binary=None):
        self.check = check
        self.stale = []
        binary = find_binary(binary)
        self.checker = Checker(load_schema(binary)) if binary else None
        if self.checker is None:
            print("scenefile: no quorvel binary built; files are written without the type check", file=sys.stderr)

    @classmethod
    def from_args(cls, argv=None):
        argv = sys.argv[1:] if argv is None else argv
        binary = None
        if "--binary" in argv:
            binary = argv[argv.index("--binary") + 1]
        return cls(check="--check" in argv, binary=binary)

    def write(self, path, node, checked=True):
        """Writes `node` as JSON to `path` (absolute, or relative to the repository)."""
        path = path if os.path.isabs(path) else os.path.join(ROOT, path)
        if checked and self.checker:
            self.checker.check_file(path, node)
        self.write_text(path, dumps(node))

    def write_text(self, path, text):
        path = path if os.path.isabs(path) else os.path.join(ROOT, path)
        if self.check:
            try:
                with open(path) as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                self.stale.append(os.path.relpath(path, ROOT))
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)

    def finish(self, how_to_regenerate):
        """Exit status for the generator: 1 when --check found a file out of date."""
        if self.check:
            if self.stale:
                print(f"out of date with the generator ({how_to_regenerate}):", ", ".join(self.stale))
                return 1
            print("every file matches the generator")
        return 0


# ---- UI helpers -----------------------------------------------------------------------------

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def full_bleed():
    """A rectangle over the whole window, past the design frame the canvas fits in it: for
    backdrops and touch catchers (the screen's widgets stay inside the frame)."""
    return rect((0, 0), (1, 1)) | {"bleed": True}


def text(name, value, anchor, pos, size, font=style.FONT_BODY, color=style.TEXT, bold=True):
    return {"name": name, "layer": "UI", "components": [
        rect(anchor, anchor, pos, size),
        keyed({"type": "Text", "text": value, "fontSize": font, "color": color, "bold": bold})]}


def call(target, component, method, **values):
    """A binding: call `method` of `component` on the object `target` (an id or path)."""
    binding = {"target": {"ref": target}, "component": component, "method": method}
    binding.update(values)
    return binding


def button(name, label, pos, size, bindings, color=style.PRIMARY, sprite="pill", font=style.FONT_BUTTON, icon=None):
    children = []
    if label:
        children.append({"name": "Label", "layer": "UI", "components": [
            rect((0, 0), (1, 1)), keyed({"type": "Text", "text": label, "fontSize": font, "bold": True})]})
    if icon:
        children.append({"name": "Icon", "layer": "UI", "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (size[1] * 0.5, size[1] * 0.5)),
            {"type": "Image", "sprite": icon, "raycastTarget": False}]})
    return {"name": name, "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), pos, size),
        {"type": "Image", "sprite": sprite, "color": color},
        {"type": "Button", "onClick": bindings}], "children": children}


def focus_group(first=(), back=None, move=True):
    """Where keys and a gamepad land on a screen or panel: `first` the paths tried in turn for the
    focus it opens with (the screen's main action), `back` the button Escape or B presses; with
    `move` False only the back key is taken, and arrows and Enter stay the game's."""
    group = {"type": "FocusGroup", "firstFocus": [{"ref": path} for path in first]}
    if back:
        group["backButton"] = {"ref": back}
    if not move:
        group["moveFocus"] = False
    return group


def panel(name, title, title_color, buttons, active=False, extra=None, first=None, back=None, path=None):
    """A dialog: a dimmed backdrop over the screen with a card holding a title and buttons.
    `first` and `back` name card buttons for keys and gamepad (see focus_group); `path` is where
    the panel sits, under the screen's canvas unless told."""
    card = {"name": "Card", "layer": "UI", "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0), style.CARD_SIZE),
        {"type": "Image", "sprite": "roundedRect", "color": style.CARD}],
        "children": [text("Title", title, (0.5, 1), (0, -140), (800, 140), font=style.FONT_TITLE, color=title_color)]
        + buttons + (extra or [])}
    node = {"name": name, "layer": "UI", "active": active, "components": [
        full_bleed(), {"type": "Panel", "color": style.BACKDROP}], "children": [card]}
    if first or back:
        here = f"{path or 'Canvas/' + name}/Card"
        node["components"].append(focus_group([f"{here}/{first}"] if first else [],
                                              back=f"{here}/{back}" if back else None))
    return node


def button_clicks(clip="click"):
    """The object that makes every button of its scene click once when pressed."""
    return {"name": "ButtonClicks", "components": [{"type": "ButtonClickSounds", "clickSound": clip}]}


def canvas(children, name="Canvas"):
    """The screen's UI root, laid out for a phone held upright: the design frame is fitted whole
    inside any window, from 9:21 to 21:9, over a background that reaches the window's edges."""
    return {"name": name, "layer": "UI", "components": [
        {"type": "Canvas", "referenceResolution": list(style.REFERENCE_RESOLUTION), "fit": True}], "children": children}
