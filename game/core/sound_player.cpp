#include "game/core/sound_player.h"

#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"

namespace glb {

SoundPlayer& SoundPlayer::Instance() { return singleInstance<SoundPlayer>(); }

void SoundPlayer::onCreate() {
    if (!claimSingleInstance(*this)) return;
    live_ = true;
    if (!audioSource) audioSource.reset(object().getComponent<AudioSource>());
}

void SoundPlayer::onFrame() {
    if (live_) updateMusic();
}

void SoundPlayer::updateMusic() {
    const std::string active = Engine::get().scenes().activeName();
    const float slider = prefs::get(keys::soundslider);
    if (active == scenes::splash) {
        setLayers(kSplashMusic, 0.f);
    } else if (active == scenes::MainMenu) {
        setLayers(slider, 0.f);
    } else if (active == scenes::level1) {
        if (prefs::get(keys::pausedgame) == "done") setLayers(slider, 0.f);
        else setLayers(0.f, slider);
    } else if (active == scenes::farm) {
        setLayers(0.f, slider);
    }
}

void SoundPlayer::setLayers(float menu, float gameplay) {
    checkRef(&menubgsound, static_cast<bool>(menubgsound));
    checkRef(&gameplaysound, static_cast<bool>(gameplaysound));
    if (AudioSource* m = menubgsound.get()) m->volume = menu;
    if (AudioSource* g = gameplaysound.get()) g->volume = gameplay;
}

void SoundPlayer::playOneShot(const Asset<AudioClip>& clip, float scale) {
    if (!live_) return;  // the do-nothing stand-in, or a copy on its way out
    if (!checkRef(&audioSource, static_cast<bool>(audioSource))) return;
    audioSource->playOneShot(clip, scale);
}

void SoundPlayer::clicksoundplay() { playOneShot(impact, prefs::get(keys::soundslider)); }
void SoundPlayer::completedsoundplayed() { playOneShot(completedsound, prefs::get(keys::soundslider)); }
void SoundPlayer::failedsoundplayed() { playOneShot(failedsound, 1.f); }
void SoundPlayer::explusionsoundplay() { playOneShot(explusionsound, prefs::get(keys::soundslider)); }
void SoundPlayer::ringclickplayed() { playOneShot(ringclick, prefs::get(keys::soundslider)); }
void SoundPlayer::ringclickplay() { ringclickplayed(); }
void SoundPlayer::nxtTractorplayed() { playOneShot(nxtTractor, prefs::get(keys::soundslider)); }
void SoundPlayer::opentire_played() { playOneShot(opentire, prefs::get(keys::soundslider)); }
void SoundPlayer::typewritersound_played() { playOneShot(typewritersound, prefs::get(keys::soundslider)); }

void SoundPlayer::describe(Schema<SoundPlayer>& s) {
    s.field("impact", &SoundPlayer::impact)
        .field("completedsound", &SoundPlayer::completedsound)
        .field("failedsound", &SoundPlayer::failedsound)
        .field("explusionsound", &SoundPlayer::explusionsound)
        .field("ringclick", &SoundPlayer::ringclick)
        .field("nxtTractor", &SoundPlayer::nxtTractor)
        .field("typewritersound", &SoundPlayer::typewritersound)
        .field("opentire", &SoundPlayer::opentire)
        .field("menubgsound", &SoundPlayer::menubgsound).required()
        .field("gameplaysound", &SoundPlayer::gameplaysound).required()
        .field("audioSource", &SoundPlayer::audioSource)
        .op("clicksoundplay", &SoundPlayer::clicksoundplay)
        .op("completedsoundplayed", &SoundPlayer::completedsoundplayed)
        .op("failedsoundplayed", &SoundPlayer::failedsoundplayed)
        .op("explusionsoundplay", &SoundPlayer::explusionsoundplay)
        .op("ringclickplayed", &SoundPlayer::ringclickplayed)
        .op("ringclickplay", &SoundPlayer::ringclickplay)
        .op("nxtTractorplayed", &SoundPlayer::nxtTractorplayed)
        .op("opentire_played", &SoundPlayer::opentire_played)
        .op("typewritersound_played", &SoundPlayer::typewritersound_played);
}

}  // namespace glb
