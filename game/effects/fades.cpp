#include "game/effects/fades.h"

#include "engine/core/log.h"

namespace glb {

namespace {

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
    static bool logged = false;
    if (!logged) {
        logged = true;
        logWarning("Fading: no fader in this scene; fades are skipped");
    }
    return nullptr;
}

void ScreenFader::onStart() {
    registeredFader().reset(this);
    startFade("", true);
}

void ScreenFader::onDestroy() {
    if (registeredFader().get() == this) registeredFader().reset();
}

Image* ScreenFader::picture() const {
    SceneObject* p = page_.get();
    return p ? p->getComponentInChildren<Image>(true) : nullptr;
}

void ScreenFader::startFade(const std::string& sceneName, bool fadeIn) {
    if (fading_) return;
    if (!page_ && !fadeTemplate) {
        // Nothing to fade: the fade is skipped rather than left running forever.
        checkRef(&fadeTemplate, false);
        return;
    }
    sceneName_ = sceneName;
    fading_ = true;
    if (!page_) {
        const SceneObject& t = *fadeTemplate;
        page_.reset(&scene().instantiate(t, t.transform().position(), Quat{}));
        page_->setActive(true);
    }
    type_ = fadeIn ? FadeType::FadeIn : FadeType::FadeOut;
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
    step();
}

void BlackPageFade::onFrame() {
    if (running_) step();
}

void BlackPageFade::step() {
    if (Image* img = image_.get()) setColor(*img, kBlack, alpha_);
    alpha_ -= fadeOutSpeed * Time::delta();
    if (alpha_ <= 0) {
        running_ = false;
        if (Image* img = image_.get()) setColor(*img, kBlack, 0);
        object().setActive(false);
    }
}

void BlackPageFade::describe(Schema<BlackPageFade>& s) { s.field("FadeOutSpeed", &BlackPageFade::fadeOutSpeed); }

// -- BlackPageInOut ------------------------------------------------------------

void BlackPageInOut::onEnable() {
    if (blackpage) blackpage->object().setActive(true);
    show(canvasblack);
    if (Image* page = blackpage.get()) setColor(*page, kBlack, 1);
    change_ = val;
}

void BlackPageInOut::onFrame() {
    Image* page = blackpage.get();
    if (!checkRef(&blackpage, page != nullptr)) return;
    const float a = page->color.a;
    if (a > 1) {
        change_ = -val;
    } else if (a < 0) {
        page->object().setActive(false);
        hide(canvasblack);
    }
    setColor(*page, kBlack, a + change_ * Time::delta());
}

void BlackPageInOut::describe(Schema<BlackPageInOut>& s) {
    s.field("val", &BlackPageInOut::val)
        .field("blackpage", &BlackPageInOut::blackpage).required()
        .field("canvasblack", &BlackPageInOut::canvasblack).required();
}

// -- LoadingBarLoop ------------------------------------------------------------

void LoadingBarLoop::onCreate() {
    Time::setTimeScale(1);
    timeme = 0;
}

void LoadingBarLoop::onStart() {
    hide(image);
    hide(images);
    if (Image* bar = ima.get()) bar->setFillAmount(0);
}

void LoadingBarLoop::onFrame() {
    timeme += Time::delta();
    Image* bar = ima.get();
    if (!checkRef(&ima, bar != nullptr)) return;
    if (timeme >= kStartDelay) {
        show(image);
        show(images);
        bar->setFillAmount(bar->fillAmount() + kFillPerSecond * Time::delta());
    }
    if (bar->fillAmount() >= kRestartAt) bar->setFillAmount(0);
}

void LoadingBarLoop::describe(Schema<LoadingBarLoop>& s) {
    s.field("ima", &LoadingBarLoop::ima).required()
        .field("image", &LoadingBarLoop::image).required()
        .field("images", &LoadingBarLoop::images).required()
        .field("timeme", &LoadingBarLoop::timeme);
}

}  // namespace glb
