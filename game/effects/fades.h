// Screen fades and the looping loading bar: small components that scenes put
// on UI pictures. Each starts by itself (when created, before its first frame
// or when enabled) and ends by going idle or switching itself or its object
// off. Opacities are the picture's colour alpha; speeds are opacity per second
// of scaled time.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

// Fading: the full-screen fader of a scene. It copies its template (a canvas
// with a full-screen picture) into the scene on the first fade and fades that
// picture; every scene that holds one opens with a fade from opaque to clear.
class ScreenFader : public Behaviour {
public:
    enum class FadeType { FadeIn = 0, FadeOut = 1 };

    // The canvas template to copy (a prefab); without it nothing is faded.
    Ref<SceneObject> fadeTemplate;

    static void describe(Schema<ScreenFader>& s);

    // The registered fader, or null (logged once) when the scene has none.
    static ScreenFader* instance();

    // `fadeIn` true: from opaque to clear; false: from clear to opaque.
    // Ignored while a fade runs. `sceneName` is kept for the log only.
    void startFade(const std::string& sceneName, bool fadeIn);

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    bool fading() const { return fading_; }
    float alpha() const { return alpha_; }
    FadeType type() const { return type_; }
    // The copied canvas (null before the first fade).
    SceneObject* page() const { return page_.get(); }

private:
    Image* picture() const;

    Ref<SceneObject> page_;
    std::string sceneName_;
    bool fading_ = false;
    // Not reset between fades: a fade-out starts where the last fade-in ended.
    float alpha_ = 1;
    float speed_ = 1;
    FadeType type_ = FadeType::FadeIn;
};

// fadin: after a delay, fades its own picture in to opaque white.
class DelayedFadeIn : public Behaviour {
public:
    float change = 0;       // opacity gained per second
    float invokeTimer = 0;  // seconds before the fade starts

    static void describe(Schema<DelayedFadeIn>& s);

    void onStart() override;
    void onFrame() override;
    // Starts the fade (scheduled by onStart).
    void begin();
    // Stops the fade where it is.
    void stop() { running_ = false; }

    bool running() const { return running_; }

private:
    bool running_ = false;
};

// fadout: fades its own picture out (white) at once, then switches itself off.
class FadeOutPicture : public Behaviour {
public:
    float change = 0;  // opacity lost per second

    static void describe(Schema<FadeOutPicture>& s);

    void onEnable() override { running_ = true; }
    void onFrame() override;

private:
    bool running_ = true;
};

// black: each time its object is enabled, its picture starts opaque black and
// fades out; once clear the object switches itself off. The black page that
// covers a scene change.
class BlackPageFade : public Behaviour {
public:
    float fadeOutSpeed = 0.5f;  // opacity lost per second (2 s from opaque to clear)

    static void describe(Schema<BlackPageFade>& s);

    void onStart() override;
    void onEnable() override;
    void onFrame() override;

    float alpha() const { return alpha_; }

private:
    void step();

    Ref<Image> image_;
    float alpha_ = 1;
    bool running_ = false;
};

// fade_inout: when enabled, shows a black page that climbs just past opaque,
// then fades out at `val` a second and hides itself and its canvas.
class BlackPageInOut : public Behaviour {
public:
    float speed = 0;  // opacity change per second
    Ref<Image> page;
    Ref<SceneObject> pageCanvas;

    static void describe(Schema<BlackPageInOut>& s);

    void onEnable() override;
    void onFrame() override;

private:
    float change_ = 0;
};

// imageColor: a looping loading bar. One second after it is created the two
// decorations show and the bar fills at 0.6 a second, dropping back to empty
// each time it reaches 0.98.
class LoadingBarLoop : public Behaviour {
public:
    static constexpr float kStartDelay = 1.f;
    static constexpr float kFillPerSecond = 0.6f;
    static constexpr float kRestartAt = 0.98f;

    Ref<Image> bar;  // the picture filled as a bar ("ima")
    Ref<SceneObject> decoration1;
    Ref<SceneObject> decoration2;  // the two objects shown once the bar starts ("image", "images")
    float elapsed = 0;  // seconds since creation

    static void describe(Schema<LoadingBarLoop>& s);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace glb
