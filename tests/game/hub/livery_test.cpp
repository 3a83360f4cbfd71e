// The livery components: which stored vehicle each paints in which scene,
// onto which materials, and what a damaged index or a scene without liveries does.
#include "engine/render/renderer.h"
#include "game/core/prefs.h"
#include "game/frontend/livery_textures.h"
#include "tests/game/hub/hub_fixture.h"

namespace glb::test {
namespace {

std::vector<std::shared_ptr<Texture>> liveries() {
    std::vector<std::shared_ptr<Texture>> out;
    for (int i = 0; i < LiveryBase::kLiveries; ++i) {
        auto t = Texture::create(2, 2, {static_cast<uint8_t>(i * 10), 0, 0, 255});
        t->setName("livery" + std::to_string(i));
        out.push_back(std::move(t));
    }
    return out;
}

std::shared_ptr<Texture> plain() {
    static auto t = [] {
        auto p = Texture::create(2, 2);
        p->setName("plain");
        return p;
    }();
    return t;
}

// A model with its own material slots, all of one shared material per slot.
MeshRenderer& model(Scene& s, const std::string& name, int slots, std::vector<std::shared_ptr<Material>>& shared) {
    MeshRenderer* r = s.createObject(name).addComponent<MeshRenderer>();
    for (int i = 0; i < slots; ++i) {
        if (static_cast<int>(shared.size()) <= i) {
            auto m = std::make_shared<Material>();
            m->mainTexture = plain();
            shared.push_back(m);
        }
        Asset<Material> a;
        a.path = "slot" + std::to_string(i);
        a.ptr = shared[static_cast<std::size_t>(i)];
        r->materials.push_back(a);
    }
    return *r;
}

class Livery : public HubTest {
protected:
    // Every livery component on a model of its own in `scene`, plus a bystander
    // that shares the models' materials.
    void build(const std::string& sceneName) {
        sceneFor(sceneName, [this](Scene& s) {
            shared.clear();
            auto textures = liveries();
            auto give = [&](LiveryBase& c) {
                for (auto& t : textures) {
                    Asset<Texture> a;
                    a.ptr = t;
                    c.liveries.push_back(a);
                }
            };
            ownShared.clear();
            own = &model(s, "Own", 1, ownShared);
            own->object().addComponent<ShowroomLivery>();
            give(*own->object().getComponent<ShowroomLivery>());
            sharedOne = &model(s, "Shared", 1, shared);
            give(*sharedOne->object().addComponent<SharedMaterialLivery>());
            bystander = &model(s, "Bystander", 6, shared);
            for (int n : {2, 3, 4}) {
                MeshRenderer& character = model(s, "Character" + std::to_string(n), 6, shared);
                characters[n] = &character;
                SceneObject& holder = s.createObject("Livery" + std::to_string(n));
                LiveryBase* c = nullptr;
                if (n == 2)
                    c = holder.addComponent<FourMaterialLivery>(),
                    static_cast<FourMaterialLivery*>(c)->character.reset(&character);
                if (n == 3)
                    c = holder.addComponent<TwoMaterialLivery>(),
                    static_cast<TwoMaterialLivery*>(c)->character.reset(&character);
                if (n == 4)
                    c = holder.addComponent<SixMaterialLivery>(),
                    static_cast<SixMaterialLivery*>(c)->character.reset(&character);
                give(*c);
            }
        });
        enter(sceneName);
    }
    static std::string painted(const Renderer& r, int slot = 0) { return r.drawMaterial(slot).mainTexture->name(); }
    // How many leading slots of a renderer show `name`.
    static int slotsWith(const Renderer& r, const std::string& name) {
        int n = 0;
        while (n < r.materialCount() && painted(r, n) == name) ++n;
        return n;
    }

    std::vector<std::shared_ptr<Material>> shared;
    std::vector<std::shared_ptr<Material>> ownShared;  // changetexture's model: a material of its own
    MeshRenderer* own = nullptr;
    MeshRenderer* sharedOne = nullptr;
    MeshRenderer* bystander = nullptr;
    std::map<int, MeshRenderer*> characters;
};

TEST_F(Livery, EachComponentPaintsTheVehicleItsSceneAsksFor) {
    struct Case {
        const char* scene;
        const char* ownPaint;   // changetexture
        const char* menuPaint;  // changetexture1..4
    };
    // "carselected" 3 (on display), "carselectednow" 11 (chosen for play).
    const Case cases[] = {
        {"MainMenu", "plain", "livery3"},
        {"CarSelection", "livery3", "plain"},
        {"Levels", "livery11", "plain"},
        {"GameFinal", "plain", "livery11"},
        {"farm", "livery11", "livery11"},
        {"level1", "plain", "plain"},
        {"GamePlay", "plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        setBuild({c.scene});
        prefs::set(keys::carselected, 3);
        prefs::set(keys::carselectednow, 11);
        build(c.scene);
        frames(1);
        EXPECT_EQ(painted(*own), c.ownPaint);
        EXPECT_EQ(painted(*sharedOne), c.menuPaint);
        EXPECT_EQ(slotsWith(*characters[2], c.menuPaint), std::string(c.menuPaint) == "plain" ? 6 : 4);
        EXPECT_EQ(slotsWith(*characters[3], c.menuPaint), std::string(c.menuPaint) == "plain" ? 6 : 2);
        EXPECT_EQ(slotsWith(*characters[4], c.menuPaint), 6);
    }
}

TEST_F(Livery, TheSharedMaterialRepaintsEveryUserTheCopiesOnlyTheirOwn) {
    setBuild({"farm"});
    prefs::set(keys::carselectednow, 5);
    build("farm");
    frames(1);
    // changetexture1 repaints slot 0's shared material: the bystander shows it too.
    EXPECT_EQ(painted(*bystander, 0), "livery5");
    EXPECT_EQ(shared[0]->mainTexture->name(), "livery5");
    // The others painted copies: slots 1..5 of the shared materials stay plain.
    for (int slot = 1; slot < 6; ++slot) EXPECT_EQ(shared[static_cast<std::size_t>(slot)]->mainTexture->name(), "plain");
    EXPECT_TRUE(own->hasPrivateMaterial(0));
    EXPECT_FALSE(sharedOne->hasPrivateMaterial(0));
    // The next vehicle follows within a frame.
    prefs::set(keys::carselectednow, 19);
    frames(1);
    EXPECT_EQ(painted(*own), "livery19");
    EXPECT_EQ(painted(*characters[4], 5), "livery19");
}

TEST_F(Livery, ADamagedIndexPaintsLiveryZeroAndSaysSoOnce) {
    setBuild({"MainMenu"});
    prefs::set(keys::carselected, 20);
    build("MainMenu");
    frames(5);
    EXPECT_EQ(painted(*sharedOne), "livery0");
    EXPECT_EQ(painted(*characters[2], 3), "livery0");
    EXPECT_EQ(prefs::get(keys::carselected), 20) << "the key is left as it is";
    EXPECT_EQ(log.count("\"carselected\" holds 20"), 4);  // once per component that reads it
}

}  // namespace
}  // namespace glb::test
