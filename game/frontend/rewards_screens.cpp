/*
 * Holds the prize wheel's screens and payouts, the life panels, the cash labels and a fading
 * picture. They do not call one another but meet in shared state: spinning takes a life from
 * LivesCounter, a payout adds to the stored cash, and the labels that refresh each frame pick up
 * the change. Both life-video buttons go through askForLifeVideo.
 */
#include "game/frontend/rewards_screens.h"

#include <charconv>

#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/shared.h"
#include "game/core/sound_player.h"
#include "platform/lives/lives.h"

namespace glb {

namespace {
void click() { SoundPlayer::instance().playClick(); }

void setText(const Behaviour& owner, const Ref<Text>& field, std::string text) {
    // The field comes in by reference so that this is the address of the owner's member, not of a
    // local copy. An empty field leaves the text unset.
    if (!owner.checkRef(&field, static_cast<bool>(field))) return;
    field->setText(std::move(text));
}

// Arms the life reward and asks for the video; a video that is not ready
// leaves the key armed for the next reward.
void askForLifeVideo() {
    // Raised before the request, so it is already set if the reward comes straight away.
    prefs::set(keys::fortunwheeelcoins, flag::raised);
    AdController::instance().showRewardedVideo();
}
}  // namespace

// -- switchcamera ------------------------------------------------------------

void PrizeWheelView::setWheelView(bool wheel) {
    // The menu pair and the wheel's three objects always get opposite values, so one view replaces
    // the other in a single call.
    setShown(menuCamera, !wheel);
    setShown(menuCanvas, !wheel);
    setShown(wheelCamera, wheel);
    setShown(wheelCanvas, wheel);
    setShown(wheelCanvas2, wheel);
}

// Starts on the menu, whichever objects the scene was saved with.
void PrizeWheelView::onStart() { setWheelView(false); }

void PrizeWheelView::openWheel() {
    setWheelView(true);
    click();
}

void PrizeWheelView::closeWheel() {
    setWheelView(false);
    click();
    // Players still on level 1 get no full-screen ad here.
    if (LevelChoice::currentLevel > 1) AdController::instance().showInterstitial();
}

void PrizeWheelView::spin() {
    // Takes the life only; the button's state and both counts follow in onFrame.
    LivesCounter::instance().consumeLife();
    click();
}

void PrizeWheelView::onFrame() {
    const std::string text = LivesCounter::instance().livesText();
    int lives = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), lives);
    // Both tests are needed: "3+" parses as 3 without an error but stops before the end, while an
    // empty text gives an error.
    if (ec != std::errc() || end != text.data() + text.size()) {
        // Not a whole number (the counter's sign for endless lives, say): no spins.
        if (!badLivesLogged_) logError("switchcamera: lives text \"" + text + "\" is not a whole number");
        // Keeps a lasting bad text from being logged on every frame.
        badLivesLogged_ = true;
        lives = 0;
    }
    setText(*this, wheelLivesText, std::to_string(lives));
    setText(*this, menuSpinText, "SPIN " + std::to_string(lives));
    // Checked after the labels are set, so they stay up to date even when the button is missing.
    if (!checkRef(&spinButton, static_cast<bool>(spinButton))) return;
    // Set again each frame: spending the last life turns the button off, and a regained life turns
    // it on.
    if (Button* b = spinButton->getComponent<Button>()) b->interactable = lives > 0;
}

void PrizeWheelView::describe(Schema<PrizeWheelView>& s) {
    s.field("maincam", &PrizeWheelView::menuCamera).required()
        .field("maincanvus", &PrizeWheelView::menuCanvas).required()
        .field("fortunecam", &PrizeWheelView::wheelCamera).required()
        .field("furtunecanvus", &PrizeWheelView::wheelCanvas).required()
        .field("furtunecanvus2", &PrizeWheelView::wheelCanvas2).required()
        .field("SpinBtn", &PrizeWheelView::spinButton).required()
        .field("spinwheeltext", &PrizeWheelView::wheelLivesText).required()
        .field("spinwheeltextMAINMENU", &PrizeWheelView::menuSpinText).required()
        .op("fortunewheelopen", &PrizeWheelView::openWheel)
        .op("closefortunewheelopen", &PrizeWheelView::closeWheel)
        .op("clickcounter", &PrizeWheelView::spin);
}

