// DemoPanel: the demo scene's immediate-mode panel. Each GUI pass it draws a
// box with the frame number and the particle count, a button that switches
// the sparks' emission, a slider for the sun's intensity and a text field.
//
// Scene fields: "sun" (a Light), "sparks" (a ParticleSystem), "area" (the
// panel's rectangle in screen pixels at 1280x720, scaled with the screen;
// default [24, 24, 300, 200]).
#include <cstdio>
#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/math/rect.h"
#include "engine/demo/demo.h"
#include "engine/render/light.h"
#include "engine/render/particles.h"
#include "engine/ui/gui.h"

namespace glb {
namespace {

class DemoPanel : public Behaviour {
public:
    Ref<Light> sun;
    Ref<ParticleSystem> sparks;
    Vec4 area{24, 24, 300, 200};
    std::string note = "type here";

    void onGui() override {
        const float k = static_cast<float>(Screen::height()) / Screen::referenceHeight();
        const Rect r{area.x * k, area.y * k, area.z * k, area.w * k};
        const int font = static_cast<int>(16 * k + 0.5f);
        Gui::box(r, "Immediate-mode panel", {font, Color::white()});
        Gui::beginArea({r.x + 10 * k, r.y + 30 * k, r.width - 20 * k, r.height - 40 * k});
        Gui::beginVertical();
        char line[96];
        std::snprintf(line, sizeof line, "frame %lld, %d sparks", static_cast<long long>(Time::frameCount()),
                      sparks ? sparks->particleCount() : 0);
        Gui::label(line, {font, Color::yellow()});
        const bool emitting = sparks && sparks->emission;
        if (Gui::button(emitting ? "Sparks: on" : "Sparks: off", {font}) && sparks) sparks->toggleEmission();
        if (sun) {
            std::snprintf(line, sizeof line, "sun %.2f", static_cast<double>(sun->intensity));
            Gui::label(line, {font});
            sun->intensity = Gui::horizontalSlider(sun->intensity, 0, 2);
        }
        note = Gui::textField(note, 24, {font});
        Gui::endVertical();
        Gui::endArea();
    }

    static void describe(Schema<DemoPanel>& s) {
        s.field("sun", &DemoPanel::sun).field("sparks", &DemoPanel::sparks).field("area", &DemoPanel::area);
    }
};

}  // namespace

void registerDemoTypes() {
    Registry& r = Registry::global();
    if (!r.find("DemoPanel")) r.add<DemoPanel>("DemoPanel");
}

}  // namespace glb
