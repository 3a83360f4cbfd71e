// The farming and parking level controller (gameScript) and the back-key
// pause toggle (clicksPlay).
//
// gameScript runs the level timer, takes the completion the field work reports
// ("completeBG" 10, answered with 20), fails the level at the time-out
// ("faileddd" 10), shows the completed and failed panels in two stages, writes
// the progress and drives the banners and interstitials around every panel.
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// gameScript: the farming and parking level controller described above.
class FarmLevelController : public Behaviour {
public:
    static constexpr float kLevelSeconds = 250.f;
    static constexpr float kPanelDelay = 2.f;  // seconds from the short text to the full panel
    static constexpr int kAdFrames = 26;        // frames before the interstitial
    static constexpr int kBannerFrames = 16;    // frames before the panel banners

    Ref<SceneObject> settingsPanel;
    Ref<SceneObject> pausePanel;
    Ref<SceneObject> failedPanel;
    Ref<SceneObject> completePanel;
    Ref<SceneObject> completedText;
    Ref<SceneObject> failedText;
    Ref<Text> timerLabel;
    // Play hints ("follow the arrow") that make no sense over a result: hidden
    // when the completion or the failure shows.
    std::vector<Ref<SceneObject>> hints;
    bool timeoutHandled = false;    // the time-out has been handled
    bool completionTaken = false;   // the completion has been taken
    bool completionLifeDue = true;  // the completion life is still to be given

    static void describe(Schema<FarmLevelController>& s);
    // The timer text for `totalSeconds` left: "Timer:MM:SS", seconds rounded
    // half to even and carried into the minutes at 60.
    static std::string timerText(float totalSeconds);

    float totalTime() const { return totalTime_; }
    void setTotalTime(float seconds) { totalTime_ = seconds; }

    void onStart() override;
    void onFrame() override;

    // The dialogs on screen: the pause panel, the settings panel, and the
    // completion or failure (text or full panel).
    bool pausePanelShown() const;
    bool settingsShown() const;
    bool resultShown() const;

    void openSettings();
    void closeSettings();
    void pause();
    void resume();
    void restart();
    void toMenu();
    void nextLevel();
    void watchSkipLevelVideo();
    void showCompletedText();
    void showCompletedPanel();
    void showFailedText();
    void showFailedPanel();
    void updateTimer(float totalSeconds);

    Routine pauseBanners();
    Routine completedAds();
    Routine failedAds();

private:
    void hideHints();
    float totalTime_ = kLevelSeconds;
};

// clicksPlay: the back-key pause toggle with its own overlay, menu and restart buttons.
class BackKeyPause : public Behaviour {
public:
    static constexpr float kPausedScale = 0.0001f;

    Ref<SceneObject> interactive;
    Ref<SceneObject> pauseImage;
    bool paused = false;

    static void describe(Schema<BackKeyPause>& s);

    void onStart() override;
    void onFrame() override;

    void onPause();
    void onPauseExit();
    void toMenu();
    void restart();

private:
    FarmLevelController* level();
};

}  // namespace glb
