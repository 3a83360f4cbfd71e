/*
 * Picks a vehicle texture by number and puts it on a model, a renderer or a shared material, frame
 * after frame. onFrame asks liveryIndex for the number, which goes through the subclass's keyFor
 * to turn the active scene's name into a stored key; a null key ends the frame with nothing
 * painted. A usable texture then goes to the subclass's apply, which decides the target. Problems
 * found along the way go through one report flag per component.
 */
#include "game/frontend/livery_textures.h"

#include <algorithm>

#include "engine/core/scene_manager.h"
#include "engine/render/model/model.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/core/scenes.h"

namespace glb {

// The result points at a shared key constant, so callers only read through it, and must test for
// null first.
const IntKey* menuLiveryKey(const std::string& scene) {
    if (scene == scenes::MainMenu) return &keys::carselected;
    if (scene == scenes::GameFinal || scene == scenes::farm) return &keys::carselectednow;
    return nullptr;
}

// -- LiveryBase ------------------------------------------------------------------------

void LiveryBase::reportOnce(const std::string& problem) {
    // The painting runs each frame, so without this flag a lasting content error would be logged
    // each frame. The flag covers the whole component: after the first problem, a different one
    // stays silent too.
    if (reported_) return;
    reported_ = true;
    logError("content error: " + std::string(typeName()) + " on " + object().path() + ": " + problem);
}

// A result of -1 means that the scene has no livery. A bad stored number does not give -1: 23 or
// -4 is reported and becomes 0, while 19 is returned as it is.
int LiveryBase::liveryIndex() {
    const IntKey* key = keyFor(Engine::get().scenes().activeName());
    if (!key) return -1;
    const int i = prefs::get(*key);
    if (i >= 0 && i < kLiveries) return i;
    reportOnce(std::string("\"") + key->name + "\" holds " + std::to_string(i) + ", outside 0.." +
               std::to_string(kLiveries - 1) + "; painting livery 0");
    return 0;
}

void LiveryBase::onFrame() {
    const int i = liveryIndex();
    if (i < 0) return;
    // The number is within 0..19 by now, but the list may be shorter or have gaps. With 12
    // textures listed, number 15 is reported and the target keeps the look it had.
    if (i >= static_cast<int>(liveries.size()) || !liveries[static_cast<std::size_t>(i)]) {
        reportOnce("m_MainTexture has no texture " + std::to_string(i));
        return;
    }
    apply(liveries[static_cast<std::size_t>(i)].ptr);
}

// A livery on a model's object paints the model's paint material (every part
// drawn with it, this instance only).
bool LiveryBase::paintModel(const std::shared_ptr<Texture>& texture) {
    // The result steers the caller: false means there is no Model here, and apply goes on to look
    // for a renderer.
    Model* m = object().getComponent<Model>();
    if (!m) return false;
    m->paintWith(texture);
    return true;
}

Renderer* LiveryBase::ownRenderer() {
    Renderer* r = object().getComponent<Renderer>();
    if (!r) reportOnce("its object has no renderer to paint");
    return r;
}

Renderer* LiveryBase::characterRenderer(const Ref<Renderer>& character) {
    Renderer* r = character.get();
    if (!r) reportOnce("myCharacter has no renderer to paint");
    return r;
}

void LiveryBase::applyToCopies(Renderer& r, int count, const std::shared_ptr<Texture>& texture) {
    if (r.materialCount() < count)
        reportOnce("the renderer on " + r.object().path() + " has " + std::to_string(r.materialCount()) +
                   " materials, not " + std::to_string(count));
    // A renderer with too few materials is painted as far as it goes: with count 4 and 2
    // materials, slots 0 and 1 still get the texture.
    const int n = std::min(count, r.materialCount());
    for (int slot = 0; slot < n; ++slot) {
        Material& m = r.material(slot);
        // A slot that already has the texture is skipped, which is the usual case from the second
        // frame on. A slot that was changed in between is painted again.
        if (m.mainTexture != texture) m.setTexture("_MainTex", texture);
    }
}

namespace {
// A template, because each schema is tied to its concrete component type.
template <class T>
void describeLivery(Schema<T>& s) {
    s.field("m_MainTexture", &T::liveries);
}
template <class T>
void describeCharacterLivery(Schema<T>& s) {
    describeLivery(s);
    s.field("myCharacter", &T::character).required();
}
}  // namespace

// -- changetexture ---------------------------------------------------------------------

const IntKey* ShowroomLivery::keyFor(const std::string& scene) const {
    // These scenes differ from those of menuLiveryKey except for farm, which gives the same key in
    // both.
    if (scene == scenes::CarSelection) return &keys::carselected;
    if (scene == scenes::Levels || scene == scenes::farm) return &keys::carselectednow;
    return nullptr;
}

void ShowroomLivery::apply(const std::shared_ptr<Texture>& texture) {
    if (paintModel(texture)) return;
    if (Renderer* r = ownRenderer()) applyToCopies(*r, 1, texture);
}

void ShowroomLivery::describe(Schema<ShowroomLivery>& s) { describeLivery(s); }

// -- changetexture1 --------------------------------------------------------------------

const IntKey* SharedMaterialLivery::keyFor(const std::string& scene) const { return menuLiveryKey(scene); }

void SharedMaterialLivery::apply(const std::shared_ptr<Texture>& texture) {
    if (paintModel(texture)) return;
    Renderer* r = ownRenderer();
    if (!r) return;
    // An empty slot stands for the built-in default material, which every
    // unpainted object uses: that one is never repainted.
    if (r->materials.empty() || !r->materials[0]) {
        reportOnce("its renderer names no material to repaint");
        return;
    }
    std::shared_ptr<Material> shared = r->sharedMaterial(0);
    // When several components share this material and want the same texture, the first one sets it
    // and the others find it equal.
    if (shared->mainTexture != texture) shared->setTexture("_MainTex", texture);
}

void SharedMaterialLivery::describe(Schema<SharedMaterialLivery>& s) { describeLivery(s); }

// -- changetexture2..4 -----------------------------------------------------------------

void FourMaterialLivery::describe(Schema<FourMaterialLivery>& s) { describeCharacterLivery(s); }
void TwoMaterialLivery::describe(Schema<TwoMaterialLivery>& s) { describeCharacterLivery(s); }
void SixMaterialLivery::describe(Schema<SixMaterialLivery>& s) { describeCharacterLivery(s); }

}  // namespace glb
