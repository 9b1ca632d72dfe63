// Building common widgets in code, with the same parts a scene file would give them: a
// button is a rounded Image plus a Button with a Text label child; a slider is a track with a
// fill and a round handle. Positions and sizes are in canvas units from the anchor point.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace platform {

class World;
class Transform;
class Canvas;
class UiRect;
class Button;
class Slider;
class Text;

namespace ui {

Canvas* MakeCanvas(World& world, const std::string& name, int sortOrder = 0);
UiRect* MakeRect(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size,
                 Vec2 anchor = {0.5f, 0.5f});
Button* MakeButton(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size,
                   const std::string& label = "");
Slider* MakeSlider(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size);
Text* MakeText(World& world, const std::string& name, Transform* parent, Vec2 position, Vec2 size,
               const std::string& text, float fontSize = 48);

}  // namespace ui
}  // namespace platform
