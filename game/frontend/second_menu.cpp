/*
 * Drives a menu's dialogues, its level list and the gates that reveal a level's finish. The
 * dialogue flags steer the back key, while the list and the stand-alone unlocker share one helper
 * that opens buttons from a stored count. A chosen number goes through a lookup to a scene target,
 * is stored, and is then loaded by a delayed routine. Inside a level, the gate polls a stored key
 * that it zeroed in onStart, so whatever counts the work must write that key after the gate has
 * started.
 */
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

void SecondMenuDialogs::onCreate() {
    hide(loadingPanel);
    hide(quitDialog);
    hide(helpDialog);
    helpOpened = false;
    quitOpened = false;
    // The request is consumed here: with the key back at 0, the next creation of this menu keeps
    // the level choice closed unless the key is raised again.
    if (prefs::get(keys::succcessful) == flag::raised) {
        // Back from a won level: straight to the level choice.
        prefs::set(keys::succcessful, 0);
        show(levelDialog);
    }
}

void SecondMenuDialogs::onFrame() {
    if (!Input::backKeyDown()) return;
    // Help takes precedence over quit, so a press that finds helpOpened set ends here and leaves
    // the quit flag untouched.
    if (helpOpened) {
        hide(helpDialog);
        helpOpened = false;
        return;
    }
    // The flag, not the dialogue, decides: after quit() and onNO() the next
    // press only flips the flag back and shows nothing.
    setShown(quitDialog, !quitOpened);
    quitOpened = !quitOpened;
}

void SecondMenuDialogs::openLevelDialog() { show(levelDialog); }

void SecondMenuDialogs::openHelp() {
    show(helpDialog);
    helpOpened = true;
}

void SecondMenuDialogs::closeHelp() { hide(helpDialog); }

void SecondMenuDialogs::openQuitDialog() {
    show(quitDialog);
    quitOpened = true;
}

void SecondMenuDialogs::cancelQuit() { hide(quitDialog); }

void SecondMenuDialogs::confirmQuit() { menulinks::quitApp(); }

void SecondMenuDialogs::openDeveloperPage() { menulinks::openStorePage(menulinks::StorePage::Developer); }

void SecondMenuDialogs::describe(Schema<SecondMenuDialogs>& s) {
    // The strings are the names registered for these members and differ from the C++ ones: "onNO"
    // runs cancelQuit and "back" runs closeHelp. onCreate writes false to "helpbool" and
    // "quitbool", so a value set before it does not last.
    s.field("loading", &SecondMenuDialogs::loadingPanel).required()
        .field("quitdialogue", &SecondMenuDialogs::quitDialog).required()
        .field("helpdialogue", &SecondMenuDialogs::helpDialog).required()
        .field("selectionsDialogue", &SecondMenuDialogs::levelDialog).required()
        .field("helpbool", &SecondMenuDialogs::helpOpened)
        .field("quitbool", &SecondMenuDialogs::quitOpened)
        .op("play", &SecondMenuDialogs::openLevelDialog)
        .op("help", &SecondMenuDialogs::openHelp)
        .op("back", &SecondMenuDialogs::closeHelp)
        .op("quit", &SecondMenuDialogs::openQuitDialog)
        .op("onNO", &SecondMenuDialogs::cancelQuit)
        .op("onYes", &SecondMenuDialogs::confirmQuit)
        .op("more", &SecondMenuDialogs::openDeveloperPage);
}

// -- the level list ------------------------------------------------------------

std::optional<SceneTarget> secondLevelTarget(int level) {
    switch (level) {
        case 1: return SceneTarget::named(scenes::StartUp);
        case 2: return SceneTarget::named(scenes::Level1);
        case 3: return SceneTarget::named(scenes::Spray);
        case 4: return SceneTarget::named(scenes::Level2);
        // Paired numbers share a scene, so the scene alone cannot tell 5 from 8; the number stored
        // in "levelselect" does.
        case 5: case 8: return SceneTarget::named(scenes::Level3);
        case 6: case 9: return SceneTarget::named(scenes::Trolly);
        case 7: case 10: return SceneTarget::at(scenes::kSecondFarmPosition);
        default: return std::nullopt;
    }
}

void openSecondLevelButtons(const std::vector<Ref<Button>>& buttons, int count) {
    // The count is the last index to open, not how many: with ten buttons a count of 2 opens
    // indices 0, 1 and 2. size() is cast before the subtraction, so an empty list gives -1 and the
    // loop does not run, where the unsigned value would wrap. Buttons are only ever opened here,
    // so a lower count later closes none.
    const int last = std::min(count, static_cast<int>(buttons.size()) - 1);
    for (int i = 0; i <= last; ++i)
        if (Button* b = buttons[i].get()) b->interactable = true;
}

