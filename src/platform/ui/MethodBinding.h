// A call written in a scene file: which object, which of its components (by registered type
// name) and which of that type's registered operations to call when a widget fires.
//
//   "onClick": [{"target": {"ref": "menu"}, "component": "MainMenu", "method": "Play"},
//               {"target": {"ref": "SettingsPanel"}, "component": "SceneObject",
//                "method": "SetActive", "boolValue": true}]
//
// An operation without an argument is called as it is; one taking a number gets the widget's
// value (a slider's) or floatValue; one taking true/false gets boolValue; one taking a whole
// number (an index, such as a level button's) gets intValue. The component
// "SceneObject" stands for the object itself, whose one operation is SetActive.
//
// A binding read from a file is checked as the file loads, once its references are fixed up: a
// missing target, an unknown component, a target without that component or an unknown operation
// is a SceneError naming the file, the object and the binding's field.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace platform {

class LoadContext;

struct MethodBinding {
  Handle<SceneObject> target;
  std::string component;
  std::string method;
  float floatValue = 0;
  bool boolValue = false;
  int intValue = 0;

  static void Describe(TypeBuilder<MethodBinding>& t);
  static void CheckLoaded(const MethodBinding& binding, LoadContext& ctx);
};

// Calls the binding; `value`, when given, is the widget's own value for operations taking a
// number. Logs an error naming `from` and returns false when something has gone since the load
// (the target destroyed, its component removed).
bool CallBinding(const MethodBinding& binding, const std::string& from, const float* value = nullptr);
// Calls each binding of a widget's list in order. The list is copied first: a binding may change
// the widget, or the list, while the calls go on.
void CallBindings(const std::vector<MethodBinding>& bindings, const std::string& from, const float* value = nullptr);

}  // namespace platform
