#include "game/flight/clouds.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/ui/gui.h"
#include "game/flight/flight_controller.h"
#include "platform/ads/ads.h"

namespace glb {

namespace {

std::string digit(int k) { return std::to_string(k); }
std::string shortest(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}
}  // namespace

// -- the panel's place ---------------------------------------------------------

Rect CloudPanelLayout::bounds() const {
    float x0 = setButton[0].x, y0 = setButton[0].y, x1 = x0, y1 = y0;
    auto add = [&](const Rect& r) {
        x0 = std::min(x0, r.xMin());
        y0 = std::min(y0, r.yMin());
        x1 = std::max(x1, r.xMax());
        y1 = std::max(y1, r.yMax());
    };
    for (const Rect& r : setButton) add(r);
    for (const Rect& r : {densityLabel, densitySlider, darknessLabel, darknessSlider, note}) add(r);
    return {x0, y0, x1 - x0, y1 - y0};
}

CloudPanelLayout cloudPanelLayout(int screenWidth, int screenHeight) {
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    CloudPanelLayout l;
    // The HUD canvas's own scale (1280x720 reference, width and height blended).
    l.scale = std::sqrt((w / 1280.f) * (h / 720.f));
    const float s = l.scale;
    l.fontSize = std::max(10, static_cast<int>(std::lround(13.f * s)));
    // Right of the altitude bar, under the top-left banner (up during play).
    const Rect banner = ads::bannerScreenRect(ads::BannerSize::Standard, ads::AdPosition::TopLeft, screenWidth, screenHeight);
    const float x = 100.f * s;
    float y = banner.yMax() + 10.f * s;
    const float button = 26.f * s, step = 32.f * s, row = 20.f * s, width = 200.f * s;
    for (int i = 0; i < 6; ++i) l.setButton[i] = Rect{x + step * static_cast<float>(i), y, button, button};
    y += button + 8.f * s;
    l.densityLabel = Rect{x, y, width, row};
    l.densitySlider = Rect{x, y + row, width, row};
    y += 2.f * row + 6.f * s;
    l.darknessLabel = Rect{x, y, width, row};
    l.darknessSlider = Rect{x, y + row, width, row};
    y += 2.f * row + 6.f * s;
    l.note = Rect{x, y, width, 4.2f * static_cast<float>(l.fontSize) * 1.2f};
    return l;
}

// -- transparency ------------------------------------------------------------

// The panel belongs to the flight itself: while the briefing or an end or
// pause panel is up instead of the HUD it would be drawn over that panel.
namespace {
bool cloudPanelShown() {
    if (!FlightLevelController::present()) return true;
    const FlightLevelController* gm = FlightLevelController::Instance();
    return gm->gm_canvus && gm->gm_canvus->activeInHierarchy();
}
}  // namespace

void CloudControls::onGui() {
    if (!cloudPanelShown()) return;
    const CloudPanelLayout l = cloudPanelLayout(Screen::width(), Screen::height());
    GuiStyle style;
    style.fontSize = l.fontSize;
    Gui::label(l.densityLabel, "Clouds Density:", style);
    density = Gui::horizontalSlider(l.densitySlider, density, 0.5f, 1.5f);
    Gui::label(l.darknessLabel, "Clouds Darkness:", style);
    darkness = Gui::horizontalSlider(l.darknessSlider, darkness, 0.f, 0.4f);
    GuiStyle note = style;
    note.fontSize = std::max(9, l.fontSize - 3);
    note.wordWrap = true;
    Gui::label(l.note,
               "It takes time to reduce cloudes density (old particle have to die). Due to the particle based "
               "system, total number of unique clouds is unlimited",
               note);
}

void CloudControls::describe(Schema<CloudControls>&) {}

// -- visibility --------------------------------------------------------------

void CloudSet::select(int k) {
    for (int i = 1; i <= 6; ++i) labels[static_cast<std::size_t>(i - 1)] = i == k ? "x" : digit(i);
}

void CloudSet::resetShared() {
    labels = {"1", "2", "3", "4", "x", "6"};
    rate = 0.f;
    CloudControls::density = 1.f;
    CloudControls::darkness = 0.f;
}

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
    if (tr != CloudControls::density) {
        tr = CloudControls::density;
        if (ps) ps->rateOverTime = rate * tr;
        logInfo(shortest(tr));
    }
    if (drk != CloudControls::darkness) {
        drk = CloudControls::darkness;
        if (renderer) {
            Material& m = renderer->material();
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
    if (!k || !cloudPanelShown()) return;
    const CloudPanelLayout l = cloudPanelLayout(Screen::width(), Screen::height());
    GuiStyle style;
    style.fontSize = l.fontSize;
    if (!Gui::button(l.setButton[k - 1], labels[static_cast<std::size_t>(k - 1)], style)) return;
    if (ParticleRenderer* renderer = object().getComponent<ParticleRenderer>()) renderer->setEnabled(true);
    select(k);
}

void CloudSet::describe(Schema<CloudSet>& s) { s.field("tr", &CloudSet::tr).field("drk", &CloudSet::drk); }

}  // namespace glb
