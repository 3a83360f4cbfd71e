#include "game/core/sound_player.h"

#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"

namespace glb {

Bgsoundscript& Bgsoundscript::Instance() { return singleInstance<Bgsoundscript>(); }

void Bgsoundscript::onCreate() {
    if (!claimSingleInstance(*this)) return;
    live_ = true;
    if (!audioSource) audioSource.reset(object().getComponent<AudioSource>());
}

void Bgsoundscript::onFrame() {
    if (live_) updateMusic();
}

void Bgsoundscript::updateMusic() {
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

void Bgsoundscript::setLayers(float menu, float gameplay) {
    checkRef(&menubgsound, static_cast<bool>(menubgsound));
    checkRef(&gameplaysound, static_cast<bool>(gameplaysound));
    if (AudioSource* m = menubgsound.get()) m->volume = menu;
    if (AudioSource* g = gameplaysound.get()) g->volume = gameplay;
}

void Bgsoundscript::playOneShot(const Asset<AudioClip>& clip, float scale) {
    if (!live_) return;  // the do-nothing stand-in, or a copy on its way out
    if (!checkRef(&audioSource, static_cast<bool>(audioSource))) return;
    audioSource->playOneShot(clip, scale);
}

void Bgsoundscript::clicksoundplay() { playOneShot(impact, prefs::get(keys::soundslider)); }
void Bgsoundscript::completedsoundplayed() { playOneShot(completedsound, prefs::get(keys::soundslider)); }
void Bgsoundscript::failedsoundplayed() { playOneShot(failedsound, 1.f); }
void Bgsoundscript::explusionsoundplay() { playOneShot(explusionsound, prefs::get(keys::soundslider)); }
void Bgsoundscript::ringclickplayed() { playOneShot(ringclick, prefs::get(keys::soundslider)); }
void Bgsoundscript::ringclickplay() { ringclickplayed(); }
void Bgsoundscript::nxtTractorplayed() { playOneShot(nxtTractor, prefs::get(keys::soundslider)); }
void Bgsoundscript::opentire_played() { playOneShot(opentire, prefs::get(keys::soundslider)); }
void Bgsoundscript::typewritersound_played() { playOneShot(typewritersound, prefs::get(keys::soundslider)); }

void Bgsoundscript::describe(Schema<Bgsoundscript>& s) {
    s.field("impact", &Bgsoundscript::impact)
        .field("completedsound", &Bgsoundscript::completedsound)
        .field("failedsound", &Bgsoundscript::failedsound)
        .field("explusionsound", &Bgsoundscript::explusionsound)
        .field("ringclick", &Bgsoundscript::ringclick)
        .field("nxtTractor", &Bgsoundscript::nxtTractor)
        .field("typewritersound", &Bgsoundscript::typewritersound)
        .field("opentire", &Bgsoundscript::opentire)
        .field("menubgsound", &Bgsoundscript::menubgsound).required()
        .field("gameplaysound", &Bgsoundscript::gameplaysound).required()
        .field("audioSource", &Bgsoundscript::audioSource)
        .op("clicksoundplay", &Bgsoundscript::clicksoundplay)
        .op("completedsoundplayed", &Bgsoundscript::completedsoundplayed)
        .op("failedsoundplayed", &Bgsoundscript::failedsoundplayed)
        .op("explusionsoundplay", &Bgsoundscript::explusionsoundplay)
        .op("ringclickplayed", &Bgsoundscript::ringclickplayed)
        .op("ringclickplay", &Bgsoundscript::ringclickplay)
        .op("nxtTractorplayed", &Bgsoundscript::nxtTractorplayed)
        .op("opentire_played", &Bgsoundscript::opentire_played)
        .op("typewritersound_played", &Bgsoundscript::typewritersound_played);
}

}  // namespace glb
