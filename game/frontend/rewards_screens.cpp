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
void click() { Bgsoundscript::Instance().clicksoundplay(); }

void setText(const Behaviour& owner, const Ref<Text>& field, std::string text) {
    if (!owner.checkRef(&field, static_cast<bool>(field))) return;
    field->setText(std::move(text));
}

// Arms the life reward and asks for the video; a video that is not ready
// leaves the key armed for the next reward.
void askForLifeVideo() {
    prefs::set(keys::fortunwheeelcoins, 10);
    AdsManager::Instance().rewardedvideoAD();
}
}  // namespace

// -- switchcamera ------------------------------------------------------------

void switchcamera::setWheelView(bool wheel) {
    setShown(maincam, !wheel);
    setShown(maincanvus, !wheel);
    setShown(fortunecam, wheel);
    setShown(furtunecanvus, wheel);
    setShown(furtunecanvus2, wheel);
}

void switchcamera::onStart() { setWheelView(false); }

void switchcamera::fortunewheelopen() {
    setWheelView(true);
    click();
}

void switchcamera::closefortunewheelopen() {
    setWheelView(false);
    click();
    if (GuiManagersStatics::lvlNumber > 1) AdsManager::Instance().ShowInterstitialAd();
}

void switchcamera::clickcounter() {
    LivesCounter::instance().consumeLife();
    click();
}

void switchcamera::onFrame() {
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

void switchcamera::describe(Schema<switchcamera>& s) {
    s.field("maincam", &switchcamera::maincam).required()
        .field("maincanvus", &switchcamera::maincanvus).required()
        .field("fortunecam", &switchcamera::fortunecam).required()
        .field("furtunecanvus", &switchcamera::furtunecanvus).required()
        .field("furtunecanvus2", &switchcamera::furtunecanvus2).required()
        .field("SpinBtn", &switchcamera::SpinBtn).required()
        .field("spinwheeltext", &switchcamera::spinwheeltext).required()
        .field("spinwheeltextMAINMENU", &switchcamera::spinwheeltextMAINMENU).required()
        .op("fortunewheelopen", &switchcamera::fortunewheelopen)
        .op("closefortunewheelopen", &switchcamera::closefortunewheelopen)
        .op("clickcounter", &switchcamera::clickcounter);
}

// -- TestEvent ---------------------------------------------------------------

void TestEvent::pay(const char* logText, int cash) {
    logInfo(logText);
    if (cash != 0) prefs::set(keys::totalCash, prefs::get(keys::totalCash) + cash);
}

void TestEvent::describe(Schema<TestEvent>& s) {
    s.op("HitEvent_50", &TestEvent::HitEvent_50)
        .op("HitEvent_90", &TestEvent::HitEvent_90)
        .op("HitEvent_100", &TestEvent::HitEvent_100)
        .op("HitEvent_120", &TestEvent::HitEvent_120)
        .op("HitEvent_140", &TestEvent::HitEvent_140)
        .op("HitEvent_150", &TestEvent::HitEvent_150)
        .op("HitEvent_160", &TestEvent::HitEvent_160)
        .op("HitEvent_170", &TestEvent::HitEvent_170)
        .op("HitEvent_180", &TestEvent::HitEvent_180)
        .op("HitEvent_190", &TestEvent::HitEvent_190)
        .op("HitEvent_200", &TestEvent::HitEvent_200)
        .op("HitEvent_300", &TestEvent::HitEvent_300)
        .op("HitEvent_400", &TestEvent::HitEvent_400)
        .op("HitEvent_500", &TestEvent::HitEvent_500)
        .op("HitEvent_600", &TestEvent::HitEvent_600)
        .op("HitEvent_1000", &TestEvent::HitEvent_1000)
        .op("HitEvent_2500000", &TestEvent::HitEvent_2500000)
        .op("TestEvent_1", &TestEvent::TestEvent_1)
        .op("ResultEvent", &TestEvent::ResultEvent);
}

// -- lives -------------------------------------------------------------------

void rewardedspin::REWARDEDVIDEO() { askForLifeVideo(); }
void rewardedspin::describe(Schema<rewardedspin>& s) { s.op("REWARDEDVIDEO", &rewardedspin::REWARDEDVIDEO); }

void Consume_Add_Life::onFrame() {
    LivesCounter& lives = LivesCounter::instance();
    setText(*this, LivesText, lives.livesText());
    setText(*this, TimeToNextLifeText, lives.timeToNextLifeText());
}

void Consume_Add_Life::consume_life() { LivesCounter::instance().consumeLife(); }
void Consume_Add_Life::add_life() { LivesCounter::instance().giveLife(); }
void Consume_Add_Life::REWARDEDVIDEO() { askForLifeVideo(); }

void Consume_Add_Life::describe(Schema<Consume_Add_Life>& s) {
    s.field("LivesText", &Consume_Add_Life::LivesText).required()
        .field("TimeToNextLifeText", &Consume_Add_Life::TimeToNextLifeText).required()
        .field("onetime", &Consume_Add_Life::onetime)
        .op("consume_life", &Consume_Add_Life::consume_life)
        .op("add_life", &Consume_Add_Life::add_life)
        .op("REWARDEDVIDEO", &Consume_Add_Life::REWARDEDVIDEO)
        .op("full_life", &Consume_Add_Life::full_life)
        .op("clodebtn", &Consume_Add_Life::clodebtn);
}

// -- cash displays -----------------------------------------------------------

void totalCash::onFrame() { setText(*this, cashtotal, "CASH :" + std::to_string(prefs::get(keys::totalCash))); }

void totalCash::Opanepanelfun() {
    click();
    show(Opanepanel);
}

void totalCash::closedfun() {
    click();
    hide(Opanepanel);
}

void totalCash::describe(Schema<totalCash>& s) {
    s.field("cashtotal", &totalCash::cashtotal).required()
        .field("Opanepanel", &totalCash::Opanepanel)
        .op("Opanepanelfun", &totalCash::Opanepanelfun)
        .op("closedfun", &totalCash::closedfun);
}

void totalCashEND::onFrame() { setText(*this, cashtotal, std::to_string(prefs::get(keys::totalCash))); }

void totalCashEND::describe(Schema<totalCashEND>& s) {
    s.field("cashtotal", &totalCashEND::cashtotal).required();
}

void totalbonus::onStart() { setText(*this, LVLNUM, "Total Cash : " + std::to_string(prefs::get(keys::totalCash))); }

void totalbonus::describe(Schema<totalbonus>& s) { s.field("LVLNUM", &totalbonus::LVLNUM).required(); }

// -- LIFEALERT ---------------------------------------------------------------

void LIFEALERT::onStart() { img.reset(object().getComponent<Image>()); }

void LIFEALERT::onEnable() {
    stopAllRoutines();
    startRoutine(fade());
}

Routine LIFEALERT::fade() {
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

void LIFEALERT::describe(Schema<LIFEALERT>& s) { s.field("FadeOutSpeed", &LIFEALERT::FadeOutSpeed); }

void registerRewardsTypes() {
    Registry& r = Registry::global();
    r.add<switchcamera>("switchcamera");
    r.add<TestEvent>("TestEvent");
    r.add<rewardedspin>("rewardedspin");
    r.add<Consume_Add_Life>("Consume_Add_Life");
    r.add<totalCash>("totalCash");
    r.add<totalCashEND>("totalCashEND");
    r.add<totalbonus>("totalbonus");
    r.add<LIFEALERT>("LIFEALERT");
}

}  // namespace glb
