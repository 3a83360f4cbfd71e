/*
 * Moves a progress bar between 0 and 100 and turns its value into a caption and a scene load. One
 * component counts up and writes the bar; the other reads the bar every frame and reacts to what
 * it finds. The widget is their only link, since neither component refers to the other.
 */
#include "game/core/loading_screen.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"

namespace glb {

std::optional<std::string> loadingText(float v) {
    const char* caption = nullptr;
    if (v < 20.f) caption = "Delicacy Plane  ";
    else if (v > 20.f && v < 40.f) caption = "Panacea Experience  ";
    else if (v > 40.f && v < 60.f) caption = "Challenging Missions  ";
    else if (v > 60.f && v < 80.f) caption = "Most Trending  ";
    else if (v > 80.f && v <= 100.f) caption = "Entering Now  ";
    if (!caption) return std::nullopt;  // NaN lands here too
    // The band is picked from the unrounded value, so 79.6 gives "Most Trending" with 80 %, and
    // 99.6 already shows 100 % although the bar is not yet full.
    return std::string(caption) + std::to_string(roundHalfEven(v)) + " %";
}

std::optional<float> readProgressBar(const SceneObject& bar) {
    // The Slider is tried first here and in writeProgressBar, so an object carrying both widgets
    // is read and written through the same one.
    if (const Slider* s = bar.getComponent<Slider>()) return s->normalizedValue() * 100.f;
    if (const Image* i = bar.getComponent<Image>()) return i->fillAmount() * 100.f;
    return std::nullopt;
}

bool writeProgressBar(SceneObject& bar, float v) {
    v = clamp(v, 0.f, 100.f);
    if (Slider* s = bar.getComponent<Slider>()) {
        s->setNormalizedValue(v / 100.f);
        return true;
    }
    if (Image* i = bar.getComponent<Image>()) {
        i->setFillAmount(v / 100.f);
        return true;
    }
    return false;
}

// -- loadingbtn -------------------------------------------------------------------------

void LoadingProgress::onCreate() {
    firstrun::loadingScreen();
    menuRequested = false;
}

void LoadingProgress::onFrame() {
    if (!checkRef(&progressBar, static_cast<bool>(progressBar))) return;
    std::optional<float> v = readProgressBar(*progressBar);
    if (!v) {
        // The flag limits this message to once per component instead of once per frame.
        if (!reportedNoBar_)
            logError("content error: loadingbtn.slidrr (" + progressBar->path() + ") carries no Image or Slider");
        reportedNoBar_ = true;
        return;
    }
    // Compares the unrounded value, and menuRequested keeps later frames at 100 from requesting
    // the scene again.
    if (*v >= kFull && !menuRequested) {
        loadScene(scenes::MainMenu, LoadMode::Immediate);
        menuRequested = true;
    }
    if (std::optional<std::string> text = loadingText(*v)) {
        if (checkRef(&progressText, static_cast<bool>(progressText))) progressText->setText(std::move(*text));
    }
}

void LoadingProgress::describe(Schema<LoadingProgress>& s) {
    s.field("loadingz", &LoadingProgress::progressText).required()
        .field("slidrr", &LoadingProgress::progressBar).required()
        .field("onet", &LoadingProgress::menuRequested);
}

// -- LoadingBarFill ---------------------------------------------------------------------

SceneObject* LoadingBarFiller::target() { return bar ? bar.get() : &object(); }

void LoadingBarFiller::onCreate() {
    value_ = clamp(from, 0.f, 100.f);
    if (!writeProgressBar(*target(), value_))
        logError("content error: LoadingBarFill on " + object().path() + " finds no Image or Slider to fill");
}

void LoadingBarFiller::onFrame() {
    if (value_ >= 100.f) return;
    // Counted here rather than read back, so that 100 steps of 1 end at exactly 100.
    value_ = std::min(100.f, value_ + perFrame);
    writeProgressBar(*target(), value_);
}

void LoadingBarFiller::describe(Schema<LoadingBarFiller>& s) {
    s.field("bar", &LoadingBarFiller::bar).field("from", &LoadingBarFiller::from).field("perFrame", &LoadingBarFiller::perFrame);
}

}  // namespace glb
