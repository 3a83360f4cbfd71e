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

namespace glb {

namespace {
bool failed() { return prefs::get(keys::faileddd) == 10; }
}  // namespace

// -- piece counters ----------------------------------------------------------

const PieceCounterRule sprayColliderScript::kRule{"plough", 220.f, 99.0, " % Done !"};
const PieceCounterRule fasalColliderScript::kRule{"fasal", 176.f, 95.0, "% Done !"};
const PieceCounterRule hallcolliderscript::kRule{"CubeCollider", 176.f, 85.0, " % Done !"};

void PieceCounter::onTriggerEnter(Collider& other) {
    SceneObject& piece = other.object();
    if (!piece.compareTag(rule().tag)) return;
    count += 1;
    take(piece, other);
}

void PieceCounter::onFrame() {
    if (failed()) return;
    const PieceCounterRule& r = rule();
    const double rounded = std::nearbyint(static_cast<double>(count) / r.pieces * 100.0);
    if (checkRef(&tt, static_cast<bool>(tt))) tt->setText(farmlevel::percentText(rounded) + r.suffix);
    if (onetime && rounded >= r.threshold) {
        onetime = false;
        reached();
    }
}

void sprayColliderScript::onStart() {
    ads = false;
    onetime = true;
    count = 0;
}

void sprayColliderScript::take(SceneObject& piece, Collider& collider) {
    // The piece stays in sight; with its box off it is not counted again.
    if (auto* box = piece.getComponent<BoxCollider>()) box->setEnabled(false);
    else collider.setEnabled(false);
    prefs::set(keys::fasalkatti, count);
}

void fasalColliderScript::onStart() {
    ads = false;
    onetime = true;
}

void fasalColliderScript::take(SceneObject& piece, Collider&) { scene().destroy(piece); }

void fasalColliderScript::reached() { prefs::set(keys::completeBG, 10); }

void hallcolliderscript::onStart() {
    ads = false;
    onetime = true;
    count = 0;
}

void hallcolliderscript::take(SceneObject& piece, Collider&) { scene().destroy(piece); }

void hallcolliderscript::reached() { schedule(&hallcolliderscript::LoadLevelSpray, 0.f); }

void hallcolliderscript::LoadLevelSpray() {
    if (ads) return;
    prefs::set(keys::completeBG, 10);
    ads = true;
}

void hallcolliderscript::describe(Schema<hallcolliderscript>& s) {
    describeCounter(s);
    s.op("LoadLevelSpray", &hallcolliderscript::LoadLevelSpray);
}

// -- soil particles ----------------------------------------------------------

void KhetCollisionScript::setEmission(bool on) {
    for (Ref<ParticleSystem>& ps : p)
        if (ps) ps->setEmission(on);
}

void KhetCollisionScript::onStart() {
    if (static_cast<int>(p.size()) != kSystems)
        logError("KhetCollisionScript: " + std::to_string(p.size()) + " particle systems set, " +
                 std::to_string(kSystems) + " expected");
    setEmission(false);
}

void KhetCollisionScript::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("khetBorder")) setEmission(true);
}

void KhetCollisionScript::describe(Schema<KhetCollisionScript>& s) { s.field("p", &KhetCollisionScript::p); }

// -- ground texture per level ------------------------------------------------

int landscapetexture::slotOf(int level) {
    if (level < 1) return -1;
    const int r = (level - 1) % 14 + 1;
    return r <= 4 ? r - 1 : -1;
}

void landscapetexture::onStart() {
    renderer_.reset(object().getComponent<Renderer>());
    const int slot = slotOf(GuiManagersStatics::lvlNumber);
    if (slot < 0) return;
    if (!renderer_) {
        logError("landscapetexture: no renderer on " + object().name());
        return;
    }
    if (slot >= static_cast<int>(m_MainTexture.size()) || !m_MainTexture[slot].ptr) {
        logError("landscapetexture: m_MainTexture[" + std::to_string(slot) + "] is not set");
        return;
    }
    // The shared material: every field using it shows this level's look.
    renderer_->sharedMaterial()->setTexture("_MainTex", m_MainTexture[slot].ptr);
}

void landscapetexture::describe(Schema<landscapetexture>& s) {
    s.field("m_MainTexture", &landscapetexture::m_MainTexture);
}

// -- ground painter ----------------------------------------------------------

namespace {
// Each channel a third of the way towards black, alpha a third towards opaque,
// in 8.8 fixed point: c' = (c * 172 + bias + 128) >> 8 (172/256 = 0.67).
constexpr uint32_t kKeep = 172;
constexpr uint32_t kAlphaBias = 255 * (256 - kKeep);

// Blocks of 16 pixels with a fixed trip count, so that the compiler works
// them in vector registers; 16-bit products cannot overflow
// (255 * 172 + bias + 128 < 65536).
struct TintBias {
    uint16_t add[64];
    constexpr TintBias() : add() {
        for (int j = 0; j < 64; ++j) add[j] = static_cast<uint16_t>(128 + (j % 4 == 3 ? kAlphaBias : 0));
    }
};
constexpr TintBias kBias;

void tintLevel(std::span<Color32> pixels) {
    static_assert(sizeof(Color32) == 4);
    auto* bytes = reinterpret_cast<unsigned char*>(pixels.data());
    const size_t blocks = pixels.size() / 16;
    for (size_t b = 0; b < blocks; ++b) {
        unsigned char* p = bytes + b * 64;
        for (int j = 0; j < 64; ++j)
            p[j] = static_cast<unsigned char>(static_cast<uint16_t>(p[j] * kKeep + kBias.add[j]) >> 8);
    }
    for (size_t i = blocks * 16; i < pixels.size(); ++i) {
        Color32& c = pixels[i];
        c.r = static_cast<uint8_t>((c.r * kKeep + 128) >> 8);
        c.g = static_cast<uint8_t>((c.g * kKeep + 128) >> 8);
        c.b = static_cast<uint8_t>((c.b * kKeep + 128) >> 8);
        c.a = static_cast<uint8_t>((c.a * kKeep + kAlphaBias + 128) >> 8);
    }
}
}  // namespace

