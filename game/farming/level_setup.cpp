#include "game/farming/level_setup.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/collider.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/core/tags.h"
#include "game/farming/level_table.h"

namespace glb {

namespace farmlevel {

bool isRouteLevel(int level) {
    const LevelRow* row = levelTable().farmingRow(level);
    return row && row->route;
}

bool isToolLevel(int level) { return toolOf(level) >= 0; }

int toolOf(int level) {
    const LevelRow* row = levelTable().farmingRow(level);
    return row ? row->tool : -1;
}

int parkingToolOf(int level) {
    const std::vector<int>& tools = levelTable().parkingTools;
    if (level >= 1 && level <= static_cast<int>(tools.size()) && tools[level - 1] >= 0) return tools[level - 1];
    return 1;
}

bool isHarvesterLevel(int level) {
    const LevelTable& t = levelTable();
    if (level < 1 || level > t.block * t.blocks) return false;
    const LevelRow* row = t.farmingRow((level - 1) % t.block + 1);
    return row && row->harvester;
}

std::string percentText(double percent) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(percent));
    return buf;
}

}  // namespace farmlevel

namespace {
int mode() { return prefs::get(keys::modeselectionz); }
int level() { return LevelChoice::currentLevel; }
}  // namespace

// -- Level2Enable ------------------------------------------------------------

SceneObject* VehiclePlacer::player(int i) const {
    if (i >= static_cast<int>(Player.size()) || !Player[i]) {
        logError("Level2Enable: Player[" + std::to_string(i) + "] is not set");
        return nullptr;
    }
    return Player[i].get();
}

void VehiclePlacer::onStart() {
    if (mode() == 1) {
        TractorPartions();
        // Placed again once the scene has settled.
        schedule(&VehiclePlacer::TractorPartions, 1.f);
    } else if (mode() == 2) {
        parkingPlacement();
    }
}

void VehiclePlacer::place(SceneObject& start, bool both) {
    start.setActive(true);
    const Vec3 p = start.transform().position();
    const Quat r = start.transform().rotation();
    for (int i = 0; i < (both ? 2 : 1); ++i)
        if (SceneObject* v = player(i)) v->transform().setPositionAndRotation(p, r);
}

void VehiclePlacer::TractorPartions() {
    const int n = level();
    if (n < 1 || n > 140) return;
    if (!checkRef(&LevelStart, static_cast<bool>(LevelStart))) return;
    SceneObject* start = LevelStart->child(n - 1);
    if (!start) {
        logError("Level2Enable: no start point for level " + std::to_string(n));
        return;
    }
    const bool harvester = farmlevel::isHarvesterLevel(n);
    if (SceneObject* t = player(0)) t->setActive(!harvester);
    if (SceneObject* h = player(1)) h->setActive(harvester);
    place(*start, true);
    setShown(harvesters, harvester);
}

void VehiclePlacer::parkingPlacement() {
    const int n = level();
    if (!checkRef(&parkingstartlevel, static_cast<bool>(parkingstartlevel))) return;
    SceneObject* start = n >= 1 ? parkingstartlevel->child(n - 1) : nullptr;
    if (!start) {
        logError("Level2Enable: no parking start point for level " + std::to_string(n));
        return;
    }
    place(*start, false);
}

void VehiclePlacer::describe(Schema<VehiclePlacer>& s) {
    s.field("LevelStart", &VehiclePlacer::LevelStart).required()
        .field("parkingstartlevel", &VehiclePlacer::parkingstartlevel).required()
        .field("Player", &VehiclePlacer::Player)
        .field("harvesters", &VehiclePlacer::harvesters).required()
        .op("TractorPartions", &VehiclePlacer::TractorPartions);
}

// -- toolCheckPointHome ------------------------------------------------------

SceneObject* ToolRoute::entry(const std::vector<Ref<SceneObject>>& list, int i, const char* field) const {
    if (i < 0 || i >= static_cast<int>(list.size()) || !list[i]) {
        logError(std::string("toolCheckPointHome: ") + field + "[" + std::to_string(i) + "] is not set");
        return nullptr;
    }
    return list[i].get();
}

