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
    if (!owner.checkRef(&field, static_cast<bool>(field))) return;
    field->setText(std::move(text));
}

// Arms the life reward and asks for the video; a video that is not ready
// leaves the key armed for the next reward.
void askForLifeVideo() {
    prefs::set(keys::fortunwheeelcoins, flag::raised);
    AdController::Instance().rewardedvideoAD();
}
}  // namespace

// -- switchcamera ------------------------------------------------------------

void PrizeWheelView::setWheelView(bool wheel) {
    setShown(maincam, !wheel);
    setShown(maincanvus, !wheel);
    setShown(fortunecam, wheel);
    setShown(furtunecanvus, wheel);
    setShown(furtunecanvus2, wheel);
}

void PrizeWheelView::onStart() { setWheelView(false); }

void PrizeWheelView::fortunewheelopen() {
    setWheelView(true);
    click();
}

void PrizeWheelView::closefortunewheelopen() {
    setWheelView(false);
    click();
    if (LevelChoice::currentLevel > 1) AdController::Instance().ShowInterstitialAd();
}

void PrizeWheelView::clickcounter() {
    LivesCounter::instance().consumeLife();
    click();
}

void PrizeWheelView::onFrame() {
    const std::string text = LivesCounter::instance().livesText();
    int lives = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), lives);
    if (ec != std::errc() || end != text.data() + text.size()) {
        // Not a whole number (the counter's sign for endless lives, say): no spins.
        if (!badLivesLogged_) logError("switchcamera: lives text \"" + text + "\" is not a whole number");
        badLivesLogged_ = true;
        lives = 0;
    }
    setText(*this, spinwheeltext, std::to_string(lives));
    setText(*this, spinwheeltextMAINMENU, "SPIN " + std::to_string(lives));
    if (!checkRef(&SpinBtn, static_cast<bool>(SpinBtn))) return;
    if (Button* b = SpinBtn->getComponent<Button>()) b->interactable = lives > 0;
}

void PrizeWheelView::describe(Schema<PrizeWheelView>& s) {
    s.field("maincam", &PrizeWheelView::maincam).required()
        .field("maincanvus", &PrizeWheelView::maincanvus).required()
        .field("fortunecam", &PrizeWheelView::fortunecam).required()
        .field("furtunecanvus", &PrizeWheelView::furtunecanvus).required()
        .field("furtunecanvus2", &PrizeWheelView::furtunecanvus2).required()
        .field("SpinBtn", &PrizeWheelView::SpinBtn).required()
        .field("spinwheeltext", &PrizeWheelView::spinwheeltext).required()
        .field("spinwheeltextMAINMENU", &PrizeWheelView::spinwheeltextMAINMENU).required()
        .op("fortunewheelopen", &PrizeWheelView::fortunewheelopen)
        .op("closefortunewheelopen", &PrizeWheelView::closefortunewheelopen)
        .op("clickcounter", &PrizeWheelView::clickcounter);
}

// -- TestEvent ---------------------------------------------------------------

void PrizeWheelPayouts::pay(const char* logText, int cash) {
    logInfo(logText);
    if (cash != 0) prefs::set(keys::totalCash, prefs::get(keys::totalCash) + cash);
}

void PrizeWheelPayouts::payAndShow(const char* logText, int cash) {
    pay(logText, cash);
    if (!resultPanel) return;
    show(resultPanel);
    if (resultText) resultText->setText(cash > 0 ? "YOU WON " + std::to_string(cash) : std::string("NO PRIZE"));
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
    for (const Payout& p : kPayouts) s.op(p.op, [p](PrizeWheelPayouts& w) { w.payAndShow(p.logText, p.cash); });
}

// -- lives -------------------------------------------------------------------

void LifeVideoOffer::REWARDEDVIDEO() { askForLifeVideo(); }
void LifeVideoOffer::describe(Schema<LifeVideoOffer>& s) { s.op("REWARDEDVIDEO", &LifeVideoOffer::REWARDEDVIDEO); }

void LifeVideoPanel::onFrame() {
    LivesCounter& lives = LivesCounter::instance();
    setText(*this, LivesText, lives.livesText());
    setText(*this, TimeToNextLifeText, lives.timeToNextLifeText());
}

void LifeVideoPanel::consume_life() { LivesCounter::instance().consumeLife(); }
void LifeVideoPanel::add_life() { LivesCounter::instance().giveLife(); }
void LifeVideoPanel::REWARDEDVIDEO() { askForLifeVideo(); }

void LifeVideoPanel::describe(Schema<LifeVideoPanel>& s) {
    s.field("LivesText", &LifeVideoPanel::LivesText).required()
        .field("TimeToNextLifeText", &LifeVideoPanel::TimeToNextLifeText).required()
        .field("onetime", &LifeVideoPanel::onetime)
        .op("consume_life", &LifeVideoPanel::consume_life)
        .op("add_life", &LifeVideoPanel::add_life)
        .op("REWARDEDVIDEO", &LifeVideoPanel::REWARDEDVIDEO)
        .op("full_life", &LifeVideoPanel::full_life)
        .op("clodebtn", &LifeVideoPanel::clodebtn);
}

// -- cash displays -----------------------------------------------------------

void CashLabel::onFrame() { setText(*this, cashtotal, "CASH :" + std::to_string(prefs::get(keys::totalCash))); }

void CashLabel::Opanepanelfun() {
    click();
    show(Opanepanel);
}

void CashLabel::closedfun() {
    click();
    hide(Opanepanel);
}

void CashLabel::describe(Schema<CashLabel>& s) {
    s.field("cashtotal", &CashLabel::cashtotal).required()
        .field("Opanepanel", &CashLabel::Opanepanel)
        .op("Opanepanelfun", &CashLabel::Opanepanelfun)
        .op("closedfun", &CashLabel::closedfun);
}

void CashNumberLabel::onFrame() { setText(*this, cashtotal, std::to_string(prefs::get(keys::totalCash))); }

void CashNumberLabel::describe(Schema<CashNumberLabel>& s) {
    s.field("cashtotal", &CashNumberLabel::cashtotal).required();
}

void CashTotalLabel::onStart() { setText(*this, LVLNUM, "Total Cash : " + std::to_string(prefs::get(keys::totalCash))); }

void CashTotalLabel::describe(Schema<CashTotalLabel>& s) { s.field("LVLNUM", &CashTotalLabel::LVLNUM).required(); }

// -- LIFEALERT ---------------------------------------------------------------

void LifeAlertFade::onStart() { img.reset(object().getComponent<Image>()); }

void LifeAlertFade::onEnable() {
    stopAllRoutines();
    startRoutine(fade());
}

Routine LifeAlertFade::fade() {
    float alpha = 1.f;
    for (;;) {
        if (Image* picture = img.get()) {
            picture->color = Color(1, 1, 1, alpha);
            alpha -= FadeOutSpeed * Time::delta();
        }
        if (alpha <= 0.f) {
            if (Image* picture = img.get()) {
                picture->setEnabled(false);
                picture->color = Color(1, 1, 1, 0);
            }
            co_return;
        }
        co_await nextFrame();
    }
}

void LifeAlertFade::describe(Schema<LifeAlertFade>& s) { s.field("FadeOutSpeed", &LifeAlertFade::FadeOutSpeed); }

}  // namespace glb
