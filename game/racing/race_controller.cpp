/*
 * Runs a race from the countdown to the result panel. RaceController::onFrame steps through the
 * countdown, "GO" and the race clock, while triggers on the rider, the opponents and the mines
 * report what happens on the track. They meet in two preferences: opponents and mines write
 * alreadyFailed, the rider's finish writes alreadyCompleted, and the win and fail panels consult
 * them before opening. RaceRider::onStart clears both for a new race. At the finish line the
 * result picture shows at once, and delayed calls bring the panel after it.
 */
#include "game/racing/race_controller.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/model/model.h"
#include "engine/ui/ui_rect.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "game/racing/race_names.h"

namespace glb {

namespace race {

// 199.4 gives "199" and 2.5 gives "2". Anything up to 0.5 gives "0", so the clock can read 0 while
// up to half a second is still left.
std::string secondsText(float seconds) { return std::to_string(roundHalfEven(seconds)); }

// Writes only to components whose state differs, which lets onFrame call it on each frame without
// enabling the same clips again. An absent opponent is skipped, so a race may have fewer than two.
void setRiding(SceneObject* opponent, bool riding) {
    if (!opponent) return;
    // The path animator on the opponent itself, and the wheel and rider clips below it.
    for (Animator* a : opponent->getComponentsInChildren<Animator>(true))
        if (a->enabled() != riding) a->setEnabled(riding);
    // ModelAnimation is a separate component type that the Animator loop does not reach; without
    // this pass those clips would keep moving on a standing opponent.
    for (ModelAnimation* a : opponent->getComponentsInChildren<ModelAnimation>(true))
        if (a->enabled() != riding) a->setEnabled(riding);
}

}  // namespace race

namespace {
void click() { SoundPlayer::instance().playClick(); }
// Matches exactly 100, while other tests in this file compare with 0. The two agree as long as
// nothing but 0 and kOutcome is written to these keys.
bool outcome(const IntKey& key) { return prefs::get(key) == race::kOutcome; }
// The outcomes are preferences, not scene fields, so reloading the scene does not reset them. A
// leftover alreadyCompleted would keep the fail panel from opening in the next race.
void clearOutcomes() {
    prefs::set(keys::alreadyFailed, 0);
    prefs::set(keys::alreadyCompleted, 0);
}
}  // namespace

// -- GamePlay ---------------------------------------------------------------------

int RaceController::cycle() {
    // A choice of 3 gives 3, a choice of 5 or -1 gives 0. Callers index the per-cycle arrays with
    // c - 1, so they must rule out 0 first.
    const int c = RaceChoice::chosenCycle;
    return c >= 1 && c <= race::kCycles ? c : 0;
}

// These lists hold the addresses of the member references, so a caller works on the fields
// themselves. The order is the contract: entry i belongs to cycle i + 1 in each list, and a new
// list has to follow it.
std::array<Ref<SceneObject>*, race::kCycles> RaceController::huds() { return {&hud1, &hud2, &hud3, &hud4}; }
std::array<Ref<SceneObject>*, race::kCycles> RaceController::canvases() {
    return {&canvas1, &canvas2, &canvas3, &canvas4};
}
std::array<Ref<SceneObject>*, race::kCycles> RaceController::cycles() {
    return {&cycleRed, &cycleBlue, &cycleYellow, &cycleGreen};
}
std::array<Ref<Text>*, race::kCycles> RaceController::clocks() { return {&clock1, &clock2, &clock3, &clock4}; }
std::array<Ref<Text>*, race::kCycles> RaceController::counts() { return {&count1, &count2, &count3, &count4}; }
std::array<Ref<SceneObject>*, race::kCycles> RaceController::wins() { return {&win1, &win2, &win3, &win4}; }
std::array<Ref<SceneObject>*, race::kCycles> RaceController::loses() { return {&lose1, &lose2, &lose3, &lose4}; }
std::array<Ref<SceneObject>*, race::kCycles> RaceController::lateLoses() {
    return {&lateLose1, &lateLose2, &lateLose3, &lateLose4};
}

// With cycle 2 the entry at index 1 is shown and 0, 2 and 3 are hidden. With cycle 0 no index
// matches, so the whole list is hidden.
void RaceController::showChosen(const std::array<Ref<SceneObject>*, race::kCycles>& list) {
    const int c = cycle();
    for (int i = 0; i < race::kCycles; ++i) setShown(*list[i], i + 1 == c);
}

void RaceController::hideAll(const std::array<Ref<SceneObject>*, race::kCycles>& list) {
    for (Ref<SceneObject>* r : list) hide(*r);
}

void RaceController::hideControls() {
    hideAll(canvases());
    hideAll(huds());
}

// Searches by tag only while a reference is empty, so opponents assigned in the scene are kept. As
// onFrame repeats the call, an opponent that appears after the start is still picked up.
void RaceController::findOpponents() {
    if (!opAni1) opAni1 = scene().findWithTag(race::kOpponentTag1);
    if (!opAni2) opAni2 = scene().findWithTag(race::kOpponentTag2);
}

void RaceController::setOpponentsRiding(bool riding) {
    race::setRiding(opAni1.get(), riding);
    race::setRiding(opAni2.get(), riding);
}

// Puts the scene into its state before the countdown. The timer is left alone, so a race keeps the
// seconds given to it in the scene data.
void RaceController::onStart() {
    // The banners of play: only the bottom-centre one, under the race, as on the farm.
    AdController& ads = AdController::instance();
    for (AdController::Slot s : {AdController::Slot::BottomLeft, AdController::Slot::BottomRight,
                                 AdController::Slot::TopLeft, AdController::Slot::TopRight,
                                 AdController::Slot::TopCentre, AdController::Slot::Medium})
        ads.hideBanner(s);
    ads.showBanner(AdController::Slot::BottomCentre);
    failedTime = false;
    hideAll(wins());
    hideAll(loses());
    hideAll(lateLoses());
    nextPressed = false;
    // Replaces any countdown set earlier through the "timer2" property.
    countdown_ = race::kCountdownSeconds;
    // Pause() and RaceRider::winads() set the scale to 0. A race started after either would stand
    // still without this line.
    Time::setTimeScale(1.f);
    hideAll(huds());
    showChosen(cycles());
    showChosen(canvases());
    schedule(&RaceController::alarmSCENE, kBeepFirst);
    findOpponents();
    setOpponentsRiding(false);
}

// This method and alarmSCENE1 schedule each other in turn, so the clicks go on as long as the
// scheduled calls run. Counted from the start they fall at 20, 40, 50, 70 and 80 seconds, and so
// on.
void RaceController::alarmSCENE() {
    click();
    schedule(&RaceController::alarmSCENE1, kBeepFirst);
}

void RaceController::alarmSCENE1() {
    click();
    schedule(&RaceController::alarmSCENE, kBeepSecond);
}

// Works in three phases picked by countdown_: numbers from 1 up, "GO" from 0 to 1, and the race
// below 0. The first two return early, so neither the HUD nor the clock is touched by this method
// until the countdown is through.
void RaceController::onFrame() {
    findOpponents();
    // Read before the phases, so the back key pauses and resumes during the countdown too.
    if (Input::backKeyDown()) {
        if (!paused_) Pause();
        else Resume();
    }
    const int c = cycle();
    // The text is written after the subtraction and is rounded: "4" stands for the first half
    // second, down to 3.5, "3" until the value passes 2.5, "2" down to 1.5, and "1" for the last
    // half second before "GO".
    if (countdown_ >= 1.f) {
        countdown_ -= Time::delta();
        if (c && *counts()[c - 1]) (*counts()[c - 1])->setText(race::secondsText(countdown_));
        setOpponentsRiding(false);
        return;
    }
    // The frame that takes countdown_ below 0 still returns from this block, so the opponents and
    // the clock start on the frame after it. From then on countdown_ is no longer changed here.
    if (countdown_ >= 0.f) {
        countdown_ -= Time::delta();
        if (c && *counts()[c - 1]) (*counts()[c - 1])->setText("GO");
        setOpponentsRiding(false);
        return;
    }
    setOpponentsRiding(true);
    showChosen(huds());
    for (Ref<Text>* t : counts())
        if (*t) (*t)->object().setActive(false);
    // Ends the clock's work once it has run out. With 0.01 s left and a frame of 0.016 s the timer
    // becomes -0.006, the text becomes "0" and TimesUp is scheduled; the next frame returns here.
    if (timer < 0.f) return;
    // With failedTime set the clock keeps its remaining time and the test below cannot pass. That
    // is how a result panel prevents a later time-out, and how a timer of exactly 0 schedules
    // TimesUp just once.
    if (!failedTime) timer -= Time::delta();
    if (c && *clocks()[c - 1]) (*clocks()[c - 1])->setText(race::secondsText(timer < 0.f ? 0.f : timer));
    if (timer <= 0.f && !failedTime) {
        failedTime = true;
        schedule(&RaceController::TimesUp, kTimesUpDelay);
    }
}

// Stops play through the time scale and remembers it in paused_, which the back key reads to
// choose between Pause() and Resume().
void RaceController::Pause() {
    show(GamePause);
    hideControls();
    paused_ = true;
    Time::setTimeScale(0.f);
}

void RaceController::Resume() {
    Time::setTimeScale(1.f);
    hide(GamePause);
    paused_ = false;
    showChosen(canvases());
    showChosen(huds());
    // The listener is released before the click below, which could not be heard while the audio
    // was paused.
    AudioListener::setPaused(false);
    click();
}

// The outcomes are cleared before the reload so that the new race does not begin with an old
// result. The time scale goes back to 1 because this button can be pressed from a paused or frozen
// game.
void RaceController::Restart() {
    clearOutcomes();
    const int c = cycle();
    if (c) show(*huds()[c - 1]);
    Time::setTimeScale(1.f);
    Engine::get().scenes().reloadByIndex();
    AudioListener::setPaused(false);
    click();
}

// Unlike Next(), this leaves completNext alone, so the race menu opens on its main panel and not
// on the level list.
void RaceController::Home() {
    Time::setTimeScale(1.f);
    loadScene(race::scenes::GameLiveMenu);
    clearOutcomes();
    click();
}

// The completNext flag has to be written before the scene loads, because RaceMenu::onStart reads
// it to decide which panel to open.
void RaceController::Next() {
    clearOutcomes();
    nextPressed = true;
    // The race menu opens on its level list, where the next race is now open.
    prefs::set(keys::completNext, flag::raised);
    Time::setTimeScale(1.f);
    click();
    loadScene(race::scenes::GameLiveMenu);
}

// chosenLevel is just a record. The level has to be passed to LevelChoice before loading, since
// MineSwitch and RaceRider::LevleComplete take the level number from there.
void RaceController::LevelSelection(int level) {
    chosenLevel = level;
    LevelChoice::chooseLevel(level);
    loadScene(race::scenes::GamePlay);
}

// Shows the same panel as Pause() but leaves the time scale and paused_ unchanged, so the race
// keeps running behind it.
void RaceController::GamePausePanel() {
    hideControls();
    show(GamePause);
    click();
}

void RaceController::GameCompletePanel() {
    if (outcome(keys::alreadyFailed)) {
        hideAll(huds());
        hide(GameComplete);
        return;
    }
    hideControls();
    // Stops the clock in onFrame. Without this the remaining seconds could run out under the panel
    // and start the time-up sequence.
    failedTime = true;
    show(GameComplete);
    // The panel takes the place of the picture that winImg() put up at the finish line.
    hideAll(wins());
    prefs::set(keys::alreadyCompleted, race::kOutcome);
}

// A race already won keeps its result. The method may run twice for one mine, at once from
// Landmine and 1.5 s later from RaceRider::failedimg; the second call finds the panel open and
// clears the loss picture.
void RaceController::GameFailPanel() {
    if (prefs::get(keys::alreadyCompleted) == 0) {
        hideControls();
        show(GameFailed);
        hideAll(loses());
        failedTime = true;
    }
    setOpponentsRiding(false);
}

// Has the same guard as GameFailPanel() but opens GameFailed1 and leaves the clock and the
// opponents as they are.
void RaceController::GameFailPanel1() {
    if (prefs::get(keys::alreadyCompleted) != 0) return;
    hideControls();
    show(GameFailed1);
    hideAll(loses());
}

// Runs 0.75 s after the clock reaches 0. A rider who crosses the line within that gap has
// alreadyCompleted set by then, so the win stands and no time-up panel is scheduled.
void RaceController::TimesUp() {
    if (isShown(TimeupFail)) return;
    if (prefs::get(keys::alreadyCompleted) == 0) {
        const int c = cycle();
        if (c) show(*lateLoses()[c - 1]);
        hideControls();
        schedule(&RaceController::failpenelForTime, kTimeUpPanelDelay);
    }
    setOpponentsRiding(false);
}

// Swaps the late picture for the panel. The ordinary loss pictures are hidden too, since a mine or
// a lost finish may have shown one during the 2 s wait.
void RaceController::failpenelForTime() {
    show(TimeupFail);
    hideAll(canvases());
    const int c = cycle();
    if (c) hide(*lateLoses()[c - 1]);
    hideAll(loses());
}

void RaceController::winImg() {
    const int c = cycle();
    if (c) show(*wins()[c - 1]);
}

void RaceController::losImg() {
    const int c = cycle();
    if (c) show(*loses()[c - 1]);
}

// The strings are the names by which scene data and buttons reach the members, so they must keep
// their spelling. Note the shift in the first group: "HUD" is hud1 and "HUD1" is hud2. The
// opponents are not required because findOpponents() can supply them, and celebration is tested
// before use.
void RaceController::describe(Schema<RaceController>& s) {
    s.field("GamePause", &RaceController::GamePause).required()
        .field("GameFailed", &RaceController::GameFailed).required()
        .field("GameFailed1", &RaceController::GameFailed1)
        .field("GameComplete", &RaceController::GameComplete).required()
        .field("TimeupFail", &RaceController::TimeupFail).required()
        .field("HUD", &RaceController::hud1).required()
        .field("HUD1", &RaceController::hud2).required()
        .field("HUD2", &RaceController::hud3).required()
        .field("HUD3", &RaceController::hud4).required()
        .field("canvas1", &RaceController::canvas1).required()
        .field("canvas2", &RaceController::canvas2).required()
        .field("canvas3", &RaceController::canvas3).required()
        .field("canvas4", &RaceController::canvas4).required()
        .field("CycleRed", &RaceController::cycleRed).required()
        .field("CycleBlue", &RaceController::cycleBlue).required()
        .field("CycleYellow", &RaceController::cycleYellow).required()
        .field("CycleGreen", &RaceController::cycleGreen).required()
        .field("text1", &RaceController::clock1).required()
        .field("text2", &RaceController::clock2).required()
        .field("text3", &RaceController::clock3).required()
        .field("text4", &RaceController::clock4).required()
        .field("textOneT1", &RaceController::count1).required()
        .field("textOneT2", &RaceController::count2).required()
        .field("textOneT3", &RaceController::count3).required()
        .field("textOneT4", &RaceController::count4).required()
        .field("wintext1", &RaceController::win1).required()
        .field("wintext2", &RaceController::win2).required()
        .field("wintext3", &RaceController::win3).required()
        .field("wintext4", &RaceController::win4).required()
        .field("lostext1", &RaceController::lose1).required()
        .field("lostext2", &RaceController::lose2).required()
        .field("lostext3", &RaceController::lose3).required()
        .field("lostext4", &RaceController::lose4).required()
        .field("losduetoTime1", &RaceController::lateLose1).required()
        .field("losduetoTime2", &RaceController::lateLose2).required()
        .field("losduetoTime3", &RaceController::lateLose3).required()
        .field("losduetoTime4", &RaceController::lateLose4).required()
        .field("PSystem", &RaceController::celebration)
        .field("opAni1", &RaceController::opAni1)
        .field("opAni2", &RaceController::opAni2)
        .field("timer", &RaceController::timer)
        .field("failedTime", &RaceController::failedTime)
        .field("aa", &RaceController::aa)
        .property<float>("timer2", [](const RaceController& r) { return r.countdown_; },
                         [](RaceController& r, const float& v) { r.countdown_ = v; })
        .property<bool>("ispause", [](const RaceController& r) { return r.paused_; },
                        [](RaceController& r, const bool& v) { r.paused_ = v; })
        .op("Pause", &RaceController::Pause)
        .op("Resume", &RaceController::Resume)
        .op("Restart", &RaceController::Restart)
        .op("Home", &RaceController::Home)
        .op("Next", &RaceController::Next)
        .op("GamePausePanel", &RaceController::GamePausePanel)
        .op("GameCompletePanel", &RaceController::GameCompletePanel)
        .op("GameFailPanel", &RaceController::GameFailPanel)
        .op("GameFailPanel1", &RaceController::GameFailPanel1)
        .op("TimesUp", &RaceController::TimesUp)
        .op("failpenelForTime", &RaceController::failpenelForTime)
        .op("winImg", &RaceController::winImg)
        .op("losImg", &RaceController::losImg)
        .op("LevelSelection", &RaceController::LevelSelection)
        .op("Skipedrewarded", &RaceController::Skipedrewarded)
        .op("alarmSCENE", &RaceController::alarmSCENE)
        .op("alarmSCENE1", &RaceController::alarmSCENE1);
}

// -- Player -------------------------------------------------------------------------

RaceController* RaceRider::controller() const {
    // Returns null when script is empty or its object has no GamePlay, so each caller tests the
    // result. Sounds and scheduled calls still run in that case; only the pictures and panels are
    // missing.
    if (!checkRef(&script, static_cast<bool>(script))) return nullptr;
    RaceController* c = script->getComponent<RaceController>();
    if (!c) logError("Player: " + script->path() + " has no GamePlay");
    return c;
}

// Gives a race a fresh result however it was entered, including from the menu, where Restart() and
// Next() play no part.
void RaceRider::onStart() {
    clearOutcomes();
    crossed_ = false;
}

void RaceRider::onTriggerEnter(Collider& other) {
    if (other.object().compareTag(race::kFinishTag)) reachFinish();
    if (other.object().compareTag(race::kMineTag)) hitMine();
}

void RaceRider::reachFinish() {
    // The line counts once: a rider who rolls back over it (or is put back
    // behind it after a fall) neither wins nor scores again.
    if (crossed_) return;
    // Set before the outcome is looked at, so a lost arrival uses up the line just as a win does.
    crossed_ = true;
    RaceController* c = controller();
    // Set by an opponent that arrived earlier or by a mine. The loss then runs as picture and
    // explosion now, panel after 1.5 s and the failure sound after 2 s.
    if (prefs::get(keys::alreadyFailed) != 0) {
        if (c) c->losImg();
        SoundPlayer::instance().playExplosion();
        schedule(&RaceRider::failedimg, kLossPanel);
        schedule(&RaceRider::failedsound, kLossSound);
        return;
    }
    if (c) {
        if (c->celebration) c->celebration->setActive(true);
        c->winImg();
    }
    schedule(&RaceRider::LevleComplete, kWinSequence);
    schedule(&RaceRider::completedsound, 0.f);
    // Recorded at the line and not when the panel opens, so a mine or a time-out during the wait
    // for the panel cannot open a fail panel over the win.
    prefs::set(keys::alreadyCompleted, race::kOutcome);
}

// Handles the rider's side of the contact: picture, sounds and the delayed panel. Marking the race
// as lost is done by Landmine on the mine's side.
void RaceRider::hitMine() {
    if (RaceController* c = controller()) c->losImg();
    SoundPlayer::instance().playExplosion();
    schedule(&RaceRider::failedimg, kLossPanel);
    schedule(&RaceRider::failedsound, kLossSound);
}

// Both delays count from this call, so the freeze at 3.5 s comes 2 s after the panel at 1.5 s.
void RaceRider::LevleComplete() {
    schedule(&RaceRider::winads, kWinFreeze);
    schedule(&RaceRider::windialog, kWinPanel);
    const int level = LevelChoice::currentLevel;
    // The stored number only rises, and RaceLevelButtons opens races by it. With 3 stored,
    // finishing level 4 stores 4 and adds 2 to the score, while finishing level 2 changes neither.
    if (level >= prefs::get(keys::levels, 0)) {
        prefs::set(keys::levels, level);
        prefs::set(keys::Completedscore, prefs::get(keys::Completedscore) + 2);
    }
}

void RaceRider::windialog() {
    if (RaceController* c = controller()) c->GameCompletePanel();
    schedule(&RaceRider::completedsound, 0.f);
}

void RaceRider::completedsound() { SoundPlayer::instance().playLevelCompleted(); }

void RaceRider::failedimg() {
    if (RaceController* c = controller()) c->GameFailPanel();
}

void RaceRider::failedsound() { SoundPlayer::instance().playLevelFailed(); }

// Freezes the race behind the open panel. Restart(), Home() and Next() set the scale back to 1,
// and a new exit from the panel must do the same.
void RaceRider::winads() { Time::setTimeScale(0.f); }

void RaceRider::describe(Schema<RaceRider>& s) {
    s.field("script", &RaceRider::script).required()
        .op("LevleComplete", &RaceRider::LevleComplete)
        .op("windialog", &RaceRider::windialog)
        .op("completedsound", &RaceRider::completedsound)
        .op("failedimg", &RaceRider::failedimg)
        .op("failedsound", &RaceRider::failedsound)
        .op("winads", &RaceRider::winads);
}

// -- OpponentsScript, Opponent2 -------------------------------------------------------

void OpponentFinish::onTriggerEnter(Collider& other) {
    // Only records the arrival and opens no panel. RaceRider::reachFinish reads the mark when the
    // player gets there, so the player can ride on to the line.
    if (other.object().compareTag(race::kFinishTag)) prefs::set(keys::alreadyFailed, race::kOutcome);
}

void OpponentFinish::describe(Schema<OpponentFinish>& s) { s.field("script", &OpponentFinish::script); }

// The inherited field is registered again because a Schema is typed by its class.
void SecondOpponentFinish::describe(Schema<SecondOpponentFinish>& s) {
    s.field("script", &SecondOpponentFinish::script);
}

// -- landmines, landmineactivittt ----------------------------------------------------

void Landmine::onTriggerEnter(Collider& other) {
    // The tag only has to contain "Player", so "Player1" would set off the mine as well.
    if (other.object().tag().find(race::kPlayerTag) == std::string::npos) return;
    // fired limits the blast to the first contact; the steps below run on each one.
    if (blast && !fired) blast->setActive(true);
    fired = true;
    // The race is lost from here: the finish line after a mine is a loss too,
    // while a race already won stays won.
    if (prefs::get(keys::alreadyCompleted) == 0) prefs::set(keys::alreadyFailed, race::kOutcome);
    // Comes after the blast and the loss mark, so a mine without its script reference still loses
    // the race and only fails to open the panel.
    if (!checkRef(&script, static_cast<bool>(script))) return;
    if (RaceController* c = script->getComponent<RaceController>()) c->GameFailPanel();
}

void Landmine::describe(Schema<Landmine>& s) {
    s.field("script", &Landmine::script).required().field("blast", &Landmine::blast);
}

void MineSwitch::onFrame() {
    // Level 1 switches the mines off and any other number switches them on. onStart runs this as
    // well, and the object is written to only when its state differs.
    const bool armed = LevelChoice::currentLevel != 1;
    if (landminn && landminn->activeSelf() != armed) landminn->setActive(armed);
    else if (!landminn) checkRef(&landminn, false);
}

void MineSwitch::describe(Schema<MineSwitch>& s) { s.field("landminn", &MineSwitch::landminn).required(); }

// -- racepanelreveal ---------------------------------------------------------------

CanvasGroup* PanelReveal::group() {
    CanvasGroup* g = object().getComponent<CanvasGroup>();
    if (!g) {
        // Shared by all panels of this type, so one warning is logged per run even if several lack
        // the group and ask on each frame.
        static bool logged = false;
        if (!logged) {
            logged = true;
            logWarning("racepanelreveal: " + object().path() + " has no CanvasGroup; the panel shows at once");
        }
    }
    return g;
}

void PanelReveal::onEnable() {
    elapsed_ = 0;
    if (CanvasGroup* g = group()) {
        g->alpha = 0;
        g->interactable = false;
    }
}

void PanelReveal::onFrame() {
    CanvasGroup* g = group();
    // Nothing is left to do once the panel is fully in; onEnable sets alpha back to 0 and so
    // starts the next reveal.
    if (!g || g->alpha >= 1) return;
    const float dt = Time::unscaledDelta();
    elapsed_ += dt;
    if (elapsed_ < delay) return;
    // With delay 1 and speed 2, a frame of 0.02 s adds 0.04, so the panel is full about 1.5 s
    // after opening. The cap makes alpha end at exactly 1, and a speed of 0 or less shows the
    // panel in one step.
    g->alpha = speed > 0 ? std::min(1.f, g->alpha + speed * dt) : 1.f;
    if (g->alpha >= 1) g->interactable = true;
}

void PanelReveal::describe(Schema<PanelReveal>& s) {
    s.field("delay", &PanelReveal::delay).field("speed", &PanelReveal::speed);
}

}  // namespace glb
