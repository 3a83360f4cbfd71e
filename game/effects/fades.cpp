/*
 * Fades pictures by stepping their colour alpha once a frame, and loops a loading bar. ScreenFader
 * and BlackPageFade keep the opacity in a member and write it out, while DelayedFadeIn,
 * FadeOutPicture and BlackPageInOut read it back from the picture, so other code that changes that
 * alpha moves their fade. Ends are tested on the value left by an earlier step or after the step
 * itself, so an alpha can pass slightly beyond 0 or 1. ScreenFader is reached through one shared
 * reference, filled in onStart and emptied in onDestroy.
 */
#include "game/effects/fades.h"

#include "engine/core/log.h"

namespace glb {

namespace {

// Replaces the picture's whole colour, so a tint set in the scene is lost; the alpha inside `rgb`
// is ignored.
void setColor(Graphic& g, Color rgb, float alpha) { g.color = Color{rgb.r, rgb.g, rgb.b, alpha}; }

const Color kWhite{1, 1, 1, 1};
const Color kBlack{0, 0, 0, 1};

Ref<ScreenFader>& registeredFader() {
    static Ref<ScreenFader> fader;
    return fader;
}

}  // namespace

// -- ScreenFader ---------------------------------------------------------------

ScreenFader* ScreenFader::instance() {
    if (ScreenFader* f = registeredFader().get()) return f;
    // Static, so the message appears once per run, not once per scene.
    static bool logged = false;
    if (!logged) {
        logged = true;
        logWarning("Fading: no fader in this scene; fades are skipped");
    }
    return nullptr;
}

// Registers before fading; the opening fade has no scene name and runs from opaque to clear.
void ScreenFader::onStart() {
    registeredFader().reset(this);
    startFade("", true);
}

void ScreenFader::onDestroy() {
    // Clears the reference only if it still points here, so a fader that registered later is not
    // dropped when an older one goes.
    if (registeredFader().get() == this) registeredFader().reset();
}

Image* ScreenFader::picture() const {
    SceneObject* p = page_.get();
    return p ? p->getComponentInChildren<Image>(true) : nullptr;
}

void ScreenFader::startFade(const std::string& sceneName, bool fadeIn) {
    if (fading_) return;
    // Returning before fading_ is set leaves the fader idle, so a later call can still start a
    // fade once a template is there.
    if (!page_ && !fadeTemplate) {
        // Nothing to fade: the fade is skipped rather than left running forever.
        checkRef(&fadeTemplate, false);
        return;
    }
    sceneName_ = sceneName;
    fading_ = true;
    // The template is copied only while there is no page; later fades reuse the same copy.
    if (!page_) {
        const SceneObject& t = *fadeTemplate;
        page_.reset(&scene().instantiate(t, t.transform().position(), Quat{}));
        page_->setActive(true);
    }
    type_ = fadeIn ? FadeType::FadeIn : FadeType::FadeOut;
    // onFrame tests the picture's alpha, not alpha_, to decide whether to go on. Without this
    // write a template saved at alpha 0 would end a fade-in on its first frame.
    if (Image* img = picture()) img->color.a = fadeIn ? 1.f : 0.f;
}

void ScreenFader::onFrame() {
    if (!fading_) return;
    Image* img = picture();
    if (!img) {
        fading_ = false;
        return;
    }
    if (type_ == FadeType::FadeIn) {
        if (img->color.a > 0)
            alpha_ -= speed_ * Time::delta();
        else
            fading_ = false;
    } else {
        if (img->color.a < 1)
            alpha_ += speed_ * Time::delta();
        else
            fading_ = false;
    }
    // Also runs on the frame that ends the fade. With alpha_ at 0.05 and a step of 0.1, one frame
    // writes -0.05 and the next sees it, stops and writes it again.
    img->color.a = alpha_;
}

void ScreenFader::describe(Schema<ScreenFader>& s) { s.field("FadeTemplate", &ScreenFader::fadeTemplate).required(); }

// -- DelayedFadeIn -------------------------------------------------------------

void DelayedFadeIn::onStart() {
    running_ = false;
    schedule(&DelayedFadeIn::begin, invokeTimer);
}

void DelayedFadeIn::begin() { running_ = true; }

void DelayedFadeIn::onFrame() {
    if (!running_) return;
    Image* img = object().getComponent<Image>();
    if (!img) return;
    float a = img->color.a;
    if (a < 1)
        a += change * Time::delta();
    else
        running_ = false;
    // Written even on the last frame, with the alpha unchanged; the colour turns white from the
    // first running frame, not during the delay.
    setColor(*img, kWhite, a);
}

void DelayedFadeIn::describe(Schema<DelayedFadeIn>& s) {
    s.field("change", &DelayedFadeIn::change)
        .field("invoke_timer", &DelayedFadeIn::invokeTimer)
        .op("invoke_func", &DelayedFadeIn::begin)
        .op("disable", &DelayedFadeIn::stop);
}

// -- FadeOutPicture ------------------------------------------------------------

void FadeOutPicture::onFrame() {
    if (!running_) return;
    Image* img = object().getComponent<Image>();
    if (!img) return;
    float a = img->color.a;
    if (a > 0) {
        a -= change * Time::delta();
    } else {
        // Enabling the component again sets running_, but the alpha comes from the picture, so one
        // that is still clear ends again on its next frame.
        running_ = false;
        setEnabled(false);
    }
    setColor(*img, kWhite, a);
}

void FadeOutPicture::describe(Schema<FadeOutPicture>& s) { s.field("change", &FadeOutPicture::change); }

// -- BlackPageFade -------------------------------------------------------------

void BlackPageFade::onStart() { image_.reset(object().getComponent<Image>()); }

void BlackPageFade::onEnable() {
    alpha_ = 1;
    running_ = true;
    // The first step runs as the object comes on, so the page is opaque in the
    // very frame the scene starts.
    if (!image_) image_.reset(object().getComponent<Image>());
    // Needs alpha_ and image_ set above, since this step draws at once rather than waiting for
    // onFrame.
    step();
}

void BlackPageFade::onFrame() {
    if (running_) step();
}

void BlackPageFade::step() {
    // Draws first and lowers afterwards, so the first step after enabling shows full opacity. At
    // 0.5 a second and 0.1 s frames, each step takes off 0.05.
    if (Image* img = image_.get()) setColor(*img, kBlack, alpha_);
    alpha_ -= fadeOutSpeed * Time::delta();
    if (alpha_ <= 0) {
        running_ = false;
        // The last step may land below 0, so the picture is set to exactly clear before its object
        // goes off.
        if (Image* img = image_.get()) setColor(*img, kBlack, 0);
        object().setActive(false);
    }
}

void BlackPageFade::describe(Schema<BlackPageFade>& s) { s.field("FadeOutSpeed", &BlackPageFade::fadeOutSpeed); }

// -- BlackPageInOut ------------------------------------------------------------

void BlackPageInOut::onEnable() {
    if (page) page->object().setActive(true);
    show(pageCanvas);
    if (Image* img = page.get()) setColor(*img, kBlack, 1);
    change_ = speed;
}

void BlackPageInOut::onFrame() {
    Image* img = page.get();
    if (!checkRef(&page, img != nullptr)) return;
    const float a = img->color.a;
    // The page starts at exactly 1, which is not above 1, so the first frame still climbs; the
    // next one finds, say, 1.02 and turns the change negative.
    if (a > 1) {
        change_ = -speed;
    } else if (a < 0) {
        img->object().setActive(false);
        hide(pageCanvas);
    }
    setColor(*img, kBlack, a + change_ * Time::delta());
}

void BlackPageInOut::describe(Schema<BlackPageInOut>& s) {
    s.field("val", &BlackPageInOut::speed)
        .field("blackpage", &BlackPageInOut::page).required()
        .field("canvasblack", &BlackPageInOut::pageCanvas).required();
}

// -- LoadingBarLoop ------------------------------------------------------------

void LoadingBarLoop::onCreate() {
    // The delay and the fill both count scaled time, so a time scale left at 0 by a pause would
    // hold the bar empty.
    Time::setTimeScale(1);
    elapsed = 0;
}

void LoadingBarLoop::onStart() {
    hide(decoration1);
    hide(decoration2);
    if (Image* fill = bar.get()) fill->setFillAmount(0);
}

void LoadingBarLoop::onFrame() {
    elapsed += Time::delta();
    Image* fill = bar.get();
    if (!checkRef(&bar, fill != nullptr)) return;
    if (elapsed >= kStartDelay) {
        show(decoration1);
        show(decoration2);
        fill->setFillAmount(fill->fillAmount() + kFillPerSecond * Time::delta());
    }
    // Checked after the fill step, so the bar drops to 0 in the same frame it reaches the limit; a
    // run from empty takes about 1.63 s (0.98 / 0.6).
    if (fill->fillAmount() >= kRestartAt) fill->setFillAmount(0);
}

void LoadingBarLoop::describe(Schema<LoadingBarLoop>& s) {
    s.field("ima", &LoadingBarLoop::bar).required()
        .field("image", &LoadingBarLoop::decoration1).required()
        .field("images", &LoadingBarLoop::decoration2).required()
        .field("timeme", &LoadingBarLoop::elapsed);
}

}  // namespace glb