// -- TestEvent ---------------------------------------------------------------

void PrizeWheelPayouts::pay(const char* logText, int cash) {
    logInfo(logText);
    // A payout of 0 is logged but writes nothing to the prefs.
    if (cash != 0) prefs::set(keys::totalCash, prefs::get(keys::totalCash) + cash);
}

void PrizeWheelPayouts::payAndShow(const char* logText, int cash) {
    pay(logText, cash);
    // The cash is already paid at this point; without a panel only the display is skipped.
    if (!resultPanel) return;
    show(resultPanel);
    if (resultText) resultText->setText(cash > 0 ? "YOU WON " + std::to_string(cash) : std::string("NO PRIZE"));
    // Read after paying, so it includes the prize: 1000 in hand and a win of 300 show "CASH :
    // 1300".
    if (balanceText) balanceText->setText("CASH : " + std::to_string(prefs::get(keys::totalCash)));
}

// Silent: the button that closes it plays its own click (the wheel's close does).
void PrizeWheelPayouts::closeResult() {
    if (resultPanel) resultPanel->setActive(false);
}

void PrizeWheelPayouts::describe(Schema<PrizeWheelPayouts>& s) {
    s.field("resultPanel", &PrizeWheelPayouts::resultPanel)
        .field("resultText", &PrizeWheelPayouts::resultText)
        .field("balanceText", &PrizeWheelPayouts::balanceText)
        .op("closeResult", &PrizeWheelPayouts::closeResult);
    // The cash column decides what is paid, not the number in the op's name, so a new prize needs
    // all three columns filled in.
    struct Payout {
        const char* op;
        const char* logText;
        int cash;
    };
    static constexpr Payout kPayouts[] = {
        {"HitEvent_50", "Hit Event 50", 50},       {"HitEvent_90", "Hit Event 90", 90},
        {"HitEvent_100", "Hit Event 100", 100},    {"HitEvent_120", "Hit Event 120", 120},
        {"HitEvent_140", "Hit Event 140", 140},    {"HitEvent_150", "Hit Event 150", 150},
        {"HitEvent_160", "Hit Event 160", 160},    {"HitEvent_170", "Hit Event 170", 170},
        {"HitEvent_180", "Hit Event 180", 180},    {"HitEvent_190", "Hit Event 190", 190},
        {"HitEvent_200", "Hit Event 200", 200},    {"HitEvent_300", "Hit Event 300", 300},
        {"HitEvent_400", "Hit Event 400", 400},    {"HitEvent_500", "Hit Event 500", 500},
        {"HitEvent_600", "Hit Event 600", 600},    {"HitEvent_1000", "Hit Event 1000", 1000},
        {"HitEvent_2500000", "Hit Event 2 500 000", 0}, {"TestEvent_1", "Test Event _1", 0},
        {"ResultEvent", "Result event", 0},
    };
    // The row is captured by value, so each op keeps its own amount after the loop ends. Its text
    // pointers stay valid because they point to string literals.
    for (const Payout& p : kPayouts) s.op(p.op, [p](PrizeWheelPayouts& w) { w.payAndShow(p.logText, p.cash); });
}

// -- lives -------------------------------------------------------------------

void LifeVideoOffer::watchLifeVideo() { askForLifeVideo(); }
void LifeVideoOffer::describe(Schema<LifeVideoOffer>& s) {
    s.op("REWARDEDVIDEO", &LifeVideoOffer::watchLifeVideo);
}

void LifeVideoPanel::onFrame() {
    LivesCounter& lives = LivesCounter::instance();
    // Both texts are fetched every frame, so the countdown moves and a gained or spent life
    // appears without any notice to this panel.
    setText(*this, livesText, lives.livesText());
    setText(*this, nextLifeText, lives.timeToNextLifeText());
}