void SecondMenuLevelList::onCreate() { openSecondLevelButtons(levelButtons, prefs::get(keys::levels)); }

// Reading the count again each frame lets a raised "levels" open buttons while the list is on
// screen.
void SecondMenuLevelList::onFrame() { openSecondLevelButtons(levelButtons, prefs::get(keys::levels)); }

void SecondMenuLevelList::selectLevel(int level) {
    const std::optional<SceneTarget> target = secondLevelTarget(level);
    // Checked before loading_ is set, so a number outside the table leaves the list usable.
    if (!target) {
        logError("lvlslct: no scene for level " + std::to_string(level) + " (levels 1..10)");
        return;
    }
    // A second press while the loading panel is up would load twice.
    if (loading_) return;
    // Nothing in this class clears the flag again: once a level is picked, this list accepts no
    // other.
    loading_ = true;
    show(loadingPanel);
    // Stored before the delayed load starts, so the number is in place whenever the new scene
    // comes up.
    prefs::set(keys::levelselect, level);
    startRoutine(loadAfterFrames(loaderFrames::secondMenuLevels, *target, LoadMode::Background));
}

void SecondMenuLevelList::loadStartUp() { loadScene(scenes::StartUp, LoadMode::Background); }

void SecondMenuLevelList::backToLoading() { loadScene(scenes::kLoadingPosition, LoadMode::Immediate); }

void SecondMenuLevelList::closeList() { hide(listPanel); }

void SecondMenuLevelList::describe(Schema<SecondMenuLevelList>& s) {
    s.field("LevelsToUnlock", &SecondMenuLevelList::levelButtons)
        .field("loading", &SecondMenuLevelList::loadingPanel).required()
        .field("lvls", &SecondMenuLevelList::listPanel).required()
        .op("selection", &SecondMenuLevelList::selectLevel)
        .op("Gameplayy", &SecondMenuLevelList::loadStartUp)
        .op("backbtn", &SecondMenuLevelList::backToLoading)
        .op("backbtnSS", &SecondMenuLevelList::closeList);
}

void SecondMenuLevelUnlocker::onStart() {
    // Unlike the level list, this keeps the count from its start; a later change to "levels" shows
    // only after onStart runs again.
    count_ = prefs::get(keys::levels);
    openSecondLevelButtons(levelButtons, count_);
}

void SecondMenuLevelUnlocker::onFrame() { openSecondLevelButtons(levelButtons, count_); }

void SecondMenuLevelUnlocker::describe(Schema<SecondMenuLevelUnlocker>& s) {
    s.field("LevelsToUnlock", &SecondMenuLevelUnlocker::levelButtons);
}

// -- TaskGate -------------------------------------------------------------------

void TaskFinishGate::onStart() {
    done = false;
    hide(finish);
    const keys::KeyInfo* info = keys::find(key);
    // Text keys cannot be compared with atLeast. For them, and for names not found, known_ stays
    // false, onFrame returns at once and the finish remains hidden.
    known_ = info && info->kind != KeyKind::Text;
    if (!known_) {
        logError("TaskGate on \"" + object().path() + "\": \"" + key + "\" is not a number key of the game");
        return;
    }
    // The kind picks the accessor for both the reset here and the polling in onFrame, so the two
    // always use the same one.
    isInt_ = info->kind == KeyKind::Int;
    Profile& p = Profile::current();
    if (isInt_) p.setInt(key, 0);
    else p.setFloat(key, 0.f);
}

void TaskFinishGate::onFrame() {
    if (done || !known_) return;
    Profile& p = Profile::current();
    const float value = isInt_ ? static_cast<float>(p.getInt(key)) : p.getFloat(key);
    // Reaching the threshold is enough: with atLeast 10, a value of 9 waits and 10 opens. With
    // atLeast at 0 or below, the freshly reset key already passes on the first frame.
    if (value < atLeast) return;
    // Latched before anything is shown, so the finish is revealed and the key answered once per
    // start, even though the key may keep changing.
    done = true;
    show(finish);
    if (hint) hide(hint);
    if (key == keys::completeBG.name) p.setInt(key, flag::answered);
}

void TaskFinishGate::describe(Schema<TaskFinishGate>& s) {
    s.field("key", &TaskFinishGate::key)
        .field("atLeast", &TaskFinishGate::atLeast)
        .field("finish", &TaskFinishGate::finish).required()
        .field("hint", &TaskFinishGate::hint)
        .field("done", &TaskFinishGate::done);
}

}  // namespace glb
