// The second farm menu ("Main Menu") and its six stand-alone levels.
//
//   mainmenuScript  the menu's dialogues: level choice, help, quit; the back
//                   key closes help, otherwise flips the quit dialogue
//   lvlslct         the level list: opens buttons 0.."levels" every frame; a
//                   level button stores "levelselect", shows the loading panel
//                   and 151 frames later loads that level in the background
//   LevelSelection  a second copy of the list's unlocking, with the count it
//                   read at start
//   TaskGate        in a level: keeps the finish hidden until the field work
//                   reports done through a stored key (the counters of the
//                   field tools write "completeBG" or "fasalkatti")
//
// None of these play the click sound: the menu's buttons are silent.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/core/scene_switches.h"

namespace glb {

class Button;

// mainmenuScript: the second farm menu's dialogues (level choice, help, quit).
class SecondMenuDialogs : public Behaviour {
public:
    Ref<SceneObject> loadingPanel;
    Ref<SceneObject> quitDialog;
    Ref<SceneObject> helpDialog;
    Ref<SceneObject> levelDialog;
    bool helpOpened = false;  // the help dialogue was opened through help()
    bool quitOpened = false;  // the quit dialogue was opened through quit() (or the back key)

    static void describe(Schema<SecondMenuDialogs>& s);
    void onCreate() override;
    void onFrame() override;

    void openLevelDialog();
    void openHelp();
    void closeHelp();
    void openQuitDialog();
    void cancelQuit();
    void confirmQuit();
    void openDeveloperPage();
};

// The scene a level number of the list loads: by name, or build position 8.
// Levels outside 1..10 have none.
std::optional<SceneTarget> secondLevelTarget(int level);

// Makes buttons 0..count of a list clickable (stops at the end of the list).
void openSecondLevelButtons(const std::vector<Ref<Button>>& buttons, int count);

// lvlslct: the second farm menu's level list.
class SecondMenuLevelList : public Behaviour {
public:
    std::vector<Ref<Button>> levelButtons;
    Ref<SceneObject> loadingPanel;  // the loading panel
    Ref<SceneObject> listPanel;     // the list panel

    static void describe(Schema<SecondMenuLevelList>& s);
    void onCreate() override;
    void onFrame() override;

    void selectLevel(int level);
    void loadStartUp();
    void backToLoading();
    void closeList();

    bool loadingLevel() const { return loading_; }

private:
    bool loading_ = false;
};

// LevelSelection: a second copy of the list's unlocking, with the count it read at start.
class SecondMenuLevelUnlocker : public Behaviour {
public:
    std::vector<Ref<Button>> levelButtons;

    static void describe(Schema<SecondMenuLevelUnlocker>& s);
    void onStart() override;
    void onFrame() override;

private:
    int count_ = 0;
};

// TaskGate: shows `finish` (and hides `hint`) once the stored key `key` holds at least
// `atLeast`. The key is reset to 0 when the level starts, so a value left by
// an earlier level does not open the finish; when it is "completeBG" the gate
// answers the request as the farm's controller does (writes 20).
class TaskFinishGate : public Behaviour {
public:
    std::string key = "completeBG";
    float atLeast = 10;
    Ref<SceneObject> finish;
    Ref<SceneObject> hint;  // optional: the task's instructions, hidden when done
    bool done = false;

    static void describe(Schema<TaskFinishGate>& s);
    void onStart() override;
    void onFrame() override;

private:
    bool known_ = false;  // the key is a number key of the game
    bool isInt_ = false;  // ... stored as an int (else a float)
};

}  // namespace glb
