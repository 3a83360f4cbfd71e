/*
 * Sets a farm level up and steers it through its phases. Small lookups answer from the level table
 * what a level number means; the vehicle placer uses them to pick and position the vehicle,
 * ToolRoute to switch on objects and tools. ToolRoute also writes the current phase to the
 * preference `allfollow`, which the marker and arrow components poll every frame, so they need no
 * pointer to it. Mode 1 is farming and mode 2 parking; both count levels from 1, while scene lists
 * and children are indexed from 0.
 */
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

// Index 0 is a real tool, so the test has to be >= 0 and not merely non-zero.
bool isToolLevel(int level) { return toolOf(level) >= 0; }

int toolOf(int level) {
    const LevelRow* row = levelTable().farmingRow(level);
    return row ? row->tool : -1;
}

int parkingToolOf(int level) {
    const std::vector<int>& tools = levelTable().parkingTools;
    // Entry k - 1 belongs to level k. An entry of -1, from a row that names no tool, falls through
    // to tool 1 just like an unlisted level.
    if (level >= 1 && level <= static_cast<int>(tools.size()) && tools[level - 1] >= 0) return tools[level - 1];
    return 1;
}

bool isHarvesterLevel(int level) {
    const LevelTable& t = levelTable();
    if (level < 1 || level > t.block * t.blocks) return false;
    // One block of rows serves all blocks: with a block of 14, level 15 gives (15 - 1) % 14 + 1 =
    // 1 and level 28 gives 14. Subtracting first keeps a block's last level from becoming row 0.
    const LevelRow* row = t.farmingRow((level - 1) % t.block + 1);
    return row && row->harvester;
}

std::string percentText(double percent) {
    char buf[32];
    // nearbyint follows the current rounding mode, by default half to even, so 2.5 becomes "2" and
    // 3.5 becomes "4".
    std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(percent));
    return buf;
}

}  // namespace farmlevel

namespace {
int mode() { return prefs::get(keys::modeselectionz); }
int level() { return LevelChoice::currentLevel; }
}  // namespace

// -- Level2Enable ------------------------------------------------------------

SceneObject* VehiclePlacer::vehicle(int i) const {
    // Just the upper bound is tested, so callers must pass a non-negative index; here they pass 0
    // or 1. An empty slot counts as missing too, and callers have to cope with null.
    if (i >= static_cast<int>(vehicles.size()) || !vehicles[i]) {
        logError("Level2Enable: Player[" + std::to_string(i) + "] is not set");
        return nullptr;
    }
    return vehicles[i].get();
}

void VehiclePlacer::onStart() {
    if (mode() == 1) {
        placeForLevel();
        // Placed again once the scene has settled.
        schedule(&VehiclePlacer::placeForLevel, 1.f);
    } else if (mode() == 2) {
        parkingPlacement();
    }
}

// Gives the first vehicle, or the first two when `both` is set, the pose of the start point. A
// missing vehicle is logged and skipped without holding up the other.
void VehiclePlacer::place(SceneObject& start, bool both) {
    start.setActive(true);
    const Vec3 p = start.transform().position();
    const Quat r = start.transform().rotation();
    for (int i = 0; i < (both ? 2 : 1); ++i)
        if (SceneObject* v = vehicle(i)) v->transform().setPositionAndRotation(p, r);
}

// Runs at start, again a second later and through the `TractorPartions` operation, so it must stay
// repeatable: it sets absolute states and poses and accumulates nothing. A level outside 1..140 is
// ignored without a log entry.
void VehiclePlacer::placeForLevel() {
    const int n = level();
    if (n < 1 || n > 140) return;
    if (!checkRef(&levelStarts, static_cast<bool>(levelStarts))) return;
    SceneObject* start = levelStarts->child(n - 1);
    // Tested before any vehicle is switched, so a missing start point leaves both in their former
    // state.
    if (!start) {
        logError("Level2Enable: no start point for level " + std::to_string(n));
        return;
    }
    const bool harvester = farmlevel::isHarvesterLevel(n);
    if (SceneObject* t = vehicle(0)) t->setActive(!harvester);
    if (SceneObject* h = vehicle(1)) h->setActive(harvester);
    place(*start, true);
    setShown(harvesterLevelObjects, harvester);
}

void VehiclePlacer::parkingPlacement() {
    const int n = level();
    if (!checkRef(&parkingStarts, static_cast<bool>(parkingStarts))) return;
    // Level 0 or below skips the child lookup and takes the same logged exit as a missing child.
    SceneObject* start = n >= 1 ? parkingStarts->child(n - 1) : nullptr;
    if (!start) {
        logError("Level2Enable: no parking start point for level " + std::to_string(n));
        return;
    }
    place(*start, false);
}

void VehiclePlacer::describe(Schema<VehiclePlacer>& s) {
    s.field("LevelStart", &VehiclePlacer::levelStarts).required()
        .field("parkingstartlevel", &VehiclePlacer::parkingStarts).required()
        .field("Player", &VehiclePlacer::vehicles)
        .field("harvesters", &VehiclePlacer::harvesterLevelObjects).required()
        .op("TractorPartions", &VehiclePlacer::placeForLevel);
}