void ToolRoute::showLevelChild(int n, int c) {
    SceneObject* lvl = entry(gameslevel, n - 1, "gameslevel");
    if (!lvl) return;
    if (SceneObject* child = lvl->child(c)) child->setActive(true);
    else logError("toolCheckPointHome: level " + std::to_string(n) + " has no child " + std::to_string(c));
}

void ToolRoute::showFillBar(bool on) {
    if (!checkRef(&fasalfill, static_cast<bool>(fasalfill))) return;
    fasalfill->object().setActive(on);
}

void ToolRoute::onStart() {
    prefs::set(keys::fellinwater, "no");
    prefs::set(keys::fasalkatti, 0.f);
    onetimez = true;
    allfollowone = false;
    ads = false;
    const int n = level();
    // Parking levels are never routes: they share only the number with a farming level.
    if (mode() == 1 && farmlevel::isRouteLevel(n)) {
        if (SceneObject* lvl = entry(gameslevel, n - 1, "gameslevel")) lvl->setActive(true);
        prefs::set(keys::allfollow, farmlevel::kRoute);
        show(sliderfuel);
    } else {
        prefs::set(keys::allfollow, farmlevel::kToTool);
        hide(sliderfuel);
    }
    showFillBar(false);
    hide(introotext);
    show(arrowenabledisable);
    if (mode() == 1) {
        if (SceneObject* lvl = entry(gameslevel, n - 1, "gameslevel")) lvl->setActive(true);
        show(introotext);
    } else if (mode() == 2) {
        hide(introotext);
        if (SceneObject* lvl = entry(parkinglevel, n - 1, "parkinglevel")) lvl->setActive(true);
        if (SceneObject* tool = entry(alltractortools, farmlevel::parkingToolOf(n), "alltractortools"))
            tool->setActive(true);
    }
}

void ToolRoute::checkPoint() {
    const bool route = farmlevel::isRouteLevel(level());
    // Tool levels get the progress bar, route levels the fuel gauge.
    setShown(sliderfuel, route);
    showFillBar(!route);
}

void ToolRoute::onTriggerEnter(Collider& other) {
    SceneObject& touched = other.object();
    const std::string& tag = touched.tag();
    const int n = level();
    if (tag == tags::failedParking) {
        SoundPlayer::instance().playLevelFailed();
        touched.setActive(false);
        prefs::set(keys::fellinwater, "done");
        return;
    }
    if (tag == tags::home) {
        touched.setActive(false);
        show(blackpanel);
        if (onetimez) {
            onetimez = false;
            schedule(&ToolRoute::LoadLevelSpray, 0.f);
        }
        return;
    }
    if (mode() != 1) return;
    if (tag == tags::tool) {
        prefs::set(keys::allfollow, farmlevel::kToField);
        show(introotext);
        show(blackpanel);
        if (const int t = farmlevel::toolOf(n); t >= 0) {
            if (SceneObject* tool = entry(alltractortools, t, "alltractortools")) tool->setActive(true);
            showLevelChild(n, 1);
        }
        touched.setActive(false);
    } else if (tag == tags::checkPoint) {
        checkPoint();
        touched.setActive(false);
        show(blackpanel);
    } else if (tag == tags::wayHome) {
        if (!farmlevel::isToolLevel(n)) return;
        prefs::set(keys::allfollow, farmlevel::kToHome);
        touched.setActive(false);
        showLevelChild(n, 2);
    } else if (tag == tags::routeEnd) {
        hide(arrowenabledisable);
        prefs::set(keys::allfollow, farmlevel::kRouteDone);
        checkPoint();
        touched.setActive(false);
        show(blackpanel);
    } else if (tag == tags::ring) {
        SoundPlayer::instance().playRing();
        touched.setActive(false);
    }
}

void ToolRoute::LoadLevelSpray() {
    if (ads) return;
    prefs::set(keys::completeBG, flag::raised);
    ads = true;
}

