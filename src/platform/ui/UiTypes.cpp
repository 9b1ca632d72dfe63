// Registry entries of the user-interface types.
#include "platform/ui/UiTypes.h"

#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/UiRect.h"

namespace platform {

void RegisterUiTypes() {
  Registry& r = Registry::Get();
  r.AddRecord<MethodBinding>("MethodBinding")
      .Field("target", &MethodBinding::target)
      .Field("component", &MethodBinding::component)
      .Field("method", &MethodBinding::method)
      .Field("floatValue", &MethodBinding::floatValue)
      .Field("boolValue", &MethodBinding::boolValue);

  r.AddComponent<UiRect>("UiRect")
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta);

  r.AddComponent<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder);

  r.AddComponent<Panel>("Panel")
      .Field<Color>("color", &Panel::color)
      .Field<bool>("raycastTarget", &Panel::raycastTarget);

  r.AddComponent<UiImage>("Image")
      .Field("sprite", &UiImage::sprite)
      .Field<Color>("color", &UiImage::color)
      .Field<bool>("raycastTarget", &UiImage::raycastTarget)
      .Field("preserveAspect", &UiImage::preserveAspect)
      .Field("borderScale", &UiImage::borderScale)
      .Field("fillAmount", &UiImage::fillAmount);

  r.AddComponent<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field<Color>("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("wrap", &Text::wrap)
      .Field<bool>("raycastTarget", &Text::raycastTarget);

  auto button = r.AddComponent<Button>("Button");
  AddSelectableFields<Button>(button);
  button.Field("onClick", &Button::onClickBindings).Method("Click", &Button::Click);

  auto slider = r.AddComponent<Slider>("Slider");
  AddSelectableFields<Slider>(slider);
  slider.Field("value", &Slider::value_)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChangedBindings)
      .Method("SetValue", &Slider::SetValue);

  InputUiHooks hooks;
  hooks.locateWidget = [](World& world, const std::string& name) { return ui::LocateWidget(world, name); };
  hooks.routePointers = [](World& world, Input& input) { ui::RoutePointers(world, input); };
  Input::SetUiHooks(std::move(hooks));
}

}  // namespace platform