// -- toolCheckPointHome ------------------------------------------------------

SceneObject* ToolRoute::entry(const std::vector<Ref<SceneObject>>& list, int i, const char* field) const {
    // The bounds test comes first because `list[i]` is undefined outside the list; callers pass n
    // - 1, so level 0 arrives here as -1. `field` serves the log text only.
    if (i < 0 || i >= static_cast<int>(list.size()) || !list[i]) {
        logError(std::string("toolCheckPointHome: ") + field + "[" + std::to_string(i) + "] is not set");
        return nullptr;
    }
    return list[i].get();
}

void ToolRoute::showLevelChild(int n, int c) {
    SceneObject* lvl = entry(farmingLevels, n - 1, "gameslevel");
    if (!lvl) return;
    if (SceneObject* child = lvl->child(c)) child->setActive(true);
    else logError("toolCheckPointHome: level " + std::to_string(n) + " has no child " + std::to_string(c));
}

void ToolRoute::showFillBar(bool on) {
    if (!checkRef(&fieldProgressBar, static_cast<bool>(fieldProgressBar))) return;
    fieldProgressBar->object().setActive(on);
}

// Resets the preferences and one-shot flags that the later handlers test, then chooses the
// starting phase: kRoute for a farming route level, kToTool for everything else, parking included.
void ToolRoute::onStart() {
    prefs::set(keys::fellinwater, "no");
    prefs::set(keys::fasalkatti, 0.f);
    homeArmed = true;
    fieldDoneHandled = false;
    completionReported = false;
    const int n = level();
    // Parking levels are never routes: they share only the number with a farming level.
    if (mode() == 1 && farmlevel::isRouteLevel(n)) {
        if (SceneObject* lvl = entry(farmingLevels, n - 1, "gameslevel")) lvl->setActive(true);
        prefs::set(keys::allfollow, farmlevel::kRoute);
        show(fuelGauge);
    } else {
        prefs::set(keys::allfollow, farmlevel::kToTool);
        hide(fuelGauge);
    }
    showFillBar(false);
    hide(introPanel);
    show(guideArrow);
    if (mode() == 1) {
        if (SceneObject* lvl = entry(farmingLevels, n - 1, "gameslevel")) lvl->setActive(true);
        show(introPanel);
    } else if (mode() == 2) {
        hide(introPanel);
        if (SceneObject* lvl = entry(parkingLevels, n - 1, "parkinglevel")) lvl->setActive(true);
        if (SceneObject* tool = entry(tools, farmlevel::parkingToolOf(n), "alltractortools"))
            tool->setActive(true);
    }
}

void ToolRoute::checkPoint() {
    const bool route = farmlevel::isRouteLevel(level());
    // Tool levels get the progress bar, route levels the fuel gauge.
    setShown(fuelGauge, route);
    showFillBar(!route);
}

// Dispatches on the tag of the object driven into. Failure and home count in both modes, the
// remaining tags in farming mode only. Handled objects are deactivated, which keeps a spent
// trigger from being met again.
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
        show(topShade);
        // Disarming before scheduling means that several home objects or repeated contacts queue
        // the completion once, until onStart arms it again.
        if (homeArmed) {
            homeArmed = false;
            schedule(&ToolRoute::reportLevelDone, 0.f);
        }
        return;
    }
    if (mode() != 1) return;
    if (tag == tags::tool) {
        prefs::set(keys::allfollow, farmlevel::kToField);
        show(introPanel);
        show(topShade);
        // On a level without a tool the phase still moves to kToField, but no tool is activated
        // and no field child appears.
        if (const int t = farmlevel::toolOf(n); t >= 0) {
            if (SceneObject* tool = entry(tools, t, "alltractortools")) tool->setActive(true);
            showLevelChild(n, 1);
        }
        touched.setActive(false);
    } else if (tag == tags::checkPoint) {
        checkPoint();
        touched.setActive(false);
        show(topShade);
    } else if (tag == tags::wayHome) {
        // Outside tool levels the object stays active and the phase is kept.
        if (!farmlevel::isToolLevel(n)) return;
        prefs::set(keys::allfollow, farmlevel::kToHome);
        touched.setActive(false);
        showLevelChild(n, 2);
    } else if (tag == tags::routeEnd) {
        hide(guideArrow);
        prefs::set(keys::allfollow, farmlevel::kRouteDone);
        checkPoint();
        touched.setActive(false);
        show(topShade);
    } else if (tag == tags::ring) {
        SoundPlayer::instance().playRing();
        touched.setActive(false);
    }
}

// Guarded by its own flag because it is also reachable as the `LoadLevelSpray` operation, where
// homeArmed is not consulted.
void ToolRoute::reportLevelDone() {
    if (completionReported) return;
    prefs::set(keys::completeBG, flag::raised);
    completionReported = true;
}

