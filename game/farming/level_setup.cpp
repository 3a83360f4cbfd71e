#include "game/farming/level_setup.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/collider.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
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
int level() { return GuiManagersStatics::lvlNumber; }
}  // namespace

// -- Level2Enable ------------------------------------------------------------

SceneObject* Level2Enable::player(int i) const {
    if (i >= static_cast<int>(Player.size()) || !Player[i]) {
        logError("Level2Enable: Player[" + std::to_string(i) + "] is not set");
        return nullptr;
    }
    return Player[i].get();
}

void Level2Enable::onStart() {
    if (mode() == 1) {
        TractorPartions();
        // Placed again once the scene has settled.
        schedule(&Level2Enable::TractorPartions, 1.f);
    } else if (mode() == 2) {
        parkingPlacement();
    }
}

void Level2Enable::place(SceneObject& start, bool both) {
    start.setActive(true);
    const Vec3 p = start.transform().position();
    const Quat r = start.transform().rotation();
    for (int i = 0; i < (both ? 2 : 1); ++i)
        if (SceneObject* v = player(i)) v->transform().setPositionAndRotation(p, r);
}

void Level2Enable::TractorPartions() {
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

void Level2Enable::parkingPlacement() {
    const int n = level();
    if (!checkRef(&parkingstartlevel, static_cast<bool>(parkingstartlevel))) return;
    SceneObject* start = n >= 1 ? parkingstartlevel->child(n - 1) : nullptr;
    if (!start) {
        logError("Level2Enable: no parking start point for level " + std::to_string(n));
        return;
    }
    place(*start, false);
}

void Level2Enable::describe(Schema<Level2Enable>& s) {
    s.field("LevelStart", &Level2Enable::LevelStart).required()
        .field("parkingstartlevel", &Level2Enable::parkingstartlevel).required()
        .field("Player", &Level2Enable::Player)
        .field("harvesters", &Level2Enable::harvesters).required()
        .op("TractorPartions", &Level2Enable::TractorPartions);
}

// -- toolCheckPointHome ------------------------------------------------------

SceneObject* toolCheckPointHome::entry(const std::vector<Ref<SceneObject>>& list, int i, const char* field) const {
    if (i < 0 || i >= static_cast<int>(list.size()) || !list[i]) {
        logError(std::string("toolCheckPointHome: ") + field + "[" + std::to_string(i) + "] is not set");
        return nullptr;
    }
    return list[i].get();
}

void toolCheckPointHome::showLevelChild(int n, int c) {
    SceneObject* lvl = entry(gameslevel, n - 1, "gameslevel");
    if (!lvl) return;
    if (SceneObject* child = lvl->child(c)) child->setActive(true);
    else logError("toolCheckPointHome: level " + std::to_string(n) + " has no child " + std::to_string(c));
}

void toolCheckPointHome::showFillBar(bool on) {
    if (!checkRef(&fasalfill, static_cast<bool>(fasalfill))) return;
    fasalfill->object().setActive(on);
}

void toolCheckPointHome::onStart() {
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

void toolCheckPointHome::checkPoint() {
    const bool route = farmlevel::isRouteLevel(level());
    // Tool levels get the progress bar, route levels the fuel gauge.
    setShown(sliderfuel, route);
    showFillBar(!route);
}

void toolCheckPointHome::onTriggerEnter(Collider& other) {
    SceneObject& touched = other.object();
    const std::string& tag = touched.tag();
    const int n = level();
    if (tag == "failedparking") {
        Bgsoundscript::Instance().failedsoundplayed();
        touched.setActive(false);
        prefs::set(keys::fellinwater, "done");
        return;
    }
    if (tag == "home") {
        touched.setActive(false);
        show(blackpanel);
        if (onetimez) {
            onetimez = false;
            schedule(&toolCheckPointHome::LoadLevelSpray, 0.f);
        }
        return;
    }
    if (mode() != 1) return;
    if (tag == "tool") {
        prefs::set(keys::allfollow, farmlevel::kToField);
        show(introotext);
        show(blackpanel);
        if (const int t = farmlevel::toolOf(n); t >= 0) {
            if (SceneObject* tool = entry(alltractortools, t, "alltractortools")) tool->setActive(true);
            showLevelChild(n, 1);
        }
        touched.setActive(false);
    } else if (tag == "CheckPoint") {
        checkPoint();
        touched.setActive(false);
        show(blackpanel);
    } else if (tag == "parkk") {
        if (!farmlevel::isToolLevel(n)) return;
        prefs::set(keys::allfollow, farmlevel::kToHome);
        touched.setActive(false);
        showLevelChild(n, 2);
    } else if (tag == "notifier") {
        hide(arrowenabledisable);
        prefs::set(keys::allfollow, farmlevel::kRouteDone);
        checkPoint();
        touched.setActive(false);
        show(blackpanel);
    } else if (tag == "chechs") {
        Bgsoundscript::Instance().ringclickplayed();
        touched.setActive(false);
    }
}

void toolCheckPointHome::LoadLevelSpray() {
    if (ads) return;
    prefs::set(keys::completeBG, 10);
    ads = true;
}

void toolCheckPointHome::onFrame() {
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

void toolCheckPointHome::describe(Schema<toolCheckPointHome>& s) {
    s.field("blackpanel", &toolCheckPointHome::blackpanel).required()
        .field("alltractortools", &toolCheckPointHome::alltractortools)
        .field("gameslevel", &toolCheckPointHome::gameslevel)
        .field("parkinglevel", &toolCheckPointHome::parkinglevel)
        .field("fasalfill", &toolCheckPointHome::fasalfill).required()
        .field("tt", &toolCheckPointHome::tt).required()
        .field("ads", &toolCheckPointHome::ads)
        .field("onetimez", &toolCheckPointHome::onetimez)
        .field("introotext", &toolCheckPointHome::introotext).required()
        .field("allfollowone", &toolCheckPointHome::allfollowone)
        .field("arrowenabledisable", &toolCheckPointHome::arrowenabledisable).required()
        .field("sliderfuel", &toolCheckPointHome::sliderfuel).required()
        .op("LoadLevelSpray", &toolCheckPointHome::LoadLevelSpray);
}

// -- crops -------------------------------------------------------------------

void activnow::onStart() { setShown(cotton, mode() == 2); }

void activnow::describe(Schema<activnow>& s) { s.field("cotton", &activnow::cotton).required(); }

void activnowcotton::onStart() {
    const bool parking = mode() == 2;
    setShown(cotton, parking);
    setShown(wheat, !parking);
}

void activnowcotton::describe(Schema<activnowcotton>& s) {
    s.field("cotton", &activnowcotton::cotton).required().field("wheat", &activnowcotton::wheat).required();
}

// -- guide markers -----------------------------------------------------------

void Beforeaftercheck::onStart() {
    hide(beforec);
    hide(afterc);
}

void Beforeaftercheck::onFrame() {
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

void Beforeaftercheck::describe(Schema<Beforeaftercheck>& s) {
    s.field("beforec", &Beforeaftercheck::beforec).required()
        .field("afterc", &Beforeaftercheck::afterc).required()
        .field("firstc", &Beforeaftercheck::firstc).required();
}

void destroyedcheckpoint::onFrame() {
    if (prefs::get(keys::allfollow) == farmlevel::kRouteDone) scene().destroy(object());
}

const char* lookarrow::tagFor(int phase) {
    if (phase == farmlevel::kToTool) return "destination";
    if (phase == farmlevel::kToField) return "target";
    return nullptr;
}

void lookarrow::onStart() {
    if (const char* tag = tagFor(prefs::get(keys::allfollow))) targets.reset(scene().findWithTag(tag));
}

void lookarrow::onFrame() {
    const char* tag = tagFor(prefs::get(keys::allfollow));
    if (!tag) return;
    SceneObject* target = scene().findWithTag(tag);
    targets.reset(target);
    if (target) transform().lookAt(target->transform());
}

void lookarrow::describe(Schema<lookarrow>& s) { s.field("targets", &lookarrow::targets); }

}  // namespace glb