void ToolRoute::onFrame() {
    if (mode() != 1) return;
    const float worked = prefs::get(keys::fasalkatti);
    const double p = static_cast<double>(worked) / farmlevel::kFieldPieces * 100.0;
    if (p <= 99.0) {
        if (checkRef(&fasalfill, static_cast<bool>(fasalfill))) fasalfill->setValue(worked);
    } else if (!allfollowone) {
        prefs::set(keys::allfollow, farmlevel::kToHome);
        show(introotext);
        show(arrowenabledisable);
        allfollowone = true;
        showFillBar(false);
        if (farmlevel::isToolLevel(level())) showLevelChild(level(), 2);
    }
    if (checkRef(&tt, static_cast<bool>(tt))) tt->setText(farmlevel::percentText(p) + " % Done !");
}

void ToolRoute::describe(Schema<ToolRoute>& s) {
    s.field("blackpanel", &ToolRoute::blackpanel).required()
        .field("alltractortools", &ToolRoute::alltractortools)
        .field("gameslevel", &ToolRoute::gameslevel)
        .field("parkinglevel", &ToolRoute::parkinglevel)
        .field("fasalfill", &ToolRoute::fasalfill).required()
        .field("tt", &ToolRoute::tt).required()
        .field("ads", &ToolRoute::ads)
        .field("onetimez", &ToolRoute::onetimez)
        .field("introotext", &ToolRoute::introotext).required()
        .field("allfollowone", &ToolRoute::allfollowone)
        .field("arrowenabledisable", &ToolRoute::arrowenabledisable).required()
        .field("sliderfuel", &ToolRoute::sliderfuel).required()
        .op("LoadLevelSpray", &ToolRoute::LoadLevelSpray);
}

// -- crops -------------------------------------------------------------------

void CottonSwitch::onStart() { setShown(cotton, mode() == 2); }

void CottonSwitch::describe(Schema<CottonSwitch>& s) { s.field("cotton", &CottonSwitch::cotton).required(); }

void CropSwitch::onStart() {
    const bool parking = mode() == 2;
    setShown(cotton, parking);
    setShown(wheat, !parking);
}

void CropSwitch::describe(Schema<CropSwitch>& s) {
    s.field("cotton", &CropSwitch::cotton).required().field("wheat", &CropSwitch::wheat).required();
}

// -- guide markers -----------------------------------------------------------

void PhaseMarkers::onStart() {
    hide(beforec);
    hide(afterc);
}

void PhaseMarkers::onFrame() {
    bool before = false, after = false, first = false;
    switch (prefs::get(keys::allfollow)) {
    case farmlevel::kToTool: first = true; break;
    case farmlevel::kToField: before = true; break;
    case farmlevel::kToHome: after = true; break;
    case farmlevel::kRouteDone: break;
    default: return;
    }
    setShown(firstc, first);
    setShown(beforec, before);
    setShown(afterc, after);
}

void PhaseMarkers::describe(Schema<PhaseMarkers>& s) {
    s.field("beforec", &PhaseMarkers::beforec).required()
        .field("afterc", &PhaseMarkers::afterc).required()
        .field("firstc", &PhaseMarkers::firstc).required();
}

void RouteMarkerRemover::onFrame() {
    if (prefs::get(keys::allfollow) == farmlevel::kRouteDone) scene().destroy(object());
}

const char* GuideArrow::tagFor(int phase) {
    if (phase == farmlevel::kToTool) return tags::destination;
    if (phase == farmlevel::kToField) return tags::target;
    return nullptr;
}

void GuideArrow::onStart() {
    if (const char* tag = tagFor(prefs::get(keys::allfollow))) targets.reset(scene().findWithTag(tag));
}

void GuideArrow::onFrame() {
    const char* tag = tagFor(prefs::get(keys::allfollow));
    if (!tag) return;
    SceneObject* target = scene().findWithTag(tag);
    targets.reset(target);
    if (target) transform().lookAt(target->transform());
}

void GuideArrow::describe(Schema<GuideArrow>& s) { s.field("targets", &GuideArrow::targets); }

}  // namespace glb
