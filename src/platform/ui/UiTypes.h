// Registers the user-interface components and records for scene files, and connects the
// input layer to the widgets (script clicks by name, touch routing).
//
//   {"name": "PlayButton", "components": [
//      {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 300],
//       "sizeDelta": [600, 160]},
//      {"type": "Image", "sprite": "roundedRect", "color": "#2f80edff"},
//      {"type": "Button", "onClick": [{"target": {"ref": "menu"}, "component": "MainMenu", "method": "Play"}]}],
//    "children": [{"name": "Label", "components": [
//      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//      {"type": "Text", "text": "PLAY", "fontSize": 64, "bold": true}]}]}
#pragma once

namespace platform {

void RegisterUiTypes();

}  // namespace platform
