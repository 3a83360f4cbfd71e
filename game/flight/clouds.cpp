/*
 * Lets the player pick one of several particle cloud sets and adjust their density and darkness.
 * The panel writes the sliders into static values; each set compares them with its own last
 * applied copies every frame and updates its emission rate or tint on a difference. Selection
 * travels through the shared labels: a button relabels them all, and the sets no longer marked
 * hide themselves.
 */
#include "game/flight/clouds.h"

#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/ui/gui.h"

namespace glb {

namespace {
constexpr float kButtonStep = 30, kButtonY = 30, kButtonSize = 20;

std::string digit(int k) { return std::to_string(k); }
std::string shortest(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

// -- transparency ------------------------------------------------------------

void CloudControls::onGui() {
    Gui::label(Rect{300, 25, 200, 20}, "Clouds Density:");
    density = Gui::horizontalSlider(Rect{300, 45, 130, 20}, density, 0.5f, 1.5f);
    Gui::label(Rect{600, 25, 200, 20}, "Clouds Darkness:");
    darkness = Gui::horizontalSlider(Rect{600, 45, 130, 20}, darkness, 0.f, 0.4f);
    Gui::label(Rect{760, 25, 200, 80},
               "It takes time to reduce cloudes density (old particle have to die). Due to the particle based "
               "system, total number of unique clouds is unlimited");
}

void CloudControls::describe(Schema<CloudControls>&) {}

// -- visibility --------------------------------------------------------------

void CloudSet::select(int k) {
    // After select(3) the labels read 1, 2, x, 4, 5, 6.
    for (int i = 1; i <= 6; ++i) labels[static_cast<std::size_t>(i - 1)] = i == k ? "x" : digit(i);
}

void CloudSet::resetShared() {
    labels = {"1", "2", "3", "4", "x", "6"};
    rate = 0.f;
    CloudControls::density = 1.f;
    CloudControls::darkness = 0.f;
}

// "cloud3" gives 3, while "cloud7" and "cloud12" give 0, which keeps the set out of selection and
// drawing its button. A nonzero result is always a valid label index plus one.
int CloudSet::setNumber() const {
    const std::string& name = object().name();
    if (name.size() != 6 || name.compare(0, 5, "cloud") != 0) return 0;
    const char d = name[5];
    return d >= '1' && d <= '6' ? d - '0' : 0;
}

void CloudSet::onStart() {
    if (ParticleSystem* ps = object().getComponent<ParticleSystem>()) rate = ps->rateOverTime;
}

void CloudSet::onFrame() {
    ParticleSystem* ps = object().getComponent<ParticleSystem>();
    ParticleRenderer* renderer = object().getComponent<ParticleRenderer>();
    // tr is a plain copy, so exact comparison works. The rate is taken from the base, not the
    // current value, so slider moves do not compound: a base of 40 at 1.25 gives 50.
    if (tr != CloudControls::density) {
        tr = CloudControls::density;
        if (ps) ps->rateOverTime = rate * tr;
        logInfo(shortest(tr));
    }
    if (drk != CloudControls::darkness) {
        drk = CloudControls::darkness;
        if (renderer) {
            Material& m = renderer->material();
            // A darkness of 0.4 gives a grey of 0.6; alpha keeps its value.
            m.tintColor = Color{1 - drk, 1 - drk, 1 - drk, m.tintColor.a};
        }
        logInfo(shortest(tr));
    }
    const int k = setNumber();
    if (k && renderer && renderer->enabled() && labels[static_cast<std::size_t>(k - 1)] == digit(k))
        renderer->setEnabled(false);
}

void CloudSet::onGui() {
    const int k = setNumber();
    if (!k) return;
    // Each set draws its own button at 30 x k, so set 3 sits at x = 90.
    const Rect r{kButtonStep * static_cast<float>(k), kButtonY, kButtonSize, kButtonSize};
    if (!Gui::button(r, labels[static_cast<std::size_t>(k - 1)])) return;
    if (ParticleRenderer* renderer = object().getComponent<ParticleRenderer>()) renderer->setEnabled(true);
    select(k);
}

void CloudSet::describe(Schema<CloudSet>& s) { s.field("tr", &CloudSet::tr).field("drk", &CloudSet::drk); }

}  // namespace glb
