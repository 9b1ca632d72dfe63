// Where touches go: the topmost element under a point, across canvases by sort order, and
// the widget it belongs to (the nearest selectable at or above it). Runs at the end of each
// input step, once the frame's touches are known.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/render/Draw2D.h"

namespace platform {

class World;
class Input;
class Canvas;
class UiElement;
class Selectable;

namespace ui {

// Active canvases, bottom first.
std::vector<Canvas*> CanvasesInDrawOrder(World& world);
// The same into `out` (emptied first), for callers that ask every frame.
void CanvasesInDrawOrder(World& world, std::vector<Canvas*>& out);
// The element drawn topmost at this window point that catches touches, or nullptr.
UiElement* ElementAt(World& world, Vec2 point);
// The widget a touch landing on `element` belongs to, or nullptr (the touch is absorbed).
Selectable* OwnerOf(UiElement* element);
// Whether a touch at this point lands on the user interface (so the game can ignore it).
bool IsOverUi(World& world, Vec2 point);
// Hands this frame's touches (and the mouse's hover) to the widgets.
void RoutePointers(World& world, Input& input);
// The screen rectangle of the active object with this name or path that has a UiRect.
std::optional<Rect> LocateWidget(World& world, const std::string& nameOrPath);

}  // namespace ui
}  // namespace platform