void ToolRoute::onFrame() {
    if (mode() != 1) return;
    const float worked = prefs::get(keys::fasalkatti);
    // Of 220 pieces, 217 worked gives 98.6 and the bar still moves; 218 gives 99.1 and counts as
    // finished, so the last two are not needed. The slider takes the raw count, not this
    // percentage.
    const double p = static_cast<double>(worked) / farmlevel::kFieldPieces * 100.0;
    if (p <= 99.0) {
        if (checkRef(&fieldProgressBar, static_cast<bool>(fieldProgressBar)))
            fieldProgressBar->setValue(worked);
    } else if (!fieldDoneHandled) {
        // fieldDoneHandled limits this branch to one frame; without it the phase would be forced
        // back to kToHome and the panel reopened on every later frame.
        prefs::set(keys::allfollow, farmlevel::kToHome);
        show(introPanel);
        show(guideArrow);
        fieldDoneHandled = true;
        showFillBar(false);
        if (farmlevel::isToolLevel(level())) showLevelChild(level(), 2);
    }
    // Keeps running after the field is finished, so at 218 pieces the text reads "99 % Done !" and
    // can still climb.
    if (checkRef(&progressText, static_cast<bool>(progressText)))
        progressText->setText(farmlevel::percentText(p) + " % Done !");
}

void ToolRoute::describe(Schema<ToolRoute>& s) {
    s.field("blackpanel", &ToolRoute::topShade).required()
        .field("alltractortools", &ToolRoute::tools)
        .field("gameslevel", &ToolRoute::farmingLevels)
        .field("parkinglevel", &ToolRoute::parkingLevels)
        .field("fasalfill", &ToolRoute::fieldProgressBar).required()
        .field("tt", &ToolRoute::progressText).required()
        .field("ads", &ToolRoute::completionReported)
        .field("onetimez", &ToolRoute::homeArmed)
        .field("introotext", &ToolRoute::introPanel).required()
        .field("allfollowone", &ToolRoute::fieldDoneHandled)
        .field("arrowenabledisable", &ToolRoute::guideArrow).required()
        .field("sliderfuel", &ToolRoute::fuelGauge).required()
        .op("LoadLevelSpray", &ToolRoute::reportLevelDone);
}

// -- crops -------------------------------------------------------------------

void CottonSwitch::onStart() { setShown(cotton, mode() == 2); }

void CottonSwitch::describe(Schema<CottonSwitch>& s) { s.field("cotton", &CottonSwitch::cotton).required(); }

void CropSwitch::onStart() {
    // Any mode other than 2 counts as farming here, and the choice is made once, at start.
    const bool parking = mode() == 2;
    setShown(cotton, parking);
    setShown(wheat, !parking);
}

void CropSwitch::describe(Schema<CropSwitch>& s) {
    s.field("cotton", &CropSwitch::cotton).required().field("wheat", &CropSwitch::wheat).required();
}

// -- guide markers -----------------------------------------------------------

void PhaseMarkers::onStart() {
    hide(toFieldMarkers);
    hide(toHomeMarkers);
}

// Phases outside the four cases, kRoute among them, return early and leave the markers as they
// were. kRouteDone instead goes on with all flags false and hides all three groups.
void PhaseMarkers::onFrame() {
    bool before = false, after = false, first = false;
    switch (prefs::get(keys::allfollow)) {
    case farmlevel::kToTool: first = true; break;
    case farmlevel::kToField: before = true; break;
    case farmlevel::kToHome: after = true; break;
    case farmlevel::kRouteDone: break;
    default: return;
    }
    setShown(toToolMarkers, first);
    setShown(toFieldMarkers, before);
    setShown(toHomeMarkers, after);
}

void PhaseMarkers::describe(Schema<PhaseMarkers>& s) {
    s.field("beforec", &PhaseMarkers::toFieldMarkers).required()
        .field("afterc", &PhaseMarkers::toHomeMarkers).required()
        .field("firstc", &PhaseMarkers::toToolMarkers).required();
}

void RouteMarkerRemover::onFrame() {
    // The phase alone decides, not this marker's position, so every object with this component
    // goes once the route has ended.
    if (prefs::get(keys::allfollow) == farmlevel::kRouteDone) scene().destroy(object());
}

// Null means the phase has no tagged object to point at; the arrow then keeps its last direction.
const char* GuideArrow::tagFor(int phase) {
    if (phase == farmlevel::kToTool) return tags::destination;
    if (phase == farmlevel::kToField) return tags::target;
    return nullptr;
}

void GuideArrow::onStart() {
    if (const char* tag = tagFor(prefs::get(keys::allfollow))) currentTarget.reset(scene().findWithTag(tag));
}

void GuideArrow::onFrame() {
    const char* tag = tagFor(prefs::get(keys::allfollow));
    if (!tag) return;
    // Searched anew each frame so that a phase change or a different tagged object is picked up.
    // If nothing is found, currentTarget is emptied and the rotation stays.
    SceneObject* target = scene().findWithTag(tag);
    currentTarget.reset(target);
    if (target) transform().lookAt(target->transform());
}

void GuideArrow::describe(Schema<GuideArrow>& s) { s.field("targets", &GuideArrow::currentTarget); }

}  // namespace glb