void LifeVideoPanel::consumeLife() { LivesCounter::instance().consumeLife(); }
void LifeVideoPanel::addLife() { LivesCounter::instance().giveLife(); }
void LifeVideoPanel::watchLifeVideo() { askForLifeVideo(); }

void LifeVideoPanel::describe(Schema<LifeVideoPanel>& s) {
    s.field("LivesText", &LifeVideoPanel::livesText).required()
        .field("TimeToNextLifeText", &LifeVideoPanel::nextLifeText).required()
        .field("onetime", &LifeVideoPanel::startCleared)
        .op("consume_life", &LifeVideoPanel::consumeLife)
        .op("add_life", &LifeVideoPanel::addLife)
        .op("REWARDEDVIDEO", &LifeVideoPanel::watchLifeVideo)
        .op("full_life", &LifeVideoPanel::ignoreFullLives)
        .op("clodebtn", &LifeVideoPanel::ignoreClose);
}

// -- cash displays -----------------------------------------------------------

void CashLabel::onFrame() {
    // Read from the prefs each frame, so purchases and prizes made on other screens show up by
    // themselves.
    setText(*this, cashText, "CASH :" + std::to_string(prefs::get(keys::totalCash)));
}

void CashLabel::openShopPanel() {
    click();
    show(shopPanel);
}

void CashLabel::closeShopPanel() {
    click();
    hide(shopPanel);
}

void CashLabel::describe(Schema<CashLabel>& s) {
    s.field("cashtotal", &CashLabel::cashText).required()
        .field("Opanepanel", &CashLabel::shopPanel)
        .op("Opanepanelfun", &CashLabel::openShopPanel)
        .op("closedfun", &CashLabel::closeShopPanel);
}

void CashNumberLabel::onFrame() { setText(*this, cashText, std::to_string(prefs::get(keys::totalCash))); }

void CashNumberLabel::describe(Schema<CashNumberLabel>& s) {
    s.field("cashtotal", &CashNumberLabel::cashText).required();
}

void CashTotalLabel::onStart() {
    // Read once at the start, unlike the two labels above: cash earned later does not change this
    // text.
    setText(*this, cashText, "Total Cash : " + std::to_string(prefs::get(keys::totalCash)));
}

void CashTotalLabel::describe(Schema<CashTotalLabel>& s) {
    s.field("LVLNUM", &CashTotalLabel::cashText).required();
}

// -- LIFEALERT ---------------------------------------------------------------

void LifeAlertFade::onStart() { picture_.reset(object().getComponent<Image>()); }

void LifeAlertFade::onEnable() {
    // Without this, enabling again during a fade would leave two routines writing different alphas
    // to the same picture.
    stopAllRoutines();
    startRoutine(fade());
}

Routine LifeAlertFade::fade() {
    // Local to the routine, so each enabling starts from full opacity.
    float alpha = 1.f;
    for (;;) {
        // Alpha falls only while there is a picture, so a fade started before onStart has set
        // picture_ waits at 1 instead of running out unseen.
        if (Image* picture = picture_.get()) {
            picture->color = Color(1, 1, 1, alpha);
            // Scaled by frame time, so the speed is alpha per second: 0.5 fades out in about two
            // seconds at any frame rate. A speed of 0 never ends the loop.
            alpha -= fadeOutSpeed * Time::delta();
        }
        if (alpha <= 0.f) {
            if (Image* picture = picture_.get()) {
                picture->setEnabled(false);
                // The last step usually goes below 0, so the colour is set to exactly 0 here.
                picture->color = Color(1, 1, 1, 0);
            }
            co_return;
        }
        // Gives control back until the next frame; without it the loop would run the whole fade
        // within one frame.
        co_await nextFrame();
    }
}

void LifeAlertFade::describe(Schema<LifeAlertFade>& s) {
    s.field("FadeOutSpeed", &LifeAlertFade::fadeOutSpeed);
}

}  // namespace glb
