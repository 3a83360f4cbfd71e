/*
 * Turns contacts between tools, vehicles and pieces of the field into progress, and changes the
 * look of the ground. Trigger callbacks tally pieces; a shared per-frame step turns the tally into
 * a percentage, shows it and calls a subclass hook at the threshold. The end of a task travels
 * through the completeBG preference, which the crop and soil cube counters and the checkpoint
 * raise and the level controller polls. The faileddd preference goes the other way: once it reads
 * failed, the counters stop reporting and the checkpoint is ignored.
 */
#include "game/farming/field_work.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/farming/level_setup.h"
#include "game/farming/level_table.h"
#include "game/core/tags.h"

namespace glb {

namespace {
bool failed() { return prefs::get(keys::faileddd) == flag::failed; }
}  // namespace

// -- piece counters ----------------------------------------------------------

const PieceCounterRule PloughCounter::kRule{tags::ploughPiece, 220.f, 99.0, " % Done !"};
// With 176 pieces, 166 give 94.3, rounded to 94, and 167 give 94.9, rounded to 95, so the field is
// reported at piece 167.
const PieceCounterRule CropCounter::kRule{tags::cropPiece, 176.f, 95.0, "% Done !"};
// 149 of 176 cubes make 84.7, which rounds to 85 and is enough; 148 make 84.1 and are not.
const PieceCounterRule SoilCubeCounter::kRule{tags::soilCube, 176.f, 85.0, " % Done !"};

void PieceCounter::onTriggerEnter(Collider& other) {
    SceneObject& piece = other.object();
    if (!piece.compareTag(rule().tag)) return;
    // Counting goes on after a failure; only the display and the threshold in onFrame stop. The
    // count goes up before take(), because PloughCounter stores the new value there.
    count += 1;
    take(piece, other);
}

void PieceCounter::onFrame() {
    if (failed()) return;
    const PieceCounterRule& r = rule();
    // The percentage is not capped: a 177th piece out of 176 would read 101.
    const double rounded = std::nearbyint(static_cast<double>(count) / r.pieces * 100.0);
    if (checkRef(&progressText, static_cast<bool>(progressText)))
        progressText->setText(farmlevel::percentText(rounded) + r.suffix);
    // Disarmed before the hook runs, so reached() is called once per arming although the
    // percentage stays above the threshold on later frames.
    if (thresholdArmed && rounded >= r.threshold) {
        thresholdArmed = false;
        reached();
    }
}

void PloughCounter::onStart() {
    completionReported = false;
    thresholdArmed = true;
    count = 0;
}

void PloughCounter::take(SceneObject& piece, Collider& collider) {
    // The piece stays in sight; with its box off it is not counted again.
    if (auto* box = piece.getComponent<BoxCollider>()) box->setEnabled(false);
    else collider.setEnabled(false);
    prefs::set(keys::fasalkatti, count);
}

void CropCounter::onStart() {
    completionReported = false;
    thresholdArmed = true;
}

void CropCounter::take(SceneObject& piece, Collider&) {
    // The stubble is a child of the piece, so it has to be moved out before the piece is
    // destroyed, or it would go with it.
    leaveStubble(piece);
    scene().destroy(piece);
}

// FarmLevelController::onFrame polls this flag and writes it back as answered.
void CropCounter::reached() { prefs::set(keys::completeBG, flag::raised); }

void SoilCubeCounter::onStart() {
    completionReported = false;
    thresholdArmed = true;
    count = 0;
}

void SoilCubeCounter::take(SceneObject& piece, Collider&) { scene().destroy(piece); }

void SoilCubeCounter::reached() { schedule(&SoilCubeCounter::reportFieldDone, 0.f); }

// Called through the schedule in reached() and through the LoadLevelSpray operation;
// completionReported lets only the first of these raise the flag.
void SoilCubeCounter::reportFieldDone() {
    if (completionReported) return;
    prefs::set(keys::completeBG, flag::raised);
    completionReported = true;
}

void SoilCubeCounter::describe(Schema<SoilCubeCounter>& s) {
    describeCounter(s);
    s.op("LoadLevelSpray", &SoilCubeCounter::reportFieldDone);
}

// -- soil particles ----------------------------------------------------------

void SoilParticles::setEmission(bool on) {
    for (Ref<ParticleSystem>& ps : systems)
        if (ps) ps->setEmission(on);
}

void SoilParticles::onStart() {
    // A wrong number of systems is only logged: setEmission walks whatever the list holds and
    // skips empty references.
    if (static_cast<int>(systems.size()) != kSystems)
        logError("KhetCollisionScript: " + std::to_string(systems.size()) + " particle systems set, " +
                 std::to_string(kSystems) + " expected");
    setEmission(false);
}

void SoilParticles::onTriggerEnter(Collider& other) {
    // Emission stays on after the first border contact, as the class switches it off only in
    // onStart.
    if (other.object().compareTag(tags::fieldBorder)) setEmission(true);
}

void SoilParticles::describe(Schema<SoilParticles>& s) { s.field("p", &SoilParticles::systems); }

// -- ground texture per level ------------------------------------------------

int FieldLook::slotOf(int level) {
    // Turned away first because the remainder of a negative number is negative or zero in C++,
    // which could give a slot other than the promised -1.
    if (level < 1) return -1;
    // Position within the block, counted from 1. If a block held 10 levels, level 12 would be r 2
    // and use slot 1, while level 15 would be r 5 and get -1.
    const int r = (level - 1) % farmlevel::levelTable().block + 1;
    return r <= 4 ? r - 1 : -1;
}

void FieldLook::onStart() {
    renderer_.reset(object().getComponent<Renderer>());
    const int slot = slotOf(LevelChoice::currentLevel);
    // A level without a look of its own keeps the material as it is and logs nothing, so this test
    // comes before the renderer check.
    if (slot < 0) return;
    if (!renderer_) {
        logError("landscapetexture: no renderer on " + object().name());
        return;
    }
    if (slot >= static_cast<int>(levelTextures.size()) || !levelTextures[slot].ptr) {
        logError("landscapetexture: m_MainTexture[" + std::to_string(slot) + "] is not set");
        return;
    }
    // The shared material: every field using it shows this level's look.
    renderer_->sharedMaterial()->setTexture("_MainTex", levelTextures[slot].ptr);
}

void FieldLook::describe(Schema<FieldLook>& s) {
    s.field("m_MainTexture", &FieldLook::levelTextures);
}

// -- ground painter ----------------------------------------------------------

namespace {
// Each channel a third of the way towards black, alpha a third towards opaque
// (172/256 = 0.67 of each channel is kept).
constexpr int kKeep = 172;
}  // namespace

bool GroundPainter::paint(Texture& tex, int mips, Vec2 uv, Color32 mark) {
    // The checks come before the first write, so a refused texture is left unchanged. A count of 0
    // passes: nothing is darkened, but the mark is still set.
    if (mips < 0 || mips > kTintLevels || mips > tex.mipCount()) {
        logError("Hall: mipmapCount " + std::to_string(mips) + " is more than the texture's " +
                 std::to_string(tex.mipCount()) + " levels or the " + std::to_string(kTintLevels) + " tints");
        return false;
    }
    // The fade works on what is already there, so it builds up from call to call: a channel at 200
    // goes to about 134, then to about 90.
    for (int m = 0; m < mips; ++m) tex.fadeTowardsBlack(m, kKeep);
    const int x = static_cast<int>(uv.x * static_cast<float>(tex.width()));
    const int y = static_cast<int>(uv.y * static_cast<float>(tex.height()));
    // Set after the fade, so the mark has its full colour until the next call darkens it.
    tex.setPixel(x, y, mark);
    // Every tine paints the CPU copy; the changed rows are copied once, when
    // the ground is next drawn, and GL rebuilds the mips from them.
    tex.setGpuMips(true);
    tex.upload();
    return true;
}

void GroundPainter::onFrame() {
    // The tool's own down direction, so a tilted tool probes the ground at a slant.
    const Vec3 down = transform().rotation() * Vec3(0, -1, 0);
    if (!physics::raycast(transform().position(), down, groundHit)) return;
    if (!groundHit.object) return;
    Renderer* r = groundHit.object->getComponent<Renderer>();
    if (!r) return;
    std::shared_ptr<Texture> tex = r->sharedMaterial()->getTexture("_MainTex");
    if (!tex || tex.get() == badTexture_) return;
    // Only the last refused texture is remembered, by address. Going from one refused texture to
    // another and back logs each change.
    if (!paint(*tex, mipmapCount, groundHit.textureCoord, toColor32(markColor))) badTexture_ = tex.get();
}

void GroundPainter::describe(Schema<GroundPainter>& s) {
    s.field("mipmapCount", &GroundPainter::mipmapCount).field("markColor", &GroundPainter::markColor);
}

void PieceRemover::onFrame() {
    const Vec3 down = transform().rotation() * Vec3(0, -1, 0);
    if (!physics::raycast(transform().position(), down, groundHit)) return;
    // Only the object the ray reports is tested, so at most one piece goes per frame.
    if (groundHit.object && groundHit.object->compareTag(tags::ploughPiece))
        scene().destroy(*groundHit.object);
}

// -- small helpers -----------------------------------------------------------

void leaveStubble(SceneObject& piece) {
    SceneObject* stubble = piece.findChild("Stubble");
    if (!stubble) return;
    stubble->setParent(piece.parent(), true);
    stubble->setActive(true);
}

void DestroyOnContact::onTriggerEnter(Collider& other) {
    // The callback sits on the piece here and `other` is what drives into it, the reverse of the
    // counters.
    if (!other.object().compareTag(tags::vehicle) && !other.object().compareTag(tags::cutter)) return;
    leaveStubble(object());
    scene().destroy(object());
}

void TimedHint::onStart() { schedule(&TimedHint::hideHint, kShownSeconds); }
void TimedHint::hideHint() { object().setActive(false); }
void TimedHint::describe(Schema<TimedHint>& s) { s.op("hands", &TimedHint::hideHint); }

void TrolleyPour::onStart() { hide(pourDone); }

void TrolleyPour::onParticleHit(SceneObject& other) {
    if (!other.compareTag(tags::trolley)) return;
    SceneObject* heap = scene().findByName("Daany");
    ParticleSystem* ps = heap ? heap->getComponent<ParticleSystem>() : nullptr;
    if (!ps) {
        logError("Particlecollision: no particle system on an object named \"Daany\"");
        return;
    }
    // The start size of the Daany system doubles as the progress of the pour. From 0.45, three
    // hits take it to 0.35, 0.25 and 0.15: the first two each schedule a freeze, the third falls
    // below 0.2 and ends the pour.
    ps->startSizeMultiplier -= 0.1f;
    if (ps->startSizeMultiplier >= 0.2f) {
        schedule(&TrolleyPour::freezeTractor, 0.2f);
    } else {
        show(pourDone);
        schedule(&TrolleyPour::releasePlayer, 0.f);
    }
}

namespace {
// Gives null, after a log line, when the object or its body is missing; both callers then do
// nothing.
RigidBody* bodyOf(Scene& s, const char* name) {
    SceneObject* o = s.findByName(name);
    RigidBody* b = o ? o->getComponent<RigidBody>() : nullptr;
    if (!b) logError(std::string("Particlecollision: no rigid body on an object named \"") + name + "\"");
    return b;
}
}  // namespace

void TrolleyPour::freezeTractor() {
    if (RigidBody* b = bodyOf(scene(), "Tractor")) b->freezeAll();
}

void TrolleyPour::releasePlayer() {
    if (RigidBody* b = bodyOf(scene(), "Player")) b->freezeNone();
}

void TrolleyPour::describe(Schema<TrolleyPour>& s) {
    s.field("daany", &TrolleyPour::pourDone).required()
        .op("stoped", &TrolleyPour::freezeTractor)
        .op("release", &TrolleyPour::releasePlayer);
}

// -- completion triggers -----------------------------------------------------

void CheckPointFinish::onTriggerEnter(Collider& other) {
    // Only a contact that counts uses up the armed state; another tag, or a contact after a
    // failure, leaves it as it was.
    if (!other.object().compareTag(tags::checkPoint) || failed() || !finishArmed) return;
    finishArmed = false;
    prefs::set(keys::completeBG, flag::raised);
}

void CheckPointFinish::describe(Schema<CheckPointFinish>& s) {
    s.field("onetime", &CheckPointFinish::finishArmed);
}

void TractorFinish::onStart() {
    progressArmed = true;
    hide(successPanel);
}

void TractorFinish::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag(tags::tractor)) return;
    // Later contacts pause and show the panel again; only the progress below is limited to one
    // time.
    Time::setTimeScale(kPausedScale);
    show(successPanel);
    if (!progressArmed) return;
    progressArmed = false;
    const int level = prefs::get(keys::levelselect);
    // With levels at 3, finishing level 3 adds the score, finishing 4 also moves levels to 4, and
    // replaying 2 changes nothing.
    if (level >= prefs::get(keys::levels)) {
        prefs::set(keys::levels, level);
        prefs::set(keys::Completedscore, prefs::get(keys::Completedscore) + progress::kSingleSlotScore);
    }
}

void TractorFinish::continueToMenu() {
    // The scale is global and onTriggerEnter left it near zero, so it goes back to 1 before the
    // menu loads.
    Time::setTimeScale(1.f);
    prefs::set(keys::succcessful, flag::raised);
    loadScene(scenes::SecondMainMenu, LoadMode::Background);
}

void TractorFinish::describe(Schema<TractorFinish>& s) {
    s.field("success", &TractorFinish::successPanel).required()
        .field("onetime", &TractorFinish::progressArmed)
        .op("onClick", &TractorFinish::continueToMenu);
}

}  // namespace glb
