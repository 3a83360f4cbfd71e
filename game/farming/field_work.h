// Field work: the piece counters on the tools, the completion triggers, and
// the field's effects (soil particles, ground texture per level, the ground
// painter under the tool) with a few single-purpose helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/physics/types.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/widgets.h"

namespace glb {

// What a piece counter counts and when it reports.
struct PieceCounterRule {
    const char* tag;       // tag of the pieces
    float pieces;          // pieces per field
    double threshold;      // percent, compared with the rounded percentage
    const char* suffix;    // after the number in the progress text
};

// The three counters share their fields and their per-frame step.
class PieceCounter : public Behaviour {
public:
    float count = 0;
    Ref<Text> progressText;
    bool completionReported = false;
    bool thresholdArmed = true;

    template <class T>
    static void describeCounter(Schema<T>& s) {
        s.field("count", &T::count)
            .field("tt", &T::progressText).required()
            .field("ads", &T::completionReported)
            .field("onetime", &T::thresholdArmed);
    }

    void onFrame() override;
    void onTriggerEnter(Collider& other) override;

protected:
    virtual const PieceCounterRule& rule() const = 0;
    // Handles a piece that was just counted.
    virtual void take(SceneObject& piece, Collider& collider) = 0;
    // Acts once the threshold is reached.
    virtual void reached() = 0;
};

// sprayColliderScript: the plough counter: counts the "plough" pieces the tool passes over.
class PloughCounter : public PieceCounter {
public:
    static const PieceCounterRule kRule;  // "plough", 220, 99 %
    static void describe(Schema<PloughCounter>& s) { describeCounter(s); }
    void onStart() override;

protected:
    const PieceCounterRule& rule() const override { return kRule; }
    void take(SceneObject& piece, Collider& collider) override;
    void reached() override {}
};

// fasalColliderScript: the crop counter: counts and removes the "fasal" pieces (each leaving its
// stubble); reports the field done.
class CropCounter : public PieceCounter {
public:
    static const PieceCounterRule kRule;  // "fasal", 176, 95 %
    static void describe(Schema<CropCounter>& s) { describeCounter(s); }
    void onStart() override;

protected:
    const PieceCounterRule& rule() const override { return kRule; }
    void take(SceneObject& piece, Collider& collider) override;
    void reached() override;
};

// hallcolliderscript: the soil cube counter: counts and removes the "CubeCollider" pieces; reports the field done.
class SoilCubeCounter : public PieceCounter {
public:
    static const PieceCounterRule kRule;  // "CubeCollider", 176, 85 %
    static void describe(Schema<SoilCubeCounter>& s);
    void onStart() override;
    void reportFieldDone();

protected:
    const PieceCounterRule& rule() const override { return kRule; }
    void take(SceneObject& piece, Collider& collider) override;
    void reached() override;
};

// KhetCollisionScript: switches the field's soil particles on when the tool reaches the field border.
class SoilParticles : public Behaviour {
public:
    static constexpr int kSystems = 13;
    std::vector<Ref<ParticleSystem>> systems;
    static void describe(Schema<SoilParticles>& s);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    void setEmission(bool on);
};

// landscapetexture: gives the field the look of the current level.
class FieldLook : public Behaviour {
public:
    std::vector<Asset<Texture>> levelTextures;
    static void describe(Schema<FieldLook>& s);
    // The texture slot of `level` (r - 1 for r = 1..4 in its block of the level table's levels), or -1.
    static int slotOf(int level);
    void onStart() override;

private:
    Ref<Renderer> renderer_;
};

// Hall: paints the ground darker under the tool.
class GroundPainter : public Behaviour {
public:
    static constexpr int kTintLevels = 3;
    static constexpr float kTint = 0.33f;  // of the way towards the tint colour
    RaycastHit groundHit;
    int mipmapCount = 0;
    Color markColor = Color::black();  // the tool's mark on the ground ("markColor"; black unless the tool says)
    static void describe(Schema<GroundPainter>& s);
    void onFrame() override;
    // Darkens levels 0..mips-1 of `tex` a third towards black and marks (u, v)
    // with `mark`. Returns false (logged) for a mip count the texture cannot take.
    static bool paint(Texture& tex, int mips, Vec2 uv, Color32 mark = Color32{0, 0, 0, 255});

private:
    const Texture* badTexture_ = nullptr;  // refused once already: not painted or logged again
};

// Hallnew: removes the plough pieces under the tool.
class PieceRemover : public Behaviour {
public:
    RaycastHit groundHit;
    static void describe(Schema<PieceRemover>&) {}
    void onFrame() override;
};

// A cut crop piece leaves its stubble: the piece's child named "Stubble"
// (switched off while the crop stands) stays behind in the piece's place and
// shows. A piece without one just goes.
void leaveStubble(SceneObject& piece);

// destroyingscriptt: removes its own object when the vehicle or the cutter touches it
// (leaving its stubble, if it has any).
class DestroyOnContact : public Behaviour {
public:
    static void describe(Schema<DestroyOnContact>&) {}
    void onTriggerEnter(Collider& other) override;
};

// handactivee: a hint that hides itself 5 seconds after the level starts.
class TimedHint : public Behaviour {
public:
    static constexpr float kShownSeconds = 5.f;
    static void describe(Schema<TimedHint>& s);
    void onStart() override;
    void hideHint();
};

// Particlecollision: counts the pour into the trolley and shows `daany` when it is done.
class TrolleyPour : public Behaviour {
public:
    Ref<SceneObject> pourDone;
    static void describe(Schema<TrolleyPour>& s);
    void onStart() override;
    void onParticleHit(SceneObject& other) override;
    void freezeTractor();
    void releasePlayer();
};

// TractorColliderwithHall: reports the task done when the vehicle reaches the checkpoint.
class CheckPointFinish : public Behaviour {
public:
    bool finishArmed = true;
    static void describe(Schema<CheckPointFinish>& s);
    void onTriggerEnter(Collider& other) override;
};

// LightWithTractor: the finish of the older level menu's stand-alone scenes: shows `success` and records the progress.
class TractorFinish : public Behaviour {
public:
    static constexpr float kPausedScale = 0.0001f;
    Ref<SceneObject> successPanel;
    bool progressArmed = true;
    static void describe(Schema<TractorFinish>& s);
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void continueToMenu();
};

}  // namespace glb