bool Hall::paint(Texture& tex, int mips, Vec2 uv, Color32 mark) {
    if (mips < 0 || mips > kTintLevels || mips > tex.mipCount()) {
        logError("Hall: mipmapCount " + std::to_string(mips) + " is more than the texture's " +
                 std::to_string(tex.mipCount()) + " levels or the " + std::to_string(kTintLevels) + " tints");
        return false;
    }
    for (int m = 0; m < mips; ++m) tintLevel(tex.pixels(m));
    const int x = static_cast<int>(uv.x * static_cast<float>(tex.width()));
    const int y = static_cast<int>(uv.y * static_cast<float>(tex.height()));
    tex.setPixel(x, y, mark);
    tex.upload();
    return true;
}

void Hall::onFrame() {
    const Vec3 down = transform().rotation() * Vec3(0, -1, 0);
    if (!physics::raycast(transform().position(), down, hit)) return;
    if (!hit.object) return;
    Renderer* r = hit.object->getComponent<Renderer>();
    if (!r) return;
    std::shared_ptr<Texture> tex = r->sharedMaterial()->getTexture("_MainTex");
    if (!tex || tex.get() == badTexture_) return;
    if (!paint(*tex, mipmapCount, hit.textureCoord, toColor32(markColor))) badTexture_ = tex.get();
}

void Hall::describe(Schema<Hall>& s) {
    s.field("mipmapCount", &Hall::mipmapCount).field("markColor", &Hall::markColor);
}

void Hallnew::onFrame() {
    const Vec3 down = transform().rotation() * Vec3(0, -1, 0);
    if (!physics::raycast(transform().position(), down, hit)) return;
    if (hit.object && hit.object->compareTag("plough")) scene().destroy(*hit.object);
}

// -- small helpers -----------------------------------------------------------

void destroyingscriptt::onTriggerEnter(Collider& other) {
    if (other.object().compareTag("Player") || other.object().compareTag("khetkatna")) scene().destroy(object());
}

void handactivee::onStart() { schedule(&handactivee::hands, kShownSeconds); }
void handactivee::hands() { object().setActive(false); }
void handactivee::describe(Schema<handactivee>& s) { s.op("hands", &handactivee::hands); }

void Particlecollision::onStart() { hide(daany); }

void Particlecollision::onParticleHit(SceneObject& other) {
    if (!other.compareTag("troly")) return;
    SceneObject* heap = scene().findByName("Daany");
    ParticleSystem* ps = heap ? heap->getComponent<ParticleSystem>() : nullptr;
    if (!ps) {
        logError("Particlecollision: no particle system on an object named \"Daany\"");
        return;
    }
    ps->startSizeMultiplier -= 0.1f;
    if (ps->startSizeMultiplier >= 0.2f) {
        schedule(&Particlecollision::stoped, 0.2f);
    } else {
        show(daany);
        schedule(&Particlecollision::release, 0.f);
    }
}

namespace {
RigidBody* bodyOf(Scene& s, const char* name) {
    SceneObject* o = s.findByName(name);
    RigidBody* b = o ? o->getComponent<RigidBody>() : nullptr;
    if (!b) logError(std::string("Particlecollision: no rigid body on an object named \"") + name + "\"");
    return b;
}
}  // namespace

void Particlecollision::stoped() {
    if (RigidBody* b = bodyOf(scene(), "Tractor")) b->freezeAll();
}

void Particlecollision::release() {
    if (RigidBody* b = bodyOf(scene(), "Player")) b->freezeNone();
}

void Particlecollision::describe(Schema<Particlecollision>& s) {
    s.field("daany", &Particlecollision::daany).required()
        .op("stoped", &Particlecollision::stoped)
        .op("release", &Particlecollision::release);
}

// -- completion triggers -----------------------------------------------------

void TractorColliderwithHall::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("CheckPoint") || failed() || !onetime) return;
    onetime = false;
    prefs::set(keys::completeBG, 10);
}

void TractorColliderwithHall::describe(Schema<TractorColliderwithHall>& s) {
    s.field("onetime", &TractorColliderwithHall::onetime);
}

void LightWithTractor::onStart() {
    onetime = true;
    hide(success);
}

void LightWithTractor::onTriggerEnter(Collider& other) {
    if (!other.object().compareTag("Tractor")) return;
    Time::setTimeScale(kPausedScale);
    show(success);
    if (!onetime) return;
    onetime = false;
    const int level = prefs::get(keys::levelselect);
    if (level >= prefs::get(keys::levels)) {
        prefs::set(keys::levels, level);
        prefs::set(keys::Completedscore, prefs::get(keys::Completedscore) + progress::kSingleSlotScore);
    }
}

void LightWithTractor::onClick() {
    Time::setTimeScale(1.f);
    prefs::set(keys::succcessful, 10);
    loadScene(scenes::SecondMainMenu, LoadMode::Background);
}

void LightWithTractor::describe(Schema<LightWithTractor>& s) {
    s.field("success", &LightWithTractor::success).required()
        .field("onetime", &LightWithTractor::onetime)
        .op("onClick", &LightWithTractor::onClick);
}

}  // namespace glb
