#include "game/frontend/second_menu.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/profile/profile.h"
#include "engine/ui/widgets.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scene_switches.h"
#include "game/core/scenes.h"
#include "game/frontend/menu_links.h"

namespace glb {

// -- mainmenuScript ------------------------------------------------------------

void mainmenuScript::onCreate() {
    hide(loading);
    hide(quitdialogue);
    hide(helpdialogue);
    helpbool = false;
    quitbool = false;
    if (prefs::get(keys::succcessful) == 10) {
        // Back from a won level: straight to the level choice.
        prefs::set(keys::succcessful, 0);
        show(selectionsDialogue);
    }
}

void mainmenuScript::onFrame() {
    if (!Input::backKeyDown()) return;
    if (helpbool) {
        hide(helpdialogue);
        helpbool = false;
        return;
    }
    // The flag, not the dialogue, decides: after quit() and onNO() the next
    // press only flips the flag back and shows nothing.
    setShown(quitdialogue, !quitbool);
    quitbool = !quitbool;
}

void mainmenuScript::play() { show(selectionsDialogue); }

void mainmenuScript::help() {
    show(helpdialogue);
    helpbool = true;
}

void mainmenuScript::back() { hide(helpdialogue); }

void mainmenuScript::quit() {
    show(quitdialogue);
    quitbool = true;
}

void mainmenuScript::onNO() { hide(quitdialogue); }

void mainmenuScript::onYes() { menulinks::quitApp(); }

void mainmenuScript::more() { menulinks::openStorePage(menulinks::StorePage::Developer); }

void mainmenuScript::describe(Schema<mainmenuScript>& s) {
    s.field("loading", &mainmenuScript::loading).required()
        .field("quitdialogue", &mainmenuScript::quitdialogue).required()
        .field("helpdialogue", &mainmenuScript::helpdialogue).required()
        .field("selectionsDialogue", &mainmenuScript::selectionsDialogue).required()
        .field("helpbool", &mainmenuScript::helpbool)
        .field("quitbool", &mainmenuScript::quitbool)
        .op("play", &mainmenuScript::play)
        .op("help", &mainmenuScript::help)
        .op("back", &mainmenuScript::back)
        .op("quit", &mainmenuScript::quit)
        .op("onNO", &mainmenuScript::onNO)
        .op("onYes", &mainmenuScript::onYes)
        .op("more", &mainmenuScript::more);
}

// -- the level list ------------------------------------------------------------

std::optional<SceneTarget> secondLevelTarget(int level) {
    switch (level) {
        case 1: return SceneTarget::named(scenes::StartUp);
        case 2: return SceneTarget::named(scenes::Level1);
        case 3: return SceneTarget::named(scenes::Spray);
        case 4: return SceneTarget::named(scenes::Level2);
        case 5: case 8: return SceneTarget::named(scenes::Level3);
        case 6: case 9: return SceneTarget::named(scenes::Trolly);
        case 7: case 10: return SceneTarget::at(scenes::kSecondFarmPosition);
        default: return std::nullopt;
    }
}

void openSecondLevelButtons(const std::vector<Ref<Button>>& buttons, int count) {
    const int last = std::min(count, static_cast<int>(buttons.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (Button* b = buttons[i].get()) b->interactable = true;
}

void lvlslct::onCreate() { openSecondLevelButtons(LevelsToUnlock, prefs::get(keys::levels)); }

void lvlslct::onFrame() { openSecondLevelButtons(LevelsToUnlock, prefs::get(keys::levels)); }

void lvlslct::selection(int level) {
    const std::optional<SceneTarget> target = secondLevelTarget(level);
    if (!target) {
        logError("lvlslct: no scene for level " + std::to_string(level) + " (levels 1..10)");
        return;
    }
    // A second press while the loading panel is up would load twice.
    if (loading_) return;
    loading_ = true;
    show(loading);
    prefs::set(keys::levelselect, level);
    startRoutine(loadAfterFrames(loaderFrames::lvlslct, *target, LoadMode::Background));
}

void lvlslct::Gameplayy() { loadScene(scenes::StartUp, LoadMode::Background); }

void lvlslct::backbtn() { loadScene(scenes::kLoadingPosition, LoadMode::Immediate); }

void lvlslct::backbtnSS() { hide(lvls); }

void lvlslct::describe(Schema<lvlslct>& s) {
    s.field("LevelsToUnlock", &lvlslct::LevelsToUnlock)
        .field("loading", &lvlslct::loading).required()
        .field("lvls", &lvlslct::lvls).required()
        .op("selection", &lvlslct::selection)
        .op("Gameplayy", &lvlslct::Gameplayy)
        .op("backbtn", &lvlslct::backbtn)
        .op("backbtnSS", &lvlslct::backbtnSS);
}

void LevelSelection::onStart() {
    count_ = prefs::get(keys::levels);
    openSecondLevelButtons(LevelsToUnlock, count_);
}

void LevelSelection::onFrame() { openSecondLevelButtons(LevelsToUnlock, count_); }

void LevelSelection::describe(Schema<LevelSelection>& s) {
    s.field("LevelsToUnlock", &LevelSelection::LevelsToUnlock);
}

// -- TaskGate -------------------------------------------------------------------

void TaskGate::onStart() {
    done = false;
    hide(finish);
    const keys::KeyInfo* info = keys::find(key);
    known_ = info && info->kind != KeyKind::Text;
    if (!known_) {
        logError("TaskGate on \"" + object().path() + "\": \"" + key + "\" is not a number key of the game");
        return;
    }
    isInt_ = info->kind == KeyKind::Int;
    Profile& p = Profile::current();
    if (isInt_) p.setInt(key, 0);
    else p.setFloat(key, 0.f);
}

void TaskGate::onFrame() {
    if (done || !known_) return;
    Profile& p = Profile::current();
    const float value = isInt_ ? static_cast<float>(p.getInt(key)) : p.getFloat(key);
    if (value < atLeast) return;
    done = true;
    show(finish);
    if (hint) hide(hint);
    if (key == keys::completeBG.name) p.setInt(key, 20);
}

void TaskGate::describe(Schema<TaskGate>& s) {
    s.field("key", &TaskGate::key)
        .field("atLeast", &TaskGate::atLeast)
        .field("finish", &TaskGate::finish).required()
        .field("hint", &TaskGate::hint)
        .field("done", &TaskGate::done);
}

void registerSecondMenuTypes() {
    Registry& r = Registry::global();
    if (r.find("mainmenuScript")) return;  // once per process
    r.add<mainmenuScript>("mainmenuScript");
    r.add<lvlslct>("lvlslct");
    r.add<LevelSelection>("LevelSelection");
    r.add<TaskGate>("TaskGate");
}

}  // namespace glb
