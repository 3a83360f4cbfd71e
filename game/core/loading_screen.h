// The loading screen "nxt": a progress bar that fills, a caption that names the
// phase with the percentage, and the load of "MainMenu" once the bar is full.
//
// The bar is the Image (its fill amount, 0..1) or the Slider (its place in its
// range) on the object `progressBar`; either reads as 0..100. LoadingBarFill moves
// it on by a fixed step each frame; loadingbtn only reads it.
#pragma once

#include <optional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// The progress text for bar value v (0..100): the phase caption, the value
// rounded to the nearest whole number (halves to even) and " %". At exactly
// 20, 40, 60 and 80, and above 100, there is none: the text stays as it was.
std::optional<std::string> loadingText(float v);

// The bar on `bar` as 0..100 (an Image's fill amount or a Slider's place in
// its range); nullopt when the object carries neither.
std::optional<float> readProgressBar(const SceneObject& bar);
// Sets it (clamped to 0..100); false when the object carries neither.
bool writeProgressBar(SceneObject& bar, float v);

// loadingbtn: the loading screen: fills the caption from the bar and loads "MainMenu" once it is full.
class LoadingProgress : public Behaviour {
public:
    static constexpr float kFull = 100.f;

    Ref<Text> progressText;        // the progress text
    Ref<SceneObject> progressBar;   // the object carrying the bar
    bool menuRequested = false;         // "MainMenu" was requested

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<LoadingProgress>& s);

private:
    bool reportedNoBar_ = false;
};

// LoadingBarFill: fills the bar on `bar` (this object when empty) by `perFrame` (0..100 units)
// every frame, from `from` when created, up to 100. Frames, not seconds: it
// fills at time scale 0 too.
class LoadingBarFiller : public Behaviour {
public:
    Ref<SceneObject> bar;
    float from = 0.f;
    float perFrame = 1.f;

    void onCreate() override;
    void onFrame() override;
    static void describe(Schema<LoadingBarFiller>& s);

private:
    SceneObject* target();
    float value_ = 0.f;
};

}  // namespace glb
