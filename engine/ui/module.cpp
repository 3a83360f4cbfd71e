/*
 * Adds the UI component types to the global registry under their names and builds the UI subsystem
 * from the app's configuration.
 */
#include "engine/ui/module.h"

#include "engine/core/registry.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets.h"

namespace glb {

void registerUiTypes() {
    Registry& r = Registry::global();
    // UiRect stands for the whole set: once it is found, a repeated call returns before adding a
    // type twice.
    if (r.find("UiRect")) return;  // already registered
    r.add<Canvas>("Canvas");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<UiRect>("UiRect");
    r.add<SafeArea>("SafeArea");
    r.add<Graphic>("Graphic");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Selectable>("Selectable");
    r.add<Button>("Button");
    r.add<Toggle>("Toggle");
    r.add<Slider>("Slider");
    r.add<Scrollbar>("Scrollbar");
    r.add<InputField>("InputField");
    r.add<EventTrigger>("EventTrigger");
}

std::unique_ptr<Subsystem> makeUiSystem(const AppConfig& config) { return std::make_unique<UiSystem>(config); }

}  // namespace glb
