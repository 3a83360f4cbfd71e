// The livery components: they paint a vehicle model with the texture of a
// vehicle number, every frame. Which number depends on the scene that is on:
// the showroom paints the vehicle on display ("carselected"), a play scene the
// vehicle chosen for play ("carselectednow"). In any other scene they change
// nothing.
//
//   component        scene -> index key                          target
//   changetexture    "CarSelection" -> "carselected",             "_MainTex" of its own renderer's
//                    "Levels", "farm" -> "carselectednow"         material, as this renderer's copy
//   changetexture1   "MainMenu" -> "carselected",                 "_MainTex" of its own renderer's
//                    "GameFinal", "farm" -> "carselectednow"      shared material (all its users change)
//   changetexture2   as changetexture1                           materials 0..3 of myCharacter's renderer
//   changetexture3   as changetexture1                           materials 0..1 of myCharacter's renderer
//   changetexture4   as changetexture1                           materials 0..5 of myCharacter's renderer
//
// changetexture and changetexture1 on an object with a Model paint the model's
// paint material instead (the model's own parts, this instance only).
//
// `m_MainTexture` holds the 20 liveries, one per vehicle 0..19. A stored index
// outside 0..19 (a damaged profile) paints livery 0, with a logged error.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/core/keys.h"

namespace glb {

class LiveryBase : public Behaviour {
public:
    static constexpr int kLiveries = 20;

    std::vector<Asset<Texture>> liveries;

    void onFrame() override;

    // The livery the active scene asks for, or -1 when it asks for none.
    int liveryIndex();

protected:
    // The index key for a scene, or null for a scene with no livery.
    virtual const IntKey* keyFor(const std::string& scene) const = 0;
    // Puts the texture on the target.
    virtual void apply(const std::shared_ptr<Texture>& texture) = 0;
    Renderer* ownRenderer();
    Renderer* characterRenderer(const Ref<Renderer>& character);
    // Sets "_MainTex" of materials 0..count-1 of `r`, each as r's own copy.
    void applyToCopies(Renderer& r, int count, const std::shared_ptr<Texture>& texture);
    void reportOnce(const std::string& problem);
    // Paints the Model on this object, if it has one (then true).
    bool paintModel(const std::shared_ptr<Texture>& texture);

private:
    bool reported_ = false;
};

// changetexture: "CarSelection" / "Levels" (and "farm").
class ShowroomLivery : public LiveryBase {
public:
    static void describe(Schema<ShowroomLivery>& s);

protected:
    const IntKey* keyFor(const std::string& scene) const override;
    void apply(const std::shared_ptr<Texture>& texture) override;
};

// changetexture1: "MainMenu" / "GameFinal" (and "farm"), on the shared material.
class SharedMaterialLivery : public LiveryBase {
public:
    static void describe(Schema<SharedMaterialLivery>& s);

protected:
    const IntKey* keyFor(const std::string& scene) const override;
    void apply(const std::shared_ptr<Texture>& texture) override;
};

// The three that paint several materials of another object's renderer.
template <int Materials>
class CharacterLivery : public LiveryBase {
public:
    static constexpr int kMaterials = Materials;
    Ref<Renderer> character;

protected:
    const IntKey* keyFor(const std::string& scene) const override;
    void apply(const std::shared_ptr<Texture>& texture) override {
        if (Renderer* r = characterRenderer(character)) applyToCopies(*r, Materials, texture);
    }
};

// changetexture2: paints materials 0..3 of myCharacter's renderer.
class FourMaterialLivery : public CharacterLivery<4> {
public:
    static void describe(Schema<FourMaterialLivery>& s);
};
// changetexture3: paints materials 0..1 of myCharacter's renderer.
class TwoMaterialLivery : public CharacterLivery<2> {
public:
    static void describe(Schema<TwoMaterialLivery>& s);
};
// changetexture4: paints materials 0..5 of myCharacter's renderer.
class SixMaterialLivery : public CharacterLivery<6> {
public:
    static void describe(Schema<SixMaterialLivery>& s);
};

// The index key of changetexture1..4 for a scene (null: no livery there).
const IntKey* menuLiveryKey(const std::string& scene);

template <int Materials>
const IntKey* CharacterLivery<Materials>::keyFor(const std::string& scene) const {
    return menuLiveryKey(scene);
}

}  // namespace glb
